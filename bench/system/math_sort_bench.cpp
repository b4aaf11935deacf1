// Sorts, median and transposition against the standard library and a copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "system/math/extrema.h"
#include "system/math/sort.h"
#include "system/math/transpose.h"

namespace {

constexpr int32_t sort_n = 1000000;

// 0 random, 1 sorted, 2 reversed, 3 equal, 4 organ pipe
std::vector<float> sort_input(int kind) {
    std::vector<float> v(sort_n);
    std::mt19937 g(5);
    std::uniform_real_distribution<float> u(0, 1);
    for (int32_t k = 0; k < sort_n; ++k) {
        switch (kind) {
        case 0: v[size_t(k)] = u(g); break;
        case 1: v[size_t(k)] = float(k); break;
        case 2: v[size_t(k)] = float(sort_n - k); break;
        case 3: v[size_t(k)] = 1.0f; break;
        default: v[size_t(k)] = float(std::min(k, sort_n - k)); break;
        }
    }
    return v;
}

void BM_gr4_trie(benchmark::State &state) {
    const auto input = sort_input(int(state.range(0)));
    std::vector<float> x(input.size());
    std::vector<int32_t> it(input.size());
    for (auto _ : state) {
        state.PauseTiming();
        x = input;
        state.ResumeTiming();
        bool error = false;
        gr4_trie(x.data(), it.data(), sort_n, error);
        benchmark::DoNotOptimize(it.data());
    }
}

void BM_std_sort_pairs(benchmark::State &state) {
    const auto input = sort_input(int(state.range(0)));
    std::vector<std::pair<float, int32_t>> p(input.size());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t k = 0; k < input.size(); ++k)
            p[k] = {input[k], int32_t(k + 1)};
        state.ResumeTiming();
        std::sort(p.begin(), p.end());
        benchmark::DoNotOptimize(p.data());
    }
}

void sort_kinds(benchmark::internal::Benchmark *b) {
    for (int k = 0; k < 5; ++k)
        b->Arg(k);
}

std::vector<float> median_input() {
    std::vector<float> v(10000000);
    std::mt19937 g(9);
    std::uniform_real_distribution<float> u(0, 1000);
    for (auto &x : v)
        x = (g() % 10 == 0) ? -1000.0f : u(g);
    return v;
}

void BM_gr4_median(benchmark::State &state) {
    const auto x = median_input();
    float m = 0;
    for (auto _ : state) {
        bool error = false;
        gr4_median(x.data(), int64_t(x.size()), -1000.0f, 0.0f, m, error);
        benchmark::DoNotOptimize(m);
    }
}

void BM_std_nth_element(benchmark::State &state) {
    const auto x = median_input();
    std::vector<float> w(x.size());
    for (auto _ : state) {
        size_t n = 0;
        for (float v : x)
            if (v != -1000.0f)
                w[n++] = v;
        std::nth_element(w.begin(), w.begin() + long(n / 2), w.begin() + long(n));
        benchmark::DoNotOptimize(w[n / 2]);
    }
}

constexpr int64_t tx = 512, ty = 512, tz = 128;

void BM_trans4all(benchmark::State &state) {
    // code 213 (exchange of the first two axes) when range(0) is 0, 312 otherwise
    std::vector<float> in(size_t(tx * ty * tz), 1.0f), out(in.size());
    for (auto _ : state) {
        if (state.range(0) == 0)
            trans4all(out.data(), in.data(), 1, tx, 1, ty, tz);
        else
            trans4all(out.data(), in.data(), 1, tx * ty, 1, tz, 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(in.size() * sizeof(float)));
}

void BM_plain_copy(benchmark::State &state) {
    std::vector<float> in(size_t(tx * ty * tz), 1.0f), out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(float));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(in.size() * sizeof(float)));
}

} // namespace

BENCHMARK(BM_gr4_trie)->Apply(sort_kinds)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_std_sort_pairs)->Apply(sort_kinds)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_gr4_median)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_std_nth_element)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_trans4all)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_plain_copy)->Unit(benchmark::kMillisecond)->MinTime(0.3);
