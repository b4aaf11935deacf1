// Binned median noise of gridded data: 3,200 receiver pixels of 128 x 128
// samples in bins of 8 x 8 through the median bin routine, against the same
// loop written with std::nth_element per bin (a median that does not sort).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "karven/core/numerics/noise.h"

namespace {

constexpr int pixels = 3200, side = 128, bin = 8;
constexpr double lo = -99999999.51, hi = -99999999.49;

const std::vector<double> &maps() {
    static const std::vector<double> data = [] {
        std::vector<double> d(static_cast<std::size_t>(pixels) * side * side);
        std::mt19937 g(7);
        std::normal_distribution<double> n(0, 1);
        for (auto &v : d) v = n(g);
        return d;
    }();
    return data;
}

void BM_median_noise(benchmark::State &state) {
    const auto &d = maps();
    std::vector<double> work(bin * bin);
    double total = 0;
    for (auto _ : state) {
        for (int p = 0; p < pixels; ++p) {
            int count = 0, flag = 0;
            double rms = 0, level = 0;
            mimedrmsrgbin(d, work, p * side * side, side, side, side * side, lo, hi, false, 0, 0, bin, bin, count, rms,
                          level, flag);
            total += rms;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * pixels * side * side);
}
BENCHMARK(BM_median_noise)->Unit(benchmark::kMillisecond);

// The same bins with the median by selection.
void BM_median_noise_nth_element(benchmark::State &state) {
    const auto &d = maps();
    std::vector<double> work(bin * bin);
    double total = 0;
    for (auto _ : state) {
        for (int p = 0; p < pixels; ++p) {
            const double *m = d.data() + static_cast<std::size_t>(p) * side * side;
            double best = 1.0e38;
            for (int bj = 0; bj < side / bin; ++bj)
                for (int bi = 0; bi < side / bin; ++bi) {
                    int c = 0;
                    for (int r = bj * bin; r < (bj + 1) * bin; ++r)
                        for (int q = bi * bin; q < (bi + 1) * bin; ++q) {
                            const double v = m[r * side + q];
                            if (v < lo || v > hi) work[static_cast<std::size_t>(c++)] = v;
                        }
                    const int h = c / 2;
                    std::nth_element(work.begin(), work.begin() + h, work.begin() + c);
                    double med = work[static_cast<std::size_t>(h)];
                    if (c % 2 == 0) med = 0.5 * (med + *std::max_element(work.begin(), work.begin() + h));
                    double s = 0;
                    for (int k = 0; k < c; ++k) s += (work[static_cast<std::size_t>(k)] - med) * (work[static_cast<std::size_t>(k)] - med);
                    best = std::min(best, std::sqrt(s / (c - 1)));
                }
            total += best;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * pixels * side * side);
}
BENCHMARK(BM_median_noise_nth_element)->Unit(benchmark::kMillisecond);

} // namespace
