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
// output index (in increasing order, or decreasing when backwards: times
// that run backwards are walked from their end) it finds the pair (k1, k2)
// of input samples, clamped to [f, l]; pair.set(k1, k2) prepares a pair and
// pair.value(t) gives the output of a time. A blanked time (skip_blanked,
// window [lo, hi]) gets the blanking value. Returns false after reporting a
// pair that cannot be used. The pair and the output live in registers: the
// pair is a local copy and the output a plain pointer.
template <class Pair, class Missing>
bool walk(std::span<const double> x, std::span<const double> xo, double *out, std::int64_t f, std::int64_t l,
          std::int64_t lheadou, std::int64_t nxyou, bool backwards, bool skip_blanked, double blank, double lo,
          double hi, const char *tag, Pair pair, Missing missing) {
    const double *X = x.data() - 1; // 1-based
    const double *T = xo.data() - 1;
    double *Y = out - 1;
    std::int64_t s = f, k1 = f, k2 = f;
    const double xf = X[f], xl = X[l];
    const std::int64_t first = backwards ? lheadou + nxyou : lheadou + 1, step = backwards ? -1 : 1;
    // Times of the pair in use; a time within them keeps the pair (the
    // rules below would choose it again).
    double a = 1.0, b = 0.0;
    for (std::int64_t n = 0, i = first; n < nxyou; ++n, i += step) {
        const double t = T[i];
        if (skip_blanked && lo <= t && t <= hi) {
            Y[i] = blank;
            continue;
        }
        if (a <= t && t <= b) {
            Y[i] = pair.value(t);
            continue;
        }
        if (t <= xf) {
            k1 = f;
            k2 = std::min(f + 1, l);
        } else if (t >= xl) {
            k1 = l - 1;
            k2 = l;
        } else {
            // No bracket can start before a sample whose successor lies
            // below t: step over those, then look for the first bracket.
            std::int64_t j = std::max(s, f);
            while (j < l - 1 && X[j + 1] < t)
                ++j;
            for (; j <= l - 1; ++j)
                if (X[j] <= t && t <= X[j + 1]) {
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
        a = X[k1];
        b = X[k2];
        pair.set(k1, k2);
        Y[i] = pair.value(t);
    }
    return true;
}

// A pair of the interpolation: its line, or the blanking value when a time
// or value of the pair is blanked or, with flags, a flag is not 1.
struct line_pair {
    const double *x, *y;
    const std::int32_t *flags;
    std::size_t nflags;
    double blank, lo, hi;
    bool usable = false;
    double x1 = 0.0, y1 = 0.0, slope = 0.0;
    bool bl(double v) const { return lo <= v && v <= hi; }
    bool flag_ok(std::int64_t k) const {
        return static_cast<std::size_t>(k - 1) < nflags && flags[k - 1] == 1;
    }
    void set(std::int64_t k1, std::int64_t k2) {
        x1 = x[k1 - 1];
        y1 = y[k1 - 1];
        const double x2 = x[k2 - 1], y2 = y[k2 - 1];
        usable = !(flags && !(flag_ok(k1) && flag_ok(k2))) && !(bl(x1) || bl(x2) || bl(y1) || bl(y2));
        slope = usable ? (y2 - y1) / (x2 - x1) : 0.0;
    }
    double value(double t) const { return usable ? y1 + slope * (t - x1) : blank; }
};

// A pair of the marking: the mark when either value exceeds the limit.
struct mark_pair {
    const double *y;
    double mark, limit;
    double v = 0.0;
    void set(std::int64_t k1, std::int64_t k2) {
        v = (std::fabs(y[k1 - 1]) > limit || std::fabs(y[k2 - 1]) > limit) ? mark : 0.0;
    }
    double value(double) const { return v; }
};

// Interpolation of one range with (or without) tracking flags.
void interpolate(std::span<const double> x, std::span<const double> y, std::span<const double> xo,
                 std::span<double> yo, std::int64_t lheadou, std::int64_t nxyou, bool backwards, int nrdap,
                 double blank, double lo, double hi, std::int64_t f, std::int64_t l, bool flags, int &status) {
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
    const line_pair pair{x.data(), y.data(), fl ? fl->data() : nullptr, fl ? fl->size() : 0, blank, lo, hi};
    const bool ok = walk(x, xo, yo.data(), f, l, lheadou, nxyou, backwards, true, blank, lo, hi, "intr1DAPs", pair,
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
    // Output times that run backwards are walked from their end, so that the
    // bracket search goes forward as for increasing times.
    const bool backwards = xou[static_cast<std::size_t>(lo_ - 1)] < xou[static_cast<std::size_t>(fo - 1)];
    interpolate(xin, yin, xou, you, lheadou, nxyou, backwards, nrdap, blank, lo, hi, f, l, use_flags, status);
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
    const bool ok = walk(xin, xou, you.data(), f, l, lheadou, nxyou, false, false, mark, 0.0, 0.0, "intr2DAPs",
                         mark_pair{yin.data(), mark, limit}, [&] {
                             if (const char *w = word2(nrdap))
                                 mimessage3(std::string("intr2DAPs: Can't find the neighbours for ") + w + " !");
                         });
    if (!ok) status = 1;
}
