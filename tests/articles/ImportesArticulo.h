#pragma once

#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <QTest>
#include <QVector>

#include "ScriptedOperator.h"
#include "TextosImporte.h"
#include "articles/window/FilasGraba.h"
#include "articles/window/ValidaCampos.h"

// What the amount cases of both article forms share: the numeric fields of the article's own row
// the operator can type into, and a text typed into one of them.

// The indices of those fields of an article window (either form's), each brought up on its tab;
// with `soloEscritos`, only those the save writes into the article's row (the standard form's
// per-class mark-ups are not).
template <class Ventana>
QVector<int> CamposNumericos(Ventana& frm, bool soloEscritos = true)
{
    QVector<int> r;
    for (int i = 0; i < frm.TxtFields.size(); ++i) {
        const QString df = frm.Modelo().TxtFields[i].DataField.trimmed();
        ValorNumerico::Regla regla;
        if (!ValidaCampos::ReglaNumerica(df, regla) || FilasGraba::sinColumnaArticulo(df))
            continue;
        if (soloEscritos && df.startsWith(QLatin1String("Utl_P"), Qt::CaseInsensitive))
            continue;
        QLineEdit* e = frm.TxtFields[i];
        VaAlCampo(e);
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly())
            r << i;
    }
    return r;
}

// A text typed into a field and Enter: true when the field took it; false when it refused it with
// a box (its caption and text in `mensaje`), and then the text it showed before is typed back.
inline bool TecleaImporte(QLineEdit* e, const QString& texto, QString& mensaje)
{
    const QString antes = e->text();
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    TecleaEnCampo(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
    const bool refusado = !TestOperator().shown().empty();
    mensaje = refusado ? TestOperator().shown().front().title + ": " + TestOperator().shown().front().text : QString();
    TestOperator().clear();
    if (refusado) {
        TecleaEnCampo(e, antes);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        TestOperator().clear();
    }
    return !refusado;
}

// `texto` typed into each of the fields `campos` of an article window (a refusal must come with the
// operator's notice), then F2: the texts the fields showed once typed (the form may clear after the
// save), in the order of `campos`.
template <class Ventana>
QStringList TecleaEnTodosYGraba(Ventana& frm, const QVector<int>& campos, const ImporteTecleado& t)
{
    const QString texto = QString::fromLatin1(t.tecleado);
    for (int i : campos) {
        QString mensaje;
        const std::string df = frm.Modelo().TxtFields[i].DataField.toStdString();
        if (!TecleaImporte(frm.TxtFields[i], texto, mensaje)) {
            EXPECT_TRUE(mensaje.startsWith("Aviso al operador...: ")) << texto.toStdString() << " " << df << ": "
                                                                     << mensaje.toStdString();
        } else {
            mensaje.clear();
        }
        EXPECT_TRUE(TomoImporte(frm.TxtFields[i]->text(), mensaje, t)) << df;
    }
    QStringList textos;
    for (int i : campos)
        textos << frm.TxtFields[i]->text();
    TestOperator().clear();
    QTest::keyClick(frm.TxtFields[1], Qt::Key_F2);
    return textos;
}

// Values that no column or point of sale can hold, as both forms' saves refuse them however the
// field got them: the field, the text, and what the refusal says.
struct ValorQueNoCabe {
    const char* campo;
    QString texto;
    const char* dice;
};
inline QVector<ValorQueNoCabe> ValoresQueNoCaben()
{
    return {
        {"precio1", QString("922337203685477") + QLocale().decimalPoint() + "5807", "es mayor de lo que admite"},
        {"Costo", "99999999999999999999", "es mayor de lo que admite"},
        {"descripcion", QString(150, QChar('x')), "tiene 150 caracteres y admite hasta 100"},
    };
}
