/*
 * Builds the quick article entry dialog and keeps it in step with ArtAlta, the process-wide state
 * that holds its data. Edits, clicks, keys and focus changes are passed to that state, and
 * Refresca copies the state back into the controls, with m_refrescando raised so that handlers
 * which test it do not take the copy for operator input. The state reaches back through callbacks
 * installed by the constructor and cleared by the destructor, because it outlives the dialog. Abre
 * runs one modal session in a fixed order: build the window, load the state, run, unload, and read
 * the answer.
 */
#include "FrmArtAlta.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "FrmArtAltaEstado.h"
#include "ExtForm.h"
#include "ModConfigForm.h"
#include "ModEstilos.h"
#include "Operator.h"
#include "ProgramError.h"
#include "ValorNumerico.h"
#include "UtilVek.h"

namespace {

// QColor::name gives "#rrggbb", so white becomes "background-color: #ffffff;" and any transparency
// is dropped.
QString ColorCss(const QColor& c) { return QStringLiteral("background-color: %1;").arg(c.name()); }

} // namespace

// The widget vectors are filled in the order of the state's vectors, so an index such as
// ArtAlta::iPrecio means the same field in s.TxtFields and in m_campos. A field added to one side
// has to be added at the same place on the other.
FrmArtAlta::FrmArtAlta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmArtAlta"));
    setWindowTitle(QStringLiteral("Articulos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    ArtAlta& s = Estado();
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new UtilVek(this);
    barra->setObjectName(QStringLiteral("UtilVek1"));
    barra->ClearItems();
    // Each button is a step of its own, so one that fails does not keep the others off the bar.
    RunIgnoringErrors({[&] { barra->AddItem(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"), QStringLiteral("F5 Consultar")); },
                       [&] { barra->AddItem(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"), QStringLiteral("ESC Cancelar")); },
                       [&] { barra->AddItem(QStringLiteral("GRABAR"), QStringLiteral("Grabar"), QStringLiteral("F2 Grabar")); }});
    connect(barra, &UtilVek::click, this, [this](const QString& BTag) {
        Estado().UtilVek1_click(BTag);
        // CANCELAR unloads the state, and there is then nothing left to show; the other buttons
        // leave Cargada set and get their result painted.
        if (Estado().Cargada) Refresca();
    });
    raiz->addWidget(barra);
    m_banner = new QLabel(QStringLiteral("Articulo inexistente...! - Opcion Alta Directa por Codigo de Barra"), this);
    m_banner->setStyleSheet(QStringLiteral("font-weight: bold; color: #a00000;"));
    raiz->addWidget(m_banner);
    auto* arriba = new QHBoxLayout;
    auto* grilla = new QGridLayout;
    arriba->addLayout(grilla, 3);
    raiz->addLayout(arriba);
    for (int i = 0; i < s.TxtFields.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("TxtFields_%1").arg(i));
        e->setProperty("DataField", s.TxtFields[i].DataField);
        // A MaxLength of 0 means the state sets no limit, so the edit keeps Qt's own.
        if (s.TxtFields[i].MaxLength > 0) e->setMaxLength(s.TxtFields[i].MaxLength);
        e->setToolTip(s.TxtFields[i].ToolTip);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e, i](const QString& t) {
            if (m_refrescando) return;
            // A NUL (a paste brings it) no column holds: refused where it comes in, the field's
            // text left as it was.
            if (t.contains(QChar(0))) {
                // QLineEdit::setText does not emit textEdited, so putting the stored text back
                // does not run this handler again.
                e->setText(Estado().TxtFields[i].Texto);
                MsgBox(ValorNumerico::RechazoNulo(Estado().TxtFields[i].Caption), MsgBoxStyle::Information,
                       QStringLiteral("Aviso al operador..."));
                return;
            }
            Estado().TxtFields_Change(i, t);
        });
        // Amount fields take only what an amount holds (the shared key filter).
        e->setProperty("SoloNumeros", i == ArtAlta::iPrecio || i == ArtAlta::iCosto || i == ArtAlta::iTasaIVA ||
                                          i == ArtAlta::iUtl_P1);
        if (e->property("SoloNumeros").toBool()) e->setAlignment(Qt::AlignRight);
        m_campos << e;
    }
    for (int i = 0; i < s.TxtDesc.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("TxtDesc_%1").arg(i));
        e->setToolTip(s.TxtDesc[i].ToolTip);
        e->installEventFilter(this);
        // Typed descriptions go straight into the state. They have no check of their own, and the
        // event filter acts only on the boxes in m_campos.
        connect(e, &QLineEdit::textEdited, this, [this, e, i](const QString& t) {
            if (m_refrescando) return;
            if (t.contains(QChar(0))) {
                e->setText(Estado().TxtDesc[i].Texto);
                MsgBox(ValorNumerico::RechazoNulo(Estado().TxtDesc[i].ToolTip), MsgBoxStyle::Information,
                       QStringLiteral("Aviso al operador..."));
                return;
            }
            Estado().TxtDesc[i].Texto = t;
        });
        m_desc << e;
    }
    for (int i = 0; i < s.lblDesc.size(); ++i) m_etiquetas << new QLabel(this);
    // Rows: barcode first, then the article's fields with the description boxes beside the codes.
    const int orden[] = {ArtAlta::iCodigo, ArtAlta::iIdArticulo, ArtAlta::iDescripcion, ArtAlta::iPrecio, ArtAlta::iCosto,
                         ArtAlta::iTasaIVA, ArtAlta::iUtl_P1, ArtAlta::iIdUnidad, ArtAlta::iIdRubro, ArtAlta::iIdTipo,
                         ArtAlta::iCodigoArtProveedor, ArtAlta::iCuentaProveedor};
    int fila = 0;
    QVector<QWidget*> tabulador; // Tab walks the rows as they are laid out
    for (int i : orden) {
        auto* l = new QLabel(s.TxtFields[i].Caption, this);
        if (i == ArtAlta::iCodigo || i == ArtAlta::iDescripcion || i == ArtAlta::iPrecio)
            l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        grilla->addWidget(l, fila, 0);
        grilla->addWidget(m_campos[i], fila, 1);
        tabulador << m_campos[i];
        // Gives the index in TxtDesc of the description that belongs to a code: rubro 0, tipo 1,
        // unidad 2, and -1 for a field without one. It has to follow the order in which ArtAlta's
        // constructor fills TxtDesc.
        const int desc = i == ArtAlta::iIdRubro ? 0 : i == ArtAlta::iIdTipo ? 1 : i == ArtAlta::iIdUnidad ? 2 : -1;
        if (desc >= 0) {
            grilla->addWidget(m_desc[desc], fila, 2);
            tabulador << m_desc[desc];
        }
        if (i == ArtAlta::iCuentaProveedor) grilla->addWidget(m_etiquetas[4], fila, 2);
        ++fila;
    }
    // These controls are in no layout row, but they exist so that the vector indexes stay aligned
    // with the state. As children of the dialog they would be drawn over its corner if left
    // visible.
    m_campos[ArtAlta::iIdFamilia]->hide();
    m_campos[ArtAlta::iRutaImagen]->hide();
    m_desc[3]->hide();
    for (int i = 0; i < 4; ++i) m_etiquetas[i]->hide();
    for (int i = 0; i < s.ChkFields.size(); ++i) {
        auto* c = new QCheckBox(s.ChkFields[i].Caption, this);
        c->setObjectName(QStringLiteral("ChkFields_%1").arg(i));
        // The clicked signal comes from the operator and not from setChecked, so Refresca can set
        // the box without writing the value back here.
        connect(c, &QCheckBox::clicked, this, [this, i](bool v) { Estado().ChkFields[i].Value = v ? 1 : 0; });
        grilla->addWidget(c, fila++, 1);
        m_flags << c;
        tabulador << c;
    }
    // setTabOrder links one pair at a time, so the pairs have to be chained from first to last to
    // give the whole walk.
    for (int i = 1; i < tabulador.size(); ++i) setTabOrder(tabulador[i - 1], tabulador[i]);
    auto* derecha = new QVBoxLayout;
    arriba->addLayout(derecha, 2);
    m_mensaje = new QLabel(this);
    m_mensaje->setObjectName(QStringLiteral("lblMensaje"));
    m_mensaje->setWordWrap(true);
    derecha->addWidget(m_mensaje);
    m_foto = new QLabel(this);
    // The state measures the picture box in twips, 15 to the pixel.
    m_foto->setFixedSize(int(ArtAlta::AnchoPicLogo / 15), int(ArtAlta::AltoPicLogo / 15));
    derecha->addWidget(m_foto);
    auto* botonesFoto = new QHBoxLayout;
    derecha->addLayout(botonesFoto);
    auto boton = [&](const QString& texto, QBoxLayout* en, std::function<void()> accion) {
        auto* b = new QPushButton(texto, this);
        // A button that takes no focus leaves it in the field being typed, so clicking it does not
        // first set off that field's focus-out validation.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, accion] {
            accion();
            Refresca();
        });
        en->addWidget(b);
        return b;
    };
    boton(QStringLiteral("PEGAR"), botonesFoto, [this] { Estado().CmdPegar_Click(); });
    boton(QStringLiteral("Buscar"), botonesFoto, [this] { Estado().CmdBuscar1_Click(); });
    boton(QStringLiteral("Quitar"), botonesFoto, [this] { Estado().CmdQuitar1_Click(); });
    boton(QStringLiteral("Google"), botonesFoto, [this] { Estado().CmdGoogle_Click(); });
    boton(QStringLiteral("Obtener de Base Maestra"), derecha, [this] { Estado().CmdMaestro_Click(); });
    // The pointer to member selects which option of the state the box drives. The connected
    // handler copies nombre and miembro, because it runs long after this constructor has returned.
    auto opcion = [&](const QString& nombre, const QString& texto, int ArtAlta::*miembro) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(nombre);
        connect(c, &QCheckBox::clicked, this, [this, nombre, miembro](bool v) {
            if (m_refrescando) return;
            // The value is stored before OpcionCambiada, whose save hook repaints the boxes from
            // the state and would otherwise undo the click.
            Estado().*miembro = v ? 1 : 0;
            Estado().OpcionCambiada(nombre);
        });
        derecha->addWidget(c);
        return c;
    };
    m_limpiar = opcion(QStringLiteral("ChkLimpiar"), QStringLiteral("&Mantener valores al grabar"), &ArtAlta::ChkLimpiar);
    m_control = opcion(QStringLiteral("ChkControlPrecios"), QStringLiteral("Modo control de precio. "), &ArtAlta::ChkControlPrecios);
    m_control->setToolTip(QStringLiteral("solo pide codigo de barra"));
    m_ordenDP = opcion(QStringLiteral("ChkOrdenDP"), QStringLiteral("Descripcion y precio"), &ArtAlta::ChkOrdenDP);
    m_imagen = opcion(QStringLiteral("ChkBuscarImagen"), QStringLiteral("Descargar imagen "), &ArtAlta::ChkBuscarImagen);
    m_maestra = opcion(QStringLiteral("ChkBaseMaestra"), QStringLiteral("Buscar en Base Maestra"), &ArtAlta::ChkBaseMaestra);
    m_lista = new QLabel(this);
    m_preciosIva = new QLabel(QStringLiteral("El precios de Venta informado incluye IVA"), this);
    derecha->addWidget(m_lista);
    derecha->addWidget(m_preciosIva);
    auto* titulo = new QLabel(QStringLiteral("PRECIOS DE REFERENCIA"), this);
    titulo->setStyleSheet(QStringLiteral("background-color: black; color: white; font-weight: bold;"));
    raiz->addWidget(titulo);
    raiz->addWidget(new QLabel(QStringLiteral("<Haga doble click en un item para abrir la oferta>"), this));
    m_precios = new QTreeWidget(this);
    m_precios->setRootIsDecorated(false);
    m_precios->setHeaderLabels({QStringLiteral("Comencio"), QStringLiteral("Fecha"), QStringLiteral("Precio"),
                                QStringLiteral("Cantidad Disponible"), QStringLiteral("Disponible"), QStringLiteral(" URL")});
    m_precios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_precios, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        // The row goes into the state first because ListView1_DblClick takes no argument.
        Estado().ListView1Seleccion = m_precios->indexOfTopLevelItem(it);
        Estado().ListView1_DblClick();
    });
    raiz->addWidget(m_precios);
    m_proceso = new QLabel(this);
    m_proceso->setObjectName(QStringLiteral("LblProceso"));
    m_proceso->setAlignment(Qt::AlignCenter);
    m_proceso->setFrameShape(QFrame::Box);
    m_proceso->setWordWrap(true);
    raiz->addWidget(m_proceso);
    raiz->addWidget(new QLabel(QStringLiteral("Obtener los datos desde base de codigos de barra (F7) o completar los datos y "
                                              "pulsar F2 para dar de alta el producto desde esta misma pantalla. El Rubro "
                                              "unidad y Marca pueden ser cambiados."),
                               this));
    raiz->addWidget(new QLabel(QStringLiteral("Pulse ESC para cerrar esta pantalla. "), this));
    // The size is given in twips: 11190 / 15 is 746 pixels wide and 9390 / 15 is 626 high.
    resize(11190 / 15, 9390 / 15);
    // The hooks come after the controls, since Refresca uses every one of them without testing for
    // null.
    InstalaGanchos();
    RunIgnoringErrors({[&] { ModEstilos::AplicarEstilo(this, true); }});
}

// The hooks capture this window while the state lives on, so they are emptied here; ArtAlta tests
// a hook before calling it and simply does without an empty one.
FrmArtAlta::~FrmArtAlta()
{
    ArtAlta& s = Estado();
    s.Refresca = nullptr;
    s.Oculta = nullptr;
    s.GuardaOpcion = nullptr;
    s.GuardaTodo = nullptr;
    s.RecuperaOpciones = nullptr;
    s.Portapapeles = nullptr;
}

ArtAlta& FrmArtAlta::Estado() const { return ArtAlta::Global(); }

void FrmArtAlta::InstalaGanchos()
{
    ArtAlta& s = Estado();
    s.Refresca = [this] { Refresca(); };
    // Hiding a dialog started with exec ends its event loop, so this is also what returns control
    // to Abre.
    s.Oculta = [this] { hide(); };
    s.GuardaOpcion = [this](const QString& control) {
        // SetOpcion changes the state without touching the checkbox. The controls are brought up
        // to date before the window is handed over to have its values stored.
        Refresca();
        ModConfigForm::GuardaUltimosValoresDB(this, QString(), control, false);
    };
    s.GuardaTodo = [this] { ModConfigForm::GuardaUltimosValoresDB(this, QString(), QString(), false); };
    s.RecuperaOpciones = [this] {
        struct O {
            QCheckBox* c;
            int ArtAlta::*m;
        };
        // Each option is restored and read back before the next one. SetOpcion can lead to
        // GuardaOpcion and so to Refresca, which sets all the boxes from the state and would wipe
        // a restored value not yet copied there. ChkLimpiar is absent because it is kept in the
        // INI file.
        for (const O& o : {O{m_imagen, &ArtAlta::ChkBuscarImagen}, O{m_maestra, &ArtAlta::ChkBaseMaestra},
                           O{m_ordenDP, &ArtAlta::ChkOrdenDP}, O{m_control, &ArtAlta::ChkControlPrecios}}) {
            ModConfigForm::RecuperaUltimosValoresDB(this, QString(), o.c->objectName());
            const int v = o.c->isChecked() ? 1 : 0;
            Estado().SetOpcion(Estado().*(o.m), o.c->objectName(), v);
        }
    };
    // Qt returns a null image when the clipboard holds none, and CmdPegar_Click tests for that.
    s.Portapapeles = [] { return QApplication::clipboard()->image(); };
}

// Can be called at any time after construction, also while the operator types, so it writes a text
// only where it differs. It ends by moving the real focus to the field named by the state's Foco.
void FrmArtAlta::Refresca()
{
    m_refrescando = true;
    ArtAlta& s = Estado();
    // A field takes what its column holds (the load reads the widths): set before its text.
    auto ancho = [](const ArtAlta::Campo& c) { return c.MaxLength > 0 ? c.MaxLength : 32767; };
    for (int i = 0; i < m_campos.size(); ++i) {
        if (m_campos[i]->maxLength() != ancho(s.TxtFields[i])) m_campos[i]->setMaxLength(ancho(s.TxtFields[i]));
        // Setting an equal text again would still move the cursor to the end, which would disturb
        // someone typing in the middle of the field.
        if (m_campos[i]->text() != s.TxtFields[i].Texto) m_campos[i]->setText(s.TxtFields[i].Texto);
        m_campos[i]->setEnabled(s.TxtFields[i].Enabled);
    }
    for (int i = 0; i < m_desc.size(); ++i) {
        if (m_desc[i]->maxLength() != ancho(s.TxtDesc[i])) m_desc[i]->setMaxLength(ancho(s.TxtDesc[i]));
        if (m_desc[i]->text() != s.TxtDesc[i].Texto) m_desc[i]->setText(s.TxtDesc[i].Texto);
    }
    for (int i = 0; i < m_etiquetas.size(); ++i) {
        m_etiquetas[i]->setText(s.lblDesc[i].Texto);
        m_etiquetas[i]->setToolTip(s.lblDesc[i].ToolTip);
    }
    for (int i = 0; i < m_flags.size(); ++i) m_flags[i]->setChecked(s.ChkFields[i].Value != 0);
    m_limpiar->setChecked(s.ChkLimpiar);
    m_control->setChecked(s.ChkControlPrecios);
    m_ordenDP->setChecked(s.ChkOrdenDP);
    m_imagen->setChecked(s.ChkBuscarImagen);
    m_maestra->setChecked(s.ChkBaseMaestra);
    m_banner->setVisible(s.Label1Visible);
    m_lista->setText(s.LblLista);
    m_preciosIva->setVisible(s.lblPreciosIvaVisible);
    m_mensaje->setText(s.lblMensaje);
    m_proceso->setText(s.LblProceso);
    m_proceso->setVisible(s.LblProcesoVisible);
    m_proceso->setStyleSheet(ColorCss(s.LblProcesoFondo));
    if (m_proceso->isVisible()) m_proceso->repaint(); // seen before the next blocking request
    QPixmap foto(m_foto->size());
    foto.fill(Qt::white);
    {
        // The painter lives in its own block because it must finish before the pixmap is handed to
        // the label. PicLogoPicture is drawn at its own size from the corner; PicLogoDibujo is
        // fitted into PicLogoArea, converted from twips.
        QPainter p(&foto);
        if (!s.PicLogoPicture.isNull()) p.drawImage(QPointF(0, 0), s.PicLogoPicture);
        if (!s.PicLogoDibujo.isNull()) {
            const QRectF a = s.PicLogoArea;
            p.drawImage(QRectF(a.x() / 15, a.y() / 15, a.width() / 15, a.height() / 15), s.PicLogoDibujo);
        }
    }
    m_foto->setPixmap(foto);
    m_foto->setToolTip(s.imglogoToolTip);
    // The row count decides whether the list is rebuilt; while it is equal, the rows, the
    // selection and the scroll position stay.
    if (m_precios->topLevelItemCount() != s.ListView1.size()) {
        m_precios->clear();
        for (int r = 0; r < s.ListView1.size(); ++r) {
            auto* it = new QTreeWidgetItem(s.ListView1[r]);
            const ArtAlta::MarcaFila m = s.ListView1Marcas.value(r);
            for (int c = 0; c < it->columnCount(); ++c) {
                // The low byte is red, the next green, the next blue, so 255 gives pure red and
                // 65280 pure green. A negative value keeps the default colour.
                if (m.Color >= 0)
                    it->setForeground(c, QColor(int(m.Color & 0xFF), int((m.Color >> 8) & 0xFF), int((m.Color >> 16) & 0xFF)));
                QFont f = it->font(c);
                f.setBold(m.Negrita);
                it->setFont(c, f);
            }
            m_precios->addTopLevelItem(it);
        }
    }
    // Values from 100 up name a description box, so 102 is m_desc[2], the unit's. An index outside
    // the vector, -1 included, gives null and leaves the focus alone.
    QWidget* foco = s.Foco >= 100 ? static_cast<QWidget*>(m_desc.value(s.Foco - 100)) : m_campos.value(s.Foco);
    // Lowered before setFocus, so that the focus-in it causes is treated as a real one and the
    // state learns which field is active.
    m_refrescando = false;
    if (foco && isVisible() && foco != focusWidget()) foco->setFocus();
}

void FrmArtAlta::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    // Translates Qt's keys into the numbers Form_KeyDown switches on. Escape is taken here, so the
    // cancel runs through the state and not through QDialog's own handling; any other key gives 0
    // and goes to the base class.
    const int codigo = k == Qt::Key_F2 ? 113 : k == Qt::Key_Escape ? 27 : k == Qt::Key_F7 ? 118 : k == Qt::Key_F5 ? 116 : 0;
    if (codigo) {
        Estado().Form_KeyDown(codigo);
        if (Estado().Cargada) Refresca();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool FrmArtAlta::eventFilter(QObject* o, QEvent* e)
{
    // The pointer is only compared until it is found in m_campos, so the cast does no harm for
    // another kind of object, which gives -1.
    const int i = m_campos.indexOf(static_cast<QLineEdit*>(o));
    if (i >= 0) {
        ArtAlta& s = Estado();
        if (e->type() == QEvent::FocusIn && !m_refrescando) {
            Enfocado(i);
        } else if (e->type() == QEvent::FocusOut && !m_refrescando) {
            // The refresh is queued because the focus is still changing hands at this point, and
            // Refresca may want to move it again.
            s.TxtFields_Validate(i);
            QMetaObject::invokeMethod(this, [this] { Refresca(); }, Qt::QueuedConnection);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Keys in the field that holds the window's focus before its focus-in came (a window
            // activated late on a busy station): the field is the one being typed.
            if (m_campos[i] == focusWidget() && s.CampoActivo != i && !m_refrescando) Enfocado(i);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Returning true after Enter keeps the key from reaching the dialog, where it
                // could press a default button.
                s.TxtFields_KeyDown(i, 13);
                Refresca();
                return true;
            }
            if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F5 || k->key() == Qt::Key_F7 || k->key() == Qt::Key_Escape) {
                // The command keys are handled at once and consumed, so they do not arrive a
                // second time through the parent.
                keyPressEvent(k);
                return true;
            }
            // Only a single printable character is filtered. Backspace, arrows and control
            // combinations give no text or a code below 32 and go on to the edit untouched.
            if (k->text().size() == 1 && k->text().at(0).unicode() >= 32) {
                int ascii = k->text().at(0).unicode();
                // The filter answers through ascii: 0 swallows the key, another value replaces the
                // character typed, and an unchanged one lets the edit insert it normally.
                gExtForm().FiltraTecla(m_campos[i], ascii);
                if (ascii == 0) return true;
                if (ascii != k->text().at(0).unicode()) {
                    m_campos[i]->insert(QString(QChar(ascii)));
                    s.TxtFields_Change(i, m_campos[i]->text());
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmArtAlta::Enfocado(int i)
{
    Estado().TxtFields_GotFocus(i);
    // With the price control option on, TxtFields_GotFocus sends Foco back to the barcode whatever
    // field was entered. The move is queued, as it cannot be made inside the focus event itself.
    if (Estado().Foco != i) QMetaObject::invokeMethod(this, [this] { Refresca(); }, Qt::QueuedConnection);
}

void FrmArtAlta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The remembered options reach the state here, before Refresca paints them.
    Estado().Form_Activate();
    Refresca();
}

void FrmArtAlta::closeEvent(QCloseEvent* e)
{
    // Closing the window cancels as ESC does.
    if (Estado().Cargada) {
        Estado().pAceptar = false;
        Estado().Form_Unload();
    }
    QDialog::closeEvent(e);
}

// QDialog::closeEvent calls reject on a visible dialog. By then closeEvent has unloaded the state,
// and the Cargada test keeps the cancel from running twice.
void FrmArtAlta::reject()
{
    if (Estado().Cargada) {
        Estado().pAceptar = false;
        Estado().Form_Unload();
    }
    QDialog::reject();
}

namespace {

// The window is built before Form_Load so that the hooks are in place while the state loads. The
// answer is read after the window has gone, which works because Form_Unload leaves pAceptar and
// ArticuloGrabado as they were.
VentanasRelacionadas::AltaRapida Abre(bool desdeConsulta, const QString& codigo, bool conCodigo)
{
    ArtAlta& s = ArtAlta::Global();
    s.DesdeConsulta = desdeConsulta;
    {
        FrmArtAlta ventana(QApplication::activeWindow());
        if (conCodigo) s.TxtFields[ArtAlta::iCodigo].Texto = codigo;
        s.Form_Load();
        // Form_Load passes through Inicializa, which empties the fields unless values are being
        // kept, so the code is put in again.
        if (conCodigo) s.TxtFields[ArtAlta::iCodigo].Texto = codigo;
        ventana.Refresca();
        ventana.exec();
        // The caller unloads the window once it has its answer.
        s.Form_Unload();
    }
    // The article saved in this display, also when the operator left with ESC.
    return {s.pAceptar, s.ArticuloGrabado};
}

} // namespace

// The first argument becomes DesdeConsulta: true hides the banner and keeps the window open after
// a save, ready for another article.
VentanasRelacionadas::AltaRapida AbreAltaRapida() { return Abre(true, QString(), false); }

// Here DesdeConsulta is false, so the banner shows and the first save closes the window and
// returns to the code validation.
VentanasRelacionadas::AltaRapida AbreAltaRapidaConCodigo(const QString& Codigo) { return Abre(false, Codigo, true); }

void InstalaAltaRapida()
{
    VentanasRelacionadas::Instalados().CargaRapida = [] { return AbreAltaRapida(); };
    VentanasRelacionadas::Instalados().AltaRapidaCodigo = [](const QString& c) { return AbreAltaRapidaConCodigo(c); };
}
