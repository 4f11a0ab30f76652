#include "FrmDatosTarjeta.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModBarraEstado.h"
#include "ModEstilos.h"
#include "Operator.h"
#include "ValorNumerico.h"

QString EstadoDatosTarjeta::DataField(Campo c)
{
    static const char* n[CantidadCampos] = {"SOCIO", "CUPONNRO", "CUOTAS", "AUTORIZACION", "OBSERVACIONES"};
    return QString::fromLatin1(n[c]);
}

void EstadoDatosTarjeta::Cargar()
{
    Titulo = pCodigoCta + QStringLiteral(" - ") + pDescripcionCta;
    AsignarDatos();
}

void EstadoDatosTarjeta::AsignarDatos()
{
    m_textos[SOCIO] = SocioNro.trimmed();
    m_textos[CUPONNRO] = CuponNro.trimmed();
    m_textos[CUOTAS] = Cuotas.trimmed();
    m_textos[AUTORIZACION] = Autorizacion.trimmed();
    m_textos[OBSERVACIONES] = Observaciones.trimmed();
    MaxLengthSocio = 200;
}

void EstadoDatosTarjeta::TomarDatos()
{
    SocioNro = m_textos[SOCIO].trimmed();
    CuponNro = m_textos[CUPONNRO].trimmed();
    Cuotas = m_textos[CUOTAS].trimmed();
    Autorizacion = m_textos[AUTORIZACION].trimmed();
    Observaciones = m_textos[OBSERVACIONES].trimmed();
}

void EstadoDatosTarjeta::InicializaDatos()
{
    SocioNro.clear();
    CuponNro.clear();
    Cuotas.clear();
    Autorizacion.clear();
    Observaciones.clear();
}

void EstadoDatosTarjeta::CampoValida(Campo c)
{
    mErrorValidacion = false;
    if (c != CUOTAS) return;
    ValorNumerico::Regla regla;
    regla.entero = true;
    const QString rechazo = ValorNumerico::Rechazo(QStringLiteral("Cuotas"), m_textos[CUOTAS], regla);
    if (rechazo.isEmpty()) return;
    mErrorValidacion = true;
    MsgBox(rechazo, MsgBoxStyle::Critical, QStringLiteral("Aviso al operador"));
}

EstadoDatosTarjeta::Accion EstadoDatosTarjeta::TeclaAceptar(Campo c)
{
    if (c == SOCIO) {
        const QString t = m_textos[SOCIO].trimmed();
        if (t.startsWith(QLatin1String("%b"), Qt::CaseInsensitive)) {
            QString resto = t.mid(2);
            const int n = int(resto.indexOf(QLatin1Char('&')));
            if (n <= 1)
                return Nada;
            m_textos[SOCIO] = resto.left(n);
            resto = resto.mid(n + 1);
            const int m = int(resto.indexOf(QLatin1Char('&')));
            // Without a second "&" the rest of the track is the holder's name.
            m_textos[OBSERVACIONES] = m < 0 ? resto : resto.left(m);
            return FocoCupon;
        }
        if (t.size() > 10) {
            QString normal = gExtUtil().NormalizaTexto(t);
            if (normal.size() > 10)
                normal = normal.left(10);
            m_textos[SOCIO] = normal;
        }
    }
    CampoValida(c);
    if (c == OBSERVACIONES || mErrorValidacion)
        return Nada;
    return PasaFoco;
}

EstadoDatosTarjeta::Accion EstadoDatosTarjeta::Aceptar()
{
    TomarDatos();
    CampoValida(SOCIO);
    if (!mErrorValidacion)
        CampoValida(CUOTAS);
    if (mErrorValidacion)
        return Nada;
    if (CuponNro.isEmpty() || SocioNro.isEmpty() || Cuotas.isEmpty() || Autorizacion.isEmpty()) {
        const int r = MsgBox(
            QStringLiteral("Los Campos Nro de Socio, Nro de Cupon, Cantidad de Cuotas y Autorizacion son Obligatorios, "
                           "debera completarlos antes de iniciar la grabacion en caso contrario se abortara la misma. "
                           "Desea completarlos ahora?"),
            MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Confirmacion"));
        if (r == MsgBoxResult::Yes)
            return Nada;
    }
    return Ocultar;
}

EstadoDatosTarjeta::Accion EstadoDatosTarjeta::CancelarClick()
{
    InicializaDatos();
    return Ocultar;
}

// ---- window -------------------------------------------------------------------------------------------

namespace {
int Px(int twips) { return twips / 15; }
} // namespace

FrmDatosTarjeta::FrmDatosTarjeta(EstadoDatosTarjeta& estado, QWidget* parent) : QDialog(parent), m_estado(estado)
{
    setObjectName(QStringLiteral("FrmDatosTarjeta"));
    setWindowTitle(QStringLiteral("Datos Tarjeta de Credito"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(6240), Px(2910));
    lblTarjeta = new QLabel(this);
    lblTarjeta->setObjectName(QStringLiteral("lblTarjeta"));
    lblTarjeta->setGeometry(0, 0, Px(6135), Px(255));
    lblTarjeta->setAlignment(Qt::AlignCenter);
    lblTarjeta->setAutoFillBackground(true);
    QPalette pl = lblTarjeta->palette();
    pl.setColor(QPalette::Window, QColor(192, 192, 255));
    lblTarjeta->setPalette(pl);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    f.setItalic(true);
    lblTarjeta->setFont(f);
    auto* marco = new QFrame(this);
    marco->setGeometry(0, Px(240), Px(6135), Px(1935));
    struct Def { EstadoDatosTarjeta::Campo c; const char* etiqueta; int max, left, top, w, h; };
    const Def defs[] = {{EstadoDatosTarjeta::SOCIO, "Tarjeta Nro", 20, 1320, 0, 2295, 285},
                        {EstadoDatosTarjeta::OBSERVACIONES, "Observaciones", 254, 1320, 240, 4695, 765},
                        {EstadoDatosTarjeta::CUPONNRO, "Cupon Nro", 20, 1320, 1080, 2295, 285},
                        {EstadoDatosTarjeta::CUOTAS, "Cuotas", 32767, 5040, 1080, 975, 285},
                        {EstadoDatosTarjeta::AUTORIZACION, "Autorizacion", 20, 1320, 1320, 2295, 285}};
    for (const Def& d : defs) {
        auto* l = new QLabel(QString::fromLatin1(d.etiqueta), marco);
        l->setObjectName(QStringLiteral("Label5"));
        l->setGeometry(d.c == EstadoDatosTarjeta::CUOTAS ? Px(3840) : Px(60), Px(d.top), Px(1200), Px(285));
        auto* t = new QLineEdit(marco);
        t->setObjectName(QStringLiteral("TxtFields_") + EstadoDatosTarjeta::DataField(d.c));
        t->setProperty("DataField", EstadoDatosTarjeta::DataField(d.c));
        t->setMaxLength(d.max);
        t->setGeometry(Px(d.left), Px(d.top), Px(d.w), Px(d.h));
        t->installEventFilter(this);
        TxtFields[d.c] = t;
        if (d.c == EstadoDatosTarjeta::CUOTAS)
            gExtForm().HazCampoNumerico(t);
        const auto c = d.c;
        connect(t, &QLineEdit::textEdited, this, [this, c](const QString& s) { m_estado.SetTexto(c, s); });
    }
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    aceptar->setGeometry(Px(1133), Px(2370), Px(1935), Px(375));
    aceptar->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    cancelar->setGeometry(Px(3150), Px(2370), Px(1935), Px(375));
    cancelar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, [this] { Ejecuta(m_estado.Aceptar(), -1); });
    connect(cancelar, &QPushButton::clicked, this, [this] { Ejecuta(m_estado.CancelarClick(), -1); });
    ModBarraEstado::AsignaIconoFormulario(this);
    Refresca();
    ModEstilos::AplicarEstilo(this, true, -1);
}

void FrmDatosTarjeta::Refresca()
{
    lblTarjeta->setText(m_estado.Titulo);
    TxtFields[EstadoDatosTarjeta::SOCIO]->setMaxLength(m_estado.MaxLengthSocio);
    for (int i = 0; i < EstadoDatosTarjeta::CantidadCampos; ++i) {
        const QString t = m_estado.Texto(EstadoDatosTarjeta::Campo(i));
        if (TxtFields[i]->text() != t)
            TxtFields[i]->setText(t);
    }
}

void FrmDatosTarjeta::Ejecuta(EstadoDatosTarjeta::Accion a, int desde)
{
    Refresca();
    switch (a) {
    case EstadoDatosTarjeta::PasaFoco:
        gExtForm().PasaFoco(13, TxtFields[desde]);
        break;
    case EstadoDatosTarjeta::FocoCupon:
        TxtFields[EstadoDatosTarjeta::CUPONNRO]->setFocus();
        break;
    case EstadoDatosTarjeta::Ocultar:
        hide();
        done(QDialog::Accepted);
        break;
    default:
        break;
    }
}

void FrmDatosTarjeta::keyPressEvent(QKeyEvent* ev)
{
    // Esc presses the cancel button: the card values are emptied.
    if (ev->key() == Qt::Key_Escape) {
        Ejecuta(m_estado.CancelarClick(), -1);
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool FrmDatosTarjeta::eventFilter(QObject* obj, QEvent* ev)
{
    for (int i = 0; i < EstadoDatosTarjeta::CantidadCampos; ++i) {
        if (obj != TxtFields[i])
            continue;
        if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            if (ke->key() == Qt::Key_Escape) {
                Ejecuta(m_estado.CancelarClick(), -1);
                return true;
            }
            int k = ke->key();
            if (gExtForm().EsTeclaAceptar(k)) {
                const EstadoDatosTarjeta::Accion a = m_estado.TeclaAceptar(EstadoDatosTarjeta::Campo(i));
                Ejecuta(a, i);
                if (a == EstadoDatosTarjeta::Nada && i == EstadoDatosTarjeta::CUOTAS)
                    TxtFields[i]->selectAll(); // refused: the next key types over it
                return true;
            }
        } else if (ev->type() == QEvent::FocusOut) {
            QPalette p = TxtFields[i]->palette();
            p.setColor(QPalette::Base, Qt::white);
            p.setColor(QPalette::Text, Qt::black);
            TxtFields[i]->setPalette(p);
        }
    }
    return QDialog::eventFilter(obj, ev);
}

namespace {
MostradorDatosTarjeta& Mostrador()
{
    static MostradorDatosTarjeta m;
    return m;
}
} // namespace

MostradorDatosTarjeta SetMostradorDatosTarjeta(MostradorDatosTarjeta m)
{
    MostradorDatosTarjeta previo = Mostrador();
    Mostrador() = std::move(m);
    return previo;
}

void MuestraDatosTarjeta(EstadoDatosTarjeta& estado)
{
    estado.Cargar();
    if (Mostrador()) {
        Mostrador()(estado);
        return;
    }
    FrmDatosTarjeta f(estado);
    f.exec();
}
