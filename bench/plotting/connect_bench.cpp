// CONNECT from code: 10^7 points through gr8_connect (blanking, conversion
// to page units, clipping, the graphics library's polyline buffer and
// segment storage), against a plain loop of the same multiply-adds that
// stores the page points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "graphics/testing.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/setup.h"
#include "plotting/kernel/interface.h"
#include "plotting/kernel/language.h"
#include "plotting/kernel/primitives.h"
#include "plotting/kernel/state.h"
#include "system/message.h"

namespace {

constexpr std::int64_t points = 10000000;

struct data {
    std::vector<double> x, y;
    data() : x(points), y(points) {
        for (std::int64_t i = 0; i < points; ++i) {
            x[std::size_t(i)] = double(i) / double(points);
            y[std::size_t(i)] = 0.5 + 0.4 * std::sin(double(i) * 1e-3);
        }
    }
};
const data &input() {
    static const data d;
    return d;
}

void quiet(int, int, std::string_view, std::string_view) {}

void load() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    qmessage_set_listener_for_tests(quiet);
    zib_core_reset_for_tests();
    orbu_reset_for_tests();
    load_kurvo("INTERACTIVE");
}

void BM_connect(benchmark::State &state) {
    load();
    const data &d = input();
    for (auto _ : state) {
        bool error = false;
        gr_segm("CONNECT", error);
        gr8_connect(points, d.x.data(), d.y.data(), 0, -1);
        gr_segm_close(error);
        state.PauseTiming();
        gtdls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_connect)->Unit(benchmark::kMillisecond);

void BM_plain_loop(benchmark::State &state) {
    load();
    const data &d = input();
    std::vector<float> px(points), py(points);
    const auto &K = kurvo01;
    for (auto _ : state) {
        const double ux = K.user_xmin, sx = K.x_scale, bx = K.box_xmin;
        const double uy = K.user_ymin, sy = K.y_scale, by = K.box_ymin;
        for (std::int64_t i = 0; i < points; ++i) {
            px[std::size_t(i)] = static_cast<float>(bx + (d.x[std::size_t(i)] - ux) * sx);
            py[std::size_t(i)] = static_cast<float>(by + (d.y[std::size_t(i)] - uy) * sy);
        }
        benchmark::DoNotOptimize(px.data());
        benchmark::DoNotOptimize(py.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_plain_loop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
