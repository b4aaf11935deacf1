#include "atmosphere/atm1985.h"

#include <cmath>

#include "atmosphere/atm_data_tables.h"
#include "system/message.h"

atm_1985_layers_record atm_1985_layers;

namespace {

namespace T_ = atm_tables;

constexpr float pi_f = 3.1415927f;
constexpr float h_over_k = 0.047971014f; // K/GHz
constexpr float k_over_hc = 0.695031f;   // cm-1/K
constexpr float c_light = 29.97925f;     // GHz cm

// Pressure, temperature and density of a reference atmosphere at z km: the
// parabola through three neighbouring rows (0, 1 and 2 km below 2 km). The
// rows stop at 0 and 90 km: beyond them the end parabola is used.
void reference(const double (&table)[91][3], float &p, float &t, float &d, float z) {
    const int k = static_cast<int>(z + 1.0f);
    const int b = k < 2 ? 1 : 0;
    int r1 = k + b - 2; // 0-based first row, also its altitude in km
    if (r1 < 0) r1 = 0;
    if (r1 > 88) r1 = 88;
    const float x1 = static_cast<float>(r1), x2 = static_cast<float>(r1 + 1), x3 = static_cast<float>(r1 + 2);
    float out[3];
    for (int c = 0; c < 3; ++c) {
        float a0, a1, a2;
        poli2_4(x1, x2, x3, static_cast<float>(table[r1][c]), static_cast<float>(table[r1 + 1][c]),
                static_cast<float>(table[r1 + 2][c]), a0, a1, a2);
        out[c] = a0 + a1 * z + a2 * z * z;
    }
    p = out[0];
    t = out[1];
    d = out[2];
}

float shape_of(int shape, float f, float f0, float width) { return shape == 0 ? flin(f, f0, width) : fvvw(f, f0, width); }

} // namespace

void poli2_4(float x1, float x2, float x3, float y1, float y2, float y3, float &a0, float &a1, float &a2) {
    const float d21 = y2 - y1;
    const float h = x2 * x2 - x1 * x1;
    const float b = (y3 - y2) * (x2 - x1) - d21 * (x3 - x2);
    const float q = (x2 - x1) * (x3 * x3 - x2 * x2) - (x3 - x2) * h;
    a2 = b / q;
    a1 = (d21 - h * a2) / (x2 - x1);
    a0 = y1 - x1 * (x1 * a2) - x1 * a1;
}

void ase45(float &p, float &t, float &d, float z) { reference(T_::ase45, p, t, d, z); }
void asj45(float &p, float &t, float &d, float z) { reference(T_::asj45, p, t, d, z); }

void atm_1985_atmosp(float t0, float p0, float h0) {
    auto &L = atm_1985_layers;
    float pe0, te0, de0, pj0, tj0, dj0;
    ase45(pe0, te0, de0, h0);
    asj45(pj0, tj0, dj0, h0);
    const float wpe = (p0 - pj0) / (pe0 - pj0), wpj = (p0 - pe0) / (pj0 - pe0);
    const float wte = (t0 - tj0) / (te0 - tj0), wtj = (t0 - te0) / (tj0 - te0);
    for (int i = 0; i < 15; ++i) L.h[i] = i < 6 ? 50000.0f : (i < 12 ? 200000.0f : 1500000.0f);
    L.np = 15;
    float pb = p0, tb = t0, rb = 0.5f, z = h0;
    for (int i = 0; i < 15; ++i) {
        z = z + L.h[i] / 100000.0f;
        float pe, te, de, pj, tj, dj;
        ase45(pe, te, de, z);
        asj45(pj, tj, dj, z);
        const float pt = wpe * pe + wpj * pj;
        const float tt = wte * te + wtj * tj;
        const float v = de * ((pt - pe) / pe + 1.0f - (tt - te) / te);
        float rt = 0.5f * std::exp(-(z - h0) * 0.5f);
        if (z > 15.0f) rt = rt + 2e-6f * v;
        L.p[i] = (pb + pt) * 0.5f;
        L.t[i] = (tb + tt) * 0.5f;
        L.r[i] = (rb + rt) * 0.5f;
        pb = pt;
        tb = tt;
        rb = rt;
    }
}

float flin(float f, float f0, float g) {
    const float d = f0 * f0 - f * f;
    return (4.0f * f * f0 * g / pi_f) / (d * d + 4.0f * f * f * g * g);
}

float fvvw(float f, float f0, float g) {
    return (g * f / (f0 * pi_f)) * (1.0f / ((f - f0) * (f - f0) + g * g) + 1.0f / ((f + f0) * (f + f0) + g * g));
}

void atm_jnu(bool flag) { atm_1985_layers.rayleigh_case = flag; }

void jnu(float &j, float freq, float t) {
    if (!atm_1985_layers.rayleigh_case) {
        j = t;
        return;
    }
    const float x = h_over_k * freq;
    j = x / (std::exp(x / t) - 1.0f);
}

float kh2o(float rho, float t, float p, float freq, int shape) {
    const float theta = 300.0f / t;
    const float kt = k_over_hc * t;
    const float e0 = 1.44f * rho * freq / std::pow(t, 1.5f);
    float s1 = 0.0f;
    for (const auto &l : T_::kh2o) {
        const float fre = static_cast<float>(l[0]), el = static_cast<float>(l[1]), gl = static_cast<float>(l[2]);
        const float flm = static_cast<float>(l[3]), x = static_cast<float>(l[4]);
        const float dv0 = static_cast<float>(l[5]), dvlm = static_cast<float>(l[6]);
        const float s = std::exp(-el / kt) * gl * flm * (1.0f - std::exp(-fre / (c_light * kt)));
        const float dv = dv0 * (p / 1013.0f) / std::pow(t / 300.0f, x) *
                         (1.0f + 0.0046f * rho * t / p * (dvlm / dv0 - 1.0f));
        s1 += s * shape_of(shape, freq, fre, dv);
    }
    const float c = std::pow(theta, 2.1f) * 1.08e-11f * rho * freq * freq * p / 1000.0f;
    const float u = 1.937e-9f * rho * freq * t;
    float s2 = 0.0f;
    for (const auto &l : T_::kh2o_further) {
        const float fdeb = static_cast<float>(l[0]), b1 = static_cast<float>(l[1]);
        const float b2 = static_cast<float>(l[2]), b3 = static_cast<float>(l[3]);
        s2 += b1 * std::pow(theta, 3.5f) * std::exp((1.0f - theta) * b2) *
              shape_of(shape, freq, fdeb, b3 * p * std::pow(theta, 0.6f));
    }
    return e0 * s1 + c + u * s2;
}

float ko2(float t, float p, float freq, int shape) {
    const float theta = 300.0f / t;
    const float g0 = 0.00141f * p * theta;
    const float g = g0 <= 0.0527f ? g0 : g0 / 3.0f + 0.03513f;
    const float c0 = 1.44e-5f * p * freq / (t * t * t);
    float s1 = 0.0f;
    bool first = true;
    for (const auto &row : T_::ko2) {
        const float n = static_cast<float>(row[0]);
        const float fmas = static_cast<float>(row[1]), fmen = static_cast<float>(row[2]);
        const float e = n * (n + 1.0f) * 2.07f / t;
        const float a = 2.0f * (n * n + n + 1.0f) * (2.0f * n + 1.0f) / (n * (n + 1.0f)) * freq * g /
                        (pi_f * (freq * freq + g * g));
        const float c = n * (2.0f * n + 3.0f) / (n + 1.0f) * fmas * shape_of(shape, freq, fmas, g);
        const float f = (n + 1.0f) * (2.0f * n - 1.0f) / n * fmen * shape_of(shape, freq, fmen, first ? g0 : g);
        s1 += std::exp(-e) * (a + c + f);
        first = false;
    }
    const float c1 = 4.193e-7f * p * theta * theta * theta * freq;
    float s2 = 0.0f;
    for (const auto &l : T_::ko2_further) {
        const float fdeb = static_cast<float>(l[0]), b1 = static_cast<float>(l[1]);
        const float b2 = static_cast<float>(l[2]), b3 = static_cast<float>(l[3]);
        s2 += b1 * std::exp((1.0f - theta) * b2) * shape_of(shape, freq, fdeb, b3 * p * std::pow(theta, 0.9f));
    }
    return c0 * s1 + c1 * s2;
}

void kvatm(int np, const float *p, const float *t, const float *rho, const float *h, float &tauw, float &tauox,
           float freq, float &temi, float &tatm, float &temiw, float &tatmw, float &temio, float &tatmo,
           int shape_w, int shape_o, float &taut, float airmass, std::int32_t &ier) {
    temi = 0.0f;
    temiw = 0.0f;
    temio = 0.0f;
    tauw = 0.0f;
    tauox = 0.0f;
    float tt = 0.0f;
    for (int i = 0; i < np; ++i) {
        const float kw = kh2o(rho[i], t[i], p[i], freq, shape_w) * h[i] * airmass;
        const float ko = ko2(t[i], p[i], freq, shape_o) * h[i] * airmass;
        float j;
        jnu(j, freq, t[i]);
        temiw += j * std::exp(-tauw) * (1.0f - std::exp(-kw));
        tauw += kw;
        temio += j * std::exp(-tauox) * (1.0f - std::exp(-ko));
        tauox += ko;
        temi += j * std::exp(-tt) * (1.0f - std::exp(-(ko + kw)));
        tt = tauw + tauox;
    }
    taut = tt;
    if (tt <= 1e-10f) ier = 1;
    else if (tauox <= 1e-20f) ier = 2;
    else if (tauw <= 1e-20f) ier = 3;
    else ier = 0;
    if (ier != 0) return;
    tatm = temi / (1.0f - std::exp(-tt));
    tatmw = temiw / (1.0f - std::exp(-tauw));
    tatmo = temio / (1.0f - std::exp(-tauox));
}

void atm_1985_transm(float water, float airmass, float freq, float &temi, float &tatm, float &tauox, float &tauw,
                     float &taut, std::int32_t &ier) {
    auto &L = atm_1985_layers;
    for (int i = 0; i < L.np; ++i) L.rr[i] = water * L.r[i];
    ier = 0;
    float temiw = 0.0f, tatmw = 0.0f, temio = 0.0f, tatmo = 0.0f;
    kvatm(L.np, L.p, L.t, L.rr, L.h, tauw, tauox, freq, temi, tatm, temiw, tatmw, temio, tatmo, 0, 0, taut,
          airmass, ier);
    tauox = tauox / airmass;
    tauw = tauw / airmass;
    taut = taut / airmass;
}

float refract_vapor(float freq) {
    if (freq < 0.0f) zunout("E-ATM,  Error from refract_vapor: frequency < 0");
    const auto &r = T_::refract_vapor;
    for (int i = 1; i < 53; ++i) {
        const float fi = static_cast<float>(r[i][0]);
        if (fi > freq) {
            const float f0 = static_cast<float>(r[i - 1][0]);
            const float v0 = static_cast<float>(r[i - 1][1]), v1 = static_cast<float>(r[i][1]);
            return v0 + (freq - f0) / (fi - f0) * (v1 - v0);
        }
    }
    return static_cast<float>(r[52][1]);
}

float refract_total(float freq, float p, float e, float t) {
    const float q = 300.0f / t;
    return 77.493f * p / t - 12.8f * e / t + refract_vapor(freq) * q * q * e / 28.2f;
}

void excess_path(float freq, float p, float e, float t, float h, float z, float &dl, double &s, double &n) {
    const float N = refract_total(freq, p, e, t);
    n = 1.0 + 1e-6 * static_cast<double>(N);
    if (s < 0.0) s = n * std::sin(static_cast<double>(z));
    const double q = s / n;
    dl = static_cast<float>(1e-6f * N * h / std::sqrt(1.0 - q * q));
}

void atm_1985_path(float water, float airmass, float freq, float &path, std::int32_t &ier) {
    const auto &L = atm_1985_layers;
    path = 0.0f;
    // A negative frequency has no refractivity: reported once, no path.
    if (freq < 0.0f) {
        refract_vapor(freq);
        ier = 1;
        return;
    }
    const float z = std::acos(1.0f / airmass);
    double s = -1.0, n = 0.0;
    for (int i = 0; i < L.np; ++i) {
        const float e = 0.004614f * L.t[i] * L.r[i] * water;
        float dl = 0.0f;
        excess_path(freq, L.p[i], e, L.t[i], L.h[i], z, dl, s, n);
        path += dl;
    }
}
