// The rotation of positions by a precession matrix (mitrc) on 10^7
// positions, against ERFA's direction cosines, matrix product and angles
// (eraS2c + eraRxp + eraC2s) on the same positions and matrix.
#include <benchmark/benchmark.h>

#include <erfa.h>

#include <cstdint>
#include <vector>

#include "karven/coordinates/astrometry.h"

namespace {

constexpr std::size_t count = 10000000;

struct positions {
    std::vector<double> lon, lat;
    karven_mat3 matrix{};
    double rows[3][3]{};
    positions() : lon(count), lat(count) {
        std::uint64_t x = 987654321;
        auto next = [&x] {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<double>(x >> 11) / 9007199254740992.0;
        };
        for (std::size_t i = 0; i < count; ++i) {
            lon[i] = next() * 6.283185307179586;
            lat[i] = (next() - 0.5) * 3.141592653589793;
        }
        karven_mat3 back{};
        miprecnew(2433282.42345905, 2451545.0, matrix, back);
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) rows[i][j] = matrix[j][i];
    }
};

const positions &data() {
    static const positions p;
    return p;
}

void BM_mitrc(benchmark::State &state) {
    const auto &p = data();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            double a = 0.0, d = 0.0;
            mitrc(p.matrix, p.lon[i], p.lat[i], a, d);
            sum += a + d;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void BM_erfa_s2c_rxp_c2s(benchmark::State &state) {
    const auto &p = data();
    double rows[3][3];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) rows[i][j] = p.rows[i][j];
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            double v[3], w[3], a = 0.0, d = 0.0;
            eraS2c(p.lon[i], p.lat[i], v);
            eraRxp(rows, v, w);
            eraC2s(w, &a, &d);
            sum += a + d;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

} // namespace

BENCHMARK(BM_mitrc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_erfa_s2c_rxp_c2s)->Unit(benchmark::kMillisecond);
