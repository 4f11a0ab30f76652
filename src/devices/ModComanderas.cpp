#include "ModComanderas.h"

#include <QFile>

#include "Paths.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "Win1252.h"

namespace ModComanderas {

RegistroComandera gRegComandera;

void Reset() { gRegComandera = RegistroComandera{}; }

namespace {

struct CampoFijo {
    QString RegistroComandera::*campo;
    int offset;
    int ancho;
};

// The byte layout of a record: the tool that writes the file depends on these offsets.
const CampoFijo kCampos[] = {
    {&RegistroComandera::ClaveEquipo, 0, 254},
    {&RegistroComandera::Impresora, 254, 150},
    {&RegistroComandera::Puerto, 404, 5},
    {&RegistroComandera::Campo04, 409, 2},
    {&RegistroComandera::ImprimeEncabezado1, 411, 1},
    {&RegistroComandera::Encabezado1, 412, 150},
    {&RegistroComandera::ImprimeEncabezado2, 562, 1},
    {&RegistroComandera::Encabezado2, 563, 150},
    {&RegistroComandera::ImprimeComprobante, 713, 1},
    {&RegistroComandera::ImprimeCliente, 714, 1},
    {&RegistroComandera::ImprimePie, 715, 1},
    {&RegistroComandera::Pie, 716, 150},
    {&RegistroComandera::Campo13, 866, 1},
    {&RegistroComandera::Campo14, 867, 20},
    {&RegistroComandera::Campo15, 887, 20},
    {&RegistroComandera::ImprimeDetalle, 907, 1},
    {&RegistroComandera::Campo17, 908, 2},
};

// Computer name "|" operating-system user, trimmed.
QString ClaveEstacion()
{
    const ExtSistema sistema;
    return (sistema.NombreEquipo() + "|" + sistema.UsuarioEquipo()).trimmed();
}

} // namespace

RegistroComandera LeeRegistroComandera(const QByteArray& bytes)
{
    RegistroComandera r;
    for (const CampoFijo& c : kCampos)
        r.*(c.campo) = Win1252::Decode(bytes.mid(c.offset, c.ancho).leftJustified(c.ancho, ' '));
    return r;
}

bool OpcionActiva(const QString& flag) { return gExtUtil().TextoFijo(flag).compare("S", Qt::CaseInsensitive) == 0; }

void BuscaComanderaEnArchivo(const QString& Archivo, const QString& ClaveEquipo, bool& Encontrada,
                             const QString& Impresora)
{
    // Every step with errors ignored: a file that cannot be read leaves the caller's answer as it was.
    QFile f(Paths::NativePath(Archivo));
    if (!f.open(QIODevice::ReadWrite)) // random access: a missing file is created empty
        return;
    const qint64 registros = f.size() / LargoRegistroComandera;
    const QString clave = ClaveEquipo.trimmed();
    for (qint64 n = 1; n <= registros; ++n) {
        gRegComandera = RegistroComandera{};
        if (!f.seek((n - 1) * LargoRegistroComandera))
            continue;
        const QByteArray bytes = f.read(LargoRegistroComandera);
        if (bytes.size() != LargoRegistroComandera)
            continue;
        gRegComandera = LeeRegistroComandera(bytes);
        if (clave.compare(gExtUtil().TextoFijo(gRegComandera.ClaveEquipo), Qt::CaseInsensitive) != 0)
            continue;
        const QString impresora = gExtUtil().TextoFijo(gRegComandera.Impresora);
        if (impresora.isEmpty())
            continue;
        if (Impresora.isEmpty() || Impresora.compare(impresora, Qt::CaseInsensitive) == 0) {
            Encontrada = true;
            break;
        }
    }
    f.close();
}

void HayComanderaConfigurada(bool& Encontrada, const QString& Impresora)
{
    const QString archivo = Paths::AgregaBarra(Paths::CarpetaPrograma()) + "Comanderas.cfg";
    BuscaComanderaEnArchivo(archivo, ClaveEstacion(), Encontrada, Impresora);
}

} // namespace ModComanderas
