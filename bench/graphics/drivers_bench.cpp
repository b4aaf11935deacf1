// The hardcopy rasteriser and the contouring library:
// - a 2,000 x 1,400 PNG of 10^5 line segments (a random walk, as curves
//   are), drawn and written in memory (also drawn only), against
//   libpng's own writer of the same raster (png_image_write_to_memory);
// - contours of a 2,048^2 grid at 40 levels, against a plain marching-squares
//   loop that only finds the cell crossings;
// - 10^4 random points gridded onto 512^2: triangulation and interpolation
//   timed apart.
#include <benchmark/benchmark.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "graphics/contours/qcont.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/png_writer.h"
#include "graphics/outputs/output.h"

namespace {
constexpr int W = 2000, H = 1400, lines = 100000;

const std::vector<float> &line_ends() {
    static const std::vector<float> v = [] {
        // The segments of curves, as plots hold them: a random walk of steps
        // up to 0.3 cm (about 20 pixels), kept on the page.
        std::mt19937 g(3);
        std::uniform_real_distribution<float> step(-0.3f, 0.3f);
        std::vector<float> out;
        float x = 15, y = 10;
        for (int i = 0; i < lines; ++i) {
            const float nx = std::clamp(x + step(g), 0.0f, 30.0f), ny = std::clamp(y + step(g), 0.0f, 21.0f);
            out.insert(out.end(), {x, y, nx, ny});
            x = nx, y = ny;
        }
        return out;
    }();
    return v;
}

// Opens a memory PNG output of W x H pixels and draws the segments into it.
void draw_segments(gt_output &o) {
    static gt_device device;
    bool error = false;
    gtx_setup("PNG", device, error);
    gt_output_reset(o);
    o.device = &device;
    o.px1 = 1, o.px2 = W, o.py1 = 1, o.py2 = H;
    o.gx1 = 0, o.gx2 = 30, o.gy1 = 0, o.gy2 = 21;
    o.colour = true, o.to_file = false, o.unit = 6;
    png_open(o, error, nullptr);
    png_pen_rgb(o, 200, 30, 30);
    const auto &v = line_ends();
    for (int i = 0; i < lines; ++i) {
        png_moveto(o, v[4 * static_cast<std::size_t>(i)], v[4 * static_cast<std::size_t>(i) + 1]);
        png_lineto(o, v[4 * static_cast<std::size_t>(i) + 2], v[4 * static_cast<std::size_t>(i) + 3]);
    }
}

void BM_png_lines_in_memory(benchmark::State &state) {
    const bool draw_only = state.range(0) == 1;
    for (auto _ : state) {
        gt_output o;
        draw_segments(o);
        if (draw_only) {
            png_abandon(o);
            continue;
        }
        // The stream without the base64 text: rows to the writer, then finish.
        orbu_png_raster &r = *png_raster(o);
        for (int row = H; row >= 1; --row) qpng_write_row(row, r.pixel(1, row));
        qpng_finish();
        std::int32_t n = 0;
        const std::uint8_t *bytes = nullptr;
        qpng_getbuf(n, bytes);
        benchmark::DoNotOptimize(n);
        png_abandon(o);
    }
}
BENCHMARK(BM_png_lines_in_memory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// libpng's writer of the same raster (drawn once, interleaved).
void BM_libpng_write_image(benchmark::State &state) {
    gt_output o;
    draw_segments(o);
    std::vector<std::uint8_t> raster(static_cast<std::size_t>(W) * H * 3);
    const orbu_png_raster &r = *png_raster(o);
    for (int row = 0; row < H; ++row)
        for (int col = 0; col < W; ++col) {
            const std::size_t from = static_cast<std::size_t>(H - 1 - row) * W + static_cast<std::size_t>(col);
            const std::size_t to = 3 * (static_cast<std::size_t>(row) * W + static_cast<std::size_t>(col));
            std::copy(r.pixels + 3 * from, r.pixels + 3 * from + 3, raster.begin() + static_cast<std::ptrdiff_t>(to));
        }
    png_abandon(o);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = W, image.height = H, image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> out(raster.size() + raster.size() / 8 + 65536);
        png_alloc_size_t size = out.size();
        png_image_write_to_memory(&image, out.data(), &size, 0, raster.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_libpng_write_image)->Unit(benchmark::kMillisecond);

constexpr int N = 2048;
const std::vector<float> &surface() {
    static const std::vector<float> z = [] {
        std::vector<float> v(static_cast<std::size_t>(N) * N);
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i)
                v[static_cast<std::size_t>(j) * N + static_cast<std::size_t>(i)] =
                    std::sin(static_cast<float>(i) / 97.0f) * std::cos(static_cast<float>(j) / 131.0f) +
                    0.3f * std::sin(static_cast<float>(i + j) / 43.0f);
        return v;
    }();
    return z;
}
std::vector<float> levels() {
    std::vector<float> l;
    for (int k = 0; k < 40; ++k) l.push_back(-1.25f + 2.5f * (static_cast<float>(k) + 0.5f) / 40.0f);
    return l;
}
double sink = 0;
void frst(std::int32_t, bool &) {}
void vect(float x, float y, bool &) { sink += x + y; }
void last(bool &) {}
void cont(bool &) {}

void BM_conreg_2048_40_levels(benchmark::State &state) {
    const auto &z = surface();
    const auto l = levels();
    std::vector<std::int32_t> work(2000000);
    for (auto _ : state) {
        conlev(1, l.data(), 40);
        bool error = false;
        conreg(N, N, z.data(), frst, vect, last, cont, work.data(), static_cast<std::int32_t>(work.size()), error);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_conreg_2048_40_levels)->Unit(benchmark::kMillisecond);

// Marching squares reduced to its arithmetic: every cell edge crossing of
// every level, in the grid's order.
void BM_marching_squares_2048_40_levels(benchmark::State &state) {
    const auto &z = surface();
    const auto l = levels();
    for (auto _ : state) {
        for (float cv : l)
            for (int j = 0; j + 1 < N; ++j) {
                const float *a = z.data() + static_cast<std::size_t>(j) * N, *b = a + N;
                for (int i = 0; i + 1 < N; ++i) {
                    const int code = (a[i] >= cv) | ((a[i + 1] >= cv) << 1) | ((b[i + 1] >= cv) << 2) | ((b[i] >= cv) << 3);
                    if (code != 0 && code != 15) {
                        if ((code & 1) != ((code >> 1) & 1)) sink += (a[i] - cv) / (a[i] - a[i + 1]);
                        if ((code & 8) != ((code >> 3) & 1) * 8 && ((code >> 3) & 1) != (code & 1)) sink += (a[i] - cv) / (a[i] - b[i]);
                    }
                }
            }
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_marching_squares_2048_40_levels)->Unit(benchmark::kMillisecond);

struct random_data {
    std::vector<float> x, y, z, wk, zi;
    std::vector<std::int32_t> iwk;
    random_data() {
        std::mt19937 g(11);
        std::uniform_real_distribution<float> u(0, 511);
        for (int i = 0; i < 10000; ++i) {
            x.push_back(u(g)), y.push_back(u(g));
            z.push_back(std::sin(x.back() / 50) * std::cos(y.back() / 70));
        }
        wk.resize(13 * x.size());
        iwk.resize(31 * x.size());
        zi.resize(512 * 512);
    }
    void run(bool repeat, bool loaded) {
        const bool flags[7] = {false, loaded, repeat, false, false, false, false};
        gridset(4, 0, flags);
        gridini(512, 1, 0, 1, 512, 1, 0, 1);
        bool error = false;
        gridran(x.data(), y.data(), z.data(), static_cast<int>(x.size()), wk.data(), iwk.data(), zi.data(), nullptr,
                nullptr, nullptr, error);
    }
};
random_data &data() {
    static random_data d;
    return d;
}

void BM_gridran_triangulation_1e4(benchmark::State &state) {
    for (auto _ : state) data().run(false, true);
}
BENCHMARK(BM_gridran_triangulation_1e4)->Unit(benchmark::kMillisecond);

void BM_gridran_interpolation_512(benchmark::State &state) {
    data().run(false, true);
    for (auto _ : state) data().run(true, false);
}
BENCHMARK(BM_gridran_interpolation_512)->Unit(benchmark::kMillisecond);
} // namespace
