// Replay on outputs: a polyline of 10^6 dashed segments through the clipping
// and the dash chopper, against a plain loop of the same arithmetic; a
// 4,096 x 4,096 image scaled into a 1,920 x 1,080 bitmap, against a plain
// nearest-neighbour loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/outputs/bitmap.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"
#include "graphics/tree/records.h"
#include "graphics/tree/tree.h"

namespace {

constexpr int segments = 1000000;

// A driver that only counts what it is given.
long long drawn = 0;
const gt_driver counting = [] {
    gt_driver d;
    d.move = [](gt_output &, float x, float y) { drawn += static_cast<long long>(x + y); };
    d.draw = [](gt_output &, float x, float y) { drawn += static_cast<long long>(x - y); };
    return d;
}();

const orbu_segment_data &zigzag() {
    static const orbu_segment_data e = [] {
        orbu_segment_data d;
        d.kind = orbu_kind_polyline;
        d.count = segments + 1;
        std::mt19937 g(1);
        std::uniform_real_distribution<float> u(0.5f, 29.5f);
        for (int i = 0; i <= segments; ++i) d.x.push_back(u(g)), d.y.push_back(u(g) * 0.7f);
        return d;
    }();
    return e;
}

void BM_dashed_polyline(benchmark::State &state) {
    orbu_graphic.awake = true;
    gt_driver_install(gt_protocol_png, &counting);
    gt_device dev;
    dev.protocol = gt_protocol_png;
    dev.hardware_dash = false;
    gt_output o;
    o.device = &dev;
    o.gx1 = 0, o.gx2 = 30, o.gy1 = 0, o.gy2 = 21;
    o.dash = 2;
    const auto &e = zigzag();
    for (auto _ : state) {
        gt_polyl(o, e);
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_dashed_polyline)->Unit(benchmark::kMillisecond);

// The same cutting of each segment into the pattern's pieces, without clipping or dispatch.
void BM_plain_dash_loop(benchmark::State &state) {
    const auto &e = zigzag();
    const float piece[4] = {0.25f, 0.2f, 0.25f, 0.2f};
    for (auto _ : state) {
        float phase = 0;
        long long sum = 0;
        for (int i = 0; i < segments; ++i) {
            const float x1 = e.x[static_cast<std::size_t>(i)], y1 = e.y[static_cast<std::size_t>(i)];
            const float x2 = e.x[static_cast<std::size_t>(i + 1)], y2 = e.y[static_cast<std::size_t>(i + 1)];
            phase = std::fmod(phase, 0.9f);
            int k = 0;
            float r = phase;
            while (k < 4 && piece[k] <= r) r -= piece[k++];
            k %= 4;
            const float D = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            float rest = piece[k] - r, left = D, cx = x1, cy = y1;
            while (true) {
                const float f = left == 0 ? 1.0f : std::min(rest, left) / left;
                const float nx = cx + f * (x2 - cx), ny = cy + f * (y2 - cy);
                if (k % 2 == 0) sum += static_cast<long long>(cx + cy) + static_cast<long long>(nx - ny);
                left -= rest;
                if (left <= 0) break;
                cx = nx, cy = ny;
                k = (k + 1) % 4;
                rest = piece[k];
            }
            phase += D;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_plain_dash_loop)->Unit(benchmark::kMillisecond);

constexpr int side = 4096, width = 1920, height = 1080;

const gt_image_plane &big_plane() {
    static const gt_image_plane p = [] {
        gt_image_plane q;
        q.nx = q.ny = side;
        q.values.resize(static_cast<std::size_t>(side) * side);
        for (std::size_t i = 0; i < q.values.size(); ++i) q.values[i] = static_cast<float>(i % 5003);
        q.allocated = true;
        q.cuts = {0, 5002};
        q.blank = {0, -1, 0};
        return q;
    }();
    return p;
}

void BM_image_bitmap(benchmark::State &state) {
    const auto &p = big_plane();
    std::vector<std::uint16_t> plane(static_cast<std::size_t>(width) * height);
    gt_bitmap bm;
    bm.nx = width, bm.ny = height;
    bm.ax = static_cast<float>(side) / width, bm.bx = 0;
    bm.ay = static_cast<float>(side) / height, bm.by = 0;
    bm.planes[0] = plane.data();
    for (auto _ : state) {
        compute_bitmap_direct(p, 1, bm, 0, 127, 0);
        benchmark::DoNotOptimize(plane.data());
    }
    bm.planes[0] = nullptr;
}
BENCHMARK(BM_image_bitmap)->Unit(benchmark::kMillisecond);

void BM_plain_nearest_neighbour(benchmark::State &state) {
    const auto &p = big_plane();
    std::vector<std::uint16_t> plane(static_cast<std::size_t>(width) * height);
    const float scale = 126.0f / 5002.0f;
    for (auto _ : state) {
        for (int i = 0; i < height; ++i) {
            const std::size_t row = static_cast<std::size_t>(std::lround(static_cast<float>(i + 1) * side / height) - 1);
            const float *in = p.values.data() + std::min<std::size_t>(row, side - 1) * side;
            std::uint16_t *out = plane.data() + static_cast<std::size_t>(i) * width;
            for (int j = 0; j < width; ++j) {
                const std::size_t col = std::min<std::size_t>(
                    static_cast<std::size_t>(std::lround(static_cast<float>(j + 1) * side / width) - 1), side - 1);
                out[j] = static_cast<std::uint16_t>(std::lround(in[col] * scale));
            }
        }
        benchmark::DoNotOptimize(plane.data());
    }
}
BENCHMARK(BM_plain_nearest_neighbour)->Unit(benchmark::kMillisecond);

} // namespace
