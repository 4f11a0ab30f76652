#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <compare>

// Fixed-point money: 64-bit, four decimals, like the database's money type.
// Arithmetic is exact; products and quotients round back to four decimals
// ties-to-even, as the money type of the database does. Callers needing
// another rounding at fewer decimals call round().
class Currency {
public:
    enum class Rounding { HalfEven, HalfAwayFromZero };
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromDouble(double v, Rounding r = Rounding::HalfEven);
    static Currency fromInt(std::int64_t v)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(v, Scale, &r)) desborda();
        return fromRaw(r);
    }
    // Parses "1234.5678", "-12,5" (either "." or "," is taken as decimal point when only one
    // kind appears; with both, the last one is the decimal point). ok=false on anything else.
    static Currency fromString(const QString& text, bool* ok = nullptr);
    static Currency fromString(QStringView text, bool* ok = nullptr);
    // Null or invalid variants give zero.
    static Currency fromVariant(const QVariant& v);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    QVariant toVariant() const { return QVariant(toDouble()); }
    // Plain text with "." and as many decimals as needed (at least none): "12.5", "-3", "0.0001".
    QString toString() const;
    // Fixed decimals with "." as separator.
    QString toString(int decimals) const;

    Currency round(int decimals, Rounding r = Rounding::HalfAwayFromZero) const;
    bool isZero() const { return m_raw == 0; }

    // The arithmetic never wraps: a result beyond the type raises the overflow error (6), as the
    // database's money type refuses it.
    Currency operator-() const
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(std::int64_t(0), m_raw, &r)) desborda();
        return fromRaw(r);
    }
    Currency operator+(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r)) desborda();
        return fromRaw(r);
    }
    Currency operator-(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r)) desborda();
        return fromRaw(r);
    }
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const; // throws std::domain_error on division by zero
    Currency operator*(std::int64_t n) const
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(m_raw, n, &r)) desborda();
        return fromRaw(r);
    }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(Currency o) { *this = *this * o; return *this; }
    Currency& operator/=(Currency o) { *this = *this / o; return *this; }
    auto operator<=>(const Currency&) const = default;

private:
    static Currency parse(QStringView text, bool* ok, Rounding mode);
    [[noreturn]] static void desborda();
    std::int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
