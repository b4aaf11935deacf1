// The program's point-in-polygon test against the maths library's, on the
// plotting library's current polygon read in place.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "karven/core/numerics/polygon.h"
#include "plotting/polygon.h"
#include "system/math/matrix.h"

namespace {

constexpr int points = 10000000;

// A star-shaped polygon of n vertices about the origin (radii 0.3 to 1)
// made current, and points spread over a square 1.5 times its size.
const std::vector<double> &setup(int n) {
    std::mt19937 g(17);
    std::uniform_real_distribution<double> r(0.3, 1.0);
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n, d = r(g);
        x[static_cast<std::size_t>(i)] = d * std::cos(a);
        y[static_cast<std::size_t>(i)] = d * std::sin(a);
    }
    bool error = false;
    kurvo_poly_set(x, y, error);
    static std::vector<double> xy;
    if (xy.empty()) {
        std::uniform_real_distribution<double> p(-1.5, 1.5);
        xy.resize(2 * points);
        for (double &v : xy) v = p(g);
    }
    return xy;
}

void BM_miinsidepol(benchmark::State &state) {
    const auto &xy = setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int inside = 0;
        for (std::size_t k = 0; k < xy.size(); k += 2) inside += miinsidepol(xy[k], xy[k + 1]);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_gr8_in(benchmark::State &state) {
    const auto &xy = setup(static_cast<int>(state.range(0)));
    const kurvo_polygon &p = kurvo_poly_current();
    for (auto _ : state) {
        int inside = 0;
        for (std::size_t k = 0; k < xy.size(); k += 2)
            inside += gr8_in(xy[k], xy[k + 1], p.nxy, p.x.data(), &p.x_outside, kurvo_polygon::capacity);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

}  // namespace

BENCHMARK(BM_miinsidepol)->Arg(4)->Arg(30)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gr8_in)->Arg(4)->Arg(30)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
