// Fourier transform against FFTW's estimate plans, same data, same layout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "system/math/fourt.h"

#ifdef KARVEN_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

std::vector<float> random_complex(int64_t n) {
    std::mt19937 g(42);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> v(static_cast<size_t>(2 * n));
    for (auto &x : v)
        x = u(g);
    return v;
}

void BM_fourt(benchmark::State &state) {
    std::vector<int32_t> nn{int32_t(state.range(0))};
    if (state.range(1) > 0)
        nn.push_back(int32_t(state.range(1)));
    int64_t total = 1;
    for (auto n : nn)
        total *= n;
    auto data = random_complex(total);
    std::vector<float> work(static_cast<size_t>(2 * std::max(nn.front(), nn.back())));
    for (auto _ : state) {
        fourt(data.data(), nn.data(), int32_t(nn.size()), -1, 1, work.data());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * total);
}

#ifdef KARVEN_HAVE_FFTW
void BM_fftw_estimate(benchmark::State &state) {
    std::vector<int> nn{int(state.range(0))};
    if (state.range(1) > 0)
        nn.push_back(int(state.range(1)));
    int64_t total = 1;
    for (auto n : nn)
        total *= n;
    auto data = random_complex(total);
    // Column-major (first index fastest) dimensions are given reversed.
    std::vector<int> dims(nn.rbegin(), nn.rend());
    auto *p = reinterpret_cast<fftwf_complex *>(data.data());
    fftwf_plan plan = fftwf_plan_dft(int(dims.size()), dims.data(), p, p, FFTW_FORWARD,
                                     FFTW_ESTIMATE);
    // Same input through both: largest difference relative to the largest value.
    {
        auto ours = random_complex(total);
        std::copy(ours.begin(), ours.end(), data.begin());
        std::vector<float> work(static_cast<size_t>(2 * std::max(nn.front(), nn.back())));
        std::vector<int32_t> n32(nn.begin(), nn.end());
        fourt(ours.data(), n32.data(), int32_t(n32.size()), -1, 1, work.data());
        fftwf_execute(plan);
        double diff = 0, mag = 0;
        for (size_t k = 0; k < ours.size(); ++k) {
            diff = std::max(diff, double(std::abs(ours[k] - data[k])));
            mag = std::max(mag, double(std::abs(data[k])));
        }
        state.counters["rel_diff"] = diff / mag;
    }
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(data.data());
    }
    fftwf_destroy_plan(plan);
    state.SetItemsProcessed(state.iterations() * total);
}
#endif

void shapes(benchmark::internal::Benchmark *b) {
    for (auto n : {1024, 8192, 16384, 1000})
        b->Args({n, 0});
    for (auto n : {512, 1024, 1000})
        b->Args({n, n});
}

} // namespace

BENCHMARK(BM_fourt)->Apply(shapes)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
#ifdef KARVEN_HAVE_FFTW
BENCHMARK(BM_fftw_estimate)->Apply(shapes)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
#endif
