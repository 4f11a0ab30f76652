#include "ExtConsulta.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "ConexionFactory.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConsultas.h"
#include "ModCuentas.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"

namespace {

ExtConsulta::Respuesta& RespuestaActual()
{
    static ExtConsulta::Respuesta r;
    return r;
}

std::unique_ptr<ExtConsulta>& Instancia()
{
    static std::unique_ptr<ExtConsulta> i;
    return i;
}

bool EsSelect(const QString& origen)
{
    const QString t = origen.trimmed();
    return t.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("SELECT\t"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("SELECT\n"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("WITH "), Qt::CaseInsensitive);
}

int IndiceColumna(const QStringList& columnas, const QString& nombre)
{
    QString n = nombre.trimmed();
    const int punto = n.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) n = n.mid(punto + 1);
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas.at(i).compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Contiene(const QStringList& lista, const QString& nombre) { return IndiceColumna(lista, nombre) >= 0; }

// The modal pick list itself.
class FrmConsulta : public QDialog {
public:
    FrmConsulta(const ExtConsulta::Lista& lista, bool ordenPropio, const QString& anchos)
    {
        setObjectName(QStringLiteral("FrmConsulta"));
        setWindowTitle(lista.Titulo);
        setModal(true);
        m_modelo = new QStandardItemModel(this);
        m_modelo->setColumnCount(lista.Columnas.size());
        m_modelo->setHorizontalHeaderLabels(lista.Columnas);
        for (int f = 0; f < lista.Filas.size(); ++f) {
            QList<QStandardItem*> fila;
            for (int c = 0; c < lista.Columnas.size(); ++c) {
                auto* item = new QStandardItem(lista.Filas.at(f).value(c));
                item->setEditable(false);
                item->setData(f, Qt::UserRole + 1);
                fila << item;
            }
            m_modelo->appendRow(fila);
        }
        m_filtro = new QSortFilterProxyModel(this);
        m_filtro->setSourceModel(m_modelo);
        m_filtro->setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_filtro->setFilterKeyColumn(-1);

        txtFiltro = new QLineEdit(this);
        txtFiltro->setObjectName(QStringLiteral("txtFiltro"));
        txtFiltro->setPlaceholderText(QStringLiteral("Buscar"));
        grdConsulta = new QTableView(this);
        grdConsulta->setObjectName(QStringLiteral("grdConsulta"));
        grdConsulta->setModel(m_filtro);
        grdConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
        grdConsulta->setSelectionMode(lista.MultiSeleccion ? QAbstractItemView::ExtendedSelection
                                                           : QAbstractItemView::SingleSelection);
        grdConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdConsulta->setSortingEnabled(!ordenPropio);
        if (!ordenPropio) m_filtro->sort(-1);
        grdConsulta->verticalHeader()->hide();
        grdConsulta->horizontalHeader()->setStretchLastSection(true);
        const QStringList w = anchos.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (w.size() >= lista.Columnas.size()) {
            // Widths are stored in twips.
            for (int c = 0; c < lista.Columnas.size(); ++c) {
                const int px = int(w.at(c).toDouble() / 15.0);
                if (px > 0) grdConsulta->setColumnWidth(c, px);
            }
        }
        auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
        botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(txtFiltro);
        lay->addWidget(grdConsulta, 1);
        lay->addWidget(botones);
        resize(640, 420);
        ModEstilos::AplicarEstilo(this, true, -1);

        connect(txtFiltro, &QLineEdit::textChanged, this, [this](const QString& t) {
            m_filtro->setFilterFixedString(t);
            if (!grdConsulta->currentIndex().isValid() && m_filtro->rowCount() > 0)
                grdConsulta->setCurrentIndex(m_filtro->index(0, 0));
        });
        connect(grdConsulta, &QTableView::doubleClicked, this, [this] { accept(); });
        connect(botones, &QDialogButtonBox::accepted, this, [this] { accept(); });
        connect(botones, &QDialogButtonBox::rejected, this, [this] { reject(); });
        txtFiltro->installEventFilter(this);
        grdConsulta->installEventFilter(this);

        if (!lista.Marcadas.isEmpty()) {
            for (int f : lista.Marcadas)
                for (int r = 0; r < m_filtro->rowCount(); ++r)
                    if (filaOrigen(r) == f) grdConsulta->selectRow(r);
        }
        txtFiltro->setText(lista.FiltroInicial);
        if (m_filtro->rowCount() > 0 && !grdConsulta->currentIndex().isValid())
            grdConsulta->selectionModel()->setCurrentIndex(m_filtro->index(0, 0),
                                                            lista.Marcadas.isEmpty() ? QItemSelectionModel::ClearAndSelect |
                                                                                           QItemSelectionModel::Rows
                                                                                     : QItemSelectionModel::NoUpdate);
        txtFiltro->setFocus();
    }

    // The chosen rows (indexes of the list's rows), in the order shown.
    QList<int> Elegidas() const { return m_elegidas; }

    QLineEdit* txtFiltro = nullptr;
    QTableView* grdConsulta = nullptr;

protected:
    void accept() override
    {
        m_elegidas.clear();
        const QModelIndexList sel = grdConsulta->selectionModel()->selectedRows();
        QList<int> filas;
        for (const QModelIndex& i : sel) filas << i.row();
        std::sort(filas.begin(), filas.end());
        if (filas.isEmpty() && grdConsulta->currentIndex().isValid()) filas << grdConsulta->currentIndex().row();
        for (int r : filas) m_elegidas << filaOrigen(r);
        if (m_elegidas.isEmpty()) return; // nothing to choose: Escape cancels
        QDialog::accept();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                accept();
                return true;
            }
            if (o == txtFiltro && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && m_filtro->rowCount() > 0) {
                const int actual = grdConsulta->currentIndex().isValid() ? grdConsulta->currentIndex().row() : -1;
                const int nueva = qBound(0, actual + (k->key() == Qt::Key_Down ? 1 : -1), m_filtro->rowCount() - 1);
                grdConsulta->selectRow(nueva);
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }

private:
    int filaOrigen(int filaVista) const
    {
        return m_filtro->mapToSource(m_filtro->index(filaVista, 0)).row();
    }

    QStandardItemModel* m_modelo = nullptr;
    QSortFilterProxyModel* m_filtro = nullptr;
    QList<int> m_elegidas;
};

// The condition of a table origin: its own WHERE (if any) dropped, an ORDER BY or GROUP BY kept
// for the end.
void PartesCondicion(const QString& condicion, QString& where, QString& cola)
{
    QString c = condicion.trimmed();
    where.clear();
    cola.clear();
    if (c.startsWith(QLatin1String("ORDER BY"), Qt::CaseInsensitive) ||
        c.startsWith(QLatin1String("GROUP BY"), Qt::CaseInsensitive)) {
        cola = c;
        return;
    }
    if (c.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive)) c = c.mid(6).trimmed();
    where = c;
}

} // namespace

ExtConsulta::Respuesta ExtConsulta::SetRespuesta(Respuesta respuesta)
{
    Respuesta anterior = std::move(RespuestaActual());
    RespuestaActual() = std::move(respuesta);
    return anterior;
}

ExtConsulta::ExtConsulta()
{
    // The lookup definitions the installation provides (or the user's own copy).
    ArchivoConsultas = Paths::ArchivoInstalacion(QStringLiteral("consultas.qkz"));
}

ExtConsulta::~ExtConsulta()
{
    if (m_propia) m_propia->close();
}

QString ExtConsulta::SentenciaConsulta(const QString& Origen, const QStringList& Extra, const QString& Condicion,
                                       const QString& Consulta) const
{
    if (EsSelect(Origen)) return Origen; // as the caller wrote it
    const QString tabla = Origen.trimmed();
    ModConsultas::RegistroConsulta reg;
    QStringList columnas;
    QString guardada;
    if (ModConsultas::BuscaConsulta(ArchivoConsultas, tabla, &reg)) {
        columnas = ModConsultas::ColumnasDe(reg.Campos);
        guardada = ModConsultas::LimpiaCampo(reg.Consulta);
    }
    if (columnas.isEmpty() && !Consulta.trimmed().isEmpty()) return Consulta;

    if (!columnas.isEmpty()) {
        if (!CampoClave.trimmed().isEmpty() && !Contiene(columnas, CampoClave)) columnas << CampoClave.trimmed();
        for (const QString& e : Extra)
            if (!e.trimmed().isEmpty() && !Contiene(columnas, e)) columnas << e.trimmed();
    }
    QString where, cola;
    PartesCondicion(Condicion, where, cola);
    QStringList condiciones;
    if (!guardada.isEmpty()) condiciones << guardada;
    if (!where.isEmpty()) condiciones << where;
    QString sql = QStringLiteral("SELECT ") + (columnas.isEmpty() ? QStringLiteral("*") : columnas.join(QLatin1Char(','))) +
                  QStringLiteral(" FROM ") + tabla;
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" and "));
    if (!cola.isEmpty()) sql += QLatin1Char(' ') + cola;
    return sql;
}

RecordsetPtr ExtConsulta::corre(const QString& sql)
{
    DB_Dll& db = ModGlobal::gDB();
    const QString cadena = CadenaConexion.trimmed();
    if (cadena.isEmpty() || cadena == db.gConnString.trimmed()) {
        if (!db.AsegurarConexion() || !db.gCnn)
            throw ProgramError(3709, QStringLiteral("No hay conexion con la base de datos."), QStringLiteral("ExtConsulta"),
                               sql);
        return db.gCnn->query(db.SS_TSinonimos(sql));
    }
    if (!m_propia || m_cadenaPropia != cadena || !m_propia->isOpen()) {
        if (m_propia) m_propia->close();
        m_propia.reset();
        m_propia = AbrirProveedorDesdeCadena(cadena);
        m_cadenaPropia = cadena;
    }
    return m_propia->query(sql);
}

QList<int> ExtConsulta::elige(Lista& lista, int OrdenPropio, const QString& Origen)
{
    m_ultima = lista;
    if (RespuestaActual()) return RespuestaActual()(lista);
    FrmConsulta frm(lista, OrdenPropio != 0, ModConsultas::LeeAnchosConsulta(Origen));
    if (frm.exec() != QDialog::Accepted) return {};
    return frm.Elegidas();
}

void ExtConsulta::MuestraConsulta(const QString& Origen, const QStringList* Extra, const QString& Titulo,
                                  const QString& FiltroInicial, const QString& Condicion, const QString& Consulta,
                                  int OrdenPropio, const QString& Marcados)
{
    const QStringList extra = Extra ? *Extra : QStringList();
    m_seleccion.clear();
    m_valores.clear();
    m_selecciones.clear();

    Lista lista;
    lista.Titulo = Titulo.trimmed().isEmpty() ? QStringLiteral("Consulta") : Titulo;
    lista.MultiSeleccion = MultiSeleccion;
    lista.FiltroInicial = FiltroInicial;
    RecordsetPtr rs;
    try {
        lista.Sentencia = SentenciaConsulta(Origen, extra, Condicion, Consulta);
        rs = corre(lista.Sentencia);
    } catch (const ProgramError& e) {
        lista.Error = true;
        m_ultima = lista;
        MsgBox(e.description(), MsgBoxStyle::Critical, QStringLiteral("Aviso al Operador"));
        return;
    }
    ExtUtil& util = gExtUtil();
    for (int c = 0; rs && c < rs->fieldCount(); ++c) lista.Columnas << rs->fieldName(c);
    if (rs) {
        for (const auto& fila : rs->rows()) {
            QStringList textos;
            for (const QVariant& v : fila) textos << util.ValorCampoTexto(v);
            lista.Filas << textos;
        }
        rs->close();
    }
    const int clave = CampoClave.trimmed().isEmpty() ? -1 : IndiceColumna(lista.Columnas, CampoClave);
    lista.ColumnaClave = clave < 0 ? 0 : clave;

    if (MultiSeleccion && !Marcados.trimmed().isEmpty()) {
        QStringList marcas;
        for (const QString& m : Marcados.split(QLatin1Char(','))) {
            if (!m.trimmed().isEmpty()) marcas << m.trimmed();
        }
        for (int f = 0; f < lista.Filas.size(); ++f) {
            const QStringList& fila = lista.Filas.at(f);
            bool marcada = false;
            for (const QString& m : marcas)
                for (const QString& v : fila)
                    if (v.compare(m, Qt::CaseInsensitive) == 0) marcada = true;
            if (marcada) lista.Marcadas << f;
        }
    }

    QList<int> elegidas;
    for (int f : elige(lista, OrdenPropio, Origen))
        if (f >= 0 && f < lista.Filas.size()) elegidas << f;
    if (elegidas.isEmpty()) return;
    if (!MultiSeleccion) elegidas = {elegidas.first()};

    for (int f : elegidas) m_selecciones << lista.Filas.at(f).value(lista.ColumnaClave);
    m_seleccion = m_selecciones.first();
    if (MultiSeleccion) {
        m_valores = m_selecciones;
    } else {
        const QStringList& fila = lista.Filas.at(elegidas.first());
        for (const QString& e : extra) {
            const int i = IndiceColumna(lista.Columnas, e);
            m_valores << (i < 0 ? QString() : fila.value(i));
        }
    }
}

QString ExtConsulta::EligeDeLista(const QString& Titulo, const QStringList& Opciones)
{
    Lista lista;
    lista.Titulo = Titulo;
    lista.Columnas << Titulo;
    for (const QString& o : Opciones) lista.Filas << QStringList{o};
    const bool multi = MultiSeleccion;
    lista.MultiSeleccion = false;
    QList<int> elegidas;
    MultiSeleccion = false;
    elegidas = elige(lista, 1, QString());
    MultiSeleccion = multi;
    for (int f : elegidas)
        if (f >= 0 && f < Opciones.size()) return Opciones.at(f);
    return QString();
}

ExtConsulta& gExtConsulta()
{
    auto& i = Instancia();
    if (!i) i = std::make_unique<ExtConsulta>();
    return *i;
}

void ResetExtConsulta() { Instancia().reset(); }

void InstalaSelectorCuentas()
{
    ModCuentas::SetPickListHook([](const QString& Sentencia, const QString& Clave) {
        ExtConsulta& dlg = gExtConsulta();
        dlg.CampoClave = Clave;
        dlg.MuestraConsulta(Sentencia, nullptr, QString(), QString(), QString(), QString(), -1, QString());
        return dlg.Seleccion();
    });
}

namespace {
// Whoever links the lookup dialog gets the account pick lists shown through it.
const bool kSelectorInstalado = (InstalaSelectorCuentas(), true);
} // namespace
