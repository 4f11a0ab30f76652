// Any text given to the JSON reader ends with a tree (or nothing) and an error text, without a
// crash, a hang or unbounded memory.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "JSON.h"
#include "ProgramError.h"

namespace {
// Walks the whole tree and converts every leaf the ways the callers do.
std::size_t Walk(const JsonValue& v, int depth)
{
    std::size_t n = 1;
    if (depth > JSON::MaxNesting + 1)
        __builtin_trap();
    if (const JsonObject* o = v.object()) {
        for (const auto& m : o->members()) {
            if (!o->exists(m.first))
                __builtin_trap();
            n += Walk(m.second, depth + 1);
        }
    } else if (const JsonList* l = v.list()) {
        for (const JsonValue& e : l->items())
            n += Walk(e, depth + 1);
    } else {
        try {
            (void)v.toText();
            (void)v.toCurrency();
        } catch (const ProgramError&) {
        }
    }
    return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const JsonValue v = JSON::ParseJson(text);
    const QString errors = JSON::ObtieneErroresJson();
    if (v.isNothing() && errors != QStringLiteral("Invalid JSON"))
        __builtin_trap();
    Walk(v, 1);
    return 0;
}
