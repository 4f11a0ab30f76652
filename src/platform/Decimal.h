#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>

class Currency;

// An exact decimal number as the runtime's decimal variant holds it: a 96-bit magnitude, a sign
// and a power-of-ten scale from 0 to 28. Results with more digits than fit are rounded ties to
// even; results beyond the range raise ProgramError 6 (overflow), a division by zero raises 11.
// The JSON reader keeps its numbers in it and the formula evaluator computes with it.
class Decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;
    static Decimal fromInt(std::int64_t value);
    static Decimal fromCurrency(const Currency& value);

    // "[+|-]digits[.digits][(e|E)[+|-]digits]" with `point` as the decimal point, digits on at
    // least one side of it; nothing else (no blanks, no grouping). Digits beyond 28 places are
    // rounded ties to even. Raises 13 for a text that is no number and 6 beyond the range.
    static Decimal parse(QStringView text, QChar point = u'.');
    // The same without raising: 0 on success, otherwise the error number (13 or 6).
    static int tryParse(QStringView text, Decimal& out, QChar point = u'.');

    // Plain digits with `point`, no exponent, no trailing zeros after the point ("2.5", "-3", "0").
    QString toString(QChar point = u'.') const;
    double toDouble() const;
    // Rounded to four places ties to even; 6 when beyond the money range.
    Currency toCurrency() const;
    // Rounded to a whole number ties to even; 6 beyond the 32-bit range.
    std::int32_t toLong() const;
    Decimal roundedToInteger() const;

    bool isZero() const { return m_lo == 0 && m_hi == 0; }
    bool isNegative() const { return m_neg && !isZero(); }
    int scale() const { return m_scale; }

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    Decimal operator/(const Decimal& o) const;

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

private:
    static Decimal add(const Decimal& a, const Decimal& b, bool negateB);
    std::uint64_t m_lo = 0;
    std::uint32_t m_hi = 0;
    std::uint8_t m_scale = 0;
    bool m_neg = false;
};
