// The standard article form's side commands (web address and search, similar articles, variant
// matrix, unit equivalences, stock card, quick load), its related documents and its code tools
// (first gap in the numbering, EAN-13 check digit).
#include "Articulo.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModLanzador.h"
#include "Operator.h"
#include "ProgramError.h"
#include "VentanasRelacionadas.h"
#include "clsInputBox.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

// Runs one step and swallows a ProgramError or standard exception from it, so that the steps after
// it still run. Whatever the step changed before throwing stays changed, and a variable it was to
// fill keeps its earlier value; callers therefore set a usable default first.
void ignora(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

// A whole number as text without blanks.
QString entero(const Currency& c)
{
    // The decimals are cut off, not rounded: 12.75 gives 12. Text without a point is returned
    // whole.
    QString t = c.toString();
    const int punto = int(t.indexOf(QLatin1Char('.')));
    return punto < 0 ? t : t.left(punto);
}

// Longest path or remark kept, in characters, applied both to rows read from the database and to
// what the operator adds.
constexpr int kLargoDocumento = 200;

} // namespace

// The Eventos hook, when set, takes the place of Qt's own event processing. The gap searches call
// this for each row, so other handlers of the form can run in the middle of their loops.
void Articulo::procesaEventos()
{
    if (Eventos)
        Eventos();
    else
        QCoreApplication::processEvents();
}

// ---- side commands ---------------------------------------------------------------------------------------

void Articulo::CmdAbreURL1_Click()
{
    ignora([&] {
        if (Texto(QStringLiteral("url1")).isEmpty())
            return;
        ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), Texto(QStringLiteral("URL1")), QString(), QString(), 0);
    });
}

void Articulo::AbreURL2()
{
    ignora([&] {
        // A negative index means the form lacks this field; it is tested first so that the text is
        // read only when the field is there.
        if (IndiceCampo(QStringLiteral("url2")) < 0 || Texto(QStringLiteral("url2")).isEmpty())
            return;
        ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), Texto(QStringLiteral("URL2")), QString(), QString(), 0);
    });
}

void Articulo::AbreURL3()
{
    ignora([&] {
        if (IndiceCampo(QStringLiteral("url3")) < 0 || Texto(QStringLiteral("url3")).isEmpty())
            return;
        ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), Texto(QStringLiteral("URL3")), QString(), QString(), 0);
    });
}

void Articulo::CmdGoogle_Click() { BuscaEnLaWebDe(Texto(QStringLiteral("Descripcion"))); }

void Articulo::CmdArtSimilares_Click()
{
    if (const auto& similares = VentanasRelacionadas::Instalados().ArticulosSimilares)
        similares(TxtFields[0].Texto.trimmed());
}

// One slot shared by all article forms, returned by reference so that a caller can install the
// window's opener in it. It starts empty, and cmdTalles_Click tests it before calling.
std::function<void(const Articulo::PedidoTalles&)>& Articulo::FrmArtTalles()
{
    static std::function<void(const PedidoTalles&)> f;
    return f;
}

void Articulo::cmdTalles_Click()
{
    // Starts as false so that a lookup that fails counts as an unsaved article and the detail is
    // not opened.
    bool existe = false;
    ignora([&] {
        QString codigo = TxtFields[0].Texto.trimmed();
        RecordsetPtr rs;
        existe = ModArticulos::ExisteArticulo(codigo, rs, true);
    });
    if (!existe) {
        MsgBox(QStringLiteral("Debe grabar el articulo para poder ingresar al detalle."), MsgBoxStyle::Information,
               QStringLiteral("Aviso"));
        return;
    }
    PedidoTalles p;
    // If the setting can't be read, pLados keeps the default of PedidoTalles and the window is
    // still opened.
    ignora([&] { p.pLados = EsSIRecortado(Cfg(QStringLiteral("SincronizaPrecios"))); });
    p.pCodArtPadre = TxtFields[0].Texto;
    p.pDescPadre = TxtFields[1].Texto;
    p.UsaProcedenciaComoId = UsaProcedenciaComoId;
    ignora([&] {
        if (FrmArtTalles())
            FrmArtTalles()(p);
    });
}

void Articulo::ConsultaFichaStock()
{
    const QString codigo = TxtFields[0].Texto.trimmed();
    LanzaParaCodigo(codigo, QStringLiteral(";"), QStringLiteral("SHELL:Fichor.EXE"), QStringLiteral("@IDARTICULO=") + codigo);
}

void Articulo::CmdBaseMaestra_Click()
{
    VentanasRelacionadas::AltaRapida r;
    // With no quick-load window installed, or if it fails, r stays as constructed and the test on
    // its code decides what follows.
    ignora([&] {
        if (const auto& carga = VentanasRelacionadas::Instalados().CargaRapida)
            r = carga();
    });
    // The article saved there is shown, also when the operator left with ESC; with none saved the
    // form keeps the article it held.
    if (!r.CodArtNuevo.trimmed().isEmpty()) {
        ignora([&] {
            Campo* c = CampoDe(QStringLiteral("Idarticulo"));
            c->Texto = r.CodArtNuevo;
            CampoValida(*c);
        });
        // Done outside the guarded step, so the first field receives the new code even when
        // validation threw.
        TxtFields[0].Texto = r.CodArtNuevo.trimmed();
    }
    ignora([&] {
        if (Enfoca)
            Enfoca(0);
    });
}

// ---- related documents -----------------------------------------------------------------------------------

void Articulo::CargarComprobantesRelacionados()
{
    // Adds a row only for a path that yields an icon. The list can thus hold fewer rows than
    // mDocumentos, which is why the toolbar matches documents by path and not by row number.
    auto muestra = [&](const DocumentoRelacionado& d) {
        const QString ruta = d.Ruta.trimmed();
        const QIcon icono = ExtSistema().ObtieneIcono(ruta);
        if (icono.isNull())
            return; // not shown, but kept and saved
        QImage img(16, 16, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; without this fill the parts the icon doesn't cover
        // would show garbage.
        img.fill(Qt::transparent);
        ExtSistema().DibujaIcono(&img, 0, 0, icono);
        ListView1 << FilaDocumento{ruta, d.Observaciones.trimmed(), img};
    };
    try {
        ListView1.clear();
        // Entry 0 is a blank placeholder, so more than one entry means documents are already held
        // in memory. They are redrawn from there, which keeps additions, removals and remarks not
        // yet saved; otherwise the list is read from the database.
        if (mDocumentos.size() > 1) {
            for (const DocumentoRelacionado& d : mDocumentos)
                if (!d.Ruta.trimmed().isEmpty())
                    muestra(d);
        } else {
            const QString codigo = gExtUtil().LimitaLargo(Texto(QStringLiteral("IDARTICULO")).trimmed(), 25);
            RecordsetPtr rs;
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS_REL with(nolock) WHERE IDARTICULO = ") +
                                     Q(codigo),
                                 rs);
            // Replaced only after the query has returned: if that throws, the documents held
            // before remain. The blank first entry must be put back, since the size test above
            // counts on it.
            mDocumentos = QVector<DocumentoRelacionado>{DocumentoRelacionado()};
            if (rs && rs->isOpen())
                for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
                    DocumentoRelacionado d;
                    d.Ruta = ValorTexto(*rs, QStringLiteral("ruta_archivo")).trimmed().left(kLargoDocumento);
                    d.Observaciones = ValorTexto(*rs, QStringLiteral("Observaciones")).trimmed().left(kLargoDocumento);
                    mDocumentos << d;
                    muestra(d);
                }
            gDB().CierraRecordset(rs);
        }
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e);
    }
    // The refill may leave fewer rows than before, so a selection past the end is dropped. This
    // also runs after an error.
    if (ListView1Seleccion >= ListView1.size())
        ListView1Seleccion = -1;
}

// Buttons 1 to 4 add, remove, open and annotate a related document. Changes go to mDocumentos in
// memory, and the list is then rebuilt from it.
void Articulo::TbarDoc_ButtonClick(int Button)
{
    try {
        auto seleccionada = [&]() -> QString {
            // Gives an empty path when no valid row is selected, which the cases below take as
            // nothing to do.
            return ListView1Seleccion >= 0 && ListView1Seleccion < ListView1.size() ? ListView1[ListView1Seleccion].Ruta.trimmed()
                                                                                       : QString();
        };
        switch (Button) {
        case 1: {
            FileDialogRequest pedido;
            pedido.title = QStringLiteral("Buscar Archivos");
            pedido.filter = QStringLiteral("Todos los archivos|*.*");
            const QString ruta = Operator().openFileName(pedido);
            if (!ruta.isEmpty())
                mDocumentos << DocumentoRelacionado{ruta.left(kLargoDocumento), QString()};
            CargarComprobantesRelacionados();
            break;
        }
        case 2: {
            const QString ruta = seleccionada();
            if (!ruta.isEmpty())
                for (DocumentoRelacionado& d : mDocumentos)
                    if (d.Ruta.trimmed().compare(ruta, Qt::CaseInsensitive) == 0) {
                        // The entry is blanked, not taken out, so that the count doesn't fall.
                        // With the placeholder and one document the size stays 2 and the redraw
                        // uses memory; erasing it would leave 1, and the reload would bring the
                        // stored document back.
                        d.Ruta.clear();
                        break;
                    }
            // Row numbers shift after a removal, so the old selection could point to another
            // document.
            ListView1Seleccion = -1;
            CargarComprobantesRelacionados();
            break;
        }
        case 3: {
            const QString ruta = seleccionada();
            if (!ruta.isEmpty())
                ModLanzador::AbrirArchivo(ruta, false);
            break;
        }
        case 4: {
            const QString ruta = seleccionada();
            if (ruta.isEmpty())
                break;
            clsInputBox caja;
            caja.Multiline(true);
            caja.Icono(1);
            caja.Titulo(QStringLiteral("Comentarios"));
            caja.TextoDetalle(QStringLiteral("Ingrese los comentarios que desee hacer acerca del archivo relacionado"));
            const QString respuesta = caja.Abrir();
            // A blank answer leaves the existing remarks untouched.
            if (respuesta.trimmed().isEmpty())
                break;
            for (DocumentoRelacionado& d : mDocumentos)
                if (d.Ruta.trimmed().compare(ruta, Qt::CaseInsensitive) == 0) {
                    d.Observaciones = respuesta.left(kLargoDocumento);
                    break;
                }
            CargarComprobantesRelacionados();
            break;
        }
        default:
            break;
        }
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                      QStringLiteral("TbarDoc_ButtonClick"));
    }
}

// ---- code tools ---------------------------------------------------------------------------------------------

void Articulo::ToolbarCodigo_ButtonClick(int Button)
{
    if (Button == 1)
        cmdBuscaHuecos();
    else if (Button == 3)
        ConsultaFichaStock();
}

// Walks the codes in order and proposes the first number missing between two neighbours, then
// checks that it is free and pads it if the form asks for that.
void Articulo::cmdBuscaHuecos()
{
    const int r = MsgBox(QStringLiteral("Esta opcion busca el primer numero disponible para un Alta, no el ultimo. "
                                        "(hueco en la numeracion)\r\nEsta seguro de continuar...!"),
                         MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso al operador"));
    if (r != MsgBoxResult::Yes)
        return;
    Campo& codigo = TxtFields[0];
    RecordsetPtr rs;
    ignora([&] {
        // Only codes that begin with a blank are read, and they are sorted as text. For
        // right-aligned codes of equal width that is also numeric order, which the comparison of
        // neighbours relies on.
        const QString desde = gExtUtil().LimitaLargo(QStringLiteral("1"), 25);
        gDB().AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > ") + Q(desde) +
                                 QStringLiteral(" and (left(idarticulo,1) = ' ') ORDER BY IDARTICULO ASC"),
                             rs);
    });
    if (rs && rs->isOpen() && rs->recordCount() > 0) {
        QString previo;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            procesaEventos();
            const QString actual = ValorTexto(*rs, QStringLiteral("IdArticulo"));
            if (Rt::IsNumeric(actual)) {
                const Currency siguiente = gExtUtil().ValorCurrency(previo) + Currency::fromInt(1);
                // With codes 2, 3 and 5, the row holding 5 expects 4, so 4 is proposed and the
                // walk ends. On the first row there is no previous code: a difference there is
                // noted as a provisional proposal, and the search goes on for a gap between two
                // codes.
                if (!(siguiente == gExtUtil().ValorCurrency(actual))) {
                    codigo.Texto = entero(siguiente);
                    if (!previo.isEmpty())
                        break;
                }
            }
            previo = actual;
        }
    }
    ignora([&] {
        if (codigo.Texto.isEmpty())
            return;
        QString buscado = codigo.Texto;
        RecordsetPtr art;
        // Without a gap the field still holds its earlier text or the provisional number. If that
        // article exists, the highest code plus one is used: 120 gives 121. The lookup works on a
        // copy, so the field changes only here.
        if (ModArticulos::ExisteArticulo(buscado, art, true)) {
            const Currency ultimo = gExtUtil().ValorCurrency(
                gDB().BuscaUltimoCodigo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), QVariant(8), QString()));
            codigo.Texto = entero(ultimo + Currency::fromInt(1));
        }
    });
    gDB().CierraRecordset(rs);
    ignora([&] {
        // With a width of 6, 42 becomes 000042; a number already as wide or wider is left
        // unpadded.
        if (mRellenarCodigo && mAnchoCodigo > 0 && Rt::IsNumeric(codigo.Texto)) {
            const QString n = entero(gExtUtil().ValorCurrency(codigo.Texto.trimmed()));
            codigo.Texto = n.size() < mAnchoCodigo ? QString(mAnchoCodigo - n.size(), QLatin1Char('0')) + n : n;
        }
    });
    ignora([&] {
        if (Enfoca)
            Enfoca(0);
    });
}

// The same walk as cmdBuscaHuecos, but without confirmation, lower limit, existence check or zero
// padding, and with a progress notice that lets the operator cancel. When no difference is found
// the field keeps its text.
void Articulo::BuscaNumeroDisponible()
{
    Campo* codigo = nullptr;
    // A failed lookup leaves the pointer null, and the method ends before the notice is opened.
    ignora([&] { codigo = CampoDe(QStringLiteral("idarticulo")); });
    if (!codigo)
        return;
    ignora([&] { gDisplay().CartelInicio(QStringLiteral("Buscando Numero disponible"), true); });
    procesaEventos();
    RecordsetPtr rs;
    ignora([&] {
        gDB().AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS where (left(idarticulo,1) = ' ') "
                                            "ORDER BY IDARTICULO ASC"),
                             rs);
    });
    if (rs && rs->isOpen() && rs->recordCount() > 0) {
        QString previo;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            procesaEventos();
            const QString actual = ValorTexto(*rs, QStringLiteral("IdArticulo"));
            // Reset for each row; if the notice can't be updated it stays false and the search
            // continues.
            bool cancelado = false;
            ignora([&] { gDisplay().CartelMostrar(cancelado, previo.trimmed(), actual.trimmed()); });
            procesaEventos();
            // Cancelling closes the notice and the recordset here because the common ending is
            // skipped. A provisional number written on the first row stays in the field, and the
            // focus isn't moved.
            if (cancelado) {
                ignora([&] { gDisplay().CartelCerrar(); });
                gDB().CierraRecordset(rs);
                return;
            }
            if (Rt::IsNumeric(actual)) {
                const Currency siguiente = gExtUtil().ValorCurrency(previo) + Currency::fromInt(1);
                // With codes 1, 2 and 4, the row holding 4 expects 3, which is written and ends
                // the walk. A difference on the first row is written too, but doesn't stop it.
                if (!(siguiente == gExtUtil().ValorCurrency(actual))) {
                    codigo->Texto = entero(siguiente);
                    if (!previo.isEmpty())
                        break;
                }
            }
            previo = actual;
        }
    }
    ignora([&] { gDisplay().CartelCerrar(); });
    gDB().CierraRecordset(rs);
    ignora([&] {
        if (Enfoca)
            Enfoca(IndiceCampo(QStringLiteral("idarticulo")));
    });
}

// Builds the bar code from the text typed: a whole number is filled to 11 digits and given a
// leading 7, and the check digit is appended last.
void Articulo::cmdDV_Click()
{
    Campo* barra = CampoDe(QStringLiteral("codigobarra"));
    QString t = barra->Texto.trimmed();
    bool ok = false;
    // Fails for empty text, letters or a number beyond 64 bits; such text skips the padding and
    // the prefix.
    const qulonglong n = t.toULongLong(&ok);
    if (ok) {
        // Converting back drops leading zeros, and the padding restores the width: 12345 becomes
        // 00000012345, then 700000012345 with the prefix.
        QString digitos = QString::number(n);
        if (digitos.size() < 11)
            digitos = QString(11 - digitos.size(), QLatin1Char('0')) + digitos;
        t = QStringLiteral("7") + digitos;
    }
    // The check digit is worked out over at most 12 characters, so the result has 13 when the text
    // was a number.
    t = t.left(12);
    barra->Texto = t + ModFormato::DigitoEAN(t);
}
