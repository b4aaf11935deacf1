#include "karven/core/numerics/baselines.h"

#include <algorithm>
#include <string>

#include "karven/analysis/rec_baserange.h"
#include "karven/analysis/rec_brbuf.h"
#include "karven/core/message.h"
#include "karven/core/numerics/regressions.h"
#include "karven/core/numerics/polyfit.h"
#include "karven/core/numerics/report.h"

namespace {

constexpr int max_ranges = 5;

bool blanked(double v, double lower, double upper) { return !(v < lower || v > upper); }

// The count checks of the ranges by numbers: none (code none_code,
// continuing) and more than 5 (code many_code, returning). false to stop.
bool range_count(const std::string &tag, const char *undefined, const char *possible, int none_code, int many_code,
                 int &error) {
    const int count = karven_baserange.nrangesn;
    if (count == 0) {
        mimessage3(tag + undefined);
        error = none_code;
    }
    if (count > max_ranges) {
        numerics_both("(A,I3,A)", {tag + ": Only ", max_ranges, possible});
        error = many_code;
        return false;
    }
    return true;
}

// The first invalid range (1 <= first, last <= n), reported; false then.
bool ranges_valid(const std::string &text, int n, int code, int &error) {
    const auto &br = karven_baserange;
    for (int h = 1; h <= br.nrangesn; ++h) {
        const int f = br.brnf[static_cast<std::size_t>(h - 1)], l = br.brnl[static_cast<std::size_t>(h - 1)];
        if (f >= 1 && f <= n && l >= 1 && l <= n) continue;
        numerics_both("(A,I3,A,I4,A,I4)", {text, h, ":", f, " to", l});
        error = code;
        return false;
    }
    return true;
}

void subtract(std::span<double> data, int n, double lower, double upper, auto base) {
    for (int k = 1; k <= n; ++k) {
        double &v = data[static_cast<std::size_t>(k - 1)];
        if (!blanked(v, lower, upper)) v -= base(k);
    }
}

} // namespace

void mivecbas0(std::span<double> data, std::span<double> plot, int n, bool doplot, double lower, double upper,
               int &error) {
    if (!range_count("vecBas0", ": RANGE not defined !", " RANGEs are possible !", 1, 2, error)) return;
    if (error != 0) return;
    if (!ranges_valid("vecBas0: Wrong base RANGE #", n, 3, error)) return;
    const auto &br = karven_baserange;
    double sum = 0.0;
    long count = 0;
    for (int h = 1; h <= br.nrangesn; ++h) {
        long in_range = 0;
        for (int k = br.brnf[static_cast<std::size_t>(h - 1)]; k <= br.brnl[static_cast<std::size_t>(h - 1)]; ++k) {
            const double v = data[static_cast<std::size_t>(k - 1)];
            if (blanked(v, lower, upper)) continue;
            sum += v;
            ++in_range;
        }
        if (in_range == 0) {
            numerics_both("(A,I3,A)", {"vecBas0: Only blanked data in", h, " baseline range !"});
            mimessage3("         No action.");
            error = 4;
            return;
        }
        count += in_range;
    }
    const double level = sum / static_cast<double>(count);
    if (doplot) {
        if (static_cast<long>(plot.size()) < n) mimessage3("vecBas0: Can't plot the base");
        else std::fill(plot.begin(), plot.begin() + n, level);
    }
    subtract(data, n, lower, upper, [&](int) { return level; });
}

void mivecbas1(std::span<double> data, std::span<double> plot, std::span<double> xw, std::span<double> yw, int n,
               bool doplot, double lower, double upper, int &error) {
    if (static_cast<long>(xw.size()) < n || static_cast<long>(yw.size()) < n) {
        mimessage3("vecBas1: Working buffers too small");
        error = 1;
        return;
    }
    if (!range_count("vecBas1", ": Base RANGE not defined !", " RANGEs are possible !", 2, 3, error)) return;
    if (error != 0) return;
    if (!ranges_valid("vecBas1: Wrong base RANGE #", n, 4, error)) return;
    const auto &br = karven_baserange;
    long m = 0;
    for (int h = 1; h <= br.nrangesn; ++h) {
        long in_range = 0;
        for (int k = br.brnf[static_cast<std::size_t>(h - 1)]; k <= br.brnl[static_cast<std::size_t>(h - 1)]; ++k) {
            const double v = data[static_cast<std::size_t>(k - 1)];
            if (blanked(v, lower, upper)) continue;
            xw[static_cast<std::size_t>(m)] = k;
            yw[static_cast<std::size_t>(m)] = v;
            ++m;
            ++in_range;
        }
        if (in_range < 2) {
            numerics_both("(A,I3,A)", {"vecBas1: Only blanked data in", h, " baseline range"});
            mimessage3("         No action.");
            error = 5;
            return;
        }
    }
    // The line cannot be fitted when every point has the same channel (its
    // denominator vanishes).
    if (std::all_of(xw.begin(), xw.begin() + m, [&](double v) { return v == xw[0]; })) {
        mimessage3("vecBas1: No regression !");
        error = 6;
        return;
    }
    double a = 0.0, b = 1.0;
    milinregr1(xw, yw, m, a, b);
    if (doplot) {
        if (static_cast<long>(plot.size()) < n) {
            mimessage3("vecBas1: Can't plot the base");
        } else {
            for (int k = 1; k <= n; ++k) {
                xw[static_cast<std::size_t>(k - 1)] = k;
                plot[static_cast<std::size_t>(k - 1)] = a + b * k;
            }
        }
    }
    subtract(data, n, lower, upper, [&](int k) { return a + b * k; });
}

void mivecbasbrpo(std::span<double> x, std::span<const double> data, std::span<double> weights, int n, int poffset,
                  double lower, double upper, int &error) {
    const auto &pb = karven_brbuf;
    long marked = 0, usable = 0;
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        x[i] = k;
        const long entry = static_cast<long>(k) + poffset - 1;
        const bool in = entry >= 0 && entry < static_cast<long>(pb.brbuf.size()) &&
                        pb.brbuf[static_cast<std::size_t>(entry)] >= 1;
        if (in) ++marked;
        const bool use = in && !blanked(data[i], lower, upper);
        weights[i] = use ? 1.0 : 0.0;
        if (use) ++usable;
    }
    if (n <= 0 || marked == 0) mimessage3("vecBas: BASE RANGE not set !");
    if (usable == 0) {
        mimessage3("vecBas: Only blanked data in BASE RANGE");
        error = 11;
    } else if (usable == 1) {
        mimessage3("vecBas: Only one not blanked point in BASE RANGE");
        error = 12;
    }
}

void mivecbas(std::span<double> x, std::span<double> data, std::span<double> fit, std::span<double> weights, int n,
              int poffset, int order, double lower, double upper, int &error) {
    if (n > static_cast<long>(x.size()) || n > static_cast<long>(data.size()) || n > static_cast<long>(fit.size()) ||
        n > static_cast<long>(weights.size())) {
        numerics_both("(A,4I5)", {"vecBas: Max. number of data is min. of ", static_cast<int>(x.size()),
                                  static_cast<int>(data.size()), static_cast<int>(fit.size()),
                                  static_cast<int>(weights.size())});
        error = 1;
        return;
    }
    const auto &br = karven_baserange;
    switch (br.modebr) {
    case 1: {
        if (!range_count("vecBas", ": BASE RANGE not defined !", " RANGEs are possible", 2, 3, error)) return;
        if (error != 0) return;
        if (!ranges_valid("vecBas: Wrong BASE RANGE #", n, 4, error)) return;
        for (int k = 1; k <= n; ++k) {
            x[static_cast<std::size_t>(k - 1)] = k;
            weights[static_cast<std::size_t>(k - 1)] = 0.0;
        }
        for (int h = 1; h <= br.nrangesn; ++h) {
            long in_range = 0;
            for (int k = br.brnf[static_cast<std::size_t>(h - 1)]; k <= br.brnl[static_cast<std::size_t>(h - 1)]; ++k) {
                if (blanked(data[static_cast<std::size_t>(k - 1)], lower, upper)) continue;
                weights[static_cast<std::size_t>(k - 1)] = 1.0;
                ++in_range;
            }
            if (in_range == 0) {
                numerics_both("(A,I3,A)", {"vecBas: Only blanked data in", h, " BASE RANGE !"});
                error = 5;
                return;
            }
        }
        break;
    }
    case 2:
    case 3:
    case 4:
    case 6:
    case 7: {
        const auto &pb = karven_brbuf;
        if (static_cast<long>(pb.lheadbr) + pb.ndtbr < static_cast<long>(n) + poffset) {
            mimessage3("vecBas: Pointer array too smal");
            error = 1;
            return;
        }
        mivecbasbrpo(x, data, weights, n, poffset, lower, upper, error);
        if (error != 0) return;
        break;
    }
    default:
        numerics_both("(A,I3)", {"vecBas: Unknown BASE RANGE #:", br.modebr});
        error = 13;
        return;
    }
    int flag = 0;
    mipolyfit1(x, data, fit, weights, n, order, flag);
    if (flag != 0) {
        error = flag;
        return;
    }
    subtract(data, n, lower, upper, [&](int k) { return fit[static_cast<std::size_t>(k - 1)]; });
}
