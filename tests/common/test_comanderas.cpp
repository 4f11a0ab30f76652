/*
 * Checks the reading of a binary file of fixed-length records that tie a workstation and user to a
 * printer. The helpers build records byte by byte and write them to a temporary folder; the search
 * then goes through the file and leaves the record it read in the global gRegComandera. The found
 * flag is set to True on a match and otherwise left alone, so the tests set it before a search
 * whose answer matters.
 */
#include "ModComanderas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test_comanderas {

using namespace ModComanderas;

namespace {

// One record built byte by byte from the layout of the file: blanks as padding, fields at
// their offsets, texts in Windows-1252.
struct Registro {
    // Starts at full length, so a field that is not set reads as blanks.
    QByteArray bytes = QByteArray(LargoRegistroComandera, ' ');
    // Offsets count from 0. Returning the record itself lets the calls be chained.
    Registro& pon(int offset, int ancho, const QByteArray& win1252)
    {
        EXPECT_LE(win1252.size(), ancho);
        // As many bytes are replaced as are put in, so the record keeps its length and later
        // fields do not move.
        bytes.replace(offset, int(win1252.size()), win1252);
        return *this;
    }
};

Registro Comandera(const QByteArray& clave, const QByteArray& impresora, const QByteArray& puerto)
{
    Registro r;
    // The fields adjoin: 0 + 254 = 254, 254 + 150 = 404, and 404 + 5 = 409, where the next one
    // begins.
    r.pon(0, 254, clave).pon(254, 150, impresora).pon(404, 5, puerto);
    return r;
}

// Writes the records one after another, then a tail that may be an incomplete record. An earlier
// file of the folder is replaced.
QString Escribe(const QTemporaryDir& dir, const QList<Registro>& registros, const QByteArray& cola = {})
{
    const QString ruta = dir.filePath("Comanderas.cfg");
    QFile f(ruta);
    // An ASSERT would not compile here, because it needs a function that returns void.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const Registro& r : registros)
        f.write(r.bytes);
    f.write(cola);
    f.close();
    return ruta;
}

// Takes off the padding on the right; leading blanks stay, so a shifted field would still show.
QString Fijo(const QString& s) { QString r = s; while (r.endsWith(' ')) r.chop(1); return r; }

class Comanderas : public ::testing::Test {
protected:
    // The record read is global, so it is cleared before each test.
    void SetUp() override { Reset(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Comanderas, LeeCadaCampoEnSuPosicion)
{
    Registro r = Comandera("CAJA1|ana", "Cocina", "COM3");
    // The text literals are split after the hexadecimal escapes, because letters such as a and d
    // would be read as further digits of the code.
    r.pon(409, 2, "xy")
        .pon(411, 1, "S")
        .pon(412, 150, "La Ca\xf1" "ada")          // "La Cañada" in Windows-1252
        .pon(562, 1, "n")
        .pon(563, 150, "Av. Espa\xf1" "a 123 \x80") // "ñ" and the euro sign
        .pon(713, 1, "s")
        .pon(714, 1, "N")
        .pon(715, 1, "S")
        .pon(716, 150, "Gracias")
        .pon(866, 1, "1")
        .pon(867, 20, "c14")
        .pon(887, 20, "c15")
        .pon(907, 1, "S")
        .pon(908, 2, "zz");
    const QString ruta = Escribe(dir, {r});
    bool hallada = false;
    BuscaComanderaEnArchivo(ruta, "CAJA1|ana", hallada);
    ASSERT_TRUE(hallada);
    const RegistroComandera& g = gRegComandera;
    // Texts keep their full width in the record, which is why the comparisons of shorter values go
    // through Fijo.
    EXPECT_EQ(g.ClaveEquipo.size(), 254);
    EXPECT_EQ(g.Impresora.size(), 150);
    EXPECT_EQ(g.Campo17.size(), 2);
    EXPECT_EQ(Fijo(g.ClaveEquipo), "CAJA1|ana");
    EXPECT_EQ(Fijo(g.Impresora), "Cocina");
    EXPECT_EQ(Fijo(g.Puerto), "COM3");
    EXPECT_EQ(g.Campo04, "xy");
    EXPECT_EQ(Fijo(g.Encabezado1), QString::fromUtf8("La Cañada"));
    EXPECT_EQ(Fijo(g.Encabezado2), QString::fromUtf8("Av. España 123 €"));
    EXPECT_EQ(Fijo(g.Pie), "Gracias");
    EXPECT_EQ(g.Campo13, "1");
    EXPECT_EQ(Fijo(g.Campo14), "c14");
    EXPECT_EQ(Fijo(g.Campo15), "c15");
    EXPECT_EQ(g.Campo17, "zz");
    EXPECT_TRUE(OpcionActiva(g.ImprimeEncabezado1));
    EXPECT_FALSE(OpcionActiva(g.ImprimeEncabezado2));
    EXPECT_TRUE(OpcionActiva(g.ImprimeComprobante)); // "s" in either case
    EXPECT_FALSE(OpcionActiva(g.ImprimeCliente));
    EXPECT_TRUE(OpcionActiva(g.ImprimePie));
    EXPECT_TRUE(OpcionActiva(g.ImprimeDetalle));
}

TEST_F(Comanderas, TamaniosDeArchivo)
{
    const Registro r = Comandera("PC|u", "Barra", "COM1");
    // Whole records in the file, bytes after them, and whether the search succeeds. The last field
    // ends at 908 + 2 = 910, so 909 bytes are one short.
    struct Caso {
        int enteros;
        int sobrante;
        bool hallada;
    };
    // 909 bytes hold no record; 1000 bytes hold one; the bytes after the last whole record are ignored.
    const Caso casos[] = {{0, 0, false}, {0, 909, false}, {1, 0, true}, {1, 90, true}, {2, 909, true}};
    for (const Caso& c : casos) {
        QList<Registro> regs;
        // The wanted record goes second, so the reader has to step over exactly one record to find
        // it.
        if (c.enteros == 2)
            regs.append(Comandera("OTRO|x", "Barra", "COM2"));
        if (c.enteros >= 1)
            regs.append(r);
        // With no whole record the tail is the first 909 bytes of the wanted one: key and printer
        // are there, yet it must not count.
        QByteArray cola(c.sobrante, ' ');
        if (c.sobrante > 0 && c.enteros == 0)
            cola = r.bytes.left(c.sobrante);
        const QString ruta = Escribe(dir, regs, cola);
        bool hallada = false;
        BuscaComanderaEnArchivo(ruta, "PC|u", hallada);
        EXPECT_EQ(hallada, c.hallada) << c.enteros << " " << c.sobrante;
    }
}

TEST_F(Comanderas, ClaveSinMayusculasYImpresoraVacia)
{
    const QString ruta = Escribe(dir, {Comandera("caja1|Ana", "", "COM1"),       // blank printer: skipped
                                       Comandera("OTRA|ana", "Horno", "COM2"),
                                       Comandera("CAJA1|ANA", "Cocina", "COM3"),
                                       Comandera("Caja1|ana", "Barra", "COM4")});
    bool hallada = false;
    // The key is compared without its outer blanks and without regard to case.
    BuscaComanderaEnArchivo(ruta, "  Caja1|Ana ", hallada);
    ASSERT_TRUE(hallada);
    EXPECT_EQ(Fijo(gRegComandera.Puerto), "COM3"); // the first with a printer wins

    hallada = false;
    // A printer name narrows the search: COM3 has the right key but prints to Cocina, so Barra on
    // COM4 is taken.
    BuscaComanderaEnArchivo(ruta, "CAJA1|ANA", hallada, "barra");
    ASSERT_TRUE(hallada);
    EXPECT_EQ(Fijo(gRegComandera.Puerto), "COM4");

    hallada = false;
    BuscaComanderaEnArchivo(ruta, "CAJA1|ANA", hallada, "Parrilla");
    EXPECT_FALSE(hallada);
    // The global is filled even when nothing matches, so the flag is what tells whether its
    // content may be used.
    EXPECT_EQ(Fijo(gRegComandera.Impresora), "Barra"); // the last record read stays
}

TEST_F(Comanderas, ArchivoFaltanteSeCreaVacio)
{
    const QString ruta = dir.filePath("Comanderas.cfg");
    bool hallada = true; // never set to False
    BuscaComanderaEnArchivo(ruta, "PC|u", hallada);
    EXPECT_TRUE(hallada);
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(QFile(ruta).size(), 0);
    hallada = false;
    // The file now exists with no records, so the flag keeps the False just given.
    BuscaComanderaEnArchivo(ruta, "PC|u", hallada);
    EXPECT_FALSE(hallada);
    // A folder that cannot hold the file leaves the answer as it was.
    BuscaComanderaEnArchivo(dir.filePath("no/existe/Comanderas.cfg"), "PC|u", hallada);
    EXPECT_FALSE(hallada);
}

TEST_F(Comanderas, EstacionEnCarpetaDelPrograma)
{
    // The environment belongs to the whole process, so the old values are kept and put back for
    // the tests that follow.
    const QByteArray dirAnterior = qgetenv("TARVEL_PROGRAM_DIR");
    const QByteArray equipoAnterior = qgetenv("COMPUTERNAME");
    const QByteArray usuarioAnterior = qgetenv("USERNAME");
    qputenv("TARVEL_PROGRAM_DIR", dir.path().toUtf8());
    qputenv("COMPUTERNAME", "CAJA7");
    qputenv("USERNAME", "beto");
    Escribe(dir, {Comandera("caja7|BETO", "Cocina", "COM2")});
    bool hallada = false;
    // Folder, machine and user come from the environment; CAJA7 and beto match the key caja7|BETO.
    HayComanderaConfigurada(hallada);
    EXPECT_TRUE(hallada);
    EXPECT_EQ(Fijo(gRegComandera.Puerto), "COM2");
    // A variable that was not set comes back as a null array and is removed again instead of being
    // left empty.
    auto restaura = [](const char* n, const QByteArray& v) { v.isNull() ? qunsetenv(n) : qputenv(n, v); };
    restaura("TARVEL_PROGRAM_DIR", dirAnterior);
    restaura("COMPUTERNAME", equipoAnterior);
    restaura("USERNAME", usuarioAnterior);
}

} // namespace test_comanderas
