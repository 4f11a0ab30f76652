// The quick entry window's state: load, price arithmetic, field validation, showing an
// existing article, the picture fit and the commands.

#include "AltaFixture.h"
#include "EnPantalla.h"

namespace test_alta_form {

namespace {

// Adds a shortcut that loads the inputs of the price arithmetic in one call.
class AltaForm : public AltaTest {
protected:
    // Only sets the inputs: the test must call RecalculaPrecioUtilidad afterwards, naming the
    // field that changed. With conIva the price is taken as including VAT, unless exento ticks the
    // first check box.
    void Precios(const char* costo, const char* precio, const char* tasa, bool exento, bool conIva)
    {
        a().MaestroConIva = conIva;
        a().ChkFields[0].Value = exento ? 1 : 0;
        Pone("Costo", EnPantalla(costo));
        Pone("Precio", EnPantalla(precio));
        Pone("TasaIVA", EnPantalla(tasa));
    }
};

TEST_F(AltaForm, MargenDesdePrecioYPrecioDesdeMargen)
{
    // 60.5 less 21 % VAT is 50, equal to the cost, so the margin is 0. A cost of 0 also gives 0,
    // as there is nothing to divide by.
    struct Caso {
        const char* costo;
        const char* precio;
        bool exento;
        const char* margen;
    };
    // Price 121 with VAT 21 over cost 50: 100 %; exempt, the same price gives 142 %.
    for (const Caso& c : {Caso{"50", "121", false, "100"}, Caso{"50", "121", true, "142"}, Caso{"50", "60.5", false, "0"},
                          Caso{"0", "121", false, "0"}}) {
        Precios(c.costo, c.precio, "21", c.exento, true);
        a().RecalculaPrecioUtilidad("Precio", QString(), false);
        EXPECT_EQ(Texto("Utl_P1").toStdString(), c.margen) << c.costo << " " << c.precio << " " << c.exento;
    }
    // At or below the cost the field shows 0 but the computed margin is kept.
    Precios("100", "99", "10", false, true);
    a().RecalculaPrecioUtilidad("Precio", QString(), false);
    EXPECT_EQ(Texto("Utl_P1").toStdString(), "0");
    // 99 less 10 % VAT is 90, which is 10 % under the cost of 100.
    EXPECT_EQ(a().UltimaUtilidad, C("-10"));

    // The other direction, with the price left empty: 50 plus a 100 % margin is 100, and 21 % VAT
    // makes it 121.
    Precios("50", "", "21", false, true);
    Pone("Utl_P1", "100");
    a().RecalculaPrecioUtilidad("Utl_P1", "100", true);
    EXPECT_EQ(Cur(Texto("Precio")), C("121"));
    // Now exempt, so the same cost and margin give 100 with no VAT added. This time the cost is
    // the field that triggers the sum.
    a().ChkFields[0].Value = 1;
    a().RecalculaPrecioUtilidad("Costo", "50", false);
    EXPECT_EQ(Cur(Texto("Precio")), C("100"));
    // A margin of 0 or less leaves the price alone.
    Pone("Utl_P1", "-5");
    Pone("Precio", "77");
    a().RecalculaPrecioUtilidad("Utl_P1", "-5", true);
    EXPECT_EQ(Texto("Precio").toStdString(), "77");
}

TEST_F(AltaForm, ValoresRechazadosConSuMensaje)
{
    // These two are the enabled VAT rates. That is why 27 is refused although it lies between 0
    // and 100, while 10.5 passes; 0 and an empty field pass without being configured.
    Config("PIVA", "21");
    Config("PIVAREC", "10.5");
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensaje; // "" accepted
    };
    // The long amounts have 11 characters, one over the limit of 10. Of the accounts, ZZ9 has no
    // row, C1 exists with view type AC and is refused, and P1 has type PR and is accepted.
    const Caso casos[] = {
        {"TasaIVA", "100.01", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"},
        {"TasaIVA", "-1", "Alicuota de IVA: «-1» es negativo y no admite valores negativos."},
        {"Costo", "abc", "Costo: «abc» no es un número."},
        {"TasaIVA", "27", "Alicuota de IVA no habilitada en configuración"},
        {"TasaIVA", "10.5", ""},
        {"TasaIVA", "0", ""},
        {"TasaIVA", "", ""},
        {"Costo", "12345678901", "Verifique el campo COSTO, limite 10 caracteres"},
        {"Precio", "12345678901", "Verifique el campo precio, limite 10 caracteres"},
        {"CuentaProveedor", "ZZ9", "El Codigo Ingresado es inexistente!!!"},
        {"CuentaProveedor", "C1", "El Codigo Ingresado no Corresponde a un Proveedor "},
        {"CuentaProveedor", "P1", ""},
    };
    db->exec("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('C1', 'CAJA', 'AC'), ('P1', 'LACTEOS SA', 'PR')");
    for (const Caso& c : casos) {
        // Emptied for each case, since the check below expects exactly one title per refusal.
        TestOperator().clear();
        // The answer has to be queued before the validation runs, because the refusal opens its
        // message box inside CampoValida.
        if (*c.mensaje) TestOperator().answerMsgBox(MsgBoxResult::OK);
        ArtAlta::Campo* campo = a().CampoDe(QString::fromLatin1(c.campo));
        campo->Texto = QString::fromUtf8(c.valor);
        a().CampoValida(*campo);
        EXPECT_EQ(a().HayError, *c.mensaje != 0) << c.campo << " " << c.valor;
        // A number's refusal names the field on its first line, then says what the field takes.
        EXPECT_EQ(a().UltimoMensajeValidacion.section('\n', 0, 0).toStdString(), std::string(c.mensaje))
            << c.campo << " " << c.valor;
        if (*c.mensaje) {
            ASSERT_EQ(TestOperator().titles().size(), 1);
            EXPECT_EQ(TestOperator().titles().first().toStdString(), "Aviso al operador...");
        }
        // the value stays in the field for correction
        EXPECT_EQ(campo->Texto.toStdString(), std::string(c.valor).substr(0, std::string(c.valor).size()));
    }
    // P1 was the last case, so the label still shows the description of that account.
    EXPECT_EQ(a().EtiquetaDe("CuentaProveedor")->Texto.toStdString(), "LACTEOS SA");
}

TEST_F(AltaForm, CodigoDeBarrasDeUnArticuloExistenteLoMuestra)
{
    Config("PIVA", "21");
    // List 1 and price class 2 together select the PRECIO2 column of the list row inserted below.
    Config("Vrel_ListaPR", "1");
    Config("ClasePrecioVenta", "2");
    db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('1000', 'ALMACEN')");
    db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UD', 'UNIDAD')");
    // Codes are stored right-justified to 25 characters, while the test types the bare barcode;
    // the lookup has to find the row all the same.
    const QString c42 = QString("42").rightJustified(25);
    // The article's own price of 80 and VAT rate of 0 differ on purpose from what the window must
    // show, so 100 can only come from the list row and 21 from PIVA.
    Articulo(c42, "UD", 50, "CODIGOBARRA, IDRUBRO, TASAIVA, PRECIO2, EXENTO", "'" + QString("7790001").rightJustified(25) + "', '1000', 0, 80, 0");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO2) VALUES ('   1', '" + c42 + "', 'V', 100)");
    a().Form_Load();
    a().TxtFields[ArtAlta::iCodigo].Texto = "7790001";
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    EXPECT_FALSE(a().HayError);
    EXPECT_TRUE(a().ArticuloExistente);
    EXPECT_FALSE(a().ArticuloNuevo);
    EXPECT_EQ(Texto("IdArticulo").trimmed().toStdString(), "42");
    EXPECT_EQ(Texto("Precio").toStdString(), "100"); // the list's price of class 2, not the article's
    EXPECT_EQ(Texto("TasaIVA").toStdString(), "21"); // rate 0 shows the general rate
    EXPECT_EQ(Texto("Utl_P1").toStdString(), "100"); // VAT not in the price: 100 over 50
    EXPECT_EQ(a().TxtDesc[0].Texto.toStdString(), "ALMACEN");
    EXPECT_EQ(a().TxtDesc[2].Texto.toStdString(), "UNIDAD");
    EXPECT_EQ(a().CodArtNuevo.trimmed().toStdString(), "42");
    EXPECT_EQ(a().Foco, int(ArtAlta::iPrecio));
    // The reference-price lookup ran list-only and reported its failure on the status line.
    EXPECT_TRUE(a().LblProceso.startsWith("No se ha podido consultar el EAN en el webservice")) << a().LblProceso.toStdString();
}

TEST_F(AltaForm, CargaDigitosYEnfoqueEnModoControl)
{
    // The digit count is the number of C letters in the pattern, in either case: five in the
    // first, four in the second. A pattern without any C, or no pattern at all, falls back to 5.
    struct Caso {
        const char* tipoEan;
        int digitos;
    };
    for (const Caso& c : {Caso{"2CCCCCPPPPPV", 5}, Caso{"2cccc0PPPPPV", 4}, Caso{"2000000000", 5}, Caso{"", 5}}) {
        db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TIPOEAN'");
        if (*c.tipoEan) Config("TIPOEAN", c.tipoEan);
        // Done between the change and Form_Load, so that the load works with the pattern of this
        // case.
        ModConfiguracion::ResetModConfiguracion();
        a().Form_Load();
        EXPECT_EQ(a().DigitosCodigo, c.digitos) << c.tipoEan;
    }
    // No master base address is configured in this test, so the load leaves the box unticked.
    EXPECT_EQ(a().ChkBaseMaestra, 0);
    // In price control mode, entering the cost field records it as the active one but sends the
    // focus back to the code field.
    a().ChkControlPrecios = 1;
    a().TxtFields_GotFocus(ArtAlta::iCosto);
    EXPECT_EQ(a().CampoActivo, int(ArtAlta::iCosto));
    EXPECT_EQ(a().Foco, int(ArtAlta::iCodigo));
}

TEST_F(AltaForm, GrabarSinDescripcionNoGrabaPeroAcepta)
{
    a().Form_Load();
    bool oculto = false;
    // Stands in for hiding the window and records that the save asked for it.
    a().Oculta = [&] { oculto = true; };
    a().DesdeConsulta = false;
    // With no description the command still accepts and hides the window, yet writes no article
    // row.
    a().UtilVek1_click("grabar");
    EXPECT_TRUE(a().pAceptar);
    EXPECT_TRUE(a().Grabando);
    EXPECT_TRUE(oculto);
    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 0);
    // Key 27 is Escape, which withdraws the acceptance given by the save.
    a().Form_KeyDown(27);
    EXPECT_FALSE(a().pAceptar);
}

TEST_F(AltaForm, AjusteDeLaImagenAlRecuadro)
{
    struct Caso {
        double w, h, rw, rh;
    };
    // The picture shrinks by the tighter side and keeps its proportions. For 4000x3000 the width
    // decides: 2775/4000 is 0.69375, and 3000 times that is 2081.25. For 2000x5000 the height
    // decides: 2535/5000 is 0.507, giving a width of 1014. A picture that already fits, 1000x800,
    // is not enlarged.
    for (const Caso& c : {Caso{4000, 3000, 2775, 2081.25}, Caso{2000, 5000, 1014, 2535}, Caso{1000, 800, 1000, 800}}) {
        double rw = 0, rh = 0;
        ArtAlta::AjustaImagen(c.w, c.h, ArtAlta::AnchoPicLogo, ArtAlta::AltoPicLogo, rw, rh);
        EXPECT_NEAR(rw, c.rw, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(rh, c.rh, 0.01) << c.w << "x" << c.h;
    }
}

} // namespace

} // namespace test_alta_form
