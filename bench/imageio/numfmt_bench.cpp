// Speed of the number-format converters on long arrays (one pass, no allocation).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "imageio/format/numfmt.h"

namespace {

void BM_ByteReversal4(benchmark::State &state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    std::vector<float> in(static_cast<std::size_t>(n), 1.5f), out(in.size());
    for (auto _ : state) {
        ier4ei_sl(in.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * n * 4);
}
BENCHMARK(BM_ByteReversal4)->Arg(1 << 20);

void BM_ByteReversal8(benchmark::State &state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    std::vector<double> in(static_cast<std::size_t>(n), 1.5), out(in.size());
    for (auto _ : state) {
        ier8ei_sl(in.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * n * 8);
}
BENCHMARK(BM_ByteReversal8)->Arg(1 << 20);

void BM_VaxSingleToIeee(benchmark::State &state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    std::vector<float> in(static_cast<std::size_t>(n)), vax(in.size()), out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.001f * static_cast<float>(i) - 3.0f;
    ier4va_sl(in.data(), vax.data(), n);
    for (auto _ : state) {
        var4ie_sl(vax.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * n * 4);
}
BENCHMARK(BM_VaxSingleToIeee)->Arg(1 << 20);

void BM_VaxDoubleToIeee(benchmark::State &state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    std::vector<double> in(static_cast<std::size_t>(n)), vax(in.size()), out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.001 * static_cast<double>(i) - 3.0;
    ier8va_sl(in.data(), vax.data(), n);
    for (auto _ : state) {
        var8ie_sl(vax.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * n * 8);
}
BENCHMARK(BM_VaxDoubleToIeee)->Arg(1 << 20);

} // namespace
