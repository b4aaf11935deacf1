// The atmosphere model: one 2009 transmission request against the bare line
// sums it must do, and the tabulated interpolation against a plain
// five-axis interpolation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

#include "atmosphere/atm.h"
#include "atmosphere/atm_table.h"
#include "atmosphere/model/ATMProfile.h"
#include "atmosphere/model/ATMRefractiveIndex.h"

namespace {

const float site_p = 1013.0f * std::pow(2.0f, -2.5f / 5.5f);

// Version 2009 request at 230 GHz: profile copy, refractivity of every
// layer, sky status, opacities and the sky brightness.
void BM_Transm2009At230(benchmark::State &state) {
    bool error = false;
    atm_setup("2009", error);
    atm_atmosp(275.0f, site_p, 2.5f);
    float temi, tatm, tauox, tauw, taut;
    std::int32_t ier;
    for (auto _ : state) {
        atm_transm_0d(1.0f, 1.0f, 230.0f, temi, tatm, tauox, tauw, taut, ier);
        benchmark::DoNotOptimize(temi);
    }
}
BENCHMARK(BM_Transm2009At230);

// The same profile's line and continuum sums, layer by layer, summed into
// opacities: the work a request cannot avoid.
void BM_PlainLineSumsAt230(benchmark::State &state) {
    const atm::AtmProfile p(atm::Length(2.5, "km"), atm::Pressure(site_p, "mb"), atm::Temperature(275, "K"), -5.6,
                            atm::Humidity(1, "%"), atm::Length(2, "km"), atm::Pressure(10, "mb"), 1.2,
                            atm::Length(48, "km"), atm::midlatSummer);
    const atm::RefractiveIndex ri;
    const auto &th = p.getLayerThickness(), &tt = p.getLayerTemperature(), &pp = p.getLayerPressure();
    const auto &wd = p.getLayerWaterDensity(), &o3 = p.getLayerO3Density(), &co = p.getLayerCODensity(),
               &n2o = p.getLayerN2ODensity();
    const double nu = 230.0;
    for (auto _ : state) {
        double wet = 0.0, dry = 0.0;
        for (std::size_t j = 0; j < th.size(); ++j) {
            const double T = tt[j], P = pp[j], e = wd[j] * 1000.0 * T / 217.0;
            wet += (ri.getRefractivity_h2o(T, P, e, nu).imag() + ri.mkSpecificRefractivity_cnth2o(T, P, e, nu).imag()) *
                   th[j];
            dry += (ri.getRefractivity_o2(T, P, e, nu).imag() + ri.mkSpecificRefractivity_cntdry(T, P, e, nu).imag() +
                    ri.getSpecificRefractivity_o3(T, P, nu).imag() * o3[j] +
                    ri.mkSpecificRefractivity_co(T, P, nu).imag() * co[j] +
                    ri.mkSpecificRefractivity_n2o(T, P, nu).imag() * n2o[j]) *
                   th[j];
        }
        benchmark::DoNotOptimize(wet);
        benchmark::DoNotOptimize(dry);
    }
}
BENCHMARK(BM_PlainLineSumsAt230);

// A table of the size MAKE writes for 200 frequencies, filled with smooth values.
void fill_table() {
    bool error = false;
    reallocate_atm_table(5, 10, 200, 7, 10, error);
    auto &d = atm_data;
    for (int i = 0; i < 5; ++i) d.tab_p[i] = 985.0f + 11.25f * i;
    for (int i = 0; i < 10; ++i) d.tab_t[i] = 250.0f + 55.0f / 9.0f * i;
    for (int i = 0; i < 200; ++i) d.tab_f[i] = 75.0f + 225.0f / 199.0f * i;
    for (int i = 0; i < 7; ++i) d.tab_w[i] = 0.01f + 10.0f * i;
    for (int i = 0; i < 10; ++i) d.tab_a[i] = 1.0f + i;
    for (std::size_t i = 0; i < d.tab_temis.size(); ++i) {
        d.tab_temis[i] = static_cast<float>(i % 997) * 0.25f;
        d.tab_path[i] = static_cast<float>(i % 89);
    }
    for (std::size_t i = 0; i < d.tab_tauox.size(); ++i) {
        d.tab_tauox[i] = static_cast<float>(i % 13) * 0.01f;
        d.tab_tauw[i] = static_cast<float>(i % 7) * 0.02f;
    }
    d.atm_mode = 1;
}

void BM_TransmTabulated(benchmark::State &state) {
    fill_table();
    atm_atmosp_i(283.0f, 1001.0f, 0.0f);
    float temi, tatm, tauox, tauw, taut;
    std::int32_t ier;
    float f = 80.0f;
    for (auto _ : state) {
        atm_transm_i(3.3f, 1.7f, f, temi, tatm, tauox, tauw, taut, ier);
        benchmark::DoNotOptimize(temi);
        f = f > 290.0f ? 80.0f : f + 0.37f;
    }
}
BENCHMARK(BM_TransmTabulated);

// The same answers by a plain loop: search the five axes, then weight the
// 32 corners of the emission and the 8 of each opacity.
int plain_search(const std::vector<float> &g, float x, float &frac) {
    const int n = static_cast<int>(g.size());
    if (n < 2 || x < g[0]) {
        frac = 0.0f;
        return 0;
    }
    for (int i = 0; i < n - 1; ++i)
        if (x < g[i + 1]) {
            frac = (x - g[i]) / (g[i + 1] - g[i]);
            return i;
        }
    frac = 0.0f;
    return n - 1;
}

void BM_PlainFiveAxisInterpolation(benchmark::State &state) {
    fill_table();
    const auto &d = atm_data;
    float fp, ft;
    const int ip = plain_search(d.tab_p, 1001.0f, fp), it = plain_search(d.tab_t, 283.0f, ft);
    float f = 80.0f;
    for (auto _ : state) {
        float fx[5], ff, fw, fa;
        const int jf = plain_search(d.tab_f, f, ff), jw = plain_search(d.tab_w, 3.3f, fw),
                  ja = plain_search(d.tab_a, 1.7f, fa);
        const int idx[5] = {ip, it, jf, jw, ja};
        fx[0] = fp, fx[1] = ft, fx[2] = ff, fx[3] = fw, fx[4] = fa;
        const int len[5] = {d.tab_np, d.tab_nt, d.tab_nf, d.tab_nw, d.tab_na};
        auto corners = [&](const std::vector<float> &tab, int n) {
            float sum = 0.0f;
            for (int c = 0; c < (1 << n); ++c) {
                float w = 1.0f;
                std::size_t pos = 0;
                for (int k = 0; k < n; ++k) {
                    const int bit = (c >> (n - 1 - k)) & 1;
                    const int i = idx[k] + ((bit && fx[k] > 0.0f) ? 1 : 0);
                    w *= bit ? fx[k] : 1.0f - fx[k];
                    pos = pos * static_cast<std::size_t>(len[k]) + static_cast<std::size_t>(i);
                }
                sum += w * tab[pos];
            }
            return sum;
        };
        const float temi = corners(d.tab_temis, 5);
        const float taut = corners(d.tab_tauox, 3) + 3.3f * corners(d.tab_tauw, 3);
        const float tatm = temi / (1.0f - std::exp(-1.7f * taut));
        benchmark::DoNotOptimize(tatm);
        f = f > 290.0f ? 80.0f : f + 0.37f;
    }
}
BENCHMARK(BM_PlainFiveAxisInterpolation);

} // namespace

BENCHMARK_MAIN();
