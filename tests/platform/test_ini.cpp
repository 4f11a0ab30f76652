/*
 * Checks INI reading and writing at two levels: IniFile works on bytes in memory, ExtIni on real
 * files named by path or by bare name. Most ExtIni tests put their files in a temporary folder and
 * point the TARVEL_PROGRAM_DIR variable at it, because bare names are looked up there. That
 * variable belongs to the whole process, so it has to be put back before the next test runs. Where
 * line ends, encoding or order matter, the whole file is compared byte for byte rather than read
 * back through the code under test.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExtIni.h"
#include "Paths.h"
#include "Win1252.h"

namespace test_ini {

namespace {

class ProgramDirScope {
public:
    // The old state is taken in the initializer list, which runs before the body overwrites the
    // variable.
    explicit ProgramDirScope(const QString& dir)
        : m_had(qEnvironmentVariableIsSet("TARVEL_PROGRAM_DIR")), m_old(qgetenv("TARVEL_PROGRAM_DIR"))
    {
        qputenv("TARVEL_PROGRAM_DIR", dir.toUtf8());
    }
    ~ProgramDirScope()
    {
        // qgetenv gives empty bytes both for an unset variable and for one set to nothing, so
        // m_had decides between restoring and unsetting.
        if (m_had) qputenv("TARVEL_PROGRAM_DIR", m_old);
        else qunsetenv("TARVEL_PROGRAM_DIR");
    }

private:
    bool m_had;
    QByteArray m_old;
};

// Reads without the Text flag, so CR LF arrives as it is on disk. A file that cannot be opened
// gives the same empty array as an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly replaces the former content, and the QFile closes on return, so the next read sees all
// the bytes. A failed ASSERT leaves just this helper; the test that called it goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Holds the awkward cases together: spaces around a value, a quoted path, a key repeated in
// another case, a comment containing "=", and a key with nothing after it.
const QByteArray kSample =
    "; connection defaults\r\n"
    "[Conexion]\r\n"
    "Servidor = #SQLITE \r\n"
    "Base=\"C:\\Datos\\tarvel.db\"\r\n"
    "servidor=second wins not\r\n"
    "\r\n"
    "[PC1-Operador Estilos]\r\n"
    "Toolbar=2\r\n"
    "# note = not a key\r\n"
    "Vacia=\r\n";

} // namespace

TEST(IniFile, ReadsWithoutRegardToCase)
{
    IniFile ini;
    ini.parse(kSample);
    struct Case { const char* section; const char* key; const char* expected; bool found; };
    // A key that is there but empty differs from a missing one: "Vacia" answers an empty text with
    // found true, "# note" answers "def" with found false.
    const Case cases[] = {
        {"Conexion", "Servidor", "#SQLITE", true},
        {"CONEXION", "servidor", "#SQLITE", true},         // first of two keys
        {" conexion ", "BASE", "C:\\Datos\\tarvel.db", true}, // quotes removed
        {"pc1-operador estilos", "toolbar", "2", true},
        {"PC1-Operador Estilos", "Vacia", "", true},
        {"PC1-Operador Estilos", "# note", "def", false},  // comment line
        {"Conexion", "Toolbar", "def", false},             // other section's key
        {"NoSection", "Servidor", "def", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so the check passes only if value() really
        // sets it: for "Vacia" it begins false and has to become true.
        bool found = !c.found;
        EXPECT_EQ(ini.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("def"), &found),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
        EXPECT_EQ(found, c.found) << c.section << "/" << c.key;
    }
    // Names come back in file order and in the file's own spelling, whatever case the lookups
    // used. The repeated "servidor" is listed once, under its first spelling.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Conexion"), QStringLiteral("PC1-Operador Estilos")}));
    EXPECT_EQ(ini.keys(QStringLiteral("conexion")), (QStringList{QStringLiteral("Servidor"), QStringLiteral("Base")}));
}

TEST(IniFile, WritingKeepsOrderCommentsAndLineEnds)
{
    IniFile ini;
    ini.parse(kSample);
    // Replaces the first matching line and keeps the file's spelling of the key: "Servidor =
    // #SQLITE " becomes "Servidor=SRV01", while the later "servidor" line stays as it was.
    ini.setValue(QStringLiteral("CONEXION"), QStringLiteral("servidor"), QStringLiteral("SRV01"));
    // A new key goes after the section's last key and before the blank line that separates it from
    // the next section.
    ini.setValue(QStringLiteral("Conexion"), QStringLiteral("Usuario"), QStringLiteral("sa"));
    // A new section is added at the end after a blank line. The line break inside the value would
    // start a new line in the file, so CR LF is written as one space.
    ini.setValue(QStringLiteral("Nueva"), QStringLiteral("Clave"), QStringLiteral("Valor\r\ncon salto"));
    EXPECT_EQ(ini.serialize(), QByteArray("; connection defaults\r\n"
                                          "[Conexion]\r\n"
                                          "Servidor=SRV01\r\n"
                                          "Base=\"C:\\Datos\\tarvel.db\"\r\n"
                                          "servidor=second wins not\r\n"
                                          "Usuario=sa\r\n"
                                          "\r\n"
                                          "[PC1-Operador Estilos]\r\n"
                                          "Toolbar=2\r\n"
                                          "# note = not a key\r\n"
                                          "Vacia=\r\n"
                                          "\r\n"
                                          "[Nueva]\r\n"
                                          "Clave=Valor con salto\r\n"));
}

TEST(IniFile, LineFeedFilesStayLineFeedAndRemovals)
{
    IniFile ini;
    // The last line has no line end on purpose: the key added next must start on a line of its
    // own, and the file must keep LF rather than turn to CR LF.
    ini.parse("[A]\nx=1\n[B]\ny=2");
    ini.setValue(QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("3"));
    EXPECT_EQ(ini.serialize(), QByteArray("[A]\nx=1\n[B]\ny=2\nz=3\n"));
    // The result tells whether something was removed, so a missing key answers false without
    // disturbing the rest.
    EXPECT_TRUE(ini.removeKey(QStringLiteral("B"), QStringLiteral("Y")));
    EXPECT_FALSE(ini.removeKey(QStringLiteral("B"), QStringLiteral("nope")));
    EXPECT_TRUE(ini.removeSection(QStringLiteral("a")));
    EXPECT_EQ(ini.serialize(), QByteArray("[B]\nz=3\n"));
}

// A missing file is an empty document; a path that is there and cannot be read as a file fails,
// and the program's helpers then answer the default and write nothing.
TEST(IniFile, LoadTellsAMissingFileFromOneThatCannotBeRead)
{
    QTemporaryDir dir;
    IniFile ini;
    // Filled first, so that the empty section list after loading a missing file shows that load()
    // drops what the object held before.
    ini.parse("[A]\r\nb=1\r\n");
    EXPECT_TRUE(ini.load(dir.filePath(QStringLiteral("falta.ini"))));
    EXPECT_TRUE(ini.sections().isEmpty());
    // A folder under the file's name is a path that exists and yet cannot be opened as a file,
    // which separates this case from the missing one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta.ini")));
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.ini"));
    EXPECT_FALSE(ini.load(carpeta));
    ExtIni ext;
    EXPECT_EQ(ext.LeeIni(carpeta, QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(ext.GrabaIni(carpeta, QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("2")));
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
}

TEST(ExtIni, Windows1252FileInTheProgramFolder)
{
    QTemporaryDir dir;
    ProgramDirScope scope(dir.path());
    ExtIni ini;
    // A missing file reads as the default and is created by the first write.
    EXPECT_EQ(ini.LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("0")),
              QStringLiteral("0"));
    ASSERT_TRUE(ini.GrabaIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("PC1-opLimpiarPantallaDeArticulos"),
                             QStringLiteral("Valor"), QStringLiteral("Ñandú €")));
    const QString path = dir.filePath(QStringLiteral("ZM400qt.INI"));
    // In Windows-1252 Ñ is D1, ú is FA and € is 80. The literal is cut after \xD1 because the "a"
    // that follows is a hex digit and would be taken into the escape.
    EXPECT_EQ(readBytes(path), QByteArray("[PC1-opLimpiarPantallaDeArticulos]\r\nValor=\xD1" "and\xFA \x80\r\n"));
    EXPECT_EQ(ini.LeeIni(QStringLiteral("zm400qt.ini"), QStringLiteral("pc1-oplimpiarpantalladearticulos"),
                         QStringLiteral("VALOR")),
              QStringLiteral("Ñandú €"));
    // Reading under "zm400qt.ini" found the file written as "ZM400qt.INI" and left no second one
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ZM400qt.INI")});
}

TEST(ExtIni, ExistingFileFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    ProgramDirScope scope(dir.path());
    writeBytes(dir.filePath(QStringLiteral("zm400QT.ini")), "[Estilos]\r\nColor=Azul\r\n");
    ExtIni ini;
    EXPECT_EQ(ini.LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("estilos"), QStringLiteral("color")),
              QStringLiteral("Azul"));
    ASSERT_TRUE(ini.GrabaIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("Estilos"), QStringLiteral("Fondo"),
                             QStringLiteral("1")));
    // The write went into the file already there, under its own spelling. On a file system that
    // tells case apart, a second file would split the settings in two.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zm400QT.ini")});
    EXPECT_EQ(ini.LeeClaves(QStringLiteral("ZM400qt.INI"), QStringLiteral("ESTILOS")),
              (QStringList{QStringLiteral("Color"), QStringLiteral("Fondo")}));
    EXPECT_TRUE(ini.BorraClave(QStringLiteral("ZM400qt.INI"), QStringLiteral("Estilos"), QStringLiteral("color")));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("zm400QT.ini"))), QByteArray("[Estilos]\r\nFondo=1\r\n"));
    EXPECT_TRUE(ini.BorraSeccion(QStringLiteral("ZM400qt.INI"), QStringLiteral("estilos")));
    // Removing the last section empties the file down to zero bytes, with no blank line left over.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("zm400QT.ini"))), QByteArray());
}

TEST(ExtIni, FullPathWithBackslashes)
{
    QTemporaryDir dir;
    // On Linux toNativeSeparators leaves "/" alone, so the replace is what gives a path with
    // backslashes on every platform.
    const QString suitePath = QDir::toNativeSeparators(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\')) +
                              QStringLiteral("\\otro.ini");
    ExtIni ini;
    ASSERT_TRUE(ini.GrabaIni(suitePath, QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
    // The file must land inside the folder, not become a file whose name contains backslashes.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("otro.ini"))));
    EXPECT_EQ(ini.LeeIni(suitePath, QStringLiteral("a"), QStringLiteral("B")), QStringLiteral("c"));
    // A file that cannot be written reports it.
    EXPECT_FALSE(ini.GrabaIni(dir.filePath(QStringLiteral("otro.ini/x.ini")), QStringLiteral("A"), QStringLiteral("b"),
                              QStringLiteral("c")));
}

// A call chain that looks one file up several times lists its folder once; what happens to the
// file between two chains, or through the program's own writes within one, is still seen.
TEST(ExtIni, SharedListingSeesWhatChangesTheFile)
{
    QTemporaryDir dir;
    ProgramDirScope scope(dir.path());
    ExtIni ini;
    // The default "-" is a value no step writes, so it shows that the key was not found.
    const auto lee = [&] { return ini.LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")); };
    {
        // The listings are shared for as long as this object lives. The first lookup lists a
        // folder without the file, and the write that follows must not be hidden by that listing.
        const Paths::ListadosCompartidos cadena;
        EXPECT_EQ(lee(), QStringLiteral("-"));
        // Written under another case within the same chain: the next lookup finds it.
        ASSERT_TRUE(ini.GrabaIni(QStringLiteral("zm400qt.ini"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
        EXPECT_EQ(lee(), QStringLiteral("1"));
        // A name written exactly as looked up is seen even by a chain that listed the folder before.
        const Paths::ListadosCompartidos anidada;
        // Written past ExtIni, so nothing tells the chain about it. Where case matters there are
        // now two files, "zm400qt.ini" with 1 and "ZM400qt.INI" with 2, and the exact name wins.
        writeBytes(dir.filePath(QStringLiteral("ZM400qt.INI")), "[S]\r\nK=2\r\n");
        EXPECT_EQ(lee(), QStringLiteral("2"));
    }
    // Both spellings are removed so that the steps below start from a folder without the file.
    QFile::remove(dir.filePath(QStringLiteral("ZM400qt.INI")));
    QFile::remove(dir.filePath(QStringLiteral("zm400qt.ini")));
    struct Paso {
        const char* nombre; // the file as it stands before the chain; null: no file
        const char* clave;
        const char* esperado;
    };
    const Paso pasos[] = {
        {nullptr, "", "-"},
        {"Zm400Qt.Ini", "K=3", "3"},  // created between two chains
        {"zM400qT.iNi", "K=3", "3"},  // renamed
        {"zM400qT.iNi", "K=4", "4"},  // the value changed
        {nullptr, "", "-"},           // removed
    };
    QString actual;
    for (const Paso& p : pasos) {
        // The former file goes first, so each step has at most one spelling in the folder and its
        // answer can come from no other.
        if (!actual.isEmpty()) QFile::remove(dir.filePath(actual));
        actual = p.nombre ? QString::fromLatin1(p.nombre) : QString();
        if (p.nombre) writeBytes(dir.filePath(actual), QByteArray("[S]\r\n") + p.clave + "\r\n");
        // A new chain for each step, ended with the step, so no listing outlives the change made
        // before the next one. The second read goes through the listing of the first.
        const Paths::ListadosCompartidos cadena;
        EXPECT_EQ(lee(), QString::fromLatin1(p.esperado)) << (p.nombre ? p.nombre : "no file");
        EXPECT_EQ(lee(), QString::fromLatin1(p.esperado)) << "again within the chain";
    }
}

// The station's settings live in the user's configuration folder; what an earlier version kept in
// the data folder comes there at the first reading, once, and a settings file the configuration
// folder already has stands.
TEST(ExtIni, SettingsLiveInTheConfigurationFolderAndAnEarlierVersionsComeThereOnce)
{
    QTemporaryDir casa;
    const QByteArray antes = qgetenv("TARVEL_PROGRAM_DIR");
    // With the variable set the program folder would be the one it names; without it the folders
    // come from the two XDG variables set next.
    qunsetenv("TARVEL_PROGRAM_DIR");
    qputenv("XDG_DATA_HOME", QDir(casa.path()).filePath("datos").toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(casa.path()).filePath("config").toUtf8());
    // The files below are written straight into this folder without creating it, so the call
    // itself must have made it.
    const QString datos = Paths::CarpetaPrograma();
    const QString config = QDir(casa.path()).filePath("config/" + QCoreApplication::applicationName());
    auto escribe = [](const QString& ruta, const QByteArray& texto) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    // Three cases laid out before the first reading: a settings file only in the data folder and
    // in another case, a list present in both folders, and a working file that is no setting.
    escribe(QDir(datos).filePath("zm400qt.ini"), "[Conexiones]\r\nDriverODBC=Viejo\r\n");
    escribe(QDir(datos).filePath("BASES.TXT"), "vieja");
    escribe(QDir(datos).filePath("ComandosI.txt"), "de trabajo");
    QDir().mkpath(config);
    escribe(QDir(config).filePath("BASES.TXT"), "nueva");

    EXPECT_EQ(Paths::CarpetaConfiguracion(), QDir::toNativeSeparators(config));
    EXPECT_EQ(ExtIni().LeeIni("ZM400qt.INI", "Conexiones", "DriverODBC"), "Viejo");
    EXPECT_TRUE(QFileInfo::exists(QDir(config).filePath("zm400qt.ini")));
    EXPECT_FALSE(QFileInfo::exists(QDir(datos).filePath("zm400qt.ini"))) << "read from the old place once";
    // The configuration folder's own list stands; the old one is left where it was.
    QFile bases(QDir(config).filePath("BASES.TXT"));
    ASSERT_TRUE(bases.open(QIODevice::ReadOnly));
    EXPECT_EQ(bases.readAll(), QByteArray("nueva"));
    EXPECT_TRUE(QFileInfo::exists(QDir(datos).filePath("BASES.TXT")));
    // What is not a setting stays in the data folder.
    EXPECT_TRUE(QFileInfo::exists(QDir(datos).filePath("ComandosI.txt")));
    // A write goes to the new place.
    EXPECT_TRUE(ExtIni().GrabaIni("ZM400qt.INI", "Conexiones", "DriverODBC", "Nuevo"));
    EXPECT_EQ(ExtIni().LeeIni(QDir(config).filePath("zm400qt.ini"), "Conexiones", "DriverODBC"), "Nuevo");
    // The write must not bring the old copy back, or two settings files would exist again.
    EXPECT_FALSE(QFileInfo::exists(QDir(datos).filePath("zm400qt.ini")));
    qputenv("TARVEL_PROGRAM_DIR", antes);
    if (antes.isEmpty()) qunsetenv("TARVEL_PROGRAM_DIR");
}

} // namespace test_ini
