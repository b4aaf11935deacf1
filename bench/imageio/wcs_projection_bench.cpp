// Forward and inverse projection of 10^7 points for every projection code.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "imageio/wcs/wcs_projection.h"

namespace {

constexpr std::int64_t npoints = 10'000'000;

// One set of buffers shared by every code: positions within +-0.5 rad of
// the centre, as the pixels of a large map, and their offsets.
struct buffers {
    std::vector<double> a, d, x, y, a2, d2;
    buffers() : a(npoints), d(npoints), x(npoints), y(npoints), a2(npoints), d2(npoints) {}
};

buffers &shared()
{
    static buffers b;
    return b;
}

qwcs_projection prepare(int code, bool offsets)
{
    qwcs_projection proj;
    bool error = false;
    const double d0 = code == qwcs_proj_aitoff || code == qwcs_proj_mollweide ? 0.0 : 0.6;
    qwcs_projec(1.0, d0, 0.0, code, proj, error);
    buffers &b = shared();
    const std::int64_t side = 3163; // about sqrt(npoints)
    for (std::int64_t i = 0; i < npoints; ++i) {
        b.a[i] = proj.a0 + double(i % side) / side - 0.5;
        b.d[i] = proj.d0 + double(i / side) / side - 0.5;
    }
    if (offsets)
        abs_to_rel_1dn8(proj, b.a.data(), b.d.data(), b.x.data(), b.y.data(), npoints);
    return proj;
}

void forward(benchmark::State &state)
{
    const qwcs_projection proj = prepare(static_cast<int>(state.range(0)), false);
    buffers &b = shared();
    for (auto _ : state) {
        abs_to_rel_1dn8(proj, b.a.data(), b.d.data(), b.x.data(), b.y.data(), npoints);
        benchmark::DoNotOptimize(b.x.data());
    }
    state.SetItemsProcessed(state.iterations() * npoints);
    state.SetLabel(projnam(proj.ptyp));
}

void inverse(benchmark::State &state)
{
    const qwcs_projection proj = prepare(static_cast<int>(state.range(0)), true);
    buffers &b = shared();
    for (auto _ : state) {
        rel_to_abs_1dn8(proj, b.x.data(), b.y.data(), b.a2.data(), b.d2.data(), npoints);
        benchmark::DoNotOptimize(b.a2.data());
    }
    state.SetItemsProcessed(state.iterations() * npoints);
    state.SetLabel(projnam(proj.ptyp));
}

} // namespace

BENCHMARK(forward)->DenseRange(1, 11)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(inverse)->DenseRange(1, 11)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
