// Histogram equalisation of a 4,096 x 4,096 plane against a standard sort of
// its (value, index) pairs, the work that dominates it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "graphics/tree/image.h"

namespace {

constexpr std::int64_t side = 4096;

const std::vector<float> &plane() {
    static const std::vector<float> v = [] {
        std::vector<float> p(static_cast<std::size_t>(side * side));
        std::mt19937 g(11);
        std::normal_distribution<float> n(100, 30);
        for (auto &x : p) x = n(g);
        return p;
    }();
    return v;
}

void BM_equalize(benchmark::State &state) {
    const auto &p = plane();
    std::vector<std::int32_t> levels(p.size());
    for (auto _ : state) {
        bool error = false;
        gt_image_equalize(p.data(), levels.data(), side, side, 65535, 0, 200, 0, -1, error);
        benchmark::DoNotOptimize(levels.data());
    }
    orbu_images_release();
}
BENCHMARK(BM_equalize)->Unit(benchmark::kMillisecond);

void BM_sort_pairs(benchmark::State &state) {
    const auto &p = plane();
    std::vector<std::pair<float, std::int32_t>> pairs(p.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < p.size(); ++i) pairs[i] = {std::clamp(p[i], 0.0f, 200.0f), static_cast<std::int32_t>(i)};
        std::sort(pairs.begin(), pairs.end());
        benchmark::DoNotOptimize(pairs.data());
    }
}
BENCHMARK(BM_sort_pairs)->Unit(benchmark::kMillisecond);

} // namespace
