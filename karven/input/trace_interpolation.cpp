// One antenna-trace quantity brought onto another time axis: linear
// interpolation between the bracketing input samples, linear extrapolation
// beyond the ends, optionally only between samples flagged as tracking.
#include <algorithm>
#include <cmath>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/search.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_daps.h"
#include "karven/input/traces.h"
#include "karven/input/traces_support.h"

namespace {

const char *word1(int code) {
    static const char *words[] = {"MJD", "AZIMUTH", "ELEVATION", "X", "Y", "tracking in azim", "tracking in elev",
                                  "lstDAP"};
    return code >= 1 && code <= 8 ? words[code - 1] : nullptr;
}
const char *word2(int code) {
    static const char *words[] = {"MJD", "AZIMUTH", "ELEVATION", "X", "Y", "X errors", "Y errors"};
    return code >= 1 && code <= 7 ? words[code - 1] : nullptr;
}

void size_error(const char *tag, const char *label, std::size_t size, std::int64_t need, int nrdap,
                bool with_code) {
    mimessage3(std::string(tag) + ": ERROR !");
    if (with_code)
        mimessage3(free_line({"          nrDAP", nrdap, label, static_cast<long>(size), " required",
                              static_cast<long>(need)}));
    else
        mimessage3(free_line({label, static_cast<long>(size), " required", static_cast<long>(need)}));
}

// The bracket walk shared by the interpolation and the marking. For each
// output index in increasing order (blanked times excepted, when skip is
// given) it finds the pair (k1, k2) of input samples, clamped to [f, l],
// and hands it to take(i, t, k1, k2). Returns false after reporting a pair
// that cannot be used.
template <class Blanked, class Take, class Missing>
bool walk(std::span<const double> x, std::span<const double> xo, std::int64_t f, std::int64_t l,
          std::int64_t lheadou, std::int64_t nxyou, const char *tag, Blanked skip, Take take, Missing missing) {
    auto X = [&](std::int64_t k) { return x[static_cast<std::size_t>(k - 1)]; };
    std::int64_t s = f, k1 = f, k2 = f;
    const double xf = X(f), xl = X(l);
    for (std::int64_t i = lheadou + 1; i <= lheadou + nxyou; ++i) {
        const double t = xo[static_cast<std::size_t>(i - 1)];
        if (skip(i, t)) continue;
        if (t <= xf) {
            k1 = f;
            k2 = std::min(f + 1, l);
        } else if (t >= xl) {
            k1 = l - 1;
            k2 = l;
        } else {
            for (std::int64_t j = s; j <= l - 1; ++j)
                if (X(j) <= t && t <= X(j + 1)) {
                    k1 = j;
                    k2 = j + 1;
                    break;
                }
        }
        k1 = std::max(k1, f);
        k2 = std::min(k2, l);
        if (k2 <= k1) {
            missing();
            return false;
        }
        if (k2 - k1 != 1) {
            mimessage3(free_line({std::string(tag) + ": ERROR ! first", static_cast<long>(k1), " last",
                                  static_cast<long>(k2)}));
            return false;
        }
        s = k1;
        take(i, t, k1, k2);
    }
    return true;
}

// Interpolation of one range with (or without) tracking flags.
void interpolate(std::span<const double> x, std::span<const double> y, std::span<const double> xo,
                 std::span<double> yo, std::int64_t lheadou, std::int64_t nxyou, int nrdap, double blank, double lo,
                 double hi, std::int64_t f, std::int64_t l, bool flags, int &status) {
    const std::vector<std::int32_t> *fl = nullptr;
    if (flags) {
        if (nrdap == 2)
            fl = &karven_daps.aztrackflag;
        else if (nrdap == 3)
            fl = &karven_daps.eltrackflag;
        else {
            mimessage3("intr1DAPsuTrFlExtr: Incorrect DAP number !");
            status = 1;
            return;
        }
    }
    auto bl = [lo, hi](double v) { return lo <= v && v <= hi; };
    auto flag_ok = [fl](std::int64_t k) {
        return static_cast<std::size_t>(k - 1) < fl->size() && (*fl)[static_cast<std::size_t>(k - 1)] == 1;
    };
    const bool ok = walk(
        x, xo, f, l, lheadou, nxyou, "intr1DAPs",
        [&](std::int64_t i, double t) {
            if (!bl(t)) return false;
            yo[static_cast<std::size_t>(i - 1)] = blank;
            return true;
        },
        [&](std::int64_t i, double t, std::int64_t k1, std::int64_t k2) {
            double &out = yo[static_cast<std::size_t>(i - 1)];
            if (fl && !(flag_ok(k1) && flag_ok(k2))) {
                out = blank;
                return;
            }
            const double x1 = x[static_cast<std::size_t>(k1 - 1)], x2 = x[static_cast<std::size_t>(k2 - 1)];
            const double y1 = y[static_cast<std::size_t>(k1 - 1)], y2 = y[static_cast<std::size_t>(k2 - 1)];
            if (bl(x1) || bl(x2) || bl(y1) || bl(y2)) {
                out = blank;
                return;
            }
            const double slope = (y2 - y1) / (x2 - x1);
            out = y1 + slope * (t - x1);
        },
        [&] { miintr1dapsmes(nrdap); });
    if (!ok) status = 1;
}

void verbose_range(const char *label, std::span<const double> v, std::int64_t head, std::int64_t n, bool window,
                   double lo, double hi) {
    double mn = 0.0, mx = 0.0;
    int flag = 0;
    if (window)
        mimnmx2r8(v, head, n, lo, hi, mn, mx, flag);
    else
        mimnmx1r8(v, head, n, mn, mx, flag);
    mimessage3(free_line({std::string("intr1DAPs: ") + label + ": mn", mn, " mx", mx}));
}

} // namespace

void miintr1dapsmes(int nrdap) {
    if (const char *w = word1(nrdap)) mimessage3(std::string("intr1DAPs: Can't find the neighbours for ") + w + " !");
}

void miintr1daps(std::span<const double> xin, std::span<const double> yin, std::span<const double> xou,
                 std::span<double> you, int lheadin, int nxyin, int lheadou, int nxyou, int nrdap, double blank,
                 double lo, double hi, bool use_flags, bool verbose, int &status) {
    int code = 0;
    if (nxyin < 1) {
        mimessage3("intr1DAPs: NO input data !");
        code = 1;
    } else if (nxyin == 1) {
        mimessage3("intr1DAPs: Only 1 input data value -> can't interpolate !");
        code = 2;
    }
    if (nxyou < 1) {
        mimessage3("intr1DAPs: NO output data !");
        code = 3;
    }
    const std::int64_t needin = static_cast<std::int64_t>(lheadin) + nxyin;
    const std::int64_t needou = static_cast<std::int64_t>(lheadou) + nxyou;
    const struct {
        std::size_t size;
        std::int64_t need;
        const char *label;
        int code;
    } sizes[] = {{xin.size(), needin, " dim. of xIn", 4},
                 {yin.size(), needin, " dim. of yIn", 5},
                 {xou.size(), needou, " dim. of xOu", 6},
                 {you.size(), needou, " dim. of yOu", 7}};
    for (const auto &sz : sizes)
        if (static_cast<std::int64_t>(sz.size) < sz.need) {
            size_error("intr1DAPs", sz.label, sz.size, sz.need, nrdap, true);
            code = sz.code;
        }
    if (code != 0) {
        status = code;
        return;
    }
    if (verbose) {
        if (const char *w = word1(nrdap)) mimessage3(std::string("intr1DAPs: Interpolating ") + w);
        mimessage3(free_line({"intr1DAPs: lHeadIn", lheadin, " nXYin", nxyin}));
        mimessage3(free_line({"intr1DAPs: lHeadOu", lheadou, " nXYou", nxyou}));
        verbose_range("xIn", xin, lheadin, nxyin, false, lo, hi);
        verbose_range("yIn", yin, lheadin, nxyin, false, lo, hi);
        verbose_range("xOu", xou, lheadou, nxyou, true, lo, hi);
    }
    std::int64_t f = 0, l = 0, fo = 0, lo_ = 0;
    int e = 0;
    mifindstartend(xin, lheadin, nxyin, lo, hi, f, l, e);
    if (e == 0) mifindstartend(xou, lheadou, nxyou, lo, hi, fo, lo_, e);
    if (e != 0) {
        // Fewer than two usable times: nothing can be interpolated, and the
        // outputs say so.
        std::fill(you.begin() + lheadou, you.begin() + lheadou + nxyou, blank);
        return;
    }
    if (xin[static_cast<std::size_t>(l - 1)] <= xin[static_cast<std::size_t>(f - 1)]) {
        mimessage3("intr1DAPs: Input X must be strictly increasing");
        status = 13;
        return;
    }
    if (use_flags && nrdap != 2 && nrdap != 3) {
        mimessage3("intr1DAPs: Tracking flags can be used only for encoder azimuth or elevation");
        status = 12;
        return;
    }
    if (xou[static_cast<std::size_t>(lo_ - 1)] < xou[static_cast<std::size_t>(fo - 1)]) {
        std::vector<double> w1;
        if (!karven_alloc(w1, static_cast<std::int64_t>(xou.size()))) {
            mimessage3("intr1DAPs: Can't allocate w1");
            status = karven_alloc_failure;
            return;
        }
        std::reverse_copy(xou.begin() + lheadou, xou.begin() + lheadou + nxyou, w1.begin() + lheadou);
        interpolate(xin, yin, w1, you, lheadou, nxyou, nrdap, blank, lo, hi, f, l, use_flags, status);
        std::reverse(you.begin() + lheadou, you.begin() + lheadou + nxyou);
    } else {
        interpolate(xin, yin, xou, you, lheadou, nxyou, nrdap, blank, lo, hi, f, l, use_flags, status);
    }
    if (verbose) verbose_range("yOu", you, lheadou, nxyou, true, lo, hi);
}

void miintr2daps(std::span<const double> xin, std::span<const double> yin, std::span<const double> xou,
                 std::span<double> you, int lheadin, int nxyin, int lheadou, int nxyou, int nrdap, double mark,
                 double, double limit, int &status) {
    int code = 0;
    if (nxyin < 1) {
        mimessage3("intr2DAPs: NO input data !");
        code = 1;
    } else if (nxyin == 1) {
        mimessage3("intr2DAPs: Only 1 input data value -> can't interpolate !");
        code = 2;
    }
    if (nxyou < 1) {
        mimessage3("intr2DAPs: NO output data !");
        code = 3;
    }
    const std::int64_t needou = static_cast<std::int64_t>(lheadou) + nxyou;
    if (static_cast<std::int64_t>(xou.size()) < needou) {
        size_error("intr2DAPs", "          Dim. of xOu", xou.size(), needou, nrdap, false);
        code = 4;
    }
    if (static_cast<std::int64_t>(you.size()) < needou) {
        size_error("intr2DAPs", "          Dim. of yOu", you.size(), needou, nrdap, false);
        code = 5;
    }
    if (code != 0) {
        status = code;
        return;
    }
    const std::int64_t f = lheadin + 1, l = static_cast<std::int64_t>(lheadin) + nxyin;
    const bool ok = walk(
        xin, xou, f, l, lheadou, nxyou, "intr2DAPs", [](std::int64_t, double) { return false; },
        [&](std::int64_t i, double, std::int64_t k1, std::int64_t k2) {
            const double a = yin[static_cast<std::size_t>(k1 - 1)], b = yin[static_cast<std::size_t>(k2 - 1)];
            you[static_cast<std::size_t>(i - 1)] = (std::fabs(a) > limit || std::fabs(b) > limit) ? mark : 0.0;
        },
        [&] {
            if (const char *w = word2(nrdap))
                mimessage3(std::string("intr2DAPs: Can't find the neighbours for ") + w + " !");
        });
    if (!ok) status = 1;
}
