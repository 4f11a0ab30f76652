#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "Currency.h"
#include "ModFormato.h"
#include "ScriptedOperator.h"

// The texts an operator types into an amount field, as keys, and the amount every window stores for
// each, whatever the workstation's marks: a "." or "," key is the decimal mark as it is typed (a
// second one goes nowhere), the grouped form the windows show turns plain as it is typed ("1.234,5"
// shows "1234,5"), a key no number holds goes nowhere ("1e3" is 13), and a value below zero is
// stored only where the field takes one, refused with the field's message elsewhere.
struct ImporteTecleado {
    const char* tecleado;
    const char* importe; // the program's own text of the amount stored
};
inline const ImporteTecleado kImportesTecleados[] = {
    {"1.500", "1.5"},      {"1.250", "1.25"},     {"0.500", "0.5"},      {"0.125", "0.125"},
    {"133.333", "133.333"}, {"1.234,5", "1234.5"}, {"1.500,50", "1500.5"}, {"1,5", "1.5"},
    {"1.5", "1.5"},        {"12..5", "12.5"},     {" 1500", "1500"},     {"-3", "-3"},
    {"1e3", "13"},         {"1,2,3", "1.23"},     {"1234,5", "1234.5"},  {"12,345", "12.345"},
    {"3.000,00", "3000"},
};
// Whether the text asks for a value below zero.
inline bool EsNegativo(const ImporteTecleado& t) { return QString::fromLatin1(t.tecleado).trimmed().startsWith(u'-'); }
// The texts alone.
inline QStringList TextosImporte()
{
    QStringList r;
    for (const ImporteTecleado& t : kImportesTecleados) r << QString::fromLatin1(t.tecleado);
    return r;
}
inline const QStringList kTextosImporte = TextosImporte();
// The amount the table says the text stores.
inline Currency ImporteEsperado(const ImporteTecleado& t) { return Currency::fromString(QString::fromLatin1(t.importe)); }

// What a field did with the table's text `t`, typed and Enter: `mostrado` the field's text then,
// `mensaje` its refusal (empty when it took the text). A field refuses a text of the table only for
// a limit of its own (a value below zero, above its maximum, not whole), never as no number; a
// field that took it shows the table's amount.
inline ::testing::AssertionResult TomoImporte(const QString& mostrado, const QString& mensaje, const ImporteTecleado& t)
{
    if (!mensaje.isEmpty()) {
        // "no es un número entero" is a limit of the field's own (it takes whole numbers).
        if (mensaje.contains(QString::fromUtf8("no es un número")) && !mensaje.contains(QString::fromUtf8("no es un número entero")))
            return ::testing::AssertionFailure() << t.tecleado << " refused as no number: " << mensaje.toStdString();
        if (!EsNegativo(t) && mensaje.contains(QString::fromUtf8("negativo")))
            return ::testing::AssertionFailure() << t.tecleado << " refused as negative: " << mensaje.toStdString();
        return ::testing::AssertionSuccess();
    }
    Currency c;
    if (!ModFormato::LeeImporte(mostrado, c))
        return ::testing::AssertionFailure() << t.tecleado << " shows " << mostrado.toStdString() << ", no amount";
    if (c != ImporteEsperado(t))
        return ::testing::AssertionFailure() << t.tecleado << " shows " << mostrado.toStdString() << ", not "
                                             << t.importe;
    return ::testing::AssertionSuccess();
}

// Texts no numeric column can hold: each one is refused where it is typed. The last one carries a
// NUL, which only a paste brings into a field.
inline const QString kTextosSinCabida[] = {QStringLiteral("99999999999999999999"), QStringLiteral("1e400"),
                                           QStringLiteral("NaN"), QStringLiteral("inf"), QStringLiteral("0x1F"),
                                           QStringLiteral("12abc"), QStringLiteral("12") + QChar(0) + QStringLiteral("5")};

// The field brought in front on its tabs, given the focus and its text selected, as the operator
// comes to it.
inline void VaAlCampo(QLineEdit* e)
{
    for (QWidget* w = e; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    e->setFocus();
    e->selectAll();
}

// A text typed over the field's, key by key; a NUL comes in by a paste (no key types it).
inline void TecleaEnCampo(QLineEdit* e, const QString& texto)
{
    VaAlCampo(e);
    if (texto.contains(QChar(0))) {
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (QChar c : texto)
        QTest::keyClick(e, c.toLatin1());
}

// The text typed over the field's, then Enter: the message the window showed for it (empty: none),
// one OK answered for it.
inline QString TecleaYAcepta(QLineEdit* e, const QString& texto)
{
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    TecleaEnCampo(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
    const QString mensaje = TestOperator().messages().value(0);
    TestOperator().clear();
    return mensaje;
}

// The amount a field's text reads as for the operator; false when it reads as none.
inline bool ImporteMostrado(const QLineEdit* e, Currency& c)
{
    c = Currency();
    return e->text().trimmed().isEmpty() || ModFormato::LeeImporte(e->text(), c);
}
