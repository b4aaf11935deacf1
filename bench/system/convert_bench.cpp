// Array conversions over whole variables, and the formatted writer on an
// array of reals.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "system/convert.h"
#include "system/format.h"

namespace {

void BM_r4tor8(benchmark::State &state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> in(n, 1.25f);
    std::vector<double> out(n);
    for (auto _ : state) {
        r4tor8_sl(in.data(), out.data(), static_cast<std::int64_t>(n));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_r4tor8)->Arg(1 << 20);

void BM_r8toi4(benchmark::State &state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<double> in(n);
    for (std::size_t i = 0; i < n; ++i) in[i] = static_cast<double>(i) * 0.37 - 1e5;
    std::vector<std::int32_t> out(n);
    for (auto _ : state) {
        r8toi4_sl(in.data(), out.data(), static_cast<std::int64_t>(n));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_r8toi4)->Arg(1 << 20);

void BM_format_array(benchmark::State &state) {
    std::vector<double> v(10000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i) * 1.001;
    std::vector<std::string> records;
    std::string why;
    for (auto _ : state) {
        zfmt_write_array<double>("(5(1X,1PG12.5))", v, records, why);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * v.size()));
}
BENCHMARK(BM_format_array);

} // namespace
