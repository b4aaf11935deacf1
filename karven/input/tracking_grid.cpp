// The fast tracking deviations gridded onto the sample dates with a box
// kernel of one fast-trace interval, and the blanking of samples between
// fast traces that did not track.
#include <algorithm>
#include <cmath>
#include <vector>

#include "karven/calibration/kernel_table.h"
#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/search.h"
#include "karven/input/rec_daps.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"
#include "karven/mapping/convolution_1d.h"
#include "karven/mapping/rec_cfpar.h"

void mcreaombfitsgr(std::span<const double> aft, std::span<const double> traz, std::span<const double> trel,
                    std::span<const double> mjd, std::span<double> oaz, std::span<double> oel, int lheadtr,
                    int ntr, int lheads, int ns, double blankv, double bvmn, double bvmx, double tincasf,
                    bool use_flags, int &status) {
    auto &cf = karven_cfpar;
    if (tincasf < 1e-35) {
        mimessage3("reaOMBfitsGr: tIncASF <= 0 !");
        mimessage3(free_line({"             (=", static_cast<float>(tincasf), ")"}));
        status = 1;
        return;
    }
    cf.nrcf = 1;
    mimessage3("reaOMBfitsGr: Griding of type 2 conv. function #6");
    cf.nper = 4;
    cf.npixper = 500;
    cf.wcftu = tincasf + 1e-9;
    mcreaombfitsgr2(aft, traz, trel, mjd, oaz, oel, lheadtr, ntr, lheads, ns, blankv, bvmn, bvmx, tincasf, status);
    if (!use_flags) return;
    std::int64_t f = 0, l = 0;
    if (status == 0) mifindstartend(aft, lheadtr, ntr, bvmn, bvmx, f, l, status);
    if (status != 0) return;
    miutrflazel(aft, mjd, oaz, lheads, ns, 2, blankv, bvmn, bvmx, f, l);
    miutrflazel(aft, mjd, oel, lheads, ns, 3, blankv, bvmn, bvmx, f, l);
}

void mcreaombfitsgr2(std::span<const double> aft, std::span<const double> traz, std::span<const double> trel,
                     std::span<const double> mjd, std::span<double> oaz, std::span<double> oel, int lheadtr,
                     int ntr, int lheads, int ns, double blankv, double bvmn, double bvmx, double tincasf,
                     int &status) {
    auto &cf = karven_cfpar;
    if (ntr < 1 || ns < 1) {
        mimessage3("reaOMBfitsGr2: ERROR ! nASFsu<1 .or. nXYi<1");
        mimessage3(free_line({"              nASFsu", ntr, " nXYi", ns}));
        status = 1;
        return;
    }
    if (tincasf < 1e-35) {
        mimessage3("reaOMBfitsGr2: ERROR ! tIncASF~0");
        status = 2;
        return;
    }
    // The weights cover the whole sample array so that the sample range keeps its indices.
    std::vector<double> wt;
    if (!karven_alloc(wt, static_cast<std::int64_t>(lheads) + ns)) {
        mimessage3("reaOMBfitsGr2: Can't allocate the WEIGHTS for griding");
        status = karven_alloc_failure;
        return;
    }
    cf.wcfttu = cf.nrcf == 1 ? tincasf * 0.5 : cf.nper * cf.wcftu;
    cf.cfxpar = {cf.wcfttu / std::fabs(tincasf), cf.wcftu / std::fabs(tincasf), 2.0, 0.425, 2.0, 0.003345};
    const std::int64_t n = std::llround(std::max(1.0, cf.cfxpar[0] + 0.995));
    const std::int64_t need = static_cast<std::int64_t>(cf.npixper) * 2 * n + 1;
    if (!cf.cfx.empty() && static_cast<std::int64_t>(cf.cfx.size()) != need) karven_free(cf.cfx);
    if (cf.cfx.empty()) {
        if (!karven_alloc(cf.cfx, need)) {
            mimessage3("reaOMBfitsGr2: Can't allocate the convolution function in X");
            status = karven_alloc_failure;
            return;
        }
        cf.dimcfx = static_cast<std::int32_t>(need);
    }
    auto finish = [&] {
        karven_free(cf.cfx);
        cf.cfxpar = {};
    };
    micalccv2cf(cf.nrcf, cf.cfxpar, cf.nper, cf.npixper, cf.cfx, cf.cfxbias, status);
    if (status != 0) {
        finish();
        return;
    }
    auto pass = [&](std::span<const double> values, std::span<double> out, const char *what, int &st) {
        const auto a = static_cast<std::size_t>(lheads), b = a + static_cast<std::size_t>(ns);
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(a), out.begin() + static_cast<std::ptrdiff_t>(b), 0.0);
        std::fill(wt.begin() + static_cast<std::ptrdiff_t>(a), wt.begin() + static_cast<std::ptrdiff_t>(b), 0.0);
        micv2v(aft, values, mjd, out, wt, cf.cfx, lheadtr, ntr, lheads, ns, blankv, bvmn, bvmx, tincasf, 0.0,
               cf.nrcf, cf.wcfttu, cf.cfxbias, cf.npixper, 1.0, st);
        if (st != 0) {
            mimessage3(std::string("reaOMBfitsGr2: Can't grid ") + what);
            return;
        }
        minorm1(out, wt, lheads, ns, blankv, 1.0, -1.0, st);
    };
    int staz = 0;
    pass(traz, oaz, "AZIMUTH or X", staz);
    pass(trel, oel, "ELEVATION or Y", status);
    if (status == 0 && staz != 0) status = staz;
    finish();
}

void miutrflazel(std::span<const double> aft, std::span<const double> mjd, std::span<double> out, int lheads,
                 int ns, int code, double blankv, double bvmn, double bvmx, std::int64_t first, std::int64_t last) {
    const std::vector<std::int32_t> *flags = code == 2   ? &karven_daps.aztrackflag
                                             : code == 3 ? &karven_daps.eltrackflag
                                                         : nullptr;
    if (flags == nullptr) return;
    auto ok = [&](std::int64_t k) {
        const auto i = static_cast<std::size_t>(k - 1);
        return i < flags->size() && (*flags)[i] == 1;
    };
    auto T = [&](std::int64_t k) { return aft[static_cast<std::size_t>(k - 1)]; };
    const double g = T(first), h = T(last);
    std::int64_t s = first;
    for (std::int64_t i = lheads + 1; i <= static_cast<std::int64_t>(lheads) + ns; ++i) {
        const double t = mjd[static_cast<std::size_t>(i - 1)];
        double &o = out[static_cast<std::size_t>(i - 1)];
        if ((bvmn <= t && t <= bvmx) || t < g || t > h) continue;
        if (t == g) {
            if (!ok(first)) o = blankv;
        } else if (t == h) {
            if (!ok(last)) o = blankv;
        } else {
            // Every interval that holds t (two when t is a trace date).
            std::int64_t found = 0;
            for (std::int64_t j = s; j <= last - 1; ++j) {
                if (T(j) > t) break;
                if (T(j) <= t && t <= T(j + 1)) {
                    if (!ok(j) || !ok(j + 1)) o = blankv;
                    found = j;
                }
            }
            if (found != 0) s = found;
        }
    }
}
