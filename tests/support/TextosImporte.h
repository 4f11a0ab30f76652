#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <QTabWidget>
#include <QTest>

#include "Currency.h"
#include "ModFormato.h"

// The texts an operator types into an amount field, as keys, whatever the workstation's marks: the
// grouped form the windows show under a comma-decimal locale, a lone point, a comma that groups or
// is a decimal mark, a sign, an exponent and marks out of place. Each one a field either stores as
// it shows it after Enter, or refuses with the field's message.
inline const char* const kTextosImporte[] = {"1234,5", "1.234,5", "1.500", "1.5", "12,345", "3.000,00", "-5", "1e3", "1,2,3"};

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

// The amount a field's text reads as for the operator; false when it reads as none.
inline bool ImporteMostrado(const QLineEdit* e, Currency& c)
{
    c = Currency();
    return e->text().trimmed().isEmpty() || ModFormato::LeeImporte(e->text(), c);
}
