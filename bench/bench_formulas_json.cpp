// Throughput of the formula evaluator over price-cell formulas and of the JSON reader over a
// large generated reply (beside a widely used JSON parser, when it is installed).
#include <QLocale>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "JSON.h"
#include "cFormulas.h"

#ifdef TARVEL_HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif

namespace {

// Formulas of the kinds typed into price cells: a cost with mark-ups, taxes, discounts.
QStringList PriceFormulas(int count)
{
    // The fixed seed gives the same formulas on every run of a build, so timings of two runs
    // compare the same work.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> cents(100, 999999);
    std::uniform_int_distribution<int> pick(0, 7);
    // Draws whole cents and divides, so amounts run from 1.00 to 9999.99; 12345 becomes "12345 /
    // 100" written as "123.45". QString::number writes a point whatever the default locale is.
    const auto money = [&] { return QString::number(cents(rng) / 100.0, 'f', 2); };
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (pick(rng)) {
        case 0: out << money() + " * 1.21"; break;
        // The one shape with a decimal comma in its factor; the others write a point.
        case 1: out << "(" + money() + " + " + money() + ") * 1,35"; break;
        case 2: out << money() + " / 3"; break;
        case 3: out << money() + " - " + money() + " % 10"; break;
        case 4: out << money() + " * 1.3 * 1.21"; break;
        case 5: out << money(); break;
        case 6: out << money() + " + 15 %" + " 2"; break;
        default: out << "2 * (" + money() + " - 10) / 4"; break;
        }
    }
    return out;
}

void BM_Calcular100kPriceFormulas(benchmark::State& state)
{
    // The default locale is process-wide, so it is fixed before the evaluator is built, and the
    // machine's own settings do not decide it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList formulas = PriceFormulas(100000);
    cFormulas evaluator;
    for (auto _ : state) {
        // Summing the result lengths uses every returned text, so the calls cannot be dropped as
        // dead work.
        qsizetype total = 0;
        for (const QString& f : formulas)
            total += evaluator.Calcular(f).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * formulas.size());
}
BENCHMARK(BM_Calcular100kPriceFormulas)->Unit(benchmark::kMillisecond);

// About 5 MB: a product catalogue reply with texts, numbers, booleans, nulls and nested lists.
std::string CatalogueJson()
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> n(0, 1000000);
    std::string s = "{\"status\":\"ok\",\"data\":[";
    // The size is tested before a product is added, so the text passes 5,242,880 bytes by less
    // than one product, plus the closing brackets.
    for (int i = 0; s.size() < 5 * 1024 * 1024; ++i) {
        if (i)
            s += ',';
        // The doubled backslashes leave real JSON escapes in the text, which a parser must decode.
        // Adding 1000000000 keeps the barcode at 13 digits, and 10 + n % 90 keeps two decimals: a
        // draw of 5 gives ".15".
        s += "{\"id\":" + std::to_string(i) + ",\"barcode\":\"779" + std::to_string(1000000000 + n(rng)) +
             "\",\"description\":\"Producto de prueba n\\u00famero " + std::to_string(i) +
             " \\\"especial\\\"\",\"brand\":\"Marca " + std::to_string(n(rng) % 500) + "\",\"price\":" +
             std::to_string(n(rng) / 100) + "." + std::to_string(10 + n(rng) % 90) +
             ",\"stock\":" + (n(rng) % 2 ? "true" : "false") + ",\"offer\":null,\"prices\":[";
        for (int k = 0; k < 3; ++k)
            s += (k ? "," : "") + std::string("{\"commerce\":\"Comercio ") + std::to_string(k) + "\",\"value\":" +
                 std::to_string(n(rng) % 10000) + ".5,\"date\":\"2024-05-0" + std::to_string(k + 1) + "\"}";
        s += "]}";
    }
    s += "]}";
    return s;
}

// Built on the first call and then shared, so the JSON benchmarks all read identical bytes.
const std::string& Catalogue()
{
    static const std::string text = CatalogueJson();
    return text;
}

void BM_ParseJson5MB(benchmark::State& state)
{
    // Converted before the loop, so only parsing and releasing the value are timed.
    const QString text = QString::fromStdString(Catalogue());
    for (auto _ : state) {
        const JsonValue v = JSON::ParseJson(text);
        benchmark::DoNotOptimize(v.count());
    }
    // Counts the UTF-8 bytes, not the QString's UTF-16 ones, so the rates of the JSON benchmarks
    // share one unit.
    state.SetBytesProcessed(state.iterations() * qsizetype(Catalogue().size()));
}
BENCHMARK(BM_ParseJson5MB)->Unit(benchmark::kMillisecond);

void BM_ParseJson5MBFromUtf8(benchmark::State& state)
{
    for (auto _ : state) {
        // Here the conversion to UTF-16 is part of each round, as for a reply arriving as bytes.
        const JsonValue v = JSON::ParseJson(QString::fromStdString(Catalogue()));
        benchmark::DoNotOptimize(v.count());
    }
    state.SetBytesProcessed(state.iterations() * qsizetype(Catalogue().size()));
}
BENCHMARK(BM_ParseJson5MBFromUtf8)->Unit(benchmark::kMillisecond);

#ifdef TARVEL_HAVE_NLOHMANN_JSON
void BM_ReferenceParser5MB(benchmark::State& state)
{
    for (auto _ : state) {
        // Parses the UTF-8 text directly, so its nearest counterpart is the benchmark that
        // includes the conversion.
        const auto v = nlohmann::json::parse(Catalogue());
        benchmark::DoNotOptimize(v.size());
    }
    state.SetBytesProcessed(state.iterations() * qsizetype(Catalogue().size()));
}
BENCHMARK(BM_ReferenceParser5MB)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
