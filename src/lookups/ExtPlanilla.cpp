#include "ExtPlanilla.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ConexionFactory.h"
#include "ExtUtil.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace ExtPlanilla {

namespace {

Muestra& muestra()
{
    static Muestra m;
    return m;
}

} // namespace

FrmPlanilla::FrmPlanilla(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPlanilla"));
    auto* l = new QVBoxLayout(this);
    Grilla = new QTableWidget(this);
    Grilla->setObjectName(QStringLiteral("Grilla"));
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setAlternatingRowColors(true);
    Grilla->verticalHeader()->setVisible(false);
    l->addWidget(Grilla);
    resize(900, 600);
}

void FrmPlanilla::Carga(const Recordset& rs)
{
    Grilla->clear();
    Grilla->setColumnCount(rs.fieldCount());
    QStringList titulos;
    for (int c = 0; c < rs.fieldCount(); ++c)
        titulos << rs.fieldName(c);
    Grilla->setHorizontalHeaderLabels(titulos);
    const auto& filas = rs.rows();
    Grilla->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < rs.fieldCount() && c < filas[f].size(); ++c) {
            auto* item = new QTableWidgetItem(gExtUtil().ValorCampoTexto(filas[f][c]));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            Grilla->setItem(f, c, item);
        }
    Grilla->resizeColumnsToContents();
}

int FrmPlanilla::FilaDeClave(const QString& valor) const
{
    int col = -1;
    for (int c = 0; c < Grilla->columnCount(); ++c)
        if (Grilla->horizontalHeaderItem(c) &&
            Grilla->horizontalHeaderItem(c)->text().compare(ColumnaClave, Qt::CaseInsensitive) == 0)
            col = c;
    if (col < 0)
        return -1;
    for (int f = 0; f < Grilla->rowCount(); ++f)
        if (Grilla->item(f, col) && Grilla->item(f, col)->text().trimmed().compare(valor.trimmed(), Qt::CaseInsensitive) == 0)
            return f;
    return -1;
}

void MuestraPlanilla(const QString& Fuente, const QString& Conexion, const QVariant& Titulo, const QVariant& ColumnaClave)
{
    RecordsetPtr rs;
    try {
        DbProviderPtr cnn = AbrirProveedorDesdeCadena(Conexion);
        rs = cnn->query(Fuente);
        cnn->close();
    } catch (const ProgramError& e) {
        MsgBox(e.description(), MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Planilla"));
        return;
    }
    FrmPlanilla v;
    v.setWindowTitle(Titulo.toString());
    v.ColumnaClave = ColumnaClave.toString();
    if (rs)
        v.Carga(*rs);
    if (muestra())
        muestra()(v);
    else
        v.exec();
}

Muestra SetMuestra(Muestra m)
{
    Muestra previa = std::move(muestra());
    muestra() = std::move(m);
    return previa;
}

} // namespace ExtPlanilla
