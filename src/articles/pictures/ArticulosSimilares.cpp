#include "ArticulosSimilares.h"

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "ModSubConsultas.h"
#include "Operator.h"
#include "ProgramError.h"

namespace {

QString codigo25(const QString& c) { return gExtUtil().LimitaLargo(c, 25); }

QString descripcion(const QString& codigo)
{
    return ModGlobal::gDB()
        .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), codigo, QStringLiteral("Descripcion"),
                    QStringLiteral("Idarticulo"), QVariant(8), QString(), true, false)
        .toString()
        .trimmed();
}

} // namespace

const int ArticulosSimilares::kAnchos[3] = {100, 1500, 3500};

QString ArticulosSimilares::Grilla::TextMatrix(int fila, int columna) const
{
    if (fila < 0 || fila >= Filas.size() || columna < 0 || columna >= Filas[fila].size())
        return QString();
    return Filas[fila][columna];
}

void ArticulosSimilares::Grilla::SetTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila < 0 || fila >= Filas.size() || columna < 0 || columna >= Filas[fila].size())
        return;
    Filas[fila][columna] = texto;
}

void ArticulosSimilares::Grilla::AgregaFila() { Filas.append(QStringList{QString(), QString(), QString()}); }

void ArticulosSimilares::Form_Load()
{
    const QString d = descripcion(iIdarticulo);
    LblDescripcion = QStringLiteral("Articulos Similares a ") + iIdarticulo + QStringLiteral(" | ") + d;
    lblDesc = QStringLiteral("Otros Articulos que tienen informado como similar al articulo ") + iIdarticulo +
              QStringLiteral(" | ") + d;
    InicializaGrids();
    CargaArticulos(iIdarticulo);
    Cerrado = false;
}

void ArticulosSimilares::InicializaGrids()
{
    for (Grilla* g : {&MSFlexGrid5, &MSFlexGrid1}) {
        g->Filas = {QStringList{QString(), QStringLiteral("IdArticulo"), QStringLiteral("Descripción")}};
        g->AgregaFila();
        g->Row = 1;
        g->Col = 1;
    }
    EditorVisible = false;
    txtEdit.clear();
}

void ArticulosSimilares::CargaArticulos(const QString& IdArticulo)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    struct Lado {
        Grilla* grilla;
        const char* columnaPropia;
        const char* columnaOtra;
    };
    for (const Lado& l : {Lado{&MSFlexGrid5, "IDARTICULO1", "idarticulo2"}, Lado{&MSFlexGrid1, "IDARTICULO2", "idarticulo1"}}) {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM b_articulos_equivalencias WHERE ") +
                              QLatin1String(l.columnaPropia) + QStringLiteral(" = ") + Q(codigo25(IdArticulo)),
                          rs, nullptr, 0, 1, -1, true);
        int n = 1;
        for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext(), ++n) {
            const QString c = gExtUtil().ValorCampoTexto(rs->field(QLatin1String(l.columnaOtra))).trimmed();
            l.grilla->SetTextMatrix(n, 1, c);
            l.grilla->SetTextMatrix(n, 2, descripcion(c));
            l.grilla->AgregaFila();
        }
    }
    db.CierraRecordset(rs);
}

void ArticulosSimilares::TextPropiedades(int Columna)
{
    if (Columna == 1) {
        EditorDataField = QStringLiteral("IdArticulo");
        EditorTag = QStringLiteral("V_MA_ARTICULOS");
    }
}

bool ArticulosSimilares::MsflexGridEdt(int KeyAscii)
{
    if (MSFlexGrid5.Col == 2)
        return false;
    EditorVisible = true;
    TextPropiedades(MSFlexGrid5.Col);
    if (KeyAscii >= 0 && KeyAscii <= 32)
        txtEdit = MSFlexGrid5.TextMatrix(MSFlexGrid5.Row, MSFlexGrid5.Col);
    else
        txtEdit = QString(QChar(KeyAscii));
    return true;
}

int ArticulosSimilares::txtEdit_KeyPress(int KeyAscii)
{
    if (MSFlexGrid5.Col != 0 && (KeyAscii == ',' || KeyAscii == '.')) {
        const QString sep = gExtForm().CaracterDecimal();
        if (sep.isEmpty() || txtEdit.trimmed().contains(sep))
            return 0;
        return sep.at(0).unicode();
    }
    return KeyAscii == 13 ? 0 : KeyAscii;
}

void ArticulosSimilares::txtEdit_KeyDown(int KeyCode)
{
    int k = KeyCode;
    if (!gExtForm().EsTeclaAceptar(k))
        return;
    CampoValida();
    if (ErrorValidacion)
        return;
    EditKeyCode(KeyCode);
}

void ArticulosSimilares::CierraEditor(bool Guardar)
{
    if (!EditorVisible)
        return;
    if (Guardar)
        MSFlexGrid5.SetTextMatrix(MSFlexGrid5.Row, MSFlexGrid5.Col, txtEdit);
    EditorVisible = false;
}

void ArticulosSimilares::EditKeyCode(int KeyCode)
{
    Grilla& g = MSFlexGrid5;
    switch (KeyCode) {
    case 13:
        CierraEditor(true);
        if (g.Col == 0) {
            if (g.Row == g.Rows() - 1)
                g.AgregaFila();
            ++g.Row;
        }
        break;
    case 27:
        CierraEditor(false);
        break;
    case 38:
        CierraEditor(true);
        if (g.Row > 1)
            --g.Row;
        break;
    case 40:
        CierraEditor(true);
        if (g.Row < g.Rows() - 1) {
            ++g.Row;
            g.Col = 0;
        }
        break;
    default:
        break;
    }
}

void ArticulosSimilares::MsflexKey(int KeyCode)
{
    Grilla& g = MSFlexGrid5;
    if (KeyCode == 45) {
        g.Filas.insert(g.Row + 1, QStringList{QString(), QString(), QString()});
    } else if (KeyCode == 46 && g.Rows() > 2) {
        g.Filas.removeAt(g.Row);
        if (g.Row >= g.Rows())
            g.Row = g.Rows() - 1;
    }
}

void ArticulosSimilares::CampoValida()
{
    ErrorValidacion = false;
    QString valor = txtEdit.trimmed();
    if (EditorDataField.compare(QLatin1String("IDArticulo"), Qt::CaseInsensitive) != 0)
        return;
    auto rechaza = [&](const QString& mensaje) {
        MsgBox(mensaje, MsgBoxStyle::Information, QStringLiteral("Aviso al operador..."));
        ErrorValidacion = true;
    };
    if (valor.isEmpty()) {
        rechaza(QStringLiteral(" Debe informar el Codigo!"));
        return;
    }
    try {
        RecordsetPtr rs;
        const bool existe = ModArticulos::ExisteArticulo(valor, rs, true);
        ModGlobal::gDB().CierraRecordset(rs);
        if (!existe) {
            rechaza(QStringLiteral("El Articulo Informado No existe"));
            return;
        }
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e);
        ErrorValidacion = true;
        return;
    }
    Grilla& g = MSFlexGrid5;
    // The article's own code (a barcode typed comes back as the code it belongs to); the editor
    // is closed on it so that the typed text can't overwrite it.
    g.SetTextMatrix(g.Row, 1, valor.trimmed());
    g.SetTextMatrix(g.Row, 2,
                    ModGlobal::gDB()
                        .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), valor, QStringLiteral("DESCRIPCION"),
                                    QStringLiteral("IDARTICULO"), QVariant(8), QString(), true, false)
                        .toString()
                        .trimmed());
    EditorVisible = false;
    g.AgregaFila();
    g.Row = g.Rows() - 1;
}

void ArticulosSimilares::CmdConsultar_Click()
{
    QString tabla = QStringLiteral("V_MA_Articulos");
    QString texto = txtEdit;
    QString resultado;
    ModSubConsultas::SubConsultaLike(tabla, texto, resultado, 0, false, QString());
    const QString clave = resultado.trimmed();
    if (clave.isEmpty())
        return;
    txtEdit = clave;
    TextPropiedades(1);
    const int col = MSFlexGrid5.Col;
    MSFlexGrid5.Col = 1;
    txtEdit_KeyDown(13);
    if (ErrorValidacion)
        MSFlexGrid5.Col = col;
}

bool ArticulosSimilares::cmdGrabar_Click()
{
    QStringList sentencias;
    const QString propio = Q(codigo25(iIdarticulo));
    sentencias << QStringLiteral("DELETE FROM b_articulos_equivalencias WHERE IDARTICULO1 = ") + propio;
    for (int r = 1; r < MSFlexGrid5.Rows(); ++r) {
        const QString c = MSFlexGrid5.TextMatrix(r, 1);
        if (c.isEmpty())
            continue;
        sentencias << QStringLiteral("INSERT INTO b_articulos_equivalencias (IDARTICULO1, IDARTICULO2) VALUES (") + propio +
                          QStringLiteral(", ") + Q(codigo25(c)) + QStringLiteral(")");
    }
    const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(sentencias, false);
    if (r.HuboError) {
        MsgBox(r.DescripcionError, MsgBoxStyle::OKOnly, QString());
        return false;
    }
    Cerrado = true;
    return true;
}
