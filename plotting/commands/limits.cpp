// LIMITS: the user coordinates of the plot box, from the command line, the
// data, or the regular grid, with margins, reversal and angle units.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/references.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/arrays.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/keyword.h"
#include "system/math/extrema.h"
#include "system/message.h"

namespace {
constexpr std::string_view rname = "LIMITS";
enum option { o_xlog = 1, o_ylog, o_rgdata, o_blanking, o_reverse, o_variables, o_margin };

// Working limits kept between commands: an automatic limit without any
// valid point keeps what the previous command left.
std::array<double, 4> working = {0, 1, 0, 1};

// Releases the scratch copies of the data whatever the outcome.
struct data_pair {
    zib_vardesc x, y;
    ~data_pair() {
        zib_volatile(x);
        zib_volatile(y);
    }
};
} // namespace

void limaut(std::string_view axis, bool log, double &amin, double &amax, const bool autos[2], const double *values,
            std::int64_t n, const double *yvalues, double bval, double eval, bool &error) {
    if ((!autos[0] && !autos[1]) || n < 1) return;
    double lo = 0, hi = 0;
    if (eval >= 0) {
        bool any = false;
        std::int64_t first = 0, count = 0, next = 1;
        while (next != 0) {
            find_blank8(yvalues, bval, eval, n, first, count, next);
            if (count == 0) break;
            for (std::int64_t i = first - 1; i < first - 1 + count; ++i) {
                const double v = values[i];
                if (v != v) continue;
                if (!any) lo = hi = v, any = true;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        if (!any) return;
    } else {
        std::int64_t imin = 0, imax = 0;
        gr8_minmax(n, values, bval, eval, lo, hi, imin, imax);
    }
    if (autos[0]) amin = lo;
    if (autos[1]) amax = hi;
    if (log && (amin <= 0 || amax <= 0)) {
        kurvo_message(seve.e, rname, "Invalid logarithmic limits in " + std::string(axis));
        error = true;
        return;
    }
    if (amin == amax) kurvo_message(seve.w, rname, "No range in " + std::string(axis));
}

void limits_margin(std::string_view /*axis*/, bool log, double &amin, double &amax, double mlow, double mhigh,
                   bool & /*error*/) {
    if (log) {
        double r = std::log(amax / amin);
        if (r == 0) r = 1;
        amin /= std::exp(mlow * r);
        amax *= std::exp(mhigh * r);
        return;
    }
    double d = amax - amin;
    if (d == 0) d = amax != 0 ? std::fabs(amax) : 1.0;
    amin -= mlow * d;
    amax += mhigh * d;
}

void limits(const std::string &line, bool &error) {
    auto &K = kurvo01;
    auto &k = kurvo_kernel;
    const bool old_xlog = k.axis_xlog, old_ylog = k.axis_ylog;
    const bool xlog = zib_present(o_xlog, 0), ylog = zib_present(o_ylog, 0);
    const bool rgdata = zib_present(o_rgdata, 0);
    // The log flags change only together with the scales: a failure keeps the
    // old ones, so later points never map with a stale origin.
    auto fail = [&] {
        k.axis_xlog = old_xlog;
        k.axis_ylog = old_ylog;
        error = true;
    };
    if (rgdata) {
        bool bad = false;
        if (xlog || ylog) {
            kurvo_message(seve.e, rname, "No logarithmic axis for regular maps");
            bad = true;
        }
        if (zib_present(o_blanking, 0) || zib_present(o_variables, 0)) {
            kurvo_message(seve.e, rname, "Conflicting options");
            bad = true;
        }
        if (bad) return fail();
    }
    const std::array<double, 4> saved = {K.user_xmin, K.user_xmax, K.user_ymin, K.user_ymax};

    // Unit and mode.
    bool absolute = false;
    int unit = kurvo_wcs.u_angle;
    const int nargs = zib_narg(0);
    if (nargs >= 5) {
        static constexpr std::array<std::string_view, 5> units = {"ABSOLUTE", "SECONDS", "MINUTES", "DEGREES",
                                                                  "RADIANS"};
        std::string word, full;
        int len = 0, index = 0;
        zib_ke(line, 0, 5, word, len, true, error);
        if (error) return fail();
        zib_ambigs(rname, word, full, index, units, error);
        if (error) return fail();
        absolute = index == 1;
        unit = absolute ? 4 : index - 1;
    }

    // Margins, in percent.
    std::array<double, 4> margin = {0, 0, 0, 0};
    const bool has_margin = zib_present(o_margin, 0);
    if (has_margin) {
        margin.fill(5);
        const int nm = zib_narg(o_margin);
        if (nm >= 1) {
            double m = 5;
            zib_r8(line, o_margin, 1, m, true, error);
            if (error) return fail();
            margin.fill(m);
        }
        if (nm >= 4) {
            for (int i = 2; i <= 4; ++i) {
                zib_r8(line, o_margin, i, margin[std::size_t(i - 1)], true, error);
                if (error) return fail();
            }
        } else if (nm >= 2) {
            double my = 0;
            zib_r8(line, o_margin, 2, my, true, error);
            if (error) return fail();
            margin[2] = margin[3] = my;
        }
        for (double &m : margin) m /= 100;
    }

    // The four arguments.
    std::array<char, 4> code = {'*', '*', '*', '*'};
    std::array<double, 4> absval{};
    if (nargs != 0 && nargs != 4 && nargs != 5) {
        kurvo_message(seve.e, rname, "4 arguments required or none");
        return fail();
    }
    std::array<double, 4> work = working;
    if (nargs != 0) {
        for (int i = 1; i <= 4; ++i) {
            const auto j = std::size_t(i - 1);
            std::string text;
            int len = 0;
            zib_ch(line, 0, i, text, len, true, error);
            if (error) return fail();
            if (text == "*" || text == "<" || text == ">") {
                code[j] = text[0];
            } else if (text == "=") {
                code[j] = '=';
                work[j] = saved[j];
            } else {
                code[j] = ' ';
                if (!absolute) {
                    zib_r8(line, 0, i, work[j], true, error);
                    if (error) return fail();
                } else {
                    double v = 0;
                    zib_sexa(text, len, v, error);
                    if (error) return fail();
                    const bool hours = i <= 2 && (kurvo_wcs.i_system == 2 || kurvo_wcs.i_system == 5);
                    absval[j] = v * std::numbers::pi / (hours ? 12.0 : 180.0);
                }
            }
        }
    }
    const auto is_auto = [&](std::size_t j) { return code[j] == '*' || code[j] == '<' || code[j] == '>'; };
    if (absolute) {
        // Limits not typed take the absolute coordinates of the current corners.
        double a1 = 0, d1 = 0, a2 = 0, d2 = 0;
        rel_to_abs_0d(kurvo_wcs.gproj, saved[0], saved[2], a1, d1);
        rel_to_abs_0d(kurvo_wcs.gproj, saved[1], saved[3], a2, d2);
        const std::array<double, 4> corner = {a1, a2, d1, d2};
        for (std::size_t j = 0; j < 4; ++j)
            if (code[j] != ' ') absval[j] = corner[j];
        const double middec = (absval[2] + absval[3]) / 2, midlon = (absval[0] + absval[1]) / 2;
        double dummy = 0;
        abs_to_rel_0d(kurvo_wcs.gproj, absval[0], middec, work[0], dummy);
        abs_to_rel_0d(kurvo_wcs.gproj, absval[1], middec, work[1], dummy);
        abs_to_rel_0d(kurvo_wcs.gproj, midlon, absval[2], dummy, work[2]);
        abs_to_rel_0d(kurvo_wcs.gproj, midlon, absval[3], dummy, work[3]);
    }

    // Automatic limits.
    data_pair data;
    bool apply_margin = has_margin;
    if (std::any_of(code.begin(), code.end(), [&](char c) { return c == '*' || c == '<' || c == '>'; })) {
        if (rgdata) {
            if (zib_narg(o_rgdata) >= 1) {
                // Loading the grid from a variable comes with the map commands.
                kurvo_message(seve.e, rname, "Variable does not exist");
                return fail();
            }
            const auto &rg = kurvo_rg;
            if (rg.status == 1000) {
                kurvo_message(seve.e, rname, "No map loaded");
                return fail();
            }
            const auto &c = rg.conv;
            const std::array<double, 4> edge = {c[1] + c[2] * (0.5 - c[0]), c[1] + c[2] * (rg.nx + 0.5 - c[0]),
                                                c[4] + c[5] * (0.5 - c[3]), c[4] + c[5] * (rg.ny + 0.5 - c[3])};
            for (std::size_t j = 0; j < 4; ++j)
                if (is_auto(j)) work[j] = edge[j];
        } else {
            if (!has_margin) {
                for (std::size_t j = 0; j < 4; ++j) margin[j] = is_auto(j) ? 0.05 : 0.0;
                apply_margin = true;
            }
            std::int64_t n = 0;
            if (zib_present(o_variables, 0)) {
                if (zib_narg(o_variables) != 2) {
                    kurvo_message(seve.e, rname, "/VARIABLES option requires two arguments");
                    return fail();
                }
                get_same_inca(rname, line, o_variables, 1, zib_type_dble, n, data.x, error);
                if (!error) get_same_inca(rname, line, o_variables, 2, zib_type_dble, n, data.y, error);
            } else {
                get_kurvo_inca(rname, "X", zib_type_dble, n, data.x, error);
                if (!error) get_kurvo_inca(rname, "Y", zib_type_dble, n, data.y, error);
            }
            if (error) return fail();
            double bval = K.blank_value, eval = K.blank_tolerance;
            if (zib_present(o_blanking, 0)) {
                zib_r8(line, o_blanking, 1, bval, false, error);
                if (!error) zib_r8(line, o_blanking, 2, eval, false, error);
                if (error) return fail();
            }
            const auto *xv = static_cast<const double *>(data.x.addr);
            const auto *yv = static_cast<const double *>(data.y.addr);
            const bool ax[2] = {is_auto(0), is_auto(1)}, ay[2] = {is_auto(2), is_auto(3)};
            limaut("X", xlog, work[0], work[1], ax, xv, n, yv, bval, eval, error);
            if (!error) limaut("Y", ylog, work[2], work[3], ay, yv, n, yv, bval, eval, error);
            // The data just computed stay for the next command, even when it fails later.
            working = work;
            if (error) return fail();
        }
    }
    if (apply_margin) {
        limits_margin("X", xlog, work[0], work[1], margin[0], margin[1], error);
        limits_margin("Y", ylog, work[2], work[3], margin[2], margin[3], error);
    }
    working = work;

    // Angle unit.
    static constexpr std::array<double, 4> to_radian = {std::numbers::pi / 180 / 3600, std::numbers::pi / 180 / 60,
                                                        std::numbers::pi / 180, 1.0};
    if (unit >= 1 && unit <= 3)
        for (double &w : work) w *= to_radian[std::size_t(unit - 1)];
    for (std::size_t j = 0; j < 4; ++j) {
        if (code[j] == '<') work[j] = std::min(work[j], saved[j]);
        else if (code[j] == '>') work[j] = std::max(work[j], saved[j]);
        else if (code[j] == '=') work[j] = saved[j];
    }
    if (work[1] == work[0]) {
        kurvo_message(seve.e, rname, "No range in X");
        return fail();
    }
    if (work[3] == work[2]) {
        kurvo_message(seve.e, rname, "No range in Y");
        return fail();
    }
    if (zib_present(o_reverse, 0)) {
        const int nr = std::max(zib_narg(o_reverse), 1);
        for (int i = 1; i <= nr; ++i) {
            std::string word;
            int len = 0;
            zib_ke(line, o_reverse, i, word, len, true, error);
            if (error) return fail();
            if (word == "X") std::swap(work[0], work[1]);
            else if (word == "Y") std::swap(work[2], work[3]);
        }
    }
    k.axis_xlog = xlog;
    k.axis_ylog = ylog;
    setlim(work[0], work[1], work[2], work[3]);
    setrem();
}
