#include "karven/core/numerics/noise.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "karven/analysis/rec_rmspar.h"
#include "karven/analysis/statistics_lines.h"
#include "karven/calibration/histograms.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/medians.h"
#include "karven/core/numerics/report.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/vocabulary.h"
#include "karven/input/rec_tdhea.h"
#include "karven/mapping/rec_grsw.h"

namespace {

constexpr double no_rms = 1.0e38;

// The bins of one pixel's map, in visiting order: rows of bins from the
// first rows, within a row of bins from the first columns, within a bin the
// samples row by row. Unbinned: the pixel's nprp values as one set.
struct bins {
    bool binned;
    long bx, by, nbx, nby;
    long offset, nx, nprp;

    bins(int binx, int biny, int nx_, int ny, int nprp_, long offset_)
        : binned(binx >= 2 || biny >= 2), offset(offset_), nx(nx_), nprp(nprp_) {
        bx = std::max(1L, std::min<long>(binx, nx_));
        by = std::max(1L, std::min<long>(biny, ny));
        nbx = nx_ / bx;
        nby = ny / by;
    }
    long per_bin() const { return bx * by; }
    // f(each): each(g) calls g(element index, 0-based) for every sample of the bin.
    template <class F> void visit(F f) const {
        if (!binned) {
            f([&](auto g) {
                for (long i = offset; i < offset + nprp; ++i) g(i);
            });
            return;
        }
        for (long bj = 0; bj < nby; ++bj)
            for (long bi = 0; bi < nbx; ++bi)
                f([&](auto g) {
                    for (long r = bj * by; r < (bj + 1) * by; ++r) {
                        const long row = offset + r * nx;
                        for (long c = bi * bx; c < (bi + 1) * bx; ++c) g(row + c);
                    }
                });
    }
};

// Whether a sample counts: outside the blanking window and inside the gate.
struct sample_test {
    double lo, hi;
    bool gate;
    double gatemn, gatemx;
    bool operator()(double v) const { return (v < lo || v > hi) && (!gate || (gatemn < v && v < gatemx)); }
};

// Collects a bin's counted samples into the work vector; false (after the
// overflow report) when they do not fit.
template <class Each, class Extra>
bool collect(Each each, std::span<const double> data, const sample_test &ok, std::span<double> work, long &c,
             Extra extra, const char *overflow, bool both) {
    c = 0;
    bool fits = true;
    const long size = static_cast<long>(data.size());
    each([&](long i) {
        if (!fits || i >= size) return;
        const double v = data[static_cast<std::size_t>(i)];
        if (!ok(v)) return;
        if (c >= static_cast<long>(work.size())) {
            fits = false;
            return;
        }
        work[static_cast<std::size_t>(c++)] = v;
        extra(i);
    });
    if (fits) return true;
    if (both) {
        mimessage3(overflow);
        numerics_both("*", {"            Defined dim. ", static_cast<int>(work.size())});
    } else {
        numerics_terminal("*", {overflow});
        numerics_terminal("*", {"            Defined dim. ", static_cast<int>(work.size())});
    }
    return false;
}

// The side at or below a level: count and sum of squares.
void below(const double *v, long c, double level, long &h, double &s) {
    h = 0;
    s = 0.0;
    for (long i = 0; i < c; ++i) {
        if (v[i] > level) continue;
        ++h;
        const double d = v[i] - level;
        s += d * d;
    }
}

using bin_routine = void (*)(std::span<const double>, std::span<double>, int, int, int, int, double, double, bool,
                             double, double, int, int, int &, double &, double &, int &);

// The pixel loop shared by mimedrmsrg and mirmsnmerg.
void pixel_loop(const char *tag, bool required_on_both, bin_routine bin, std::span<const double> data, int lhead,
                int nx, int ny, int nprp, double lo, double hi, int binx, int biny, bool gate, double gatemn,
                double gatemx, int weighting, double &rms, double &level, int &flag) {
    const long nwork = (binx >= 2 || biny >= 2) ? static_cast<long>(binx) * biny : static_cast<long>(nx) * ny;
    std::vector<double> work;
    try {
        work.resize(static_cast<std::size_t>(std::max(0L, nwork)));
    } catch (...) {
        mimessage3(std::string(tag) + ": Can't allocate memory for MEDIAN");
        if (required_on_both) numerics_both("*", {"         Required space", static_cast<int>(nwork)});
        else numerics_terminal("*", {"         Required space", static_cast<int>(nwork)});
        flag = 1;
        return;
    }
    auto &febe = karven_febe;
    double sum = 0.0, pixel_level = level;
    for (int p = 1; p <= febe.nurps; ++p) {
        int count = 0;
        double r = no_rms, l = pixel_level;
        bin(data, work, lhead + nprp * (p - 1), nx, ny, nprp, lo, hi, gate, gatemn, gatemx, binx, biny, count, r, l,
            flag);
        if (flag != 0) return;
        if (count < 2) {
            mimessage3(std::string(tag) + ": No usable pixels !");
            flag = 2;
            return;
        }
        if (r <= 1.0e-35) {
            mimessage3(std::string(tag) + ": No noise in the data !");
            flag = 3;
            return;
        }
        const int number = febe.nrrps[static_cast<std::size_t>(p - 1)];
        if (number >= 1 && number <= karven_max_rps) febe.rprms[static_cast<std::size_t>(number - 1)] = r;
        sum += r;
        pixel_level = l;
        miprrmsstwting(weighting, number, count, r, l, 0.0);
    }
    if (febe.nurps >= 1) rms = sum / febe.nurps;
    level = pixel_level;
}

// Whether a bin with c samples gives a median estimate.
long median_minimum(const bins &g) {
    if (!g.binned) return 2;
    const long q = g.per_bin() / 3;
    return q < 3 ? 2 : q;
}

} // namespace

void mimedrmsrgbin(std::span<const double> data, std::span<double> work, int offset, int nx, int ny, int nprp,
                   double lo, double hi, bool gate, double gatemn, double gatemx, int binx, int biny, int &count,
                   double &rms, double &level, int &flag) {
    const bins g(binx, biny, nx, ny, nprp, offset);
    const bool weights = karven_rmspar.calcmeanrgw != 0;
    if (weights) {
        if (karven_tdhea.nrwting != 9) {
            mimessage3("medRMSrgBin: rgWeights not 1/rms^2");
            flag = 1;
            return;
        }
        if (!g.binned || gate) {
            mimessage3("medRMSrgBin: Not ready to calculate also meanRGW");
            flag = 1;
            return;
        }
        if (static_cast<long>(karven_grsw.grw8.size()) < offset + g.nby * g.by * nx) {
            mimessage3("medRMSrgBin: No grid weights");
            flag = 1;
            return;
        }
    } else {
        karven_rmspar.meanrgw = 0.0;
    }
    const sample_test ok{lo, hi, gate, gatemn, gatemx};
    const long minimum = median_minimum(g);
    double best = no_rms;
    bool failed = false;
    g.visit([&](auto each) {
        if (failed) return;
        long c = 0;
        double roots = 0.0;
        const auto weight = [&](long i) {
            if (weights) roots += std::sqrt(karven_grsw.grw8[static_cast<std::size_t>(i)]);
        };
        if (!collect(each, data, ok, work, c, weight, "medRMSrgBin: MEDIAN buffer too small", true)) {
            flag = 8;
            failed = true;
            return;
        }
        if (c < minimum) return;
        double m = 0.0;
        mimedian1(work, c, m);
        double s = 0.0;
        for (long i = 0; i < c; ++i) {
            const double d = work[static_cast<std::size_t>(i)] - m;
            s += d * d;
        }
        const double r = std::sqrt(s / static_cast<double>(c - 1));
        if (r < best) {
            best = r;
            count = static_cast<int>(c);
            level = m;
            if (weights) karven_rmspar.meanrgw = roots / static_cast<double>(c);
        }
    });
    if (!failed) rms = best;
}

void mirmsnmergbin(std::span<const double> data, std::span<double> work, int offset, int nx, int ny, int nprp,
                   double lo, double hi, bool gate, double gatemn, double gatemx, int binx, int biny, int &count,
                   double &rms, double &level, int &flag) {
    const bins g(binx, biny, nx, ny, nprp, offset);
    const sample_test ok{lo, hi, gate, gatemn, gatemx};
    long mc = g.per_bin() / 3;
    if (mc < 2) mc = 2;
    const long hmin = std::max(mc / 2, 2L);
    double best = no_rms;
    bool failed = false;
    g.visit([&](auto each) {
        if (failed) return;
        long c = 0;
        if (!collect(each, data, ok, work, c, [](long) {}, "rmsNmeRGbin: MEDIAN buffer too small", false)) {
            flag = 8;
            failed = true;
            return;
        }
        if (g.binned ? c < mc : c < 1) return;
        double m = 0.0;
        mimedian1(work, c, m);
        long h = 0;
        double s = 0.0;
        below(work.data(), c, m, h, s);
        if (!g.binned) {
            count = static_cast<int>(h);
            level = m;
            best = h >= 2 ? std::sqrt(2.0 * s / static_cast<double>(2 * h - 1)) : no_rms;
            return;
        }
        if (h < hmin) return;
        const double r = std::sqrt(2.0 * s / static_cast<double>(2 * h - 1));
        if (r < best) {
            best = r;
            count = static_cast<int>(h);
            level = m;
        }
    });
    if (!failed) rms = best;
}

void mirmsn0rgbin(std::span<const double> data, int offset, int nx, int ny, int nprp, double lo, double hi,
                  bool gate, double gatemn, double gatemx, int binx, int biny, int &count, double &rms) {
    const bins g(binx, biny, nx, ny, nprp, offset);
    const sample_test ok{lo, hi, gate, gatemn, gatemx};
    const long size = static_cast<long>(data.size());
    double best = no_rms;
    g.visit([&](auto each) {
        long m = 0;
        double s = 0.0;
        each([&](long i) {
            if (i >= size) return;
            const double v = data[static_cast<std::size_t>(i)];
            if (!ok(v) || v > 0.0) return;
            ++m;
            s += v * v;
        });
        if (!g.binned) {
            count = static_cast<int>(m);
            best = m >= 3 ? std::sqrt(2.0 * s / static_cast<double>(2 * m - 1)) : no_rms;
            return;
        }
        if (m < 3) return;
        const double r = std::sqrt(2.0 * s / static_cast<double>(2 * m - 1));
        if (r < best) {
            best = r;
            count = static_cast<int>(m);
        }
    });
    rms = best;
}

void mirmsnpsrgbin(std::span<const double> data, std::span<double> hx, std::span<double> hy, int nh,
                   std::span<double> work, int offset, int nx, int ny, double lo, double hi, bool gate,
                   double &gatemn, double &gatemx, double binwidth, int binx, int biny, int &count, double &rms,
                   double &level, std::span<double> w1, std::span<double> w2, std::span<double> w3,
                   std::span<double> w4, std::span<double> w5, int &flag) {
    if (binx <= 1 && biny <= 1) {
        mimessage3("rmsNpsRGbin: Not finished");
        flag = 1;
        return;
    }
    const bins g(binx, biny, nx, ny, nx * ny, offset);
    double best = no_rms;
    bool stop = false;
    g.visit([&](auto each) {
        if (stop) return;
        const sample_test ok{lo, hi, gate, gatemn, gatemx};
        long c = 0;
        if (!collect(each, data, ok, work, c, [](long) {}, "rmsNpsRGbin: POWER SPECTRUM buffer too small", false)) {
            flag = 8;
            stop = true;
            return;
        }
        if (c < 1) return;
        if (!gate) {
            int f = 0;
            mimnmx2r8(work, 0, c, lo, hi, gatemn, gatemx, f);
        }
        int hflag = 0;
        micalcpsb(work, hx, hy, nh, 0, static_cast<int>(c), lo, hi, gatemn, gatemx, binwidth, hflag);
        if (hflag != 0) {
            flag = hflag;
            stop = true;
            return;
        }
        double p = 0.0;
        int pflag = 0;
        micalcpsmx8(hx, hy, nh, w1, w2, w3, w4, w5, p, 0, pflag);
        if (pflag != 0) return;  // no peak: the bin is skipped
        long h = 0;
        double s = 0.0;
        below(work.data(), c, p, h, s);
        if (h < 1) return;
        const double r = std::sqrt(2.0 * s / static_cast<double>(2 * h - 1));
        if (r < best) {
            best = r;
            count = static_cast<int>(h);
            level = p;
        }
    });
    if (stop) return;
    rms = best;
    if (best >= no_rms) {
        std::cout << "rmsNpsRGbin: ERROR !\n";
        std::cout.flush();
        flag = 1;
    }
}

void mimedrmsrg(std::span<const double> data, int lhead, int nx, int ny, int nprp, double lo, double hi, int binx,
                int biny, bool gate, double gatemn, double gatemx, int weighting, double &rms, double &level,
                int &flag) {
    pixel_loop("medRMSrg", true, mimedrmsrgbin, data, lhead, nx, ny, nprp, lo, hi, binx, biny, gate, gatemn, gatemx,
               weighting, rms, level, flag);
}

void mirmsnmerg(std::span<const double> data, int lhead, int nx, int ny, int nprp, double lo, double hi, int binx,
                int biny, bool gate, double gatemn, double gatemx, int weighting, double &rms, double &level,
                int &flag) {
    pixel_loop("rmsNmeRG", false, mirmsnmergbin, data, lhead, nx, ny, nprp, lo, hi, binx, biny, gate, gatemn, gatemx,
               weighting, rms, level, flag);
}

void mimedrms(int irg, int lhead, double lo, double hi, int weighting, const std::string &line, int &flag) {
    constexpr int bins_option = karven_opt("STATISTICS", "BINS");
    constexpr int gate_option = karven_opt("STATISTICS", "GATE");
    constexpr int spectra_option = karven_opt("STATISTICS", "SPECTRA");
    static_assert(bins_option == 2 && gate_option == 6 && spectra_option == 17);
    auto &st = karven_rmspar;
    const auto fail = [&](const char *text) {
        if (text != nullptr) mimessage3(text);
        flag = 1;
    };
    if (zib_narg(0) > 0) return fail("medRMS: No arguments for STATISTICS /MODE MEDIAN");
    bool error = false;
    if (!zib_present(bins_option, 0)) {
        st.statbinx = 1;
        st.statbiny = 1;
    } else {
        const int n = zib_narg(bins_option);
        if (n == 0) return fail("medRMS: BIN size not defined !");
        if (n > 2) return fail("medRMS: Max. 2 arguments for /BIN");
        zib_i4(line, bins_option, 1, st.statbinx, true, error);
        if (error) return fail(nullptr);
        if (st.statbinx <= 0) return fail("medRMS: X Bin < 0 ?");
        if (n == 1) {
            st.statbiny = st.statbinx;
        } else {
            zib_i4(line, bins_option, 2, st.statbiny, true, error);
            if (error) return fail(nullptr);
            if (st.statbiny <= 0) return fail("medRMS: Y Bin < 0 ?");
        }
        st.statnrrange = 11;
    }
    if (!zib_present(gate_option, 0)) {
        st.statgate = false;
    } else {
        const int n = zib_narg(gate_option);
        if (n == 0) return fail("medRMS: GATE values not defined !");
        if (n > 2) return fail("medRMS: Max. 2 arguments for /GATE");
        zib_r8(line, gate_option, 1, st.statgatemn, true, error);
        if (error) return fail(nullptr);
        if (n == 2) {
            zib_r8(line, gate_option, 2, st.statgatemx, true, error);
            if (error) return fail(nullptr);
        }
        st.statgate = true;
    }
    if (zib_present(spectra_option, 0) && zib_narg(spectra_option) > 0)
        return fail("medRMS: No arguments for /SPECTRA");
    if (zib_present(spectra_option, 0) || irg <= 0) return fail("medRMS: Not finished");
    const auto &rg = karven_dasrg;
    if (rg.dimrg < 0) return fail("medRMS: No RG defined !");
    if (rg.dimrg < rg.nprp) return fail("medRMS: No RG !");
    mimedrmsrg(rg.rgs8, lhead, rg.nx, rg.ny, rg.nprp, lo, hi, st.statbinx, st.statbiny, st.statgate != 0,
               st.statgatemn, st.statgatemx, weighting, st.drms, st.dmedian, flag);
}
