#include "karven/core/numerics/nllsf.h"

#include <algorithm>
#include <cmath>

#include "karven/core/message.h"
#include "karven/core/numerics/elementwise.h"
#include "karven/core/numerics/linsys.h"
#include "karven/core/numerics/report.h"
#include "karven/core/rec_message.h"
#include "karven/core/rec_verbose.h"

namespace {

constexpr int step_cap = 199;

enum class limits { reported, silent };

// The grid search of the three fits; eval fills yfit from a.
template <class Eval>
void grid_search(std::span<const double> y, std::span<const double> w, int npts, std::span<double> a,
                 std::span<const double> amin, std::span<const double> amax, std::span<double> deltaa,
                 std::span<double> sigmaa, int nterms, int mode, std::span<double> yfit, double &chisqr,
                 limits reporting, Eval eval) {
    chisqr = 0.0;
    if (nterms >= npts) return;
    const double free = static_cast<double>(npts - nterms);
    const auto chi = [&] {
        return mode != 0 ? michisqwt(y, w, yfit, npts, free) : michisqnw(y, yfit, npts, free);
    };
    for (int j = 1; j <= nterms; ++j) {
        double &aj = a[static_cast<std::size_t>(j - 1)];
        const double lo = amin[static_cast<std::size_t>(j - 1)], hi = amax[static_cast<std::size_t>(j - 1)];
        const auto check = [&] {
            if (reporting == limits::silent) {
                aj = std::min(hi, std::max(lo, aj));
                return;
            }
            if (aj < lo) {
                minllsf1msg1(amin, nterms, j);
                aj = lo;
            }
            if (aj > hi) {
                minllsf1msg2(amax, nterms, j);
                aj = hi;
            }
        };
        eval();
        double c1 = chi();
        double fn = 0.0;
        double delta = deltaa[static_cast<std::size_t>(j - 1)];
        // First step; while the chi-square does not change, step on.
        const auto first_steps = [&] {
            aj += delta;
            if (mode != 0 && reporting == limits::reported) aj = std::min(hi, std::max(lo, aj));
            else check();
            eval();
            return chi();
        };
        double c2 = first_steps();
        if (!std::isnan(c1))
            for (int steps = 1; c2 == c1 && steps < step_cap; ++steps) c2 = first_steps();
        if (c2 > c1) {
            // Wrong direction: back, and search the other way.
            aj -= delta;
            check();
            delta = -delta;
            eval();
            std::swap(c1, c2);
        }
        double c3;
        int steps = 0;
        for (;;) {
            aj += delta;
            fn += 1.0;
            check();
            eval();
            c3 = chi();
            if (!(c3 < c2) || ++steps >= step_cap) break;
            c1 = c2;
            c2 = c3;
        }
        if (std::fabs(c1 - c2) > 1.0e-35 && std::fabs(c2 - c3) > 1.0e-35) {
            aj = aj - delta * (1.0 / (1.0 + (c1 - c2) / (c3 - c2)) + 0.5);
            check();
        }
        const double k = c1 + c3 - 2.0 * c2;
        double &d = deltaa[static_cast<std::size_t>(j - 1)];
        sigmaa[static_cast<std::size_t>(j - 1)] = k > 0.0 ? d * std::sqrt(2.0 / (k * free)) : 1000.0;
        d = d * fn / 3.0;
    }
    eval();
    chisqr = chi();
}

void limit_message(std::span<const double> limit, int j, const char *which) {
    if (karven_verbose.verboselevel < 10) return;
    const double v = limit[static_cast<std::size_t>(j - 1)];
    std::string text;
    std::string why;
    if (j == 3) {
        const float fwhm = static_cast<float>(2.0 * std::sqrt(v * 0.6931471805599453));
        zfmt_write_text("*", {"nllsf1: param", j, which, fwhm}, text, why);
    } else {
        zfmt_write_text("*", {"nllsf1: param", j, which, v}, text, why);
    }
    karven_message.mtext = text;
    mimessage4();
}

} // namespace

void minllsf1(std::span<const double> x, std::span<const double> y, std::span<const double> w, int npts,
              std::span<double> a, std::span<const double> amin, std::span<const double> amax,
              std::span<double> deltaa, std::span<double> sigmaa, int nterms, int mode, std::span<double> yfit,
              double &chisqr, const nllsf_model &model) {
    grid_search(y, w, npts, a, amin, amax, deltaa, sigmaa, nterms, mode, yfit, chisqr, limits::reported,
                [&] { model(x, npts, a, nterms, yfit); });
}

void minllsf12(std::span<const double> x, std::span<const double> y, std::span<const double> w, int npts,
               std::span<double> a, std::span<const double> amin, std::span<const double> amax,
               std::span<double> deltaa, std::span<double> sigmaa, int nterms, std::span<const double> extra,
               int count, int mode, std::span<double> yfit, double &chisqr, const nllsf_model12 &model) {
    grid_search(y, w, npts, a, amin, amax, deltaa, sigmaa, nterms, mode, yfit, chisqr, limits::reported,
                [&] { model(x, npts, a, nterms, extra, count, yfit); });
}

void minllsf13(std::span<const double> x, std::span<const double> y, std::span<const double> w, int npts,
               std::span<double> a, std::span<const double> amin, std::span<const double> amax,
               std::span<double> deltaa, std::span<double> sigmaa, int nterms, int count, int mode,
               std::span<double> yfit, double &chisqr, const nllsf_model13 &model) {
    grid_search(y, w, npts, a, amin, amax, deltaa, sigmaa, nterms, mode, yfit, chisqr, limits::silent,
                [&] { model(x, npts, a, nterms, count, yfit); });
}

void minllsf1msg1(std::span<const double> amin, int /*nterms*/, int j) {
    limit_message(amin, j, " reached the lower lim");
}

void minllsf1msg2(std::span<const double> amax, int /*nterms*/, int j) {
    limit_message(amax, j, " reached the upper lim");
}

void minllsf2conv(std::span<const double> a, std::span<const double> eps, std::span<const double> da, int n,
                  int maxit, int &iteration, bool print, int &count, int &stop) {
    count = 0;
    for (int j = 0; j < n; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (std::fabs(da[k] / a[k]) > eps[k]) ++count;
    }
    if (count == 0) return;
    if (iteration < maxit) {
        ++iteration;
        return;
    }
    minllsf2prtmsg(a, eps, da, n, count, print);
    stop = 1;
}

void minllsf2prtmsg(std::span<const double> a, std::span<const double> eps, std::span<const double> da, int n,
                    int count, bool print) {
    if (!print) return;
    numerics_both("(A,I5,A)", {"NLLSF2: No conversion for", count, " parameters"});
    for (int j = 1; j <= n; ++j) {
        const auto k = static_cast<std::size_t>(j - 1);
        const double ratio = std::fabs(da[k] / a[k]);
        const bool open = ratio > eps[k] || std::isnan(ratio);
        std::string text, why;
        zfmt_write_text("(A,I3,A,E15.6,A)", {"        parameter", j, " =", a[k], open ? " not converged" : " converged"},
                        text, why);
        karven_message.mtext = text;
        mimessage4();
    }
}

void minllsf2perr(std::span<const double> y, std::span<const double> w, std::span<const double> yfit, int npts,
                  std::span<double> sigma, std::span<double> work, std::span<double> alpha, std::span<double> minor,
                  int nterms, bool weighted, double &chisq, int &error) {
    if (nterms >= npts) {
        chisq = 0.0;
        std::fill(sigma.begin(), sigma.begin() + std::max(0, nterms), 0.0);
        return;
    }
    const double free = static_cast<double>(npts - nterms);
    chisq = weighted ? michisqwt(y, w, yfit, npts, free) : michisqnw(y, yfit, npts, free);
    const int m = nterms - 1;
    for (int j = 1; j <= nterms; ++j) {
        int r = 0;
        for (int col = 1; col <= nterms; ++col) {
            if (col == j) continue;
            for (int row = 1; row <= nterms; ++row) {
                if (row == j) continue;
                minor[static_cast<std::size_t>(r++)] = alpha[static_cast<std::size_t>((col - 1) * nterms + row - 1)];
            }
        }
        double dj = 0.0;
        mimatrinv(minor, m, work, 1, dj, error);
        if (error != 0) return;
        sigma[static_cast<std::size_t>(j - 1)] = dj;
    }
    double d = 0.0;
    mimatrinv(alpha, nterms, work, 1, d, error);
    if (error != 0) return;
    for (int j = 0; j < nterms; ++j)
        sigma[static_cast<std::size_t>(j)] = std::sqrt(std::fabs(chisq * sigma[static_cast<std::size_t>(j)] / d));
}
