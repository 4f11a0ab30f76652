#include <QDateTime>

#include <gtest/gtest.h>

#include "DbProvider.h"
#include "ModSQL.h"
#include "Operator.h"
#include "VouchersFixture.h"

namespace test_numeracion {

using namespace ModNumeracion;

namespace {

class NumeracionTest : public VouchersDbTest {
protected:
    // One voucher book of letter A (and X) on branch 1.
    void Libro(const QString& codigo, int talonario, int desde, int hasta, const QString& ultimo,
               const QString& extra = QString(), const QString& extraValores = QString())
    {
        db->exec(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, A_SUC_DEFAULT, A_NRO_DESDE, A_NRO_HASTA, "
                                "A_ULTIMO_NRO, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO%6) VALUES ('%1', %2, "
                                "'AX', 1, %3, %4, %5, 1, %3, %4, %5%7)")
                     .arg(codigo)
                     .arg(talonario)
                     .arg(desde)
                     .arg(hasta)
                     .arg(ultimo, extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                          extraValores.isEmpty() ? QString() : QStringLiteral(", ") + extraValores));
    }
    // Runs statements as the voucher save does: one transaction script.
    ModSQL::ResultadoScript Guarda(const QString& sentencias)
    {
        return ModSQL::GActualizarDatoScript(QStringList{sentencias}, false);
    }
};

TEST(LetraComprobante, PorCondicionesDeIva)
{
    const QDateTime antes(QDate(2021, 6, 30), QTime(23, 59));
    const QDateTime desde(QDate(2021, 7, 1), QTime(0, 0));
    struct Caso {
        const char* emisor;
        const char* cliente;
        QDateTime ahora;
        const char* letra;
    } casos[] = {
        {"1", "01", desde, "A"},  // registered customer
        {"", "1", desde, "C"},    // issuer not registered: always C
        {"6", "1", desde, "C"},
        {"1", "6", desde, "B"},   // final consumer
        {"1", "", desde, "B"},
        {"1", "7", desde, "B"},
        {"1", "5", antes, "B"},   // single-tax customer before 1 July 2021
        {"1", "5", desde, "A"},   // and from then on
        {"1 RI", "1", desde, "A"}, // the leading number counts
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LetraPorCondiciones(c.emisor, c.cliente, c.ahora), c.letra) << c.emisor << " / " << c.cliente;
}

TEST_F(NumeracionTest, LetraConElRelojDelServidor)
{
    EXPECT_EQ(ObtieneLetraComprobante("1", "5"), "A"); // the server's clock is past July 2021
    EXPECT_EQ(ObtieneLetraComprobante("4", "5"), "C");
}

TEST_F(NumeracionTest, DosComprobantesSeguidosTomanNumerosConsecutivos)
{
    Libro("FC", 1, 1, 100, "100"); // used up
    Libro("FC", 2, 101, 500, "123");
    QString tc = "FC", suc, num, letra = "A";
    bool modificable = true;
    Obtener_Nro_Comprobante(tc, suc, num, letra, modificable, true);
    EXPECT_EQ(tc, "FC");
    EXPECT_EQ(suc, "0001");
    EXPECT_EQ(num, "00000123");
    EXPECT_EQ(letra, "A");
    EXPECT_FALSE(modificable); // Modificanumeracion empty
    EXPECT_EQ(gTalonario, 2);
    EXPECT_TRUE(TestOperator().messages().isEmpty()); // the used-up book was followed by a good one

    // The save moves the book on: statements for the save's script.
    QString sentencias;
    ActualizaUltimoNroComprobante(tc, "VENTAS", suc, QString::number(num.toInt() + 1), letra, true, sentencias);
    EXPECT_EQ(sentencias, "UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 124 WHERE CODIGO = 'FC' AND TALONARIO = 2");
    EXPECT_FALSE(Guarda(sentencias).HuboError);

    QString suc2, num2, letra2 = "A";
    Obtener_Nro_Comprobante(tc, suc2, num2, letra2, modificable, true);
    EXPECT_EQ(num2, "00000124");

    // Direct mode: the book row itself, stamped with the moment of the change.
    ActualizaUltimoNroComprobante(tc, "VENTAS", suc2, "125", letra2, false, sentencias);
    EXPECT_EQ(db->scalar("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE TALONARIO = 2").toInt(), 125);
    EXPECT_FALSE(db->scalar("SELECT FechaHora_Modificacion FROM V_TA_CPTE WHERE TALONARIO = 2").toString().isEmpty());
    QString suc3, num3, letra3 = "A";
    Obtener_Nro_Comprobante(tc, suc3, num3, letra3, modificable, false);
    EXPECT_EQ(num3, "00000125");
}

TEST_F(NumeracionTest, ElNumeroGuardadoNoSeTomaDosVeces)
{
    Libro("CMV", 1, 1, 900, "124", "Sistema", "'Contable'");
    QString tc = "CMV", letra = "X", sentencias;
    const QString control = "\r\nIF NOT EXISTS (SELECT TC FROM V_MV_CTROL_CPTE WHERE TC = 'CMV' AND SUCURSAL = '0001' AND "
                            "NUMERO = '%1' AND LETRA = 'X') INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES "
                            "('CMV', '0001', '%1', 'X')\r\n";
    ActualizaUltimoNroComprobante(tc, "STOCK", "1", "124", letra, true, sentencias);
    // 124 + 1 is above 124: no update, but the control row of 123 all the same.
    EXPECT_EQ(sentencias, control.arg("00000123"));
    sentencias.clear();
    ActualizaUltimoNroComprobante(tc, "STOCK", "1", "125", letra, true, sentencias);
    EXPECT_EQ(sentencias, "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 125 WHERE CODIGO = 'CMV' AND TALONARIO = 1" +
                              control.arg("00000124"));
    const QString voucher = "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento) VALUES ('CMV', '000100000124X', '0')";
    EXPECT_FALSE(Guarda(voucher + "\r\n" + sentencias).HuboError);
    // The same voucher saved again (a modification replaces its row): its number is its own.
    EXPECT_FALSE(Guarda("DELETE FROM V_MV_CPTE WHERE TC = 'CMV'\r\n" + voucher + "\r\n" + sentencias).HuboError);
    EXPECT_EQ(db->count("V_MV_CTROL_CPTE"), 1);
    // A second voucher of number 124 (another station that got the same proposal) is refused
    // whole: the book keeps what the first save wrote.
    db->exec("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 124");
    const ModSQL::ResultadoScript otra = Guarda(voucher + "\r\n" + sentencias);
    EXPECT_TRUE(otra.HuboError);
    EXPECT_EQ(otra.NroError, 2627);
    EXPECT_EQ(db->scalar("SELECT X_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 124);
    EXPECT_EQ(db->count("V_MV_CPTE"), 1);
}

TEST_F(NumeracionTest, ActualizacionSinLibroYLibroDeLaSegundaTabla)
{
    // Only in TA_Comprobantes: updated even below its stored number.
    db->exec("INSERT INTO TA_Comprobantes (CODIGO, SISTEMA, TALONARIO, X_SUC_DEFAULT, X_ULTIMO_NRO) VALUES "
             "('AJP', 'STOCK', 0, 1, 50)");
    Libro("AJP", 7, 1, 10, "1");
    QString tc = "AJP", letra, sentencias;
    ModNumeracion::gTalonario = 0;
    ActualizaUltimoNroComprobante(tc, "STOCK", "1", "20", letra, false, sentencias);
    EXPECT_EQ(letra, "X");
    EXPECT_EQ(db->scalar("SELECT X_ULTIMO_NRO FROM TA_Comprobantes").toInt(), 20);

    // In statement mode the statement moves the book it was found in.
    QString tc2 = "AJP", l2, s2;
    ModNumeracion::gTalonario = 0;
    ActualizaUltimoNroComprobante(tc2, "STOCK", "1", "21", l2, true, s2);
    EXPECT_EQ(s2, "UPDATE TA_Comprobantes SET X_ULTIMO_NRO = 21 WHERE CODIGO = 'AJP' AND SISTEMA = 'STOCK' AND TALONARIO = 0");
    EXPECT_FALSE(Guarda(s2).HuboError);
    EXPECT_EQ(db->scalar("SELECT X_ULTIMO_NRO FROM TA_Comprobantes").toInt(), 21);

    // A type that exists but has no book of that number, and is not numbered outside: told too.
    db->exec("DELETE FROM TA_Comprobantes");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QString tc3 = "AJP", l3, s3 = "previo";
    ActualizaUltimoNroComprobante(tc3, "STOCK", "1", "22", l3, true, s3);
    EXPECT_EQ(s3, "previo");
    EXPECT_EQ(TestOperator().messages().value(0),
              "Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado");
    TestOperator().clear();
    db->exec("UPDATE V_TA_CPTE SET Externo = 1 WHERE CODIGO = 'AJP'");
    ActualizaUltimoNroComprobante(tc3, "STOCK", "1", "22", l3, true, s3);
    EXPECT_TRUE(s3.isEmpty()); // numbered outside the system: nothing to move, nothing told

    // A type without any book: the message, and the statements stay as passed.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QString tipo = "ZZ", l = "A", s = "previo";
    ActualizaUltimoNroComprobante(tipo, "STOCK", "1", "5", l, true, s);
    EXPECT_EQ(s, "previo");
    EXPECT_EQ(TestOperator().messages().value(0),
              "Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado");
    EXPECT_EQ(TestOperator().titles().value(0), "ATENCION");
    EXPECT_EQ(tipo, "ZZ");
}

TEST_F(NumeracionTest, ControlDeNumeroContraElTalonario)
{
    Libro("FC", 1, 100, 200, "150", "VenceA", "'30/06/2021'");
    struct Caso {
        const char* letra;
        const char* numero;
        const char* fecha;
        bool valido;
    } casos[] = {
        {"a", "00000150", "", true},
        {"", "00000150", "", true},          // an empty letter is X
        {"A", "00000150", "30/06/2021", true}, // expires on the control date itself: still valid
        {"A", "00000150", "01/07/2021", false},
        {"A", "00000200", "", true},
        {"A", "00000201", "", false},
        {"A", "00000000", "", false},
        {"Z", "00000150", "", false},
        {",", "00000150", "", false},
        {"A,B", "00000150", "", false},
    };
    for (const Caso& c : casos) {
        QString letra = c.letra, mensaje;
        EXPECT_EQ(ValidaNumeracionComprobante("FC", "0001", c.numero, letra, mensaje, c.fecha), c.valido)
            << c.letra << " " << c.numero << " " << c.fecha;
        if (c.valido) {
            EXPECT_TRUE(mensaje.isEmpty());
        }
    }
    QString letra = "Z", mensaje;
    ValidaNumeracionComprobante("FC", "0001", "150", letra, mensaje, "");
    EXPECT_EQ(mensaje, " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
    EXPECT_EQ(letra, "Z");

    letra = "A";
    mensaje = "Previo";
    EXPECT_FALSE(ValidaNumeracionComprobante("FC", "0001", "00000050", letra, mensaje, ""));
    EXPECT_EQ(mensaje, "Previo\rEl Nomero de comprobante (50) no respeta el parametro NRO DESDE del comprobante (100) , "
                       "Nro de Control: 1\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    mensaje.clear();
    EXPECT_FALSE(ValidaNumeracionComprobante("FC", "0001", "150", letra, mensaje, "01/07/2021"));
    EXPECT_TRUE(mensaje.startsWith("El rango de numeracion del comprobante FC Control nro: 1 se encuenta vencida"));

    // A second book of the branch that also holds the number: the one read last wins.
    Libro("FC", 3, 140, 160, "140");
    letra = "A";
    ValidaNumeracionComprobante("FC", "0001", "00000150", letra, mensaje, "");
    EXPECT_EQ(gTalonario, 3);
}

TEST_F(NumeracionTest, TiposExternosYLibroSinRango)
{
    Libro("FCC", 1, 1, 10, "1", "Externo", "'SI'");
    Libro("FE", 1, 1, 10, "1", "Externo", "'SI'");
    Libro("RM", 1, 0, 0, "1", "Modificanumeracion", "'SI'");
    QString letra = "X", mensaje = "tal cual";
    EXPECT_FALSE(ValidaNumeracionComprobante("FCC", "1", "5", letra, mensaje, ""));
    EXPECT_EQ(mensaje, "tal cual");
    letra = "A";
    EXPECT_TRUE(ValidaNumeracionComprobante("FCC", "1", "5", letra, mensaje, ""));
    letra = "X";
    EXPECT_TRUE(ValidaNumeracionComprobante("FE", "1", "5", letra, mensaje, ""));
    letra = "A";
    gTalonario = 1; // the book the choice proposed from
    EXPECT_TRUE(ValidaNumeracionComprobante("RM", "1", "0", letra, mensaje, "")); // no range: any number
    letra = "A";
    EXPECT_FALSE(ValidaNumeracionComprobante("NO", "1", "5", letra, mensaje, ""));
    EXPECT_EQ(mensaje, "Debe configurar la numeracioN de Comprobantes");
}

TEST_F(NumeracionTest, EleccionDelTalonario)
{
    // No book at all: "1", "1", "X".
    QString tc = "XX", suc, num, letra, hasta;
    bool mod = false;
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(suc, "1");
    EXPECT_EQ(num, "1");
    EXPECT_EQ(letra, "X");

    // All books used up: empty branch and number and the message naming the type twice.
    Libro("NC", 1, 1, 10, "10");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    tc = "NC";
    suc.clear();
    num.clear();
    letra = "A";
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(suc, "");
    EXPECT_EQ(num, "");
    EXPECT_EQ(TestOperator().messages().value(0),
              "Todos los talonarios del comprobante NC se encuentran utilizados, debe dar de alta un nuevo talonario "
              "para el comprobante NC");
    ModGlobal::SetNombreEjecutable("V_MV_STOCK");
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta); // no message there
    ModGlobal::SetNombreEjecutable("Tarvel");

    // A last number of 0 gives 00000001; the letter comes from the book for FC, not for OT.
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, A_SUC_DEFAULT, A_NRO_HASTA, A_ULTIMO_NRO, "
             "Modificanumeracion) VALUES ('FC', 4, 'A', 2, 99, 0, 'SI'), ('OT', 1, 'A', 2, 99, 0, NULL)");
    tc = "FC";
    suc = "0002";
    num.clear();
    letra = "B";
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(letra, "A");
    EXPECT_EQ(num, "00000001");
    EXPECT_EQ(hasta, "00000099");
    EXPECT_TRUE(mod);
    tc = "OT";
    letra = "B";
    num.clear();
    suc = "0002";
    TestOperator().expectMsgBox("comprobante OT se encuentran utilizados");
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(letra, "B"); // OT keeps its letter (the book has no B columns filled: used up)
    TestOperator().clear();
}

TEST_F(NumeracionTest, UnidadDeNegocioUsuarioYBaseDeNumeracion)
{
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, UNEGOCIO, A_SUC_DEFAULT, A_NRO_HASTA, A_ULTIMO_NRO) VALUES "
             "('FC', 1, 'A', NULL, 1, 999, 10), ('FC', 2, 'A', '   2', 3, 999, 20)");
    QString tc = "FC", suc, num, letra = "A", hasta;
    bool mod = false;
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "2", hasta);
    EXPECT_EQ(suc, "0003"); // the unit's own book comes first
    EXPECT_EQ(gTalonario, 2);
    suc.clear();
    num.clear();
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "9", hasta);
    EXPECT_EQ(gTalonario, 1); // no book of unit 9: the shared one

    // The user's default branch as a forced branch.
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE, SUCOT, LETOT) VALUES ('ANA', '0003', NULL)");
    suc.clear();
    num.clear();
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(suc, "0003");
    EXPECT_EQ(num, "00000020");

    // Credit notes numbered in the books of invoices.
    Config("NUM_NC", " FC ");
    EXPECT_EQ(NumerarEnBaseA("NC"), "FC");
    EXPECT_EQ(NumerarEnBaseA("ND"), "ND");
    QString nc = "NC", s2 = "0001", n2, l2 = "A";
    Obtener_Nro_Comprobante(nc, s2, n2, l2, mod, true);
    EXPECT_EQ(nc, "NC");
    EXPECT_EQ(n2, "00000010");
}

TEST_F(NumeracionTest, VerificacionContraComprobantesGuardados)
{
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, X_SUC_DEFAULT, X_NRO_HASTA, X_ULTIMO_NRO) VALUES "
             "('VJ', 1, 'X', 1, 999, 120), ('OC', 1, 'X', 1, 999, 7), ('CBFP', 1, 'X', 1, 999, 30), "
             "('CMV', 1, 'X', 1, 999, 40), ('FC', 1, 'X', 1, 999, 40)");
    bool mod = false;
    auto numero = [&](const QString& tipo) {
        QString tc = tipo, suc, num, letra = "X";
        Obtener_Nro_Comprobante(tc, suc, num, letra, mod, true);
        return num;
    };
    EXPECT_EQ(numero("VJ"), "00000120"); // not stored yet
    db->exec("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000120X'), ('VJ', '000100000135X')");
    EXPECT_EQ(numero("VJ"), "00000136");
    EXPECT_EQ(numero("vj"), "00000136");

    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA) VALUES "
             "('OC', '000100000007X', '0001', '00000007', 'X'), ('OC', '000199999999X', '0001', '99999999', 'X'), "
             "('OC', '000100000040X', '0001', '00000040', 'X')");
    EXPECT_EQ(numero("OC"), "00000041");

    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, \"NUMERO ASIENTO\") VALUES "
             "('CBFP', '0001', '00000030', 'X', 3, 125), ('CBFP', '0001', '00000050', 'X', 3, 126)");
    EXPECT_EQ(numero("CBFP"), "00000051");
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('CBFP', '000100000051X')");
    EXPECT_EQ(numero("CBFP"), "00000051"); // an equal number stays
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('CBFP', '000100000060X')");
    EXPECT_EQ(numero("CBFP"), "00000061");

    QString asiento = "sin tocar";
    EXPECT_TRUE(ObtieneAsientoComprobante("CBFP", "0001", "00000030", "X", asiento));
    EXPECT_EQ(asiento, "03 - 000125");
    asiento = "sin tocar";
    EXPECT_FALSE(ObtieneAsientoComprobante("OC", "0001", "00000007", "X", asiento));
    EXPECT_EQ(asiento, "sin tocar");

    // Without an entry: FC checks nothing more, CMV frees the control row of its proposal.
    db->exec("INSERT INTO V_MV_CTROL_CPTE VALUES ('FC', '0001', '00000040', 'X'), ('CMV', '0001', '00000040', 'X')");
    EXPECT_EQ(numero("FC"), "00000040");
    EXPECT_EQ(numero("CMV"), "00000040");
    EXPECT_EQ(db->count("V_MV_CTROL_CPTE", "TC = 'FC'"), 1);
    EXPECT_EQ(db->count("V_MV_CTROL_CPTE", "TC = 'CMV'"), 0);

    // Without Verificar nothing is read or deleted.
    db->exec("INSERT INTO V_MV_CTROL_CPTE VALUES ('CMV', '0001', '00000040', 'X')");
    QString tc = "CMV", suc, num, letra = "X";
    Obtener_Nro_Comprobante(tc, suc, num, letra, mod, false);
    EXPECT_EQ(db->count("V_MV_CTROL_CPTE", "TC = 'CMV'"), 1);

    // An empty type changes nothing.
    QString vacio, s = "s", n = "n", l = "l";
    Obtener_Nro_Comprobante(vacio, s, n, l, mod, true);
    EXPECT_EQ(s + n + l, "snl");
}

TEST_F(NumeracionTest, NumerosDeAsientoYSubdiarios)
{
    EXPECT_EQ(ValidaTCRegistraciones(7, 2024, "VT"), 1);
    db->exec("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, \"NUMERO ASIENTO\") VALUES "
             "(7, 2024, 'VT', 57), (7, 2024, 'VT', 12), (8, 2024, 'VT', 90), (7, 2023, 'VT', 99), (7, 2024, 'RS', 70)");
    EXPECT_EQ(ValidaTCRegistraciones(7, 2024, "VT"), 58);
    db->exec("INSERT INTO MV_ASIENTOSCCOSTO (MES_OPERATIVO, PERIODO, TIPO_REG, \"NUMERO ASIENTO\") VALUES "
             "(7, 2024, 'VT', 58), (7, 2024, 'VT', 60)");
    EXPECT_EQ(ValidaTCRegistraciones(7, 2024, " VT "), 61);
    // An empty registration type counts the character-255 "RS" type and the empty one, not "RS".
    EXPECT_EQ(ValidaTCRegistraciones(7, 2024, ""), 1);
    db->exec(QStringLiteral("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, \"NUMERO ASIENTO\") VALUES "
                            "(7, 2024, '%1RS', 4), (7, 2024, '', 3)")
                 .arg(QChar(255)));
    EXPECT_EQ(ValidaTCRegistraciones(7, 2024, ""), 5);

    db->exec("INSERT INTO MA_SUBDIARIOS (CODIGO) VALUES ('VEN')");
    db->exec("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('FC', 'VEN'), ('NC', 'XXX')");
    EXPECT_EQ(ObtieneTipoRegCont("FC"), "VEN");
    EXPECT_EQ(ObtieneTipoRegCont("NC"), "    "); // sub-ledger missing from MA_SUBDIARIOS
    EXPECT_EQ(ObtieneTipoRegCont("ND"), "    ");
}

} // namespace

namespace {

TEST_F(NumeracionTest, FiltrosDeSucursalYLetra)
{
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, A_SUC_DEFAULT, A_NRO_HASTA, A_ULTIMO_NRO, B_SUC_DEFAULT, "
             "B_NRO_HASTA, B_ULTIMO_NRO) VALUES ('ND', 1, 'A', 1, 99, 5, 0, 0, NULL), ('ND', 2, 'AB', 3, 99, 6, 3, 99, 7)");
    bool mod = false;
    QString hasta;
    // Branch *0003 with letter *B: only the branch filter, on A_SUC_DEFAULT.
    QString tc = "ND", suc = "*0003", num, letra = "*B";
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(letra, "B");
    EXPECT_EQ(suc, "0003");
    EXPECT_EQ(num, "00000007");
    EXPECT_EQ(gTalonario, 2);
    // No book on branch 0009: no filter at all; the branch then rules out every book of ND.
    tc = "ND";
    suc = "*0009";
    num.clear();
    letra = "A";
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(suc, "0003"); // the fallback of the last book that got that far
    EXPECT_EQ(num, "00000006");

    // The user's letter as a filter: *B keeps the books that issue B.
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE, SUCOT, LETOT) VALUES ('ANA', '0000', '*B')");
    tc = "ND";
    suc.clear();
    num.clear();
    letra.clear();
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(letra, "B");
    EXPECT_EQ(gTalonario, 2);
    EXPECT_EQ(num, "00000007");
    // A letter that is a pattern character stands for itself: "*_" keeps no book (as "_" it kept
    // every one), and the letter falls back as with no book of the letter.
    db->exec("UPDATE TA_USUARIOS SET LETOT = '*_' WHERE NOMBRE = 'ANA'");
    tc = "ND";
    suc.clear();
    num.clear();
    letra.clear();
    gTalonario = 0;
    Obtener_Nro_Comprobante_Contable(tc, suc, num, letra, mod, "", "", hasta);
    EXPECT_EQ(letra, "X");
}

TEST_F(NumeracionTest, ComprobantesDeStock)
{
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, X_SUC_DEFAULT, X_NRO_HASTA, X_ULTIMO_NRO) VALUES "
             "('AJP', 1, 'X', 1, 999, 3)");
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE) VALUES ('AJP', '000100000003X'), ('AJP', '000100000009X'), "
             "('AJP', '000200000050X')");
    QString tc = "AJP", suc, num, letra;
    bool mod = false;
    Obtener_Nro_Comprobante(tc, suc, num, letra, mod, true);
    EXPECT_EQ(suc + num + letra, "000100000010X");
}

} // namespace

namespace {

TEST_F(NumeracionTest, UnErrorDejaElTipoDelLlamador)
{
    Config("NUM_NC", "FC");
    Libro("FC", 1, 1, 100, "10");
    // A letter without numbering columns fails inside the update; the operator abandons.
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    gTalonario = 1; // the book the proposal came from
    QString tc = "NC", letra = "Z", sentencias = "previo";
    ActualizaUltimoNroComprobante(tc, "VENTAS", "1", "11", letra, true, sentencias);
    EXPECT_EQ(tc, "NC");
    EXPECT_EQ(sentencias, "previo");
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_TRUE(TestOperator().titles().value(0).contains("ConsultaComprobante")) << TestOperator().titles().value(0).toStdString();
}

} // namespace

namespace {

// Two stations on one database file: each with its own connection, taking turns on the session's
// access object as the two programs would each on their own.
class DosEstacionesTest : public NumeracionTest {
protected:
    void SetUp() override
    {
        NumeracionTest::SetUp();
        ConnectionParams p;
        p.database = db->path();
        estacionB = CreateProvider(p);
        estacionA = ModGlobal::gDB().gCnn;
    }
    void TearDown() override
    {
        ModGlobal::gDB().gCnn = estacionA;
        estacionB.reset();
        NumeracionTest::TearDown();
    }
    template <class F> auto En(const DbProviderPtr& estacion, F&& f)
    {
        ModGlobal::gDB().gCnn = estacion;
        struct Vuelve {
            DbProviderPtr a;
            ~Vuelve() { ModGlobal::gDB().gCnn = a; }
        } vuelve{estacionA};
        return f();
    }
    // The proposal a sales window shows before it saves.
    QString Propone()
    {
        QString tc = "FC", suc, num, letra = "A";
        bool mod = false;
        Obtener_Nro_Comprobante(tc, suc, num, letra, mod, true);
        return num;
    }
    // The save of an invoice with the number it was given.
    bool Graba(QString& numero, const QString& cliente)
    {
        QString suc = "0001", letra = "A";
        return GrabaComprobanteNumerado("FC", "VENTAS", suc, numero, letra, [&](const QString& id) {
            return QStringList{"INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, Importe) VALUES ('FC', '" + id +
                               "', '0', " + cliente + ")"};
        });
    }
    DbProviderPtr estacionA, estacionB;
};

TEST_F(DosEstacionesTest, LaMismaPropuestaTerminaEnDosNumeros)
{
    Libro("FC", 1, 1, 500, "124");
    QString numA = En(estacionA, [&] { return Propone(); });
    QString numB = En(estacionB, [&] { return Propone(); });
    ASSERT_EQ(numA, "00000124");
    ASSERT_EQ(numB, "00000124"); // nothing is reserved by a proposal
    EXPECT_TRUE(En(estacionA, [&] { return Graba(numA, "1"); }));
    EXPECT_TRUE(En(estacionB, [&] { return Graba(numB, "2"); }));
    EXPECT_EQ(numA, "00000124");
    EXPECT_EQ(numB, "00000125"); // the key refused 124; the next free number was taken
    EXPECT_EQ(db->scalar("SELECT group_concat(IDCOMPROBANTE || '/' || Importe, ' ') FROM (SELECT * FROM V_MV_CPTE ORDER BY ID)")
                  .toString(),
              "000100000124A/1 000100000125A/2");
    EXPECT_EQ(db->scalar("SELECT A_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 126);
    EXPECT_TRUE(TestOperator().shown().empty());

    // While one station builds its save the other saves first: the first gets the next number.
    QString numC = Propone();
    EXPECT_EQ(numC, "00000126");
    QString suc = "0001", letra = "A";
    int vueltas = 0;
    EXPECT_TRUE(GrabaComprobanteNumerado("FC", "VENTAS", suc, numC, letra, [&](const QString& id) {
        if (vueltas++ == 0) {
            QString numD = En(estacionB, [&] { return Propone(); });
            EXPECT_TRUE(En(estacionB, [&] { return Graba(numD, "4"); }));
        }
        return QStringList{"INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, Importe) VALUES ('FC', '" + id +
                           "', '0', 3)"};
    }));
    EXPECT_EQ(numC, "00000127");
    EXPECT_EQ(db->count("V_MV_CPTE"), 4);
    EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT IDCOMPROBANTE) FROM V_MV_CPTE").toInt(), 4);
}

TEST_F(NumeracionTest, NuncaUnNumeroDeNueveCifras)
{
    // The highest stored travel voucher is the last eight-digit number.
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, X_SUC_DEFAULT, X_NRO_HASTA, X_ULTIMO_NRO) VALUES "
             "('VJ', 1, 'X', 1, 99999999, 120)");
    db->exec("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000120X'), ('VJ', '000199999999X')");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QString tc = "VJ", suc, num, letra = "X";
    bool mod = false;
    Obtener_Nro_Comprobante(tc, suc, num, letra, mod, true);
    EXPECT_EQ(num, "00000120"); // the proposal stays; its save is refused by the key
    EXPECT_EQ(TestOperator().messages().value(0),
              "Todos los talonarios del comprobante VJ se encuentran utilizados, debe dar de alta un nuevo talonario "
              "para el comprobante VJ");
}

TEST_F(NumeracionTest, UnRechazoQueNoEsLaClaveNoSeReintenta)
{
    Libro("FC", 1, 1, 500, "10");
    QString suc = "0001", num, letra = "A";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    int vueltas = 0;
    EXPECT_FALSE(GrabaComprobanteNumerado("FC", "VENTAS", suc, num, letra, [&](const QString& id) {
        ++vueltas;
        return QStringList{"INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento) VALUES ('FC', '" + id + "', '0')",
                           "INSERT INTO TABLA_QUE_NO_ESTA (X) VALUES (1)"};
    }));
    EXPECT_EQ(vueltas, 1);
    EXPECT_EQ(db->count("V_MV_CPTE"), 0);
    EXPECT_EQ(db->scalar("SELECT A_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 10);
    EXPECT_EQ(TestOperator().titles().value(0), "Aviso al operador");
}

} // namespace

} // namespace test_numeracion
