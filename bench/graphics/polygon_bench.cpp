// The spans of a 10,000-vertex polygon over 2,000 pixel rows against a fill
// of the same polygon by Cairo (no antialiasing, one-byte raster). Two
// outlines: a five-lobed blob with a little noise (a few crossings per row),
// and a star whose radius jumps at random (hundreds of crossings per row,
// many of them meeting at shared or nearly shared points).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/tree/polygon.h"

namespace {

constexpr int vertices = 10000, rows = 2000;

struct polygon {
    std::vector<std::int32_t> x, y;
    std::int32_t count = 0;
};

polygon outline(bool jagged) {
    polygon s;
    std::mt19937 g(3);
    std::uniform_real_distribution<double> jump(400, 990), noise(-1.5, 1.5);
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * M_PI * i / vertices;
        const double radius = jagged ? jump(g) : 700 + 200 * std::sin(5 * a) + noise(g);
        s.x.push_back(static_cast<std::int32_t>(std::lround(1000 + radius * std::cos(a))));
        s.y.push_back(static_cast<std::int32_t>(std::lround(1000 + radius * std::sin(a))));
    }
    s.x.push_back(s.x.front());
    s.y.push_back(s.y.front());
    s.count = static_cast<std::int32_t>(s.x.size());
    return s;
}

const polygon &shape(std::int64_t jagged) {
    static const polygon blob = outline(false), star = outline(true);
    return jagged ? star : blob;
}

// What a raster driver does: spans row by row, each span written into the raster.
void BM_spans_scanner(benchmark::State &state) {
    const polygon &p = shape(state.range(0));
    std::vector<std::uint8_t> raster(static_cast<std::size_t>(rows) * rows);
    std::vector<std::int32_t> a, b;
    for (auto _ : state) {
        gi4_span_scanner scanner(1, 1, 1, &p.count, p.x.data(), p.y.data());
        for (std::int32_t row = 0; row < rows; ++row) {
            int n = 0;
            scanner.spans(row, n, a, b);
            std::uint8_t *line = raster.data() + static_cast<std::size_t>(row) * rows;
            for (int k = 0; k < n; ++k)
                std::fill(line + std::max(a[static_cast<std::size_t>(k)], 0),
                          line + std::min(b[static_cast<std::size_t>(k)] + 1, rows), std::uint8_t{255});
        }
        benchmark::DoNotOptimize(raster.data());
    }
}
BENCHMARK(BM_spans_scanner)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The line routine alone, every edge examined on every row.
void BM_spans_line_by_line(benchmark::State &state) {
    const polygon &p = shape(state.range(0));
    std::vector<std::int32_t> a, b;
    for (auto _ : state) {
        for (std::int32_t row = 0; row < rows; ++row) {
            int n = 0;
            gi4_bltlis(1, 1, 1, &p.count, p.x.data(), p.y.data(), row, n, a, b);
            benchmark::DoNotOptimize(n);
        }
    }
}
BENCHMARK(BM_spans_line_by_line)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_cairo_fill(benchmark::State &state) {
    const polygon &p = shape(state.range(0));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, rows, rows);
    cairo_t *cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        cairo_new_path(cr);
        cairo_move_to(cr, p.x[0], p.y[0]);
        for (std::size_t i = 1; i < p.x.size(); ++i) cairo_line_to(cr, p.x[i], p.y[i]);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_cairo_fill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
