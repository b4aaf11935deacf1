#include "atmosphere/model/ATMRefractiveIndex.h"

#include <cmath>
#include <cstdint>

#include "atmosphere/atm_data_tables.h"

namespace atm {

namespace {

namespace T_ = atm_tables;
using cplx = std::complex<double>;

constexpr double pi_ = 3.141592654;
constexpr double h_k = 0.047992745509; // K/GHz

// Pressure class: 0 (300 mb or more), 1 (100 to 300 mb), 2 (below 100 mb).
int pressure_class(double P) { return P < 100.0 ? 2 : (P < 300.0 ? 1 : 0); }

// The 2-GHz bin of a wave frequency.
int bin_of(double nu) { return nu < 1.0 ? 0 : static_cast<int>(std::lround((nu + 1.0) / 2.0)) - 1; }

// First and last line (from 1) that the selection table names for nu and P.
template <std::size_t NB, std::size_t NC>
void select(const std::int16_t (&table)[3][NC], double nu, double P, int group, int &first, int &last) {
    static_assert(NC == 2 * NB || NC == 4 * NB);
    constexpr int width = static_cast<int>(NC / NB);
    const int k = bin_of(nu);
    const auto &row = table[pressure_class(P)];
    first = row[static_cast<std::size_t>(width * k + 2 * group)];
    last = row[static_cast<std::size_t>(width * k + 2 * group + 1)];
}

bool no_lines(int first, int last) { return first == 0 || last <= 1 || last < first; }

// Sum over the lines first..last (from 1) of lineshape * weight.
template <class Line>
cplx line_sum(const RefractiveIndex &ri, int first, int last, const double *fre, double nu, Line line) {
    double re = 0.0, im = 0.0;
    for (int i = first - 1; i < last; ++i) {
        double gamma, delta, weight;
        line(i, gamma, delta, weight);
        const cplx f = ri.lineshape(nu, fre[i], gamma, delta);
        re += f.real() * weight;
        im += f.imag() * weight;
    }
    return {re, im};
}

double water_weight(double flin, double gl, double el, double nul, double T) {
    return flin * gl * std::exp(-el / T) * (1.0 - std::exp(-h_k * nul / T));
}

double oxygen_weight(double flin, double el, double nul, double T) {
    return flin * std::exp(-el / T) * (1.0 - std::exp(-h_k * nul / T));
}

double linear_weight(double flin, double el, double nul, double T) { return flin * std::exp(-el / T) * nul; }

// The lines of a catalogue of (fre, flin, el) with the common width rule and
// the "linear" weight (N2O, CO, ozone).
template <std::size_t NB, std::size_t NC>
cplx linear_molecule(const RefractiveIndex &ri, double T, double P, double nu, const double *fre,
                     const double *flin, const double *el, const std::int16_t (&sel)[3][NC], double mass,
                     double norm) {
    if (nu > 999.9) return {0.0, 0.0};
    int first, last;
    select<NB>(sel, nu, P, 0, first, last);
    if (no_lines(first, last)) return {0.0, 0.0};
    const cplx s = line_sum(ri, first, last, fre, nu, [&](int i, double &g, double &d, double &w) {
        g = ri.linebroadening(fre[i], T, P, mass, 0.0025, 0.76);
        d = 0.0;
        w = linear_weight(flin[i], el[i], fre[i], T);
    });
    return s * (nu / pi_ * norm * 1e-4);
}

} // namespace

cplx RefractiveIndex::lineshape(double nu, double nul, double g, double d) const {
    const double dm = g * g + (nu - nul) * (nu - nul);
    const double dp = g * g + (nu + nul) * (nu + nul);
    const double r = nu / nul;
    return {r * ((g * d + nul - nu) / dm - (g * d + nul + nu) / dp),
            r * ((g - (nul - nu) * d) / dm + (g - (nul + nu) * d) / dp)};
}

namespace {
double combine(double gl, double gd) {
    if (gl / gd < 1.25) return 0.535 * gl + std::sqrt(0.217 * gl * gl + 0.6931 * gd * gd);
    return gl;
}
} // namespace

double RefractiveIndex::linebroadening(double nul, double T, double P, double m, double w, double x) const {
    return combine(w * P * std::pow(300.0 / T, x), 4.3e-7 * nul * std::sqrt(T / m));
}

double RefractiveIndex::linebroadening_o2(double nul, double T, double P, double e, double m, double w,
                                          double x) const {
    const double gl = 0.001 * w * ((P - e) * std::pow(300.0 / T, x) + 1.1 * e * 300.0 / T);
    return combine(gl, 4.3e-7 * nul * std::sqrt(T / m));
}

double RefractiveIndex::interf_o2(double T, double P, double y0, double y1) const {
    return std::pow(300.0 / T, 0.8) * 0.001 * P * (y0 + y1 * 300.0 / T);
}

double RefractiveIndex::linebroadening_water(double nul, double T, double P, double e, double a, double r,
                                             double xa, double xs) const {
    double gl;
    if (r > 0.0) gl = 0.001 * a * ((P - e) * std::pow(300.0 / T, xa) + r * e * std::pow(300.0 / T, xs));
    else gl = 0.001 * a * ((P - e) * std::pow(300.0 / T, 0.68) + 4.5 * e * std::pow(300.0 / T, 0.8));
    return combine(gl, 3.58e-7 * nul * std::sqrt(T / 18.0));
}

double RefractiveIndex::linebroadening_hh18o_hh17o(double T, double P, double e, double d0, double dl,
                                                   double x) const {
    return (P / 1013.0) * d0 / std::pow(T / 300.0, x) *
           (1.0 + (100.0 * 18.0 * e / (8.315727226 * T)) * 0.0046 * T / P * (dl / d0 - 1.0));
}

// ---- water vapour -----------------------------------------------------------

cplx RefractiveIndex::mkSpecificRefractivity_hh16o(double T, double P, double e, double nu) const {
    if (nu > 999.9) return {0.0, 0.0};
    int first, last;
    select<T_::c_hh16o_bins>(T_::c_hh16o_select, nu, P, 0, first, last);
    if (no_lines(first, last)) return {0.0, 0.0};
    const auto &en = T_::c_hh16o_ensanche;
    const cplx s = line_sum(*this, first, last, T_::c_hh16o_fre, nu, [&](int i, double &g, double &d, double &w) {
        const double nul = T_::c_hh16o_fre[i];
        g = linebroadening_water(nul, T, P, e, en[i][0], en[i][1], en[i][2], en[i][3]);
        d = 0.0;
        w = water_weight(T_::c_hh16o_flin[i], T_::c_hh16o_gl[i], T_::c_hh16o_el[i], nul, T);
    });
    return s * (nu / pi_ * 1.43228381548875e-18 / (0.034278209 * std::pow(T, 1.5)) * 1e-4);
}

cplx RefractiveIndex::mkSpecificRefractivity_hh16o_v2(double T, double P, double e, double nu) const {
    if (nu > 999.9) return {0.0, 0.0};
    int first, last;
    select<T_::c_hh16o_v2_bins>(T_::c_hh16o_v2_select, nu, P, 0, first, last);
    if (no_lines(first, last)) return {0.0, 0.0};
    const auto &en = T_::c_hh16o_v2_ensanche;
    const cplx s =
        line_sum(*this, first, last, T_::c_hh16o_v2_fre, nu, [&](int i, double &g, double &d, double &w) {
            const double nul = T_::c_hh16o_v2_fre[i];
            g = linebroadening_water(nul, T, P, e, en[i][0], en[i][1], en[i][2], en[i][3]);
            d = 0.0;
            w = water_weight(T_::c_hh16o_v2_flin[i], T_::c_hh16o_v2_gl[i], T_::c_hh16o_v2_el[i], nul, T);
        });
    return s * (nu / pi_ * 1.3837799961010113e-18 / (0.034256116 * std::pow(T, 1.5)) * 1e-4);
}

namespace {
// H2 17O and H2 18O: the same layout, their own widths and normalisation.
template <std::size_t NB, std::size_t NC>
cplx minor_water(const RefractiveIndex &ri, double T, double P, double e, double nu, const double *fre,
                 const double *flin, const double *el, const double *gl, const double *dv0,
                 const double *dvlm, const double *tex, const std::int16_t (&sel)[3][NC], double norm) {
    if (nu > 999.9) return {0.0, 0.0};
    int first, last;
    select<NB>(sel, nu, P, 0, first, last);
    if (no_lines(first, last)) return {0.0, 0.0};
    const cplx s = line_sum(ri, first, last, fre, nu, [&](int i, double &g, double &d, double &w) {
        g = ri.linebroadening_hh18o_hh17o(T, P, e, dv0[i], dvlm[i], tex[i]);
        d = 0.0;
        w = water_weight(flin[i], gl[i], el[i], fre[i], T);
    });
    return s * (nu / pi_ * norm / std::pow(T, 1.5) * 1e-4);
}
} // namespace

cplx RefractiveIndex::mkSpecificRefractivity_hh17o(double T, double P, double e, double nu) const {
    return minor_water<T_::c_hh17o_bins>(*this, T, P, e, nu, T_::c_hh17o_fre, T_::c_hh17o_flin, T_::c_hh17o_el,
                                         T_::c_hh17o_gl, T_::c_hh17o_dv0, T_::c_hh17o_dvlm,
                                         T_::c_hh17o_temp_exp, T_::c_hh17o_select,
                                         1.43228381548875e-18 / 0.034412578);
}

cplx RefractiveIndex::mkSpecificRefractivity_hh18o(double T, double P, double e, double nu) const {
    return minor_water<T_::c_hh18o_bins>(*this, T, P, e, nu, T_::c_hh18o_fre, T_::c_hh18o_flin, T_::c_hh18o_el,
                                         T_::c_hh18o_gl, T_::c_hh18o_dv0, T_::c_hh18o_dvlm,
                                         T_::c_hh18o_temp_exp, T_::c_hh18o_select,
                                         1.43228381548875e-18 / 0.034571542);
}

cplx RefractiveIndex::mkSpecificRefractivity_hdo(double T, double P, double /*e*/, double nu) const {
    if (nu > 999.9) return {0.0, 0.0};
    cplx total{0.0, 0.0};
    const double t15 = std::pow(T, 1.5);
    const double norms[2] = {1.7966852221995002e-19 / (0.028263028 * t15),
                             1.2486393921912e-18 / (0.028263028 * t15)};
    for (int group = 0; group < 2; ++group) {
        int first, last;
        select<T_::c_hdo_bins>(T_::c_hdo_select, nu, P, group, first, last);
        if (first == 0) continue;
        --first;
        if (last != 0) --last;
        if (last < first || last == 0) continue;
        const double gamma = group == 0 ? 0.003 * P * std::pow(300.0 / T, 0.7) : 0.003 * P;
        double re = 0.0, im = 0.0;
        for (int i = first; i <= last; ++i) {
            const double nul = T_::c_hdo_fre[i];
            const cplx f = lineshape(nu, nul, gamma, 0.0);
            const double w = oxygen_weight(T_::c_hdo_flin[i], T_::c_hdo_el[i], nul, T);
            re += f.real() * w;
            im += f.imag() * w;
        }
        total += cplx(re, im) * (nu / pi_ * norms[group]);
    }
    return total * 1e-4;
}

// ---- oxygen -----------------------------------------------------------------

cplx RefractiveIndex::mkSpecificRefractivity_16o16o(double T, double P, double e, double nu) const {
    if (nu > 999.9) return {0.0, 0.0};
    int first, last;
    select<T_::c_16o16o_bins>(T_::c_16o16o_select, nu, P, 0, first, last);
    if (first == 0) return {0.0, 0.0};
    if (first <= 37 && std::fabs(T_::c_16o16o_fre[first - 1] - nu) > 50.0) first = 38;
    if (no_lines(first, last) || (last == 37 && first != 1)) return {0.0, 0.0};
    const auto &en = T_::c_16o16o_ensanche;
    const cplx s = line_sum(*this, first, last, T_::c_16o16o_fre, nu, [&](int i, double &g, double &d, double &w) {
        const double nul = T_::c_16o16o_fre[i];
        g = linebroadening_o2(nul, T, P, e, 32.0, en[i][0], en[i][1]);
        d = interf_o2(T, P, en[i][2], en[i][3]);
        w = oxygen_weight(T_::c_16o16o_flin[i], T_::c_16o16o_el[i], nul, T);
    });
    return s * (nu / pi_ * 1.4400154279799997e-22 / (0.72923 * T) * 1e-4);
}

namespace {
// Catalogues summed whole, with the weight of the main oxygen routine.
cplx oxygen_all_lines(const RefractiveIndex &ri, double T, double P, double e, double nu, int count,
                      const double *fre, const double *flin, const double *el, double mass, double norm) {
    if (nu > 999.9) return {0.0, 0.0};
    const cplx s = line_sum(ri, 1, count, fre, nu, [&](int i, double &g, double &d, double &w) {
        g = ri.linebroadening_o2(fre[i], T, P, e, mass, 2.0, 0.2);
        d = 0.0;
        w = oxygen_weight(flin[i], el[i], fre[i], T);
    });
    return s * (nu / pi_ * norm * 1e-4);
}
} // namespace

cplx RefractiveIndex::mkSpecificRefractivity_16o16o_vib(double T, double P, double e, double nu) const {
    return oxygen_all_lines(*this, T, P, e, nu, T_::c_16o16o_vib_count, T_::c_16o16o_vib_fre,
                            T_::c_16o16o_vib_flin, T_::c_16o16o_vib_el, 32.0,
                            1.4400154279799997e-22 / (0.72923 * T));
}

cplx RefractiveIndex::mkSpecificRefractivity_16o17o(double T, double P, double e, double nu) const {
    return oxygen_all_lines(*this, T, P, e, nu, T_::c_16o17o_count, T_::c_16o17o_fre, T_::c_16o17o_flin,
                            T_::c_16o17o_el, 33.0, 1.4400154279799997e-22 / (1.536568889 * T));
}

cplx RefractiveIndex::mkSpecificRefractivity_16o18o(double T, double P, double e, double nu) const {
    return oxygen_all_lines(*this, T, P, e, nu, T_::c_16o18o_count, T_::c_16o18o_fre, T_::c_16o18o_flin,
                            T_::c_16o18o_el, 34.0, 1.4400154279799997e-22 / (1.536568889 * T));
}

// ---- ozone, CO, N2O -----------------------------------------------------------

namespace {
double ozone_norm(double T, double q) { return (h_k / T) * 1.1692112779500003e-19 / (q * std::pow(T, 1.5)); }
} // namespace

cplx RefractiveIndex::mkSpecificRefractivity_16o16o16o(double T, double P, double nu) const {
    return linear_molecule<T_::c_16o16o16o_bins>(*this, T, P, nu, T_::c_16o16o16o_fre, T_::c_16o16o16o_flin,
                                                 T_::c_16o16o16o_el, T_::c_16o16o16o_select, 48.0,
                                                 ozone_norm(T, 0.649698902072));
}
cplx RefractiveIndex::mkSpecificRefractivity_16o16o17o(double T, double P, double nu) const {
    return linear_molecule<T_::c_16o16o17o_bins>(*this, T, P, nu, T_::c_16o16o17o_fre, T_::c_16o16o17o_flin,
                                                 T_::c_16o16o17o_el, T_::c_16o16o17o_select, 49.0,
                                                 ozone_norm(T, 1.344455353));
}
cplx RefractiveIndex::mkSpecificRefractivity_16o16o18o(double T, double P, double nu) const {
    return linear_molecule<T_::c_16o16o18o_bins>(*this, T, P, nu, T_::c_16o16o18o_fre, T_::c_16o16o18o_flin,
                                                 T_::c_16o16o18o_el, T_::c_16o16o18o_select, 50.0,
                                                 ozone_norm(T, 1.387429043));
}
cplx RefractiveIndex::mkSpecificRefractivity_16o17o16o(double T, double P, double nu) const {
    return linear_molecule<T_::c_16o17o16o_bins>(*this, T, P, nu, T_::c_16o17o16o_fre, T_::c_16o17o16o_flin,
                                                 T_::c_16o17o16o_el, T_::c_16o17o16o_select, 49.0,
                                                 ozone_norm(T, 0.664313224));
}
cplx RefractiveIndex::mkSpecificRefractivity_16o18o16o(double T, double P, double nu) const {
    return linear_molecule<T_::c_16o18o16o_bins>(*this, T, P, nu, T_::c_16o18o16o_fre, T_::c_16o18o16o_flin,
                                                 T_::c_16o18o16o_el, T_::c_16o18o16o_select, 50.0,
                                                 ozone_norm(T, 0.678068387));
}

cplx RefractiveIndex::mkSpecificRefractivity_co(double T, double P, double nu) const {
    return linear_molecule<T_::c_co_bins>(*this, T, P, nu, T_::c_co_fre, T_::c_co_flin, T_::c_co_el,
                                          T_::c_co_select, 28.0,
                                          (h_k / T) * 5.221283827200001e-21 / (0.3615187262 * T));
}

cplx RefractiveIndex::mkSpecificRefractivity_n2o(double T, double P, double nu) const {
    return linear_molecule<T_::c_n2o_bins>(*this, T, P, nu, T_::c_n2o_fre, T_::c_n2o_flin, T_::c_n2o_el,
                                           T_::c_n2o_select, 44.0,
                                           (h_k / T) * 1.0789293533550002e-20 / (1.6587397 * T));
}

// ---- layer values ------------------------------------------------------------

cplx RefractiveIndex::getRefractivity_h2o(double T, double P, double e, double nu) const {
    const double N = e * 6.023e23 * 217.0 / (T * 18.005059688);
    const double v = std::exp(-2322.92 / T);
    return N * (0.996984212 * (1.0 - v) * mkSpecificRefractivity_hh16o(T, P, e, nu) +
                0.996984212 * v * mkSpecificRefractivity_hh16o_v2(T, P, e, nu) +
                0.0020439 * mkSpecificRefractivity_hh18o(T, P, e, nu) +
                3.75e-4 * mkSpecificRefractivity_hh17o(T, P, e, nu));
}

cplx RefractiveIndex::getRefractivity_o2(double T, double P, double e, double nu) const {
    const double N = 0.2092 * P * 100.0 / (1.380662e-23 * T);
    const double v = std::exp(-2225.6234 / T);
    return N * (0.9951622 * (1.0 - v) * mkSpecificRefractivity_16o16o(T, P, e, nu) +
                0.9951622 * v * mkSpecificRefractivity_16o16o_vib(T, P, e, nu) +
                2.0 * 0.0020439 * mkSpecificRefractivity_16o18o(T, P, e, nu) +
                2.0 * 3.75e-4 * mkSpecificRefractivity_16o17o(T, P, e, nu));
}

cplx RefractiveIndex::getSpecificRefractivity_o3(double T, double P, double nu) const {
    return (mkSpecificRefractivity_16o16o16o(T, P, nu) + 7.5e-4 * mkSpecificRefractivity_16o16o17o(T, P, nu) +
            0.0040878 * mkSpecificRefractivity_16o16o18o(T, P, nu) +
            3.75e-4 * mkSpecificRefractivity_16o17o16o(T, P, nu) +
            0.0020439 * mkSpecificRefractivity_16o18o16o(T, P, nu)) /
           1.0072567;
}

cplx RefractiveIndex::mkSpecificRefractivity_cnth2o(double T, double P, double e, double nu) const {
    const double th = 300.0 / T;
    return {(4.163 * th + 0.239) * e * th * nu * 0.0012008 / 57.29578,
            ((P - e) / 1013.0) * (e / 1013.0) * 0.0315 * (nu / 225.0) * (nu / 225.0) * th * th * th};
}

cplx RefractiveIndex::mkSpecificRefractivity_cntdry(double T, double P, double e, double nu) const {
    const double th = 300.0 / T;
    const double pd = P - e;
    const double gamma = 5.6e-4 * P * std::pow(th, 0.8);
    const double s = 6.14e-5 * pd * th * th;
    const double D = gamma * gamma + nu * nu;
    return {(0.2588 * pd * th - nu * nu * s / D) * nu * 0.0012008 / 57.29578,
            (s * nu * gamma / D + 1.4e-12 * pd * pd * std::pow(th, 3.5) * nu * 0.85633) * nu * 0.182 / 4340.0};
}

} // namespace atm
