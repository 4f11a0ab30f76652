/*
 * Keeps a growing text in a buffer with spare room behind the content, so that most edits move
 * characters in place. Two counters describe it: LargoBytes is the content and CapacidadBytes the
 * whole buffer, always twice BufferTexto's size and never below LargoBytes. Each operation that
 * lengthens the text computes the needed size in 64 bits, grows the buffer through grownCapacity
 * and setCapacity if required, and only then moves characters and updates the length. Characters
 * past LargoBytes have no meaning.
 */
#include "cStringBuilder.h"

#include "ProgramError.h"

#include <cstring>
#include <limits>
#include <new>

namespace {
constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void raise(long number, const char* text) { throw ProgramError(number, text, "cStringBuilder"); }
} // namespace

void cStringBuilder::ChunkSize(std::int32_t iChunkSize)
{
    // Doubled in 64 bits so the test itself cannot overflow; the largest step accepted is
    // 1073741823 characters.
    if (iChunkSize < 1 || std::int64_t(iChunkSize) * 2 > kMaxBytes)
        raise(5, "Invalid procedure call or argument");
    BloqueBytes = iChunkSize * 2;
}

QString cStringBuilder::toString() const
{
    // Cuts off the spare characters, which must not reach the caller.
    return LargoBytes == 0 ? QString() : BufferTexto.left(LargoBytes / 2);
}

std::int32_t cStringBuilder::grownCapacity(std::int64_t neededBytes, std::int32_t fromBytes) const
{
    if (neededBytes > kMaxBytes)
        raise(ErrNumber::Overflow, "Overflow");
    std::int64_t cap = fromBytes;
    if (cap < neededBytes) {
        // Rounds the shortfall up to whole steps: with steps of 16384 bytes, going from 16384 to
        // 16386 needs (2 + 16383) / 16384 = 1 step, giving 32768.
        const std::int64_t steps = (neededBytes - cap + BloqueBytes - 1) / BloqueBytes;
        cap += steps * BloqueBytes;
    }
    // Rounding up can pass the limit even when the needed size did not.
    if (cap > kMaxBytes)
        raise(ErrNumber::Overflow, "Overflow");
    return std::int32_t(cap);
}

void cStringBuilder::setCapacity(std::int32_t bytes)
{
    try {
        // New spare capacity is filled with spaces; what was there stays where it is.
        BufferTexto.resize(bytes / 2, u' ');
    } catch (const std::bad_alloc&) {
        raise(7, "Out of memory");
    }
    if (BufferTexto.size() != bytes / 2)
        raise(7, "Out of memory");
    // Recorded only once the resize has succeeded, so the counter never claims room that is not
    // there.
    CapacidadBytes = bytes;
}

void cStringBuilder::Clear()
{
    BufferTexto = QString();
    LargoBytes = 0;
    CapacidadBytes = 0;
}

void cStringBuilder::TheString(const QString& sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    const std::int64_t bytes = std::int64_t(sThis.size()) * 2;
    // A shorter text keeps the present buffer; only an empty one gives it up.
    if (CapacidadBytes < bytes)
        setCapacity(grownCapacity(bytes, CapacidadBytes));
    std::memmove(BufferTexto.data(), sThis.constData(), std::size_t(bytes));
    LargoBytes = std::int32_t(bytes);
}

void cStringBuilder::Append(const QString& sThis)
{
    if (sThis.isEmpty())
        return;
    const std::int64_t add = std::int64_t(sThis.size()) * 2;
    const std::int64_t needed = std::int64_t(LargoBytes) + add;
    if (needed > CapacidadBytes)
        setCapacity(grownCapacity(needed, CapacidadBytes));
    std::memmove(BufferTexto.data() + LargoBytes / 2, sThis.constData(), std::size_t(add));
    LargoBytes = std::int32_t(needed);
}

void cStringBuilder::AppendNL(const QString& sThis)
{
    // Text and line break are checked together beforehand, so an overflow cannot leave the text
    // appended without its break.
    const std::int64_t needed = std::int64_t(LargoBytes) + (std::int64_t(sThis.size()) + 2) * 2;
    if (needed > kMaxBytes)
        raise(ErrNumber::Overflow, "Overflow");
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Insert(std::int32_t iIndex, const QString& sThis)
{
    if (iIndex < 0 || iIndex > Length())
        raise(9, "Subscript out of range");
    if (sThis.isEmpty())
        return;
    const std::int64_t add = std::int64_t(sThis.size()) * 2;
    const std::int64_t needed = std::int64_t(LargoBytes) + add;
    if (needed > CapacidadBytes)
        setCapacity(grownCapacity(needed, CapacidadBytes));
    // Taken after any growth, which may move the buffer.
    QChar* base = BufferTexto.data();
    // The tail must move before the gap is filled. Inserting "XY" at 1 in "abcd" shifts "bcd" to
    // 3, then writes at 1: "aXYbcd".
    std::memmove(base + iIndex + sThis.size(), base + iIndex, std::size_t(LargoBytes - iIndex * 2));
    std::memmove(base + iIndex, sThis.constData(), std::size_t(add));
    LargoBytes = std::int32_t(needed);
}

void cStringBuilder::Remove(std::int32_t iIndex, std::int32_t lLen)
{
    if (iIndex < 0 || lLen < 0 || std::int64_t(iIndex) + lLen > Length())
        raise(9, "Subscript out of range");
    if (lLen == 0)
        return;
    QChar* base = BufferTexto.data();
    const std::int32_t tail = Length() - iIndex - lLen;
    // Closes the gap: removing 2 at 1 from "abcdef" moves the 3 characters "def" to 1, leaving
    // "adef". Capacity stays as it was.
    std::memmove(base + iIndex, base + iIndex + lLen, std::size_t(tail) * 2);
    LargoBytes -= lLen * 2;
}

std::int32_t cStringBuilder::Find(const QString& sToFind, std::int32_t lStartIndex, std::int32_t compare) const
{
    // Start positions count from 1; 0 or less means the beginning.
    const qsizetype from = lStartIndex <= 0 ? 0 : qsizetype(lStartIndex) - 1;
    if (BufferTexto.isEmpty() || from >= BufferTexto.size())
        return 0;
    // The whole buffer is searched, spare spaces included; a first match that reaches into
    // them counts as no match.
    const qsizetype at =
        BufferTexto.indexOf(sToFind, from, compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // With content "ab", looking for "b" plus a space matches at 1 in the buffer, but 1 + 2
    // exceeds 2, so the result is 0.
    if (at < 0 || at + sToFind.size() > Length())
        return 0;
    return std::int32_t(at + 1);
}

void cStringBuilder::HeapMinimize()
{
    std::int32_t cap = CapacidadBytes;
    // Leaves at most one step spare and never cuts content: with 100 bytes used and steps of
    // 16384, 49152 drops to 32768, then 16384, and stops.
    while (cap - LargoBytes > BloqueBytes)
        cap -= BloqueBytes;
    if (cap != CapacidadBytes) {
        BufferTexto.truncate(cap / 2);
        BufferTexto.squeeze();
        CapacidadBytes = cap;
    }
}
