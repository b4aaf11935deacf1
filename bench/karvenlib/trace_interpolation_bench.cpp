// The interpolation of an antenna trace onto the sample times against a
// plain linear-interpolation loop over the same arrays: 10^5 trace samples
// onto 10^6 times, increasing and reversed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "karven/input/traces.h"

namespace {

constexpr int ntrace = 100000, nsample = 1000000;
constexpr double blank = -999.0;

struct Data {
    std::vector<double> x, y, t, out;
    Data(bool reversed) : x(ntrace), y(ntrace), t(nsample), out(nsample) {
        for (int i = 0; i < ntrace; ++i) {
            x[static_cast<std::size_t>(i)] = 60000.0 + i * 1e-6;
            y[static_cast<std::size_t>(i)] = 30.0 + 1e-3 * (i % 977);
        }
        for (int k = 0; k < nsample; ++k)
            t[static_cast<std::size_t>(k)] = 60000.0 + (k + 0.3) * 1e-7;
        if (reversed) std::reverse(t.begin(), t.end());
    }
};

void BM_miintr1daps(benchmark::State &state) {
    Data d(state.range(0) != 0);
    for (auto _ : state) {
        int st = 0;
        miintr1daps(d.x, d.y, d.t, d.out, 0, ntrace, 0, nsample, 3, blank, blank - 0.5, blank + 0.5, false, false,
                    st);
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * nsample);
}
BENCHMARK(BM_miintr1daps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The plain loop: bracket search from the previous pair, one slope per sample.
void BM_plain_linear(benchmark::State &state) {
    Data d(state.range(0) != 0);
    for (auto _ : state) {
        const bool up = d.t.front() <= d.t.back();
        std::size_t j = up ? 0 : ntrace - 2;
        for (std::size_t k = 0; k < nsample; ++k) {
            const double t = d.t[k];
            if (up)
                while (j + 2 < ntrace && d.x[j + 1] < t)
                    ++j;
            else
                while (j > 0 && d.x[j] > t)
                    --j;
            d.out[k] = d.y[j] + (d.y[j + 1] - d.y[j]) / (d.x[j + 1] - d.x[j]) * (t - d.x[j]);
        }
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * nsample);
}
BENCHMARK(BM_plain_linear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
