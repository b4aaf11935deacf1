// The program's quicksort against std::sort of (key, index) pairs plus one
// permutation pass; medians against std::sort (and std::nth_element) of the
// same copy; the windowed extremes and mean-and-rms against plain loops in
// the same order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/means.h"
#include "karven/core/numerics/medians.h"
#include "karven/core/numerics/sort.h"

namespace {

using vec = std::vector<double>;
constexpr int planes = 4;  // values per position of the plane-column sort

// 0 random, 1 sorted, 2 equal, 3 organ pipe
vec keys(int kind, std::int64_t n) {
    vec v(static_cast<std::size_t>(n));
    std::mt19937_64 g(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (std::int64_t k = 0; k < n; ++k) {
        double &x = v[static_cast<std::size_t>(k)];
        switch (kind) {
        case 0: x = u(g); break;
        case 1: x = static_cast<double>(k); break;
        case 2: x = 1.0; break;
        default: x = static_cast<double>(std::min(k, n - k)); break;
        }
    }
    return v;
}

// Companions: 1 (miqsortxy_x), 3 (miqsortxysw_y) or the plane-column sort
// (y, planes values per position and w: miqsortxypl_x), as range(2) 1, 3, 0.
struct data_set {
    vec key, a, b, c, pl;
    data_set(int kind, std::int64_t n, int companions) : key(keys(kind, n)) {
        const auto m = static_cast<std::size_t>(n);
        a.assign(m, 1.0);
        if (companions != 1) {
            b.assign(m, 2.0);
            c.assign(m, 3.0);
        }
        if (companions == 0) {
            b.clear();
            pl.assign(m * planes, 4.0);
        }
    }
};

void BM_karven_quicksort(benchmark::State &state) {
    const int kind = static_cast<int>(state.range(0));
    const std::int64_t n = state.range(1);
    const int companions = static_cast<int>(state.range(2));
    const data_set input(kind, n, companions);
    data_set d = input;
    for (auto _ : state) {
        state.PauseTiming();
        d = input;
        state.ResumeTiming();
        int flag = 0;
        if (companions == 1)
            miqsortxy_x(d.key, d.a, n);
        else if (companions == 3)
            miqsortxysw_y(d.a, d.key, d.b, d.c, n);
        else
            miqsortxypl_x(d.key, d.a, d.pl, d.c, n, n, planes, flag);
        benchmark::DoNotOptimize(d.key.data());
    }
}

// Gathers v by the permutation into the scratch and swaps them.
void permute(vec &v, vec &scratch, const std::vector<std::pair<double, std::int64_t>> &p, std::size_t width) {
    scratch.resize(v.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        const auto from = static_cast<std::size_t>(p[k].second) * width;
        std::copy_n(v.begin() + static_cast<std::ptrdiff_t>(from), width,
                    scratch.begin() + static_cast<std::ptrdiff_t>(k * width));
    }
    v.swap(scratch);
}

void BM_std_sort_pairs_and_permutation(benchmark::State &state) {
    const int kind = static_cast<int>(state.range(0));
    const std::int64_t n = state.range(1);
    const int companions = static_cast<int>(state.range(2));
    const data_set input(kind, n, companions);
    data_set d = input;
    std::vector<std::pair<double, std::int64_t>> p(static_cast<std::size_t>(n));
    vec scratch;
    for (auto _ : state) {
        state.PauseTiming();
        d = input;
        state.ResumeTiming();
        for (std::size_t k = 0; k < p.size(); ++k) p[k] = {d.key[k], static_cast<std::int64_t>(k)};
        std::sort(p.begin(), p.end());
        for (std::size_t k = 0; k < p.size(); ++k) d.key[k] = p[k].first;
        permute(d.a, scratch, p, 1);
        if (!d.b.empty()) permute(d.b, scratch, p, 1);
        if (!d.c.empty()) permute(d.c, scratch, p, 1);
        if (!d.pl.empty()) permute(d.pl, scratch, p, planes);
        benchmark::DoNotOptimize(d.key.data());
    }
}

void sort_cases(benchmark::internal::Benchmark *b) {
    for (const std::int64_t n : {1000000, 10000000})
        for (const int companions : {1, 3, 0})
            for (int kind = 0; kind < 4; ++kind) b->Args({kind, n, companions});
}

vec median_source(std::int64_t n) {
    vec v(static_cast<std::size_t>(n));
    std::mt19937_64 g(9);
    std::uniform_real_distribution<double> u(-1, 1);
    for (double &x : v) x = u(g);
    return v;
}

void BM_mimedian1(benchmark::State &state) {
    const vec source = median_source(state.range(0));
    vec w(source.size());
    double m = 0;
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), w.begin());
        mimedian1(w, static_cast<std::int64_t>(w.size()), m);
        benchmark::DoNotOptimize(m);
    }
}

void BM_std_sort_median(benchmark::State &state) {
    const vec source = median_source(state.range(0));
    vec w(source.size());
    double m = 0;
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), w.begin());
        std::sort(w.begin(), w.end());
        const std::size_t c = w.size();
        m = c % 2 ? w[c / 2] : 0.5 * (w[c / 2 - 1] + w[c / 2]);
        benchmark::DoNotOptimize(m);
    }
}

void BM_std_nth_element_median(benchmark::State &state) {
    const vec source = median_source(state.range(0));
    vec w(source.size());
    double m = 0;
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), w.begin());
        const auto mid = w.begin() + static_cast<std::ptrdiff_t>(w.size() / 2);
        std::nth_element(w.begin(), mid, w.end());
        m = *mid;
        benchmark::DoNotOptimize(m);
    }
}

constexpr double lo = -99999999.51, hi = -99999999.49;

// 10^8 values, one in ten blanked.
const vec &big() {
    static const vec v = [] {
        vec x(100000000);
        std::mt19937_64 g(1);
        std::uniform_real_distribution<double> u(-5, 5);
        for (double &e : x) e = g() % 10 == 0 ? -99999999.5 : u(g);
        return x;
    }();
    return v;
}

void BM_mimnmx2r8(benchmark::State &state) {
    const vec &x = big();
    for (auto _ : state) {
        double mn = 0, mx = 0;
        int flag = 0;
        mimnmx2r8(x, 0, static_cast<std::int64_t>(x.size()), lo, hi, mn, mx, flag);
        benchmark::DoNotOptimize(mn);
        benchmark::DoNotOptimize(mx);
    }
}

void BM_plain_minmax(benchmark::State &state) {
    const vec &x = big();
    for (auto _ : state) {
        double mn = 1.0e38, mx = -1.0e37;
        for (const double v : x) {
            if (v < lo || v > hi) {
                if (v <= mn) mn = v;
                if (v >= mx) mx = v;
            }
        }
        benchmark::DoNotOptimize(mn);
        benchmark::DoNotOptimize(mx);
    }
}

void BM_mimeanrms3(benchmark::State &state) {
    const vec &x = big();
    for (auto _ : state) {
        double mean = 0, rms = 0;
        int flag = 0;
        mimeanrms3(x, 0, static_cast<std::int64_t>(x.size()), lo, hi, mean, rms, flag);
        benchmark::DoNotOptimize(mean);
        benchmark::DoNotOptimize(rms);
    }
}

void BM_plain_mean_rms(benchmark::State &state) {
    const vec &x = big();
    for (auto _ : state) {
        double sum = 0;
        std::int64_t m = 0;
        for (const double v : x)
            if (v < lo || v > hi) {
                sum += v;
                ++m;
            }
        const double mean = sum / static_cast<double>(m);
        double s = 0;
        for (const double v : x)
            if (v < lo || v > hi) {
                const double d = v - mean;
                s += d * d;
            }
        const double rms = std::sqrt(s / static_cast<double>(m - 1));
        benchmark::DoNotOptimize(mean);
        benchmark::DoNotOptimize(rms);
    }
}

}  // namespace

BENCHMARK(BM_karven_quicksort)->Apply(sort_cases)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_std_sort_pairs_and_permutation)->Apply(sort_cases)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_mimedian1)->Arg(11)->Arg(100)->Arg(1000)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_std_sort_median)->Arg(11)->Arg(100)->Arg(1000)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_std_nth_element_median)->Arg(11)->Arg(100)->Arg(1000)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_mimnmx2r8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_plain_minmax)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_mimeanrms3)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_plain_mean_rms)->Unit(benchmark::kMillisecond)->MinTime(1.0);
