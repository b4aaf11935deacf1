// ACCEPT /COLUMN of a 10^6-line file of 4 numeric columns into 4 REAL
// vectors, against the bare reading of its lines and the same file read
// field by field through the formula evaluator.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/references.h"
#include "system/lun.h"
#include "system/text.h"

namespace {

constexpr std::int64_t lines = 1000000;

// The data file, written once: values of several shapes (integers,
// decimals, exponents, negatives).
const std::string &data_file() {
    static const std::string name = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "karven_accept_bench.dat").string();
        std::FILE *f = std::fopen(file.c_str(), "w");
        for (std::int64_t k = 0; k < lines; ++k)
            std::fprintf(f, "%lld %.3f %.6e %.2f\n", static_cast<long long>(k), k * 0.001, k * 1.5e-7,
                         -static_cast<double>(k % 9973) / 7.0);
        std::fclose(f);
        return file;
    }();
    return name;
}

void define_targets() {
    zib_vardesc d;
    bool found = false;
    zib_descriptor("AB_A", d, found);
    if (found) return;
    zib_core_reset_for_tests();
    bool error = false;
    for (const char *name : {"AB_A[1000000]", "AB_B[1000000]", "AB_C[1000000]", "AB_D[1000000]"})
        zib_defvariable(-11, name, true, error);
}

void BM_AcceptColumns(benchmark::State &state) {
    const std::string line = "ZIB\\ACCEPT AB_A AB_B AB_C AB_D /COLUMN \"" + data_file() + "\"";
    define_targets();
    bool error = false;
    for (auto _ : state) {
        exec_command(line, error);
        benchmark::ClobberMemory();
    }
    if (error) state.SkipWithError("ACCEPT failed");
    state.SetItemsProcessed(state.iterations() * lines);
}

// Reads the first count lines of the file, compacted and split into their 4
// fields; each field goes to use(field, length) and the results are summed.
template <class Use>
double walk_fields(std::int64_t count, Use use) {
    int unit = 0;
    zib_getlun(unit);
    zib_open(unit, data_file(), "OLD", true);
    std::string record, field;
    double sum = 0;
    for (std::int64_t k = 0; k < count && zib_read_record(unit, record) == 0; ++k) {
        int n = static_cast<int>(record.size());
        zib_blanc(record, n);
        int position = 1;
        for (int c = 0; c < 4; ++c) {
            int length = 0;
            zib_separ('\0', std::string_view(record).substr(static_cast<std::size_t>(position - 1)), field, length,
                      position);
            sum += use(field, length);
        }
    }
    zib_close(unit);
    zib_frelun(unit);
    return sum;
}

// The lines alone: read, compacted and split, numbers converted directly.
void BM_ReadAndSplitOnly(benchmark::State &state) {
    for (auto _ : state) {
        const double sum = walk_fields(lines, [](const std::string &field, int) {
            double v = 0;
            std::from_chars(field.data(), field.data() + field.size(), v);
            return v;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

// Every field through the formula evaluator, as fields that are not plain
// numbers are read (the first 10^5 lines).
void BM_FieldsAsFormulas(benchmark::State &state) {
    define_targets();
    constexpr std::int64_t part = lines / 10;
    for (auto _ : state) {
        bool error = false;
        const double sum = walk_fields(part, [&error](const std::string &field, int length) {
            float v = 0;
            zib_math_real(field, length, v, error);
            return static_cast<double>(v);
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * part);
}

} // namespace

BENCHMARK(BM_AcceptColumns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndSplitOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FieldsAsFormulas)->Unit(benchmark::kMillisecond)->Iterations(3);
