#include "frmMA_Articulos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BusquedaCodigo.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "KxDbGrid.h"
#include "ModBarraEstado.h"
#include "OrdenTabulacion.h"
#include "Operator.h"
#include "ProgramError.h"
#include "UtilVek.h"
#include "articles/variants/frmArtTalles.h"
#include "articles/window/VentanaArticuloPlantilla.h"

namespace {

QTreeWidget* nuevaLista(const QString& nombre, const QStringList& columnas, QWidget* parent)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(nombre);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(columnas);
    return l;
}

QPushButton* boton(const QString& texto, QWidget* parent, const QString& nombre)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

} // namespace

template class VentanaArticulo<Articulo>;

frmMA_Articulos::frmMA_Articulos(QWidget* parent)
    : VentanaArticulo(parent, QStringLiteral("frmMA_Articulos")), m_estado(std::make_unique<Articulo>())
{
    m = m_estado.get();
    construye();
    OrdenTabulacion::OrdenaAlMostrar(this);
    m->Enfoca = [this](int i) {
        if (i >= 0 && i < TxtFields.size() && TxtFields[i]->isEnabled() && TxtFields[i]->isVisible())
            TxtFields[i]->setFocus();
    };
    m->KeyAnalisis = [this](int k) {
        // Run on its own the form is the program: Escape does not close it.
        UtilVek1->setEscapeCierra(m->pLlamadaInterna);
        UtilVek1->KeyAnalisis(k);
    };
    m->PasaFocoSiguiente = [this] { focusNextChild(); };
    m->EligeFecha = [this](Articulo::Campo& c) {
        const int i = int(&c - m->TxtFields.data());
        if (i < 0 || i >= TxtFields.size())
            return;
        if (gExtUtil().ElegirFecha(TxtFields[i]))
            c.Texto = TxtFields[i]->text();
    };
    m->OcultaFormulario = [this] { hide(); };
    m->FilasPlanilla = [this] { return KxDbGrid1->MsFlexGrid ? KxDbGrid1->MsFlexGrid->Rows() : 0; };
    m->CargaPlanilla = [this] {
        KxDbGrid1->setPrimaryKey(QStringLiteral("Articulo"));
        KxDbGrid1->setPagesize(5000);
        KxDbGrid1->setSql(Articulo::SqlPlanilla());
        KxDbGrid1->pColorIntercalado = true;
        KxDbGrid1->setColumnas(true);
        KxDbGrid1->LoadKxDBGrid();
    };
    // The start-up has no error treatment of its own: a failing step leaves a usable, cleared form.
    try {
        m->Form_Load();
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e, MsgBoxStyle::Critical, QStringLiteral("Form_Load"));
    }
    UtilVek1->setTheme(m->Theme);
    aplicaEstilo();
    Refresca();
}

void frmMA_Articulos::Registra()
{
    RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Estandar,
                                        [] { return std::unique_ptr<FormularioArticulo>(new frmMA_Articulos()); });
}

void InstalaFormularioArticulo()
{
    frmMA_Articulos::Registra();
    // The form's size and colour command opens the variant matrix.
    Articulo::FrmArtTalles() = [](const Articulo::PedidoTalles& p) {
        MuestraArtTalles(p.pCodArtPadre, p.pDescPadre, p.pLados, p.UsaProcedenciaComoId);
    };
}

// ---- layout -------------------------------------------------------------------------------------------------

QLineEdit* frmMA_Articulos::fila(QGridLayout* g, int r, int c, int index, int span)
{
    auto* l = new QLabel(Articulo::EtiquetaCampo(index));
    etiquetas[index] = l;
    g->addWidget(l, r, c);
    g->addWidget(TxtFields[index], r, c + 1, 1, span);
    return TxtFields[index];
}

// The pages of the two tab boxes and the picture column. Each creates its page and puts the
// window's controls on it; the window keeps the controls, its tab box the page.
struct frmMA_Articulos::Paginas {
    static QWidget* generales(frmMA_Articulos* frm)
    {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        g->setVerticalSpacing(2);
        frm->lbRubro = new QLabel(Articulo::EtiquetaCampo(3), w);
        frm->etiquetas[3] = frm->lbRubro;
        g->addWidget(frm->lbRubro, 0, 0);
        g->addWidget(frm->TxtFields[3], 0, 1);
        g->addWidget(frm->lblDesc[1], 0, 2);
        const int filas[] = {4, 6, 54, 7, 23, 28, 53, 67, 68};
        const int descripcion[] = {0, 3, -1, 2, 7, -1, -1, -1, -1};
        for (int k = 0; k < 9; ++k) {
            frm->fila(g, k + 1, 0, filas[k]);
            frm->TxtFields[filas[k]]->setMinimumWidth(TwipsAPixeles(1300));
            if (descripcion[k] >= 0)
                g->addWidget(frm->lblDesc[descripcion[k]], k + 1, 2);
        }
        frm->TxtFields[3]->setMinimumWidth(TwipsAPixeles(1300));
        int r = 10;
        g->addWidget(new QLabel(QStringLiteral("Datos para Flete/Transporte:"), w), r, 0, 1, 2);
        auto* flete = new QHBoxLayout;
        for (int i : {42, 43}) {
            auto* l = new QLabel(Articulo::EtiquetaCampo(i), w);
            frm->etiquetas[i] = l;
            flete->addWidget(l);
            frm->TxtFields[i]->setMinimumWidth(60);
            frm->TxtFields[i]->setMaximumWidth(80);
            flete->addWidget(frm->TxtFields[i]);
        }
        flete->addStretch();
        g->addLayout(flete, r, 2);
        // Right-hand side: stock limits, flags and the third tab control.
        auto* derecha = new QGridLayout;
        derecha->setVerticalSpacing(2);
        frm->fila(derecha, 0, 0, 5);
        frm->fila(derecha, 1, 0, 15);
        frm->TxtFields[5]->setMaximumWidth(90);
        frm->TxtFields[15]->setMaximumWidth(90);
        derecha->setAlignment(frm->TxtFields[5], Qt::AlignLeft);
        derecha->setAlignment(frm->TxtFields[15], Qt::AlignLeft);
        auto* checks = new QGridLayout;
        int c = 0;
        for (int i = 0; i < Articulo::CantidadChecks; ++i) {
            if (i == 3 || i == 13)
                continue;
            frm->ChkFields[i]->setMinimumWidth(frm->ChkFields[i]->sizeHint().width());
            checks->addWidget(frm->ChkFields[i], c / 2, c % 2);
            ++c;
        }
        derecha->addLayout(checks, 2, 0, 1, 2);
        auto* util = new QHBoxLayout;
        frm->cmdTalles = boton(QStringLiteral("Talles / Colores"), w, QStringLiteral("cmdTalles"));
        frm->conectaBoton(frm->cmdTalles, &Articulo::cmdTalles_Click);
        util->addWidget(frm->cmdTalles);
        frm->TxtDiasCaducidad = new QLineEdit(w);
        frm->TxtDiasCaducidad->setObjectName(QStringLiteral("TxtDiasCaducidad"));
        frm->TxtDiasCaducidad->setPlaceholderText(QStringLiteral("Dias Vencim."));
        frm->TxtDiasCaducidad->setToolTip(QStringLiteral("Cantidad de Dias para su vencimiento."));
        frm->TxtDiasCaducidad->setMaximumWidth(90);
        util->addWidget(frm->TxtDiasCaducidad);
        frm->CmdCotizar = boton(QStringLiteral("&Cotizar"), w, QStringLiteral("CmdCotizar"));
        util->addWidget(frm->CmdCotizar);
        util->addStretch();
        derecha->addLayout(util, 3, 0, 1, 2);
        frm->SSTab3 = new QTabWidget(w);
        frm->SSTab3->setObjectName(QStringLiteral("SSTab3"));
        auto* imput = new QWidget;
        auto* gi = new QGridLayout(imput);
        frm->fila(gi, 0, 0, 21);
        gi->addWidget(frm->lblDesc[5], 0, 2);
        frm->fila(gi, 1, 0, 22);
        gi->addWidget(frm->lblDesc[6], 1, 2);
        gi->setRowStretch(2, 1);
        frm->SSTab3->addTab(imput, QStringLiteral("Imputación Contable"));
        auto* talle = new QWidget;
        auto* gt = new QGridLayout(talle);
        frm->dpdTalle = new QComboBox(talle);
        frm->dpdColor = new QComboBox(talle);
        frm->dpdSexo = new QComboBox(talle);
        frm->dpdTalle->setObjectName(QStringLiteral("dpdTalle"));
        frm->dpdColor->setObjectName(QStringLiteral("dpdColor"));
        frm->dpdSexo->setObjectName(QStringLiteral("dpdSexo"));
        gt->addWidget(new QLabel(QStringLiteral("Talle")), 0, 0);
        gt->addWidget(frm->dpdTalle, 0, 1);
        gt->addWidget(new QLabel(QStringLiteral("Color")), 1, 0);
        gt->addWidget(frm->dpdColor, 1, 1);
        gt->addWidget(new QLabel(QStringLiteral("Sexo")), 2, 0);
        gt->addWidget(frm->dpdSexo, 2, 1);
        frm->SSTab3->addTab(talle, QStringLiteral("Usa Talle"));
        auto* medidas = new QWidget;
        auto* gm = new QGridLayout(medidas);
        frm->fila(gm, 0, 0, 56);
        frm->fila(gm, 1, 0, 55);
        frm->fila(gm, 2, 0, 57);
        frm->SSTab3->addTab(medidas, QStringLiteral("Pide Medidas"));
        derecha->addWidget(frm->SSTab3, 4, 0, 1, 2);
        derecha->setRowStretch(5, 1);
        g->addLayout(derecha, 0, 3, 12, 1);
        g->setColumnStretch(2, 1);
        g->setRowStretch(11, 1);
        return w;
    }

    static QWidget* precios(frmMA_Articulos* frm)
    {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        frm->FrmPrecios = new QGroupBox(w);
        frm->FrmPrecios->setObjectName(QStringLiteral("FrmPrecios"));
        auto* h = new QHBoxLayout(frm->FrmPrecios);
        auto* g = new QGridLayout;
        g->setVerticalSpacing(2);
        frm->fila(g, 0, 0, 8);
        frm->fila(g, 1, 0, 9);
        frm->fila(g, 2, 0, 66);
        frm->fila(g, 3, 0, 18);
        frm->fila(g, 4, 0, 17);
        g->addWidget(frm->lblDesc[4], 4, 2);
        frm->lblDescuentos = new QLabel(QStringLiteral("Descuentos %."), frm->FrmPrecios);
        g->addWidget(frm->lblDescuentos, 5, 0);
        auto* dtos = new QHBoxLayout;
        for (int i = 45; i <= 49; ++i) {
            frm->TxtFields[i]->setMaximumWidth(48);
            dtos->addWidget(frm->TxtFields[i]);
        }
        dtos->addStretch();
        g->addLayout(dtos, 5, 1, 1, 2);
        frm->lblRecargos = new QLabel(QStringLiteral("Recargos    %."), frm->FrmPrecios);
        g->addWidget(frm->lblRecargos, 6, 0);
        auto* recs = new QHBoxLayout;
        for (int i = 50; i <= 52; ++i) {
            frm->TxtFields[i]->setMaximumWidth(48);
            recs->addWidget(frm->TxtFields[i]);
        }
        recs->addStretch();
        g->addLayout(recs, 6, 1, 1, 2);
        frm->lblUtilidad = frm->fila(g, 7, 0, 32) ? frm->etiquetas[32] : nullptr;
        frm->fila(g, 8, 0, 33, 2);
        frm->fila(g, 9, 0, 70);
        frm->fila(g, 10, 0, 71);
        for (int i : {70, 71})
            frm->TxtFields[i]->setStyleSheet(QStringLiteral("background-color: rgb(255,255,192);"));
        g->addWidget(frm->ChkFields[3], 11, 0, 1, 2);
        frm->ChkIVA0 = new QCheckBox(QStringLiteral("IVA 0 Consumidor Final"), frm->FrmPrecios);
        frm->ChkIVA0->setObjectName(QStringLiteral("ChkIVA0"));
        g->addWidget(frm->ChkIVA0, 12, 0, 1, 2);
        frm->ChkRespetaPorcentaje = new QCheckBox(QStringLiteral("Precios segun porcentajes sobre costo"), frm->FrmPrecios);
        frm->ChkRespetaPorcentaje->setObjectName(QStringLiteral("ChkRespetaPorcentaje"));
        frm->ChkRespetaPorcentaje->setToolTip(QStringLiteral("Los precios de venta se actualiizan segun los porcentajes de utilidad"));
        g->addWidget(frm->ChkRespetaPorcentaje, 13, 0, 1, 3);
        g->setRowStretch(14, 1);
        h->addLayout(g, 1);
        // The eight prices with their class, mark-up and price without VAT.
        auto* p = new QGridLayout;
        p->setVerticalSpacing(2);
        p->addWidget(new QLabel(QStringLiteral("%"), frm->FrmPrecios), 0, 2);
        p->addWidget(new QLabel(QStringLiteral("Precio s/iva"), frm->FrmPrecios), 0, 3);
        const int precios[8] = {10, 11, 12, 13, 14, 30, 31, 44};
        for (int i = 0; i < 8; ++i) {
            auto* l = new QLabel(QStringLiteral("%1: Clase %1").arg(i + 1), frm->FrmPrecios);
            l->setObjectName(QStringLiteral("lblClase"));
            frm->lblClase << l;
            p->addWidget(l, i + 1, 0);
            frm->TxtFields[precios[i]]->setMaximumWidth(100);
            p->addWidget(frm->TxtFields[precios[i]], i + 1, 1);
            // A mark-up of five whole digits and its decimals shows whole ("19058,00").
            {
                const QFontMetrics fm(frm->TxtFields[58 + i]->font());
                frm->TxtFields[58 + i]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("-99999,99")) + 3 * fm.averageCharWidth());
                frm->TxtFields[58 + i]->setMaximumWidth(frm->TxtFields[58 + i]->minimumWidth());
            }
            p->addWidget(frm->TxtFields[58 + i], i + 1, 2);
            auto* s = new QLabel(QStringLiteral("0"), frm->FrmPrecios);
            s->setObjectName(QStringLiteral("lblPrecioSinIVA"));
            s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            s->setMinimumWidth(70);
            s->setAutoFillBackground(true);
            s->setStyleSheet(i % 2 ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: rgb(224,224,224);"));
            frm->lblPrecioSinIVA << s;
            p->addWidget(s, i + 1, 3);
        }
        frm->CmbMoneda = new QComboBox(frm->FrmPrecios);
        frm->CmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
        connect(frm->CmbMoneda, &QComboBox::activated, frm, [frm](int i) {
            if (frm->m_refrescando)
                return;
            frm->m->CmbMoneda.ListIndex = i;
            frm->ejecuta([frm] { frm->m->CmbMoneda_Click(); });
        });
        p->addWidget(frm->CmbMoneda, 9, 0, 1, 2);
        for (const char* t : {"0.00", "Equivale $"}) {
            auto* l = new QLabel(QString::fromLatin1(t), frm->FrmPrecios);
            l->setObjectName(QStringLiteral("LBLMONEDAPESOS"));
            frm->LBLMONEDAPESOS << l;
        }
        p->addWidget(frm->LBLMONEDAPESOS[1], 10, 0);
        p->addWidget(frm->LBLMONEDAPESOS[0], 10, 1);
        auto* condicional = new QGroupBox(QStringLiteral("Precio condicional"), frm->FrmPrecios);
        auto* gc = new QGridLayout(condicional);
        gc->addWidget(new QLabel(QStringLiteral("Cantidad Mayor a ")), 0, 0);
        gc->addWidget(new QLabel(QStringLiteral("Clase Precio")), 0, 1);
        frm->TxtCondicionMayor = new QLineEdit(condicional);
        frm->TxtCondicionClase = new QLineEdit(condicional);
        frm->TxtCondicionMayor1 = new QLineEdit(condicional);
        frm->TxtCondicionClase1 = new QLineEdit(condicional);
        gc->addWidget(frm->TxtCondicionMayor, 1, 0);
        gc->addWidget(frm->TxtCondicionClase, 1, 1);
        gc->addWidget(frm->TxtCondicionMayor1, 2, 0);
        gc->addWidget(frm->TxtCondicionClase1, 2, 1);
        p->addWidget(condicional, 11, 0, 1, 4);
        p->setRowStretch(12, 1);
        h->addLayout(p, 1);
        v->addWidget(frm->FrmPrecios, 1);
        frm->lblPreciosIva = new QLabel(w);
        frm->lblPreciosIva->setObjectName(QStringLiteral("lblPreciosIva"));
        frm->lblTipPrecioProv =
            new QLabel(QStringLiteral("Costo en Base al Precio Proveedor, para modificar el Costo cargar el Precio Prov."), w);
        frm->lblTipPrecioProv->setObjectName(QStringLiteral("lblTipPrecioProv"));
        for (QLabel* l : {frm->lblPreciosIva, frm->lblTipPrecioProv}) {
            l->setWordWrap(true);
            l->setVisible(false);
            v->addWidget(l);
        }
        return w;
    }

    static QWidget* masDatos(frmMA_Articulos* frm)
    {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        auto* unidades = new QGroupBox(QStringLiteral("Unidades de Medida"), w);
        auto* gu = new QGridLayout(unidades);
        gu->setVerticalSpacing(2);
        const int uds[] = {24, 25, 27, 35};
        for (int k = 0; k < 4; ++k) {
            frm->fila(gu, k, 0, uds[k]);
            frm->TxtFields[uds[k]]->setMaximumWidth(60);
            gu->addWidget(k < 3 ? frm->TxtCoeficiente[k] : frm->txtCoefEAN[0], k, 2);
            gu->addWidget(frm->lblDesc[k < 3 ? 8 + k : 11], k, 3);
        }
        g->addWidget(unidades, 0, 0);
        auto* barras = new QGroupBox(QStringLiteral("Códigos de Barra"), w);
        auto* gb = new QGridLayout(barras);
        gb->setVerticalSpacing(2);
        frm->fila(gb, 0, 0, 2);
        frm->cmdDV = boton(QStringLiteral("DV"), barras, QStringLiteral("cmdDV"));
        frm->conectaBoton(frm->cmdDV, &Articulo::cmdDV_Click);
        gb->addWidget(frm->cmdDV, 0, 2);
        frm->fila(gb, 1, 0, 26);
        const int extra[3][3] = {{40, 41, 14}, {36, 37, 12}, {38, 39, 13}};
        for (int k = 0; k < 3; ++k) {
            gb->addWidget(new QLabel(QStringLiteral("Código %1").arg(k + 1)), 2 + k, 0);
            gb->addWidget(frm->TxtFields[extra[k][0]], 2 + k, 1);
            frm->TxtFields[extra[k][1]]->setMaximumWidth(60);
            gb->addWidget(frm->TxtFields[extra[k][1]], 2 + k, 2);
            gb->addWidget(frm->txtCoefEAN[k + 1], 2 + k, 3);
        }
        frm->TxtFields[34]->setVisible(false);
        for (int i : {2, 26, 40, 36, 38})
            frm->TxtFields[i]->setMinimumWidth(TwipsAPixeles(2000));
        g->addWidget(barras, 1, 0);
        frm->MSFlexGrid5 = NuevaGrilla(QStringLiteral("MSFlexGrid5"), w);
        frm->MSFlexGrid5->setMinimumWidth(TwipsAPixeles(4500));
        g->addWidget(frm->MSFlexGrid5, 0, 1, 2, 1);
        g->setColumnStretch(1, 1);
        return w;
    }

    static QWidget* observaciones(frmMA_Articulos* frm)
    {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        // The two notes are multi-line: each is typed in a text box of its own, mirrored into its
        // bound field (which stays hidden), so that the state keeps one text per field as always.
        g->addWidget(new QLabel(QStringLiteral("Especificaciones de Calidad / Recepcion")), 0, 0, 1, 3);
        g->addWidget(frm->TxtFields[16], 1, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Observaciones")), 2, 0, 1, 3);
        g->addWidget(frm->TxtFields[20], 3, 0, 1, 3);
        for (auto [indice, destino] : {std::pair{16, &frm->Notas}, std::pair{20, &frm->Observaciones}}) {
            auto* t = new QPlainTextEdit(w);
            t->setObjectName(indice == 16 ? QStringLiteral("Notas") : QStringLiteral("Observaciones"));
            t->setTabChangesFocus(true);
            g->addWidget(t, indice == 16 ? 1 : 3, 0, 1, 3);
            const int i = indice;
            connect(t, &QPlainTextEdit::textChanged, frm, [frm, t, i] {
                if (!frm->m_refrescando)
                    frm->m->TxtFields[i].Texto = t->toPlainText();
            });
            *destino = t;
        }
        g->addWidget(frm->ChkFields[13], 4, 0, 1, 3);
        frm->Label7 = new QLabel(Articulo::EtiquetaCampo(69), w);
        frm->Label7->setObjectName(QStringLiteral("Label7"));
        frm->etiquetas[69] = frm->Label7;
        g->addWidget(frm->Label7, 5, 0);
        g->addWidget(frm->TxtFields[69], 5, 1);
        frm->CmdAbreURL1 = boton(QStringLiteral(".."), w, QStringLiteral("CmdAbreURL1"));
        frm->CmdAbreURL1->setToolTip(QStringLiteral("Abrir URL"));
        frm->conectaBoton(frm->CmdAbreURL1, &Articulo::CmdAbreURL1_Click);
        g->addWidget(frm->CmdAbreURL1, 5, 2);
        frm->fila(g, 6, 0, 19);
        g->setColumnStretch(1, 1);
        g->setRowStretch(7, 1);
        return w;
    }

    static QWidget* datos(frmMA_Articulos* frm)
    {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->addWidget(new QLabel(QStringLiteral("    Documentos relacionados"), w));
        frm->TbarDoc = new QToolBar(w);
        frm->TbarDoc->setObjectName(QStringLiteral("TbarDoc"));
        const char* acciones[] = {"Agregar Documento", "Eliminar Documento", "Ejecutar Documento", "Agregar Observaciones"};
        for (int i = 0; i < 4; ++i) {
            QAction* a = frm->TbarDoc->addAction(QString::fromLatin1(acciones[i]));
            a->setToolTip(QString::fromLatin1(acciones[i]));
            connect(a, &QAction::triggered, frm, [frm, i] { frm->ejecuta([frm, i] { frm->m->TbarDoc_ButtonClick(i + 1); }); });
        }
        v->addWidget(frm->TbarDoc);
        frm->ListView1 = nuevaLista(QStringLiteral("ListView1"), {QStringLiteral("Ruta"), QStringLiteral("Observaciones")}, w);
        frm->ListView1->setColumnWidth(0, TwipsAPixeles(5000));
        connect(frm->ListView1, &QTreeWidget::itemSelectionChanged, frm, [frm] {
            if (frm->m_refrescando)
                return;
            const auto sel = frm->ListView1->selectedItems();
            frm->m->ListView1Seleccion = sel.isEmpty() ? -1 : frm->ListView1->indexOfTopLevelItem(sel.first());
        });
        v->addWidget(frm->ListView1, 1);
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Historial Cambios de Precios"), w));
        frm->CmdPreciosHis = boton(QStringLiteral("Cargar historial de precios >>>"), w, QStringLiteral("CmdPreciosHis"));
        frm->CmdPreciosHis->setVisible(false);
        h->addWidget(frm->CmdPreciosHis);
        h->addStretch();
        v->addLayout(h);
        frm->MSFlexGrid1 = NuevaGrilla(QStringLiteral("MSFlexGrid1"), w);
        v->addWidget(frm->MSFlexGrid1, 1);
        return w;
    }

    static QWidget* listas(frmMA_Articulos* frm)
    {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        g->addWidget(new QLabel(QStringLiteral(" Proveedores de este producto")), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("  Lista de Precios de Ventas")), 0, 1);
        frm->LvwCompras = nuevaLista(QStringLiteral("LvwCompras"), {QStringLiteral("Lista")}, w);
        frm->LvwVentas = nuevaLista(QStringLiteral("LvwVentas"), {QStringLiteral("Lista")}, w);
        g->addWidget(frm->LvwCompras, 1, 0);
        g->addWidget(frm->LvwVentas, 1, 1);
        auto* bc = new QHBoxLayout;
        bc->addWidget(boton(QStringLiteral("Nueva"), w, QStringLiteral("cmdNuevaListaCompras")));
        bc->addStretch();
        g->addLayout(bc, 2, 0);
        auto* bv = new QHBoxLayout;
        bv->addWidget(boton(QStringLiteral("Marcar Todo"), w, QStringLiteral("cmdMarcarV")));
        bv->addWidget(boton(QStringLiteral("DesMarcar Todo"), w, QStringLiteral("cmdDesMarcarV")));
        bv->addStretch();
        g->addLayout(bv, 2, 1);
        frm->frmNLCFrame = new QGroupBox(QStringLiteral("Nueva Lista de Compras"), w);
        frm->frmNLCFrame->setObjectName(QStringLiteral("frmNLCFrame"));
        auto* gn = new QGridLayout(frm->frmNLCFrame);
        frm->fila(gn, 0, 0, 72);
        frm->fila(gn, 1, 0, 73);
        frm->fila(gn, 2, 0, 74);
        frm->frmNLCFrame->setVisible(false);
        g->addWidget(frm->frmNLCFrame, 3, 0);
        return w;
    }

    static QWidget* insumos(frmMA_Articulos* frm)
    {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        g->addWidget(new QLabel(QStringLiteral("Insumos/Componentes"), w), 0, 0, 1, 2);
        frm->CmdCopiarInsumos = boton(QStringLiteral("Copiar de..."), w, QStringLiteral("CmdCopiarInsumos"));
        QFont f = frm->CmdCopiarInsumos->font();
        f.setBold(true);
        frm->CmdCopiarInsumos->setFont(f);
        frm->CmdCopiarInsumos->setMinimumWidth(frm->CmdCopiarInsumos->sizeHint().width());
        frm->CmdCopiarInsumos->setToolTip(QStringLiteral("Permite copiar los insumos de otro producto terminado"));
        frm->conectaBoton(frm->CmdCopiarInsumos, &Articulo::CmdCopiarInsumos_Click);
        g->addWidget(frm->CmdCopiarInsumos, 0, 3, Qt::AlignRight);
        frm->MSFlexGrid2 = NuevaGrilla(QStringLiteral("MSFlexGrid2"), w);
        frm->MSFlexGrid2->setMinimumHeight(120);
        g->addWidget(frm->MSFlexGrid2, 1, 0, 1, 4);
        frm->ChkInsumosPorPorcentaje = new QCheckBox(QStringLiteral("Por Porcentaje"), w);
        frm->ChkInsumosPorPorcentaje->setObjectName(QStringLiteral("ChkInsumosPorPorcentaje"));
        frm->conectaCheck(frm->ChkInsumosPorPorcentaje, &Articulo::ChkInsumosPorPorcentaje, &Articulo::ChkInsumosPorPorcentaje_Click);
        g->addWidget(frm->ChkInsumosPorPorcentaje, 2, 0);
        frm->lblAcumPorcentaje = new QLabel(w);
        frm->lblAcumPorcentaje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(frm->lblAcumPorcentaje, 2, 1);
        frm->chkCosto = new QCheckBox(QStringLiteral("Calcular Costo Automáticamente."), w);
        frm->chkCosto->setObjectName(QStringLiteral("chkCosto"));
        frm->conectaCheck(frm->chkCosto, &Articulo::chkCosto, &Articulo::chkCosto_Click);
        g->addWidget(frm->chkCosto, 2, 2, 1, 2);
        frm->ChkProduccion = new QCheckBox(QStringLiteral("Estos insumos dscuentan Stock solo por produccion"), w);
        frm->ChkProduccion->setObjectName(QStringLiteral("ChkProduccion"));
        frm->conectaCheck(frm->ChkProduccion, &Articulo::ChkProduccion, &Articulo::ChkProduccion_Click);
        g->addWidget(frm->ChkProduccion, 3, 0, 1, 2);
        auto* costos = new QHBoxLayout;
        frm->LblCostoTitulo = new QLabel(QStringLiteral("Costo:"), w);
        frm->lblCosto = new QLabel(w);
        frm->lblCosto->setObjectName(QStringLiteral("lblCosto"));
        costos->addWidget(frm->LblCostoTitulo);
        costos->addWidget(frm->lblCosto);
        costos->addStretch();
        auto* lc = new QLabel(Articulo::EtiquetaCampo(29), w);
        frm->etiquetas[29] = lc;
        costos->addWidget(lc);
        frm->TxtFields[29]->setMaximumWidth(110);
        costos->addWidget(frm->TxtFields[29]);
        g->addLayout(costos, 3, 2, 1, 2);
        frm->lblTareas = new QLabel(QStringLiteral("Tareas"), w);
        g->addWidget(frm->lblTareas, 4, 0);
        frm->MSFlexGrid4 = NuevaGrilla(QStringLiteral("MSFlexGrid4"), w);
        frm->MSFlexGrid4->setMinimumHeight(100);
        g->addWidget(frm->MSFlexGrid4, 5, 0, 1, 4);
        g->setRowStretch(1, 3);
        g->setRowStretch(5, 2);
        g->setColumnStretch(1, 1);
        frm->creaEditores();
        frm->TxtEdit2->setStyleSheet(QStringLiteral("background-color: rgb(255,255,224);"));
        frm->txtEdit->setStyleSheet(QStringLiteral("background-color: rgb(255,255,208);"));
        frm->conectaGrillas();
        return w;
    }

    static QWidget* columnaImagen(frmMA_Articulos* frm)
    {
        auto* w = new QWidget(frm);
        w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        frm->lblMensaje = new QLabel(QStringLiteral("Imagen"), w);
        frm->lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
        frm->lblMensaje->setWordWrap(true);
        v->addWidget(frm->lblMensaje);
        frm->PicLogo = new QLabel(w);
        frm->PicLogo->setObjectName(QStringLiteral("PicLogo"));
        frm->PicLogo->setFrameShape(QFrame::Box);
        frm->PicLogo->setAlignment(Qt::AlignCenter);
        frm->PicLogo->setFixedSize(TwipsAPixeles(int(Articulo::AnchoPicLogo)), TwipsAPixeles(int(Articulo::AltoPicLogo)));
        frm->PicLogo->installEventFilter(frm);
        v->addWidget(frm->PicLogo, 0, Qt::AlignHCenter);
        auto* botones = new QGridLayout;
        botones->setSpacing(2);
        int n = 0;
        auto agrega = [&](const char* texto, const char* nombre, QPushButton*& destino, const std::function<void()>& regla) {
            destino = boton(QString::fromUtf8(texto), w, QString::fromLatin1(nombre));
            botones->addWidget(destino, n / 2, n % 2);
            ++n;
            connect(destino, &QPushButton::clicked, frm, [frm, regla] { frm->ejecuta(regla); });
        };
        agrega("Buscar", "CmdBuscar", frm->CmdBuscar, [frm] { frm->m->CmdBuscar_Click(); });
        agrega("Abrir", "CmdAbrir", frm->CmdAbrir, [frm] { frm->m->CmdAbrir_Click(); });
        frm->CmdAbrir->setToolTip(QStringLiteral("Abrir URL"));
        agrega("PEGAR", "CmdPegar", frm->CmdPegar, [frm] { frm->m->CmdPegar_Click(); });
        agrega("Borrar", "cmdQuitar", frm->cmdQuitar, [frm] { frm->m->cmdQuitar_Click(); });
        agrega("Buscar en Google", "CmdGoogle", frm->CmdGoogle, [frm] { frm->m->CmdGoogle_Click(); });
        agrega("Descargar", "cmdDescargar", frm->cmdDescargar, [frm] { ConCursorEspera([frm] { frm->m->cmdDescargar_Click(); }); });
        agrega("Subir Carrito", "CmdSubirWeb", frm->CmdSubirWeb, [frm] { frm->m->CmdSubirWeb_Click(); });
        agrega("Ver Imágenes", "CmdImagenes", frm->CmdImagenes, [frm] { frm->m->CmdImagenes_Click(); });
        frm->CmdImagenes->setToolTip(QStringLiteral("Consultar imagenes"));
        v->addLayout(botones);
        frm->cmdCopiarImagen = boton(QStringLiteral("Copiar a otros artículos"), w, QStringLiteral("cmdCopiarImagen"));
        frm->conectaBoton(frm->cmdCopiarImagen, &Articulo::cmdCopiarImagen_Click);
        v->addWidget(frm->cmdCopiarImagen);
        frm->txtCodigoBarra = new QLineEdit(w);
        frm->txtCodigoBarra->setObjectName(QStringLiteral("txtCodigoBarra"));
        frm->txtCodigoBarra->setMaxLength(25);
        frm->txtCodigoBarra->setProperty(ControlProp::DataField, QStringLiteral("CodigoBarra"));
        frm->txtCodigoBarra->installEventFilter(frm);
        v->addWidget(frm->txtCodigoBarra);
        frm->lblDescargaSinBarra = NotaDescargaSinBarra(w);
        AtaNotaDescarga(frm->lblDescargaSinBarra, frm->txtCodigoBarra);
        v->addWidget(frm->lblDescargaSinBarra);
        frm->CmdBaseMaestra = boton(QStringLiteral("CARGA RAPIDA"), w, QStringLiteral("CmdBaseMaestra"));
        frm->CmdBaseMaestra->setToolTip(QStringLiteral("Busca base de datos de codigos de barra Maestra- Requiere conexion a internet"));
        frm->CmdBaseMaestra->setVisible(false);
        frm->conectaBoton(frm->CmdBaseMaestra, &Articulo::CmdBaseMaestra_Click);
        v->addWidget(frm->CmdBaseMaestra);
        v->addStretch();
        w->setFixedWidth(qMax(frm->PicLogo->width(), w->sizeHint().width()));
        frm->BusquedaCodigo1 = frm->nuevaBusqueda(QStringLiteral("BusquedaCodigo1"));
        connect(frm->BusquedaCodigo1, &BusquedaCodigo::CodigoSeleccionado, frm, [frm] {
            const QString codigo = frm->BusquedaCodigo1->codigo;
            frm->ejecuta([frm, codigo] { frm->m->BusquedaCodigo1_CodigoSeleccionado(codigo); });
            frm->BusquedaCodigo1->hide();
        });
        return w;
    }
};

void frmMA_Articulos::construye()
{
    etiquetas = QVector<QLabel*>(Articulo::CantidadCampos, nullptr);
    m_tips = QVector<QString>(Articulo::CantidadCampos);
    creaCampos(m->TxtFields, {29}, false, [this] { lblTitulo->setText(m->lblTitulo); });
    creaChecks(m->ChkFields, [this](int i) { ejecuta([this, i] { m->ChkFields_Click(i); }); });
    for (int i = 0; i < 3; ++i) {
        TxtCoeficiente << nuevoCoeficiente(QStringLiteral("TxtCoeficiente"), m->TxtCoeficiente[i].DataField);
        TxtCoeficiente[i]->setMaximumWidth(70);
    }
    for (int i = 0; i < 4; ++i) {
        txtCoefEAN << nuevoCoeficiente(QStringLiteral("txtCoefEAN"), m->txtCoefEAN[i].DataField);
        txtCoefEAN[i]->setMinimumWidth(50);
        txtCoefEAN[i]->setMaximumWidth(70);
    }
    creaDescripciones(int(m->lblDesc.size()), 110);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    raiz->setSpacing(4);

    auto* banda = new QHBoxLayout;
    creaBarra(9135, true);
    connect(UtilVek1, &UtilVek::click, this, [this](const QString& tag) {
        tomaTextos();
        try {
            m->UtilVek1_click(tag);
        } catch (const ProgramError& e) {
            gExtUtil().TratamientoErrores(e);
        }
        pAceptar = m->pAceptar;
        pCancelar = m->pCancelar;
        Refresca();
    });
    banda->addWidget(UtilVek1);
    lblTitulo = NuevoTitulo(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    banda->addWidget(lblTitulo, 1);
    raiz->addLayout(banda);

    auto* medio = new QHBoxLayout;
    creaSolapas();

    auto* tab0 = new QWidget;
    auto* v0 = new QVBoxLayout(tab0);
    v0->setContentsMargins(4, 4, 4, 4);
    auto* cab = new QGridLayout;
    lblNombreArticulo = new QLabel(Articulo::EtiquetaCampo(0), tab0);
    etiquetas[0] = lblNombreArticulo;
    cab->addWidget(lblNombreArticulo, 0, 0);
    TxtFields[0]->setMinimumWidth(TwipsAPixeles(2600));
    cab->addWidget(TxtFields[0], 0, 1);
    ToolbarCodigo = new QToolBar(tab0);
    ToolbarCodigo->setObjectName(QStringLiteral("ToolbarCodigo"));
    QAction* hueco = ToolbarCodigo->addAction(QStringLiteral("#"));
    hueco->setToolTip(QStringLiteral("Buscar hueco en numeración"));
    ToolbarCodigo->addSeparator();
    QAction* ficha = ToolbarCodigo->addAction(QStringLiteral("Stock"));
    ficha->setToolTip(QStringLiteral("Consulta de Ficha de Stock del Articulo"));
    connect(hueco, &QAction::triggered, this, [this] { ejecuta([this] { m->ToolbarCodigo_ButtonClick(1); }); });
    connect(ficha, &QAction::triggered, this, [this] { ejecuta([this] { m->ToolbarCodigo_ButtonClick(3); }); });
    cab->addWidget(ToolbarCodigo, 0, 2);
    ChkLimpiar = new QCheckBox(QStringLiteral("&Mantener valores"), tab0);
    ChkLimpiar->setObjectName(QStringLiteral("ChkLimpiar"));
    conectaCheck(ChkLimpiar, &Articulo::ChkLimpiar, &Articulo::ChkLimpiar_Click);
    cab->addWidget(ChkLimpiar, 0, 3);
    LblUsuario = new QLabel(QStringLiteral("."), tab0);
    LblUsuario->setObjectName(QStringLiteral("LblUsuario"));
    LblUsuario->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    cab->addWidget(LblUsuario, 0, 4);
    auto* lblDescripcion = new QLabel(Articulo::EtiquetaCampo(1), tab0);
    etiquetas[1] = lblDescripcion;
    cab->addWidget(lblDescripcion, 1, 0);
    cab->addWidget(TxtFields[1], 1, 1, 1, 4);
    cab->setColumnStretch(4, 1);
    v0->addLayout(cab);
    SSTab2 = new QTabWidget(tab0);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    SSTab2->addTab(Paginas::generales(this), QStringLiteral("Datos &Generales"));
    SSTab2->addTab(Paginas::precios(this), QStringLiteral("Precios  (F12)"));
    SSTab2->addTab(Paginas::masDatos(this), QStringLiteral("Más Datos"));
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_refrescando)
            return;
        ejecuta([this, i] { m->SSTab2_Click(i); });
    });
    v0->addWidget(SSTab2, 1);
    auto* botones = new QHBoxLayout;
    CmdUnidadesDeMedida = boton(QStringLiteral("Unidades de &Medida"), tab0, QStringLiteral("CmdUnidadesDeMedida"));
    CmdAumentoGlobal = boton(QStringLiteral("Aumento &Global"), tab0, QStringLiteral("CmdAumentoGlobal"));
    CmdArtSimilares = boton(QStringLiteral("Art Similares"), tab0, QStringLiteral("CmdArtSimilares"));
    cmdMarcarC = boton(QStringLiteral("Marcar Todo"), tab0, QStringLiteral("cmdMarcarC"));
    for (QPushButton* b : {CmdUnidadesDeMedida, CmdAumentoGlobal, CmdArtSimilares, cmdMarcarC})
        botones->addWidget(b);
    botones->addStretch();
    conectaBoton(CmdUnidadesDeMedida, &Articulo::CmdUnidadesDeMedida_Click);
    conectaBoton(CmdArtSimilares, &Articulo::CmdArtSimilares_Click);
    v0->addLayout(botones);

    SSTab1->addTab(tab0, QStringLiteral("&Datos Generales"));
    SSTab1->addTab(Paginas::observaciones(this), QStringLiteral("&Observaciones"));
    SSTab1->addTab(Paginas::datos(this), QStringLiteral("Datos"));
    SSTab1->addTab(Paginas::listas(this), QStringLiteral("Listas "));
    SSTab1->addTab(Paginas::insumos(this), QStringLiteral("&Insumos"));
    // The browse list fills the "&Planilla" tab's page: readable, and never over the picture column.
    auto* paginaPlanilla = new QWidget;
    auto* vPlanilla = new QVBoxLayout(paginaPlanilla);
    vPlanilla->setContentsMargins(0, 0, 0, 0);
    SSTab1->addTab(paginaPlanilla, QStringLiteral("&Planilla"));
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_refrescando)
            return;
        ejecuta([this, i] { m->SSTab1_Click(i); });
    });
    medio->addWidget(SSTab1, 1);
    medio->addWidget(Paginas::columnaImagen(this));
    raiz->addLayout(medio, 1);

    creaPlanilla(paginaPlanilla);
    vPlanilla->addWidget(KxDbGrid1);
    // As the form stores it: the columns fitted to their content after every load.
    KxDbGrid1->setAnchoColFijo(false);
    auto editar = [this] {
        const QString codigo = KxDbGrid1->MsFlexGrid->TextMatrix(KxDbGrid1->MsFlexGrid->Row(), 1);
        ejecuta([this, codigo] { m->EDITAR(codigo); });
    };
    connect(KxDbGrid1, &KxDbGrid::MsFlexGridDblClick, this, editar);
    connect(KxDbGrid1, &KxDbGrid::MSFlexGridKeyPress, this, [editar](int* k) {
        if (k && *k == 13)
            editar();
    });

    creaBarraEstado();
    raiz->addWidget(sbStatusBar);
    // The icon and the status-bar panels; a failure there leaves a plain window.
    try {
        ModBarraEstado::AsignaIconoFormulario(this);
        ModBarraEstado::InicializaBarraEstado(sbStatusBar, QString());
    } catch (...) {
    }
    conectaPrecios();
    const QSize necesario = layout()->minimumSize();
    setFixedSize(qMax(necesario.width(), TwipsAPixeles(12060)), qMax(necesario.height(), TwipsAPixeles(7425)));
}


// ---- state to controls and back ----------------------------------------------------------------------------------

void frmMA_Articulos::Refresca()
{
    m_refrescando = true;
    for (int i = 0; i < TxtFields.size(); ++i) {
        const Articulo::Campo& c = m->TxtFields[i];
        if (TxtFields[i]->text() != c.Texto)
            TxtFields[i]->setText(c.Texto);
        TxtFields[i]->setEnabled(c.Enabled);
        TxtFields[i]->setReadOnly(c.Locked);
        if (i != 34 && i != 16 && i != 20)
            TxtFields[i]->setVisible(c.Visible);
        if (etiquetas[i] && i != 32 && i != 69 && i != 21 && i != 22)
            etiquetas[i]->setVisible(c.Visible);
        // Only a tip the state changed is written: the draft marks put tips of their own.
        if (m_tips.value(i) != c.ToolTip) {
            TxtFields[i]->setToolTip(c.ToolTip);
            m_tips[i] = c.ToolTip;
        }
    }
    TxtFields[16]->setVisible(false);
    TxtFields[20]->setVisible(false);
    for (auto [indice, t] : {std::pair{16, Notas}, std::pair{20, Observaciones}}) {
        if (t->toPlainText() != m->TxtFields[indice].Texto)
            t->setPlainText(m->TxtFields[indice].Texto);
        t->setEnabled(m->TxtFields[indice].Enabled);
    }
    TxtFields[0]->setMaxLength(m->CodigoMaxLength);
    const QString cian = m->Precio1Cian ? QStringLiteral("background-color: rgb(0,255,255);") : QString();
    if (TxtFields[10]->styleSheet() != cian)
        TxtFields[10]->setStyleSheet(cian);
    refrescaComunes();
    for (int i = 0; i < lblDesc.size(); ++i)
        lblDesc[i]->setText(m->lblDesc[i].Texto);
    for (int i = 0; i < 8; ++i) {
        lblClase[i]->setText(m->lblClase[i]);
        lblPrecioSinIVA[i]->setText(m->lblPrecioSinIVA[i]);
    }
    ChkIVA0->setChecked(m->ChkIVA0 != 0);
    ChkRespetaPorcentaje->setChecked(m->ChkRespetaPorcentaje != 0);
    lblDescuentos->setVisible(m->LblDescuentosVisible);
    lblRecargos->setVisible(m->LblDescuentosVisible);
    if (etiquetas[32])
        etiquetas[32]->setVisible(m->UtilidadLabelVisible);
    Label7->setVisible(m->Label7Visible);
    // The accounts' captions stay in view, enabled only when the accounts are imputed per article.
    for (int i : {21, 22})
        etiquetas[i]->setEnabled(m->CuentasImputacionEnabled);
    lblPreciosIva->setText(m->lblPreciosIva);
    lblPreciosIva->setVisible(m->lblPreciosIvaVisible);
    lblTipPrecioProv->setVisible(m->lblTipPrecioProvVisible);
    for (int i = 0; i < 2; ++i) {
        LBLMONEDAPESOS[i]->setText(m->LBLMONEDAPESOS.value(i));
        LBLMONEDAPESOS[i]->setVisible(m->LBLMONEDAPESOSVisible);
    }
    cmdTalles->setText(m->cmdTallesCaption);
    cmdTalles->setEnabled(m->cmdTallesEnabled);
    CmdCotizar->setVisible(m->CmdCotizarVisible);
    CmdCotizar->setEnabled(m->CmdCotizarEnabled);
    lblTitulo->setText(m->lblTitulo);
    TxtDiasCaducidad->setVisible(m->TxtDiasCaducidadVisible);
    TxtCondicionMayor->setText(m->TxtCondicionMayor);
    TxtCondicionClase->setText(m->TxtCondicionClase);
    TxtCondicionMayor1->setText(m->TxtCondicionMayor1);
    TxtCondicionClase1->setText(m->TxtCondicionClase1);
    FrmPrecios->setEnabled(m->FrmPreciosEnabled);
    lblTareas->setVisible(m->lblTareasVisible);
    // The entries are written again when any text changes.
    refrescaCombos(true, false);
    CmbMoneda->setVisible(m->CmbMonedaVisible);
    CmbMoneda->setToolTip(m->CmbMonedaToolTip);
    LlenaGrilla(MSFlexGrid1, m->MSFlexGrid1);
    LlenaGrilla(MSFlexGrid2, m->MSFlexGrid2, m->MSFlexGrid2Anchos);
    LlenaGrilla(MSFlexGrid4, m->MSFlexGrid4, m->MSFlexGrid4Anchos);
    LlenaGrilla(MSFlexGrid5, m->MSFlexGrid5, {2000, 4000});
    MSFlexGrid2->setEnabled(m->TxtFields[1].Enabled);
    ListView1->clear();
    for (const Articulo::FilaDocumento& d : m->ListView1) {
        auto* it = new QTreeWidgetItem(ListView1, {d.Ruta, d.Observaciones});
        it->setIcon(0, QIcon(QPixmap::fromImage(d.Icono)));
    }
    if (m->ListView1Seleccion >= 0 && m->ListView1Seleccion < ListView1->topLevelItemCount())
        ListView1->topLevelItem(m->ListView1Seleccion)->setSelected(true);
    for (int t = 0; t < 6; ++t) {
        SSTab1->setTabEnabled(t, m->TabEnabled[t]);
        SSTab1->setTabVisible(t, m->TabVisible[t]);
    }
    for (int t = 0; t < 3; ++t) {
        SSTab2->setTabEnabled(t, m->SubTabEnabled[t]);
        SSTab2->setTabVisible(t, m->SubTabVisible[t]);
        SSTab3->setTabEnabled(t, m->Tab3Enabled[t]);
        SSTab3->setTabVisible(t, m->Tab3Visible[t]);
    }
    SSTab1->setCurrentIndex(m->Tab);
    SSTab2->setCurrentIndex(m->SubTab);
    SSTab3->setCurrentIndex(m->SubTab3);
    KxDbGrid1->setVisible(m->KxDbGrid1Visible);
    lblMensaje->setText(m->LblMensaje);
    PicLogo->setPixmap(m->PicLogo.isNull() ? QPixmap() : QPixmap::fromImage(m->PicLogo));
    PicLogo->setToolTip(m->imglogoToolTip);
    BusquedaCodigo1->setVisible(m->BusquedaCodigo1Visible && BusquedaCodigo1->isVisible());
    refrescaBarra();
    refrescaPrecios();
    refrescaEditores(true);
    m_refrescando = false;
}

void frmMA_Articulos::tomaTextos()
{
    if (m_refrescando)
        return;
    tomaCoeficientes();
    m->txtCodigoBarra = txtCodigoBarra->text();
    m->TxtDiasCaducidad = TxtDiasCaducidad->text();
    m->TxtCondicionMayor = TxtCondicionMayor->text();
    m->TxtCondicionClase = TxtCondicionClase->text();
    m->TxtCondicionMayor1 = TxtCondicionMayor1->text();
    m->TxtCondicionClase1 = TxtCondicionClase1->text();
}

// ---- events ---------------------------------------------------------------------------------------------------------

bool frmMA_Articulos::eventFilter(QObject* o, QEvent* e)
{
    if (filtroGrillas(o, e) || filtroCoeficientes(o, e))
        return true;
    if (o == PicLogo && e->type() == QEvent::MouseButtonDblClick && !m_refrescando)
        ejecuta([this] { m->imglogo_DblClick(); });
    if (o == BusquedaCodigo1 && e->type() == QEvent::FocusOut) {
        if (!BusquedaCodigo1->isAncestorOf(QApplication::focusWidget())) {
            BusquedaCodigo1->hide();
            if (m->mIndiceCampo >= 0 && m->mIndiceCampo < TxtFields.size())
                TxtFields[m->mIndiceCampo]->setFocus();
        }
    }
    if (o == txtCodigoBarra && !m_refrescando) {
        const bool enter = e->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        if (enter || e->type() == QEvent::FocusOut) {
            // The box's barcode goes to the barcode field; with no picture held, the download starts.
            // Only with an article in the form: while it waits for a code there is nothing to
            // download for.
            if (m->TxtFields[1].Enabled)
                ejecuta([this] { m->txtCodigoBarra_LostFocus(); });
            if (enter)
                return true;
        }
    }
    const int i = TxtFields.indexOf(qobject_cast<QLineEdit*>(o));
    if (i >= 0 && !m_refrescando) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            BusquedaCodigo1->CodigoAnt = TxtFields[i]->text();
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
                m->mIndiceCampo = i;
                ejecuta([this, i] { m->TxtFields_KeyDown(i, 13, 0); });
                // A refused value keeps the focus, its text selected, for its correction.
                if (m->ValorRechazado() && TxtFields[i]->isVisible()) {
                    TxtFields[i]->setFocus();
                    TxtFields[i]->selectAll();
                    return true;
                }
                // An accepted code opens the article: the typing goes on in its description.
                if (i == 0 && TxtFields[1]->isEnabled())
                    TxtFields[1]->setFocus();
                return true;
            }
            // The key filter of the field: the price classes take digits, "-", "%" and one
            // decimal separator; a key the filter changes is typed as it gave it.
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const int tecla = t.at(0).unicode();
                int ascii = tecla;
                dejaTextoDeLaTecla(i);
                m->TxtFields_KeyPress(i, ascii);
                m->TxtFields[i].Texto = TxtFields[i]->text();
                // The other fields (not the notes) go through the general filter.
                const QString df = m->TxtFields[i].DataField.trimmed();
                static const QRegularExpression precio(QStringLiteral("^PRECIO[1-7]$"), QRegularExpression::CaseInsensitiveOption);
                if (precio.match(df).hasMatch())
                    gExtForm().MarcaDecimal(TxtFields[i], ascii);
                else if (ascii != 0 && df.compare(QLatin1String("Observaciones"), Qt::CaseInsensitive) != 0 &&
                         df.compare(QLatin1String("Notas"), Qt::CaseInsensitive) != 0)
                    gExtForm().FiltraTecla(TxtFields[i], ascii);
                if (tecleaFiltrada(i, ascii, tecla))
                    return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Leaving a field validates it once more (when Enter did not), unless the focus only
            // went to another window or to the code search under the field.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            QWidget* destino = QApplication::focusWidget();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && !(destino && BusquedaCodigo1->isAncestorOf(destino)) &&
                destino != BusquedaCodigo1 && isVisible())
                ejecuta([this, i] { m->TxtFields_Validate(i); });
        } else if (e->type() == QEvent::FocusIn) {
            m->TxtFields_GotFocus(i);
            m->mIndiceCampo = i;
            m->mControlActivo = &m->TxtFields[i];
            UtilVek1->setConsultaEnabled(!m->TxtFields[i].Tag.trimmed().isEmpty());
        } else if (e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!m->TxtFields[i].Tag.trimmed().isEmpty() && !m->DeshabilitarBCTodos &&
                !(m->DeshabilitarBCArticulos && i == 0)) {
                MuestraBusqueda(BusquedaCodigo1, TxtFields[i], k);
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmMA_Articulos::teclaFormulario(int codigo, Qt::KeyboardModifiers)
{
    // A failing key handler never ends the program.
    try {
        m->Form_KeyDown(codigo, 0);
    } catch (const ProgramError& x) {
        gExtUtil().TratamientoErrores(x);
    }
    pAceptar = m->pAceptar;
    pCancelar = m->pCancelar;
}

void frmMA_Articulos::alCerrar()
{
    // Closed by its box: an internal call only hides the form; a program started for one
    // article ends with it.
    copiaFlags();
    if (!m->pLlamadaInterna)
        m->Form_Unload();
}

// ---- FormularioArticulo --------------------------------------------------------------------------------------------

void frmMA_Articulos::SetSolapaVisible(int control, int indice, bool visible)
{
    if (control == 1 && indice >= 0 && indice < 6)
        m->TabVisible[indice] = visible;
    else if (control == 2 && indice >= 0 && indice < 3)
        m->SubTabVisible[indice] = visible;
    if (control == 2 && !visible && m->SubTab == indice)
        m->SubTab = m->SubTabVisible[Articulo::SubPrecios] ? Articulo::SubPrecios : Articulo::SubDatosGenerales;
    Refresca();
}

void frmMA_Articulos::Form_Activate()
{
    copiaFlags();
    tomaTextos();
    m->Form_Activate();
    Refresca();
}

void frmMA_Articulos::ActualizaTalleColor(bool modificacion) { m->ActualizaTalleColor(modificacion); }

void frmMA_Articulos::NovedadPreciosHis(const QString& Art) { m->NovedadPreciosHis(Art); }

void frmMA_Articulos::CampoValidaCodigo()
{
    copiaFlags();
    ejecuta([this] { m->CampoValida(m->TxtFields[0]); });
}
