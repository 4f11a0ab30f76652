/*
 * Does exact decimal arithmetic on a 96-bit magnitude with a separate sign and scale, so that 2.50
 * is held as 250 with scale 2. Sums and products are formed without loss in U256 and brought back
 * by reduce(), which drops decimal digits and rounds ties to even; parsed text goes the same way.
 * Division instead builds its quotient digit by digit in 128 bits and rounds by itself, as do the
 * conversions to money and whole numbers. A result too large even at scale 0 raises overflow,
 * except in tryParse(), which returns the error number. A zero result is stored without a sign.
 */
#include "Decimal.h"

#include "Currency.h"
#include "ProgramError.h"
#include "TextoNumero.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

using u128 = unsigned __int128;
constexpr u128 kLimit96 = u128(1) << 96; // first magnitude that no longer fits

// The index is the exponent. 10^19 is the largest power of ten that fits 64 bits, hence the steps
// of 19 in mulPow10().
constexpr std::uint64_t kPow10[20] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

// Intermediate magnitudes of up to 256 bits: a product of two magnitudes, or one scaled by 10^28,
// fits; the result is brought back to 96 bits by dropping digits.
struct U256 {
    // Least significant word first.
    std::uint64_t w[4] = {0, 0, 0, 0};

    static U256 from(u128 v)
    {
        U256 r;
        r.w[0] = std::uint64_t(v);
        r.w[1] = std::uint64_t(v >> 64);
        return r;
    }
    bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    // The 96 bits are w[0] and the lower half of w[1]; once this holds, w[1] can be stored in the
    // 32-bit m_hi without losing anything.
    bool fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    u128 low128() const { return (u128(w[1]) << 64) | w[0]; }
    // False when the product no longer fits 256 bits.
    bool mulSmall(std::uint64_t m)
    {
        u128 carry = 0;
        for (auto& x : w) {
            // Cannot wrap: (2^64 - 1)^2 plus a carry below 2^64 stays under 2^128.
            const u128 p = u128(x) * m + carry;
            x = std::uint64_t(p);
            carry = p >> 64;
        }
        return carry == 0;
    }
    bool mulPow10(int n)
    {
        while (n > 0) {
            // 10^28 is done as 10^19 and then 10^9. After a false return the words are already
            // partly multiplied, so the value must be discarded.
            const int k = std::min(n, 19);
            if (!mulSmall(kPow10[k]))
                return false;
            n -= k;
        }
        return true;
    }
    // Divides in place from the top word down and returns the remainder. Divided by 10, that
    // remainder is the decimal digit just dropped, which is what the rounding code works with.
    std::uint64_t divSmall(std::uint64_t d)
    {
        u128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            // rem is below d, so each partial quotient fits one word.
            const u128 cur = (rem << 64) | w[i];
            w[i] = std::uint64_t(cur / d);
            rem = cur % d;
        }
        return std::uint64_t(rem);
    }
    void addOne()
    {
        for (auto& x : w)
            if (++x != 0)
                break;
    }
    void add(const U256& o)
    {
        u128 carry = 0;
        for (int i = 0; i < 4; ++i) {
            const u128 s = u128(w[i]) + o.w[i] + carry;
            w[i] = std::uint64_t(s);
            carry = s >> 64;
        }
    }
    void sub(const U256& o) // requires *this >= o
    {
        std::uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t a = w[i];
            const std::uint64_t d = a - o.w[i] - borrow;
            // Taken from the words before the subtraction, since d may have wrapped. With equal
            // words an incoming borrow must be passed on: 0 - 0 - 1 leaves 2^64 - 1 and borrows
            // again.
            borrow = (a < o.w[i] || (a == o.w[i] && borrow)) ? 1 : 0;
            w[i] = d;
        }
    }
    int cmp(const U256& o) const
    {
        for (int i = 3; i >= 0; --i)
            if (w[i] != o.w[i])
                return w[i] < o.w[i] ? -1 : 1;
        return 0;
    }
    static U256 mul(u128 a, u128 b)
    {
        const std::uint64_t a0 = std::uint64_t(a), a1 = std::uint64_t(a >> 64);
        const std::uint64_t b0 = std::uint64_t(b), b1 = std::uint64_t(b >> 64);
        U256 r;
        const u128 p00 = u128(a0) * b0;
        const u128 p01 = u128(a0) * b1;
        const u128 p10 = u128(a1) * b0;
        const u128 p11 = u128(a1) * b1;
        r.w[0] = std::uint64_t(p00);
        // The cross products weigh 2^64: their low halves belong to word 1, their high halves to
        // word 2. Three terms below 2^64 cannot overflow mid.
        u128 mid = (p00 >> 64) + std::uint64_t(p01) + std::uint64_t(p10);
        r.w[1] = std::uint64_t(mid);
        u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + std::uint64_t(p11);
        r.w[2] = std::uint64_t(high);
        r.w[3] = std::uint64_t((high >> 64) + (p11 >> 64));
        return r;
    }
};

[[noreturn]] void raiseOverflow() { throw ProgramError(ErrNumber::Overflow, "Overflow", "Decimal"); }

// Drops digits until the magnitude fits 96 bits and the scale is at most 28, rounding ties to
// even over everything dropped (`sticky` says digits already dropped were not all zero).
// False when the integer part itself does not fit.
bool reduce(U256& mag, int& scale, bool sticky = false)
{
    // `last` is the digit dropped most recently and decides the rounding; `sticky` tells whether
    // anything below it was nonzero. 250 at scale 30 drops 0, then 5: an exact tie, so 2 stays
    // even. 251 drops 1, then 5: above the tie, so it becomes 3.
    bool dropped = sticky;
    std::uint64_t last = 0;
    for (;;) {
        while (scale > Decimal::MaxScale || !mag.fits96()) {
            // No fraction digit is left to give up; dropping more would change the size of the
            // number.
            if (scale <= 0)
                return false;
            if (dropped && last != 0)
                sticky = true;
            if (mag.isZero()) {
                // Only zeros are left to drop.
                last = 0;
                // Dividing zero further changes nothing, so the scale jumps to its end. Without
                // this, 1e-999999 would take almost a million turns.
                scale = Decimal::MaxScale;
                dropped = true;
                break;
            }
            last = mag.divSmall(10);
            dropped = true;
            --scale;
        }
        if (!dropped)
            return true;
        const bool up = last > 5 || (last == 5 && (sticky || (mag.w[0] & 1)));
        if (!up)
            return true;
        // The carry can reach 2^96, one too many. With places left, the next turn drops its final
        // 6 and rounds up to 7922816251426433759354395034; at scale 0 it ends as overflow.
        mag.addOne();
        if (mag.fits96())
            return true;
        sticky = true; // the exact value lies just below what is now held
        last = 0;
    }
}

int digitValue(QChar c) { return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1; }

} // namespace

Decimal Decimal::fromInt(std::int64_t value)
{
    Decimal d;
    // Negated as unsigned, because the lowest int64 has no positive counterpart; it gives 2^63
    // here.
    const std::uint64_t mag = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    d.m_lo = mag;
    d.m_neg = value < 0;
    return d;
}

Decimal Decimal::fromCurrency(const Currency& value)
{
    Decimal d = fromInt(value.raw());
    // The raw value counts ten-thousandths: 2.5 is 25000 at scale 4.
    d.m_scale = 4;
    return d;
}

// Collects the digits as one whole number, works out its scale from the point and the exponent,
// and lets reduce() round once at the end. `out` is written only on success.
int Decimal::tryParse(QStringView text, Decimal& out, QChar point)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool neg = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        neg = text[i] == u'-';
        ++i;
    }
    U256 mag;
    int kept = 0;        // significant digits held in mag
    int fraction = 0;    // of those, digits after the point
    long long shift = 0; // integer digits beyond those held
    bool sticky = false; // fraction digits beyond those held were not all zero
    bool anyDigit = false;
    // 60 digits stay below 2^200, so the unchecked mulSmall() calls cannot overflow. Later digits
    // matter only through `shift` and `sticky`.
    constexpr int kMaxKept = 60;
    for (; i < n; ++i) {
        const int d = digitValue(text[i]);
        if (d < 0)
            break;
        anyDigit = true;
        // Leading zeros use up none of the kept digits, so any number of them is accepted.
        if (kept == 0 && d == 0)
            continue;
        if (kept < kMaxKept) {
            mag.mulSmall(10);
            mag.add(U256::from(u128(d)));
            ++kept;
        } else {
            ++shift;
            if (d)
                sticky = true;
        }
    }
    if (i < n && text[i] == point) {
        ++i;
        for (; i < n; ++i) {
            const int d = digitValue(text[i]);
            if (d < 0)
                break;
            anyDigit = true;
            if (kept == 0 && d == 0) {
                ++fraction; // leading zeros of the fraction still count as places
                continue;
            }
            if (kept < kMaxKept && shift == 0) {
                mag.mulSmall(10);
                mag.add(U256::from(u128(d)));
                ++kept;
                ++fraction;
            } else if (d) {
                sticky = true;
            }
        }
    }
    // Refuses an empty text, a lone sign or point, and an exponent with no number before it.
    if (!anyDigit)
        return ErrNumber::TypeMismatch;
    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNeg = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNeg = text[i] == u'-';
            ++i;
        }
        bool expDigit = false;
        for (; i < n; ++i) {
            const int d = digitValue(text[i]);
            if (d < 0)
                break;
            expDigit = true;
            // Stops growing below ten million, so a long exponent cannot overflow; its remaining
            // digits are still read and checked.
            if (exponent < 1000000)
                exponent = exponent * 10 + d;
        }
        if (!expDigit)
            return ErrNumber::TypeMismatch;
        if (expNeg)
            exponent = -exponent;
    }
    if (i != n)
        return ErrNumber::TypeMismatch;

    // 1.5e3 holds 15 with fraction 1 and exponent 3: scale -2, which becomes 1500 at scale 0
    // below.
    long long scale = fraction - shift - exponent;
    // Tested before the range, so that 0e999 is zero and not an overflow.
    if (mag.isZero()) {
        out = Decimal();
        return 0;
    }
    if (scale < 0) {
        // The magnitude is at least 1 here, so anything below scale -60 is far out of range; the
        // test also keeps the cast to int harmless.
        if (scale < -60 || !mag.mulPow10(int(-scale)) || !mag.fits96())
            return ErrNumber::Overflow;
        scale = 0;
    }
    // Clamped before narrowing to int. So many places leave zero either way.
    if (scale > 1000000)
        scale = 1000000;
    int s = int(scale);
    if (!reduce(mag, s, sticky))
        return ErrNumber::Overflow;
    Decimal d;
    d.m_lo = mag.w[0];
    d.m_hi = std::uint32_t(mag.w[1]);
    d.m_scale = std::uint8_t(s);
    d.m_neg = neg && !mag.isZero();
    out = d;
    return 0;
}

Decimal Decimal::parse(QStringView text, QChar point)
{
    Decimal d;
    switch (tryParse(text, d, point)) {
    case 0:
        return d;
    case ErrNumber::Overflow:
        // Does not return, so control cannot run on into the default case.
        raiseOverflow();
    default:
        throw ProgramError(ErrNumber::TypeMismatch, "Type mismatch", "Decimal");
    }
}

QString Decimal::toString(QChar point) const
{
    u128 mag = (u128(m_hi) << 64) | m_lo;
    // A 96-bit magnitude has at most 29 digits, and padding for scale 28 also stops at 29.
    char digits[40];
    int len = 0;
    do {
        digits[len++] = char('0' + int(mag % 10));
        mag /= 10;
    } while (mag != 0);
    // digits holds the number backwards; make sure there is a digit before the point
    while (len <= m_scale)
        digits[len++] = '0';
    int firstKept = 0; // trailing zeros of the fraction are not written
    while (firstKept < m_scale && digits[firstKept] == '0')
        ++firstKept;
    QString out;
    out.reserve(len + 2);
    if (isNegative())
        out += u'-';
    for (int i = len - 1; i >= firstKept; --i) {
        // 5 at scale 2 was padded to three digits and gives 0.05. For 300 at scale 2 the loop ends
        // at index 2, before this position, so "3" gets no point.
        if (i == m_scale - 1)
            out += point;
        out += QChar(digits[i]);
    }
    return out;
}

double Decimal::toDouble() const
{
    // Through the digits, so that the nearest double is found.
    double v = 0;
    TextoNumero::Lee(toString(u'.'), &v);
    return v;
}

Currency Decimal::toCurrency() const
{
    U256 mag = U256::from((u128(m_hi) << 64) | m_lo);
    int scale = m_scale;
    if (scale < 4) {
        mag.mulPow10(4 - scale);
    } else if (scale > 4) {
        std::uint64_t last = 0;
        bool sticky = false;
        while (scale > 4) {
            if (last)
                sticky = true;
            // Ties look at the digit that stays: 1.00005 becomes 1.0000, 1.00015 becomes 1.0002.
            last = mag.divSmall(10);
            --scale;
        }
        if (last > 5 || (last == 5 && (sticky || (mag.w[0] & 1))))
            mag.addOne();
    }
    const u128 raw = mag.low128();
    if (!mag.fits96() || raw > u128(std::numeric_limits<std::int64_t>::max()))
        raiseOverflow();
    const auto v = std::int64_t(raw);
    return Currency::fromRaw(isNegative() ? -v : v);
}

// Drops the whole fraction before rounding once, so 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3. The
// result keeps the default scale 0, which toLong() relies on when it reads m_lo directly.
Decimal Decimal::roundedToInteger() const
{
    U256 mag = U256::from((u128(m_hi) << 64) | m_lo);
    int scale = m_scale;
    std::uint64_t last = 0;
    bool sticky = false;
    bool dropped = false;
    while (scale > 0) {
        if (last)
            sticky = true;
        last = mag.divSmall(10);
        dropped = true;
        --scale;
    }
    if (dropped && (last > 5 || (last == 5 && (sticky || (mag.w[0] & 1)))))
        mag.addOne();
    Decimal d;
    d.m_lo = mag.w[0];
    d.m_hi = std::uint32_t(mag.w[1]);
    d.m_neg = m_neg && !mag.isZero();
    return d;
}

std::int32_t Decimal::toLong() const
{
    const Decimal r = roundedToInteger();
    // 2147483648 is allowed only with a minus sign, as the lowest 32-bit value.
    if (r.m_hi != 0 || r.m_lo > 2147483648ull || (r.m_lo == 2147483648ull && !r.m_neg))
        raiseOverflow();
    // Negated in 64 bits, where 2147483648 is still representable.
    return r.m_neg ? std::int32_t(-std::int64_t(r.m_lo)) : std::int32_t(r.m_lo);
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.m_neg = !m_neg && !isZero();
    return d;
}

// Serves both operators; `negateB` turns the sum into a difference by flipping the sign of b.
Decimal Decimal::add(const Decimal& a, const Decimal& b, bool negateB)
{
    const bool negA = a.isNegative();
    // A zero b counts as positive even when flipped.
    const bool negB = b.isNegative() != negateB && !b.isZero();
    int scale = std::max(a.m_scale, b.m_scale);
    U256 ma = U256::from((u128(a.m_hi) << 64) | a.m_lo);
    U256 mb = U256::from((u128(b.m_hi) << 64) | b.m_lo);
    // Brings both to the larger scale: 1.5 + 0.25 adds 150 and 25 at scale 2. A magnitude below
    // 2^96 times at most 10^28 stays under 2^190, so neither these products nor the sum can
    // overflow.
    ma.mulPow10(scale - a.m_scale);
    mb.mulPow10(scale - b.m_scale);
    bool neg;
    if (negA == negB) {
        ma.add(mb);
        neg = negA;
    } else if (ma.cmp(mb) >= 0) {
        // The smaller magnitude is taken from the larger, as sub() requires, and the larger one
        // gives the sign.
        ma.sub(mb);
        neg = negA;
    } else {
        mb.sub(ma);
        ma = mb;
        neg = negB;
    }
    if (!reduce(ma, scale))
        raiseOverflow();
    Decimal d;
    d.m_lo = ma.w[0];
    d.m_hi = std::uint32_t(ma.w[1]);
    d.m_scale = std::uint8_t(scale);
    d.m_neg = neg && !ma.isZero();
    return d;
}

Decimal Decimal::operator+(const Decimal& o) const { return add(*this, o, false); }
Decimal Decimal::operator-(const Decimal& o) const { return add(*this, o, true); }

Decimal Decimal::operator*(const Decimal& o) const
{
    U256 m = U256::mul((u128(m_hi) << 64) | m_lo, (u128(o.m_hi) << 64) | o.m_lo);
    // Scales add up, to 56 at most: 1.5 * 0.25 is 375 at scale 3. reduce() brings them back to 28.
    int scale = m_scale + o.m_scale;
    if (!reduce(m, scale))
        raiseOverflow();
    Decimal d;
    d.m_lo = m.w[0];
    d.m_hi = std::uint32_t(m.w[1]);
    d.m_scale = std::uint8_t(scale);
    d.m_neg = (isNegative() != o.isNegative()) && !m.isZero();
    return d;
}

Decimal Decimal::operator/(const Decimal& o) const
{
    if (o.isZero())
        throw ProgramError(ErrNumber::DivisionByZero, "Division by zero", "Decimal");
    const u128 b = (u128(o.m_hi) << 64) | o.m_lo;
    const u128 a = (u128(m_hi) << 64) | m_lo;
    u128 q = a / b;
    u128 r = a % b;
    // 1 / 0.25 starts as 1 / 25 at scale -2, quotient 0 and remainder 1; two digits later the
    // quotient is 4 at scale 0.
    int scale = int(m_scale) - int(o.m_scale);
    // A negative scale means the quotient still has to be multiplied by ten: take the digits.
    while (scale < 0) {
        r *= 10;
        q = q * 10 + r / b;
        r %= b;
        ++scale;
        if (q >= kLimit96)
            raiseOverflow();
    }
    // As many places as fit, up to 28.
    while (r != 0 && scale < MaxScale) {
        // r is below b and so below 2^96, which leaves room in 128 bits for the factor of ten.
        const u128 r10 = r * 10;
        const u128 nq = q * 10 + r10 / b;
        // Stops with q and r unchanged, so the remainder still describes what the rounding below
        // has to judge.
        if (nq >= kLimit96)
            break;
        q = nq;
        r = r10 % b;
        ++scale;
    }
    if (r != 0) {
        // Compares the remainder with half the divisor; an exact half rounds up only an odd
        // quotient.
        const u128 twice = r * 2;
        if (twice > b || (twice == b && (q & 1))) {
            ++q;
            if (q >= kLimit96) {
                if (scale == 0)
                    raiseOverflow();
                // Rounding up reached 2^96: one place is given up to make it fit again.
                const u128 last = q % 10;
                q /= 10;
                --scale;
                if (last >= 5)
                    ++q;
            }
        }
    }
    Decimal d;
    d.m_lo = std::uint64_t(q);
    d.m_hi = std::uint32_t(q >> 64);
    d.m_scale = std::uint8_t(scale);
    d.m_neg = (isNegative() != o.isNegative()) && q != 0;
    return d;
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    // Uses isNegative() rather than m_neg, so the sign of a zero cannot matter.
    const bool na = isNegative(), nb = o.isNegative();
    if (na != nb)
        return na ? std::strong_ordering::less : std::strong_ordering::greater;
    const int scale = std::max(m_scale, o.m_scale);
    U256 ma = U256::from((u128(m_hi) << 64) | m_lo);
    U256 mb = U256::from((u128(o.m_hi) << 64) | o.m_lo);
    // At a common scale the magnitudes compare directly, so 1.5 and 1.50 are equal.
    ma.mulPow10(scale - m_scale);
    mb.mulPow10(scale - o.m_scale);
    int c = ma.cmp(mb);
    // Of two negative numbers the one with the larger magnitude is the smaller.
    if (na)
        c = -c;
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}
