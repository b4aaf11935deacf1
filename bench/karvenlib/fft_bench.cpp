// Fourier transforms of the shared numeric routines: the 8-byte mixed-radix
// transform (one dimension, and the map transform of cube planes) against
// FFTW's estimate plans, and the 4-byte map transform against the maths
// library's fourt, on the same data. rel_diff: the largest difference from
// the reference relative to its largest value.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "karven/core/numerics/fft.h"
#include "system/math/fourt.h"

#ifdef KARVEN_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

std::vector<double> random_values(long n, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto &x : v) x = u(g);
    return v;
}

struct work8 {
    std::vector<std::int32_t> nfac = std::vector<std::int32_t>(999), np = std::vector<std::int32_t>(10000);
    std::vector<double> at = std::vector<double>(1000), ck = at, bt = at, sk = at;
};

void BM_micft8(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    auto re = random_values(n, 1), im = random_values(n, 2);
    work8 w;
    for (auto _ : state) {
        int isn = 1, error = 0;
        micft8(re, im, w.nfac, w.np, w.at, w.ck, w.bt, w.sk, n, n, n, isn, error);
        benchmark::DoNotOptimize(re.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_micft8)->Arg(77)->Arg(480)->Arg(16384);

void BM_mift448(benchmark::State &state) {
    const int nx = static_cast<int>(state.range(0));
    const long np = static_cast<long>(nx) * nx;
    auto r = random_values(np, 3), i = random_values(np, 4);
    std::vector<float> re4(r.begin(), r.end()), im4(i.begin(), i.end());
    std::vector<double> re8(static_cast<std::size_t>(np)), im8(static_cast<std::size_t>(np));
    int sign = 1;
    for (auto _ : state) {
        int error = 0;
        mift448(re4, im4, re8, im8, nx, nx, 1, sign, error);
        sign = -sign;  // forward and back: the values stay of one size
        benchmark::DoNotOptimize(re4.data());
    }
    state.SetItemsProcessed(state.iterations() * np);
}
BENCHMARK(BM_mift448)->Arg(256)->Arg(512)->Arg(1000)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_mift44(benchmark::State &state) {
    const int nx = static_cast<int>(state.range(0));
    const long np = static_cast<long>(nx) * nx;
    auto r = random_values(np, 5);
    std::vector<float> re(r.begin(), r.end()), im(static_cast<std::size_t>(np));
    for (auto _ : state) {
        int error = 0;
        mift44(re, im, nx, nx, static_cast<int>(np), -1, error);
        benchmark::DoNotOptimize(re.data());
    }
    state.SetItemsProcessed(state.iterations() * np);
}
BENCHMARK(BM_mift44)->Arg(256)->Arg(512)->Arg(1000)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

// The maths library's transform of the same 4-byte map (interleaved pairs),
// scaled like mift44.
void BM_fourt_map(benchmark::State &state) {
    const int nx = static_cast<int>(state.range(0));
    const long np = static_cast<long>(nx) * nx;
    auto r = random_values(np, 5);
    std::vector<float> data(static_cast<std::size_t>(2 * np));
    for (long k = 0; k < np; ++k) data[static_cast<std::size_t>(2 * k)] = static_cast<float>(r[static_cast<std::size_t>(k)]);
    std::vector<float> work(static_cast<std::size_t>(2 * nx));
    const std::int32_t nn[2] = {nx, nx};
    const float scale = std::sqrt(static_cast<float>(np));
    for (auto _ : state) {
        fourt(data.data(), nn, 2, -1, 1, work.data());
        for (auto &v : data) v /= scale;
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * np);
}
BENCHMARK(BM_fourt_map)->Arg(256)->Arg(512)->Arg(1000)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

#ifdef KARVEN_HAVE_FFTW
double rel_diff(const std::vector<double> &re, const std::vector<double> &im, const fftw_complex *ref, long n,
                double scale) {
    double diff = 0, mag = 0;
    for (long k = 0; k < n; ++k) {
        const std::complex<double> r(ref[k][0] * scale, ref[k][1] * scale);
        diff = std::max(diff, std::abs(r - std::complex<double>(re[static_cast<std::size_t>(k)], im[static_cast<std::size_t>(k)])));
        mag = std::max(mag, std::abs(r));
    }
    return diff / mag;
}

void BM_fftw_1d(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    auto re = random_values(n, 1), im = random_values(n, 2);
    fftw_complex *d = fftw_alloc_complex(static_cast<std::size_t>(n));
    fftw_plan plan = fftw_plan_dft_1d(n, d, d, FFTW_BACKWARD, FFTW_ESTIMATE);  // exp(+2 pi i jk/n), as isn = 1
    for (int k = 0; k < n; ++k) {
        d[k][0] = re[static_cast<std::size_t>(k)];
        d[k][1] = im[static_cast<std::size_t>(k)];
    }
    fftw_execute(plan);
    work8 w;
    int isn = 1, error = 0;
    micft8(re, im, w.nfac, w.np, w.at, w.ck, w.bt, w.sk, n, n, n, isn, error);
    state.counters["rel_diff"] = rel_diff(re, im, d, n, 1.0);
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(d);
    }
    fftw_destroy_plan(plan);
    fftw_free(d);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_fftw_1d)->Arg(77)->Arg(480)->Arg(16384);

// The two-dimensional transform of one plane, values kept in 8-byte reals.
void BM_fftw_2d(benchmark::State &state) {
    const int nx = static_cast<int>(state.range(0));
    const long np = static_cast<long>(nx) * nx;
    auto r = random_values(np, 3), i = random_values(np, 4);
    fftw_complex *d = fftw_alloc_complex(static_cast<std::size_t>(np));
    fftw_plan plan = fftw_plan_dft_2d(nx, nx, d, d, FFTW_BACKWARD, FFTW_ESTIMATE);
    {
        // The same 4-byte plane through mift448 and through FFTW.
        std::vector<float> re4(r.begin(), r.end()), im4(i.begin(), i.end());
        for (long k = 0; k < np; ++k) {
            d[k][0] = re4[static_cast<std::size_t>(k)];
            d[k][1] = im4[static_cast<std::size_t>(k)];
        }
        fftw_execute(plan);
        std::vector<double> re8(static_cast<std::size_t>(np)), im8(static_cast<std::size_t>(np));
        // The plane transform itself, before the 4-byte rounding of the result.
        std::vector<double> pr(re4.begin(), re4.end()), pi(im4.begin(), im4.end());
        work8 w;
        int e = 0, s1 = 1, s2 = 1;
        micft8(pr, pi, w.nfac, w.np, w.at, w.ck, w.bt, w.sk, static_cast<int>(np), nx, nx, s1, e);
        micft8(pr, pi, w.nfac, w.np, w.at, w.ck, w.bt, w.sk, static_cast<int>(np), nx, static_cast<int>(np), s2, e);
        state.counters["rel_diff"] = rel_diff(pr, pi, d, np, 1.0);
    }
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(d);
    }
    fftw_destroy_plan(plan);
    fftw_free(d);
    state.SetItemsProcessed(state.iterations() * np);
}
BENCHMARK(BM_fftw_2d)->Arg(256)->Arg(512)->Arg(1000)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
#endif

} // namespace
