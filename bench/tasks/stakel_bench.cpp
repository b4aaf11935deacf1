// The cube maker's conjugate-gradient loop on a cube of 16 planes of
// 1,024 x 1,024 output pixels (512 x 512 input pixels expanded by 2), ten
// steps per plane, against the same iteration with its vector operations
// done by BLAS (the stencil operator is the same code in both), each on
// one thread; the iteration also on eight.
#include <benchmark/benchmark.h>

#include <cblas.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tasks/stakel/stakel.h"

namespace {

constexpr std::int64_t n_in = 512;
constexpr int expansion = 2;
constexpr int planes = 16;
constexpr int steps = 10;
constexpr float bval = -1000.0f;
constexpr float eval = 0.5f;
constexpr float weight = 0.2f;

// Plane k of the test cube: smooth structure with a few blank patches.
void make_plane(int k, std::vector<float> &d) {
    d.resize(n_in * n_in);
    for (std::int64_t j = 0; j < n_in; ++j)
        for (std::int64_t i = 0; i < n_in; ++i) {
            float v = std::sin(0.05f * float(i + k)) * std::cos(0.03f * float(j)) * 10.0f;
            if ((i / 37 + j / 41 + k) % 9 == 0) v = bval;
            d[j * n_in + i] = v;
        }
}

float bdot(const std::vector<float> &a, const std::vector<float> &b) {
    return static_cast<float>(cblas_dsdot(static_cast<int>(a.size()), a.data(), 1, b.data(), 1));
}

// The same steps as dgsm002, vector operations through BLAS.
void dgsm_blas(stakel_work &w, float p, int niter) {
    const int n = static_cast<int>(w.mx * w.my);
    auto &g = w.gradient;
    auto &d = w.direction;
    auto &q = w.product;
    prodtd(w.mask, w.mx, w.my, p, w.x, g);
    for (int k = 0; k < n; ++k)
        if (w.mask[k]) g[k] -= w.v[k];
    float c = bdot(g, g);
    prodtd(w.mask, w.mx, w.my, p, g, q);
    const float gw = bdot(g, q);
    if (gw == 0.0f) return;
    float alpha = c / gw;
    cblas_scopy(n, g.data(), 1, d.data(), 1);
    cblas_sscal(n, -1.0f, d.data(), 1);
    cblas_saxpy(n, -alpha, g.data(), 1, w.x.data(), 1);
    cblas_saxpy(n, -alpha, q.data(), 1, g.data(), 1);
    for (int step = 2; step <= niter; ++step) {
        const float u = bdot(g, g);
        if (u == 0.0f) return;
        const float beta = u / c;
        cblas_sscal(n, beta, d.data(), 1);
        cblas_saxpy(n, -1.0f, g.data(), 1, d.data(), 1);
        prodtd(w.mask, w.mx, w.my, p, d, q);
        const float dw = bdot(d, q);
        if (dw == 0.0f) return;
        alpha = u / dw;
        cblas_saxpy(n, alpha, d.data(), 1, w.x.data(), 1);
        c = u;
        cblas_saxpy(n, alpha, q.data(), 1, g.data(), 1);
    }
}

template <bool Blas>
void run_cube(benchmark::State &state) {
    openblas_set_num_threads(1);
    stakel_threads(static_cast<int>(state.range(0)));
    std::vector<std::vector<float>> cube(planes);
    for (int k = 0; k < planes; ++k) make_plane(k, cube[k]);
    stakel_work w;
    w.allocate(n_in, n_in, expansion);
    for (auto _ : state) {
        for (int k = 0; k < planes; ++k) {
            state.PauseTiming();
            w.d = cube[k];
            fill(w.nx, w.ny, w.d, w.f, bval, eval, expansion, 0.0f, w.mx, w.my, w.v, w.x, w.mask);
            std::fill(w.direction.begin(), w.direction.end(), 0.0f);
            std::fill(w.gradient.begin(), w.gradient.end(), 0.0f);
            std::fill(w.product.begin(), w.product.end(), 0.0f);
            state.ResumeTiming();
            if constexpr (Blas)
                dgsm_blas(w, weight, steps);
            else
                dgsm002(w.v, w.mask, w.mx, w.my, w.x, w.direction, w.gradient, w.product, weight, steps);
            benchmark::DoNotOptimize(w.x.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * planes * steps * w.mx * w.my);
}

void BM_stakel_cg(benchmark::State &state) { run_cube<false>(state); }
void BM_stakel_cg_blas(benchmark::State &state) { run_cube<true>(state); }
// Argument: threads of the operator and of the vector loops (BLAS runs on one).
BENCHMARK(BM_stakel_cg)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_stakel_cg_blas)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
