// The tick engine and the commands built on it: AXIS, RULE and BOX.
#include "plotting/commands/axes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "graphics/colours/colour.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/arguments.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/interface.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/primitives.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/keyword.h"
#include "system/message.h"

namespace {
std::string routine = "AXIS";

bool fail(std::string_view text, bool &error) {
    kurvo_message(seve.e, routine, text);
    error = true;
    return false;
}

// Integer part, one lower for negative values (-1.0 gives -2, as the ticks count it).
int low_int(double v) {
    int i = int(v);
    if (v < 0) --i;
    return i;
}

// The 1-2-5 (or 1-2-5-10-30-60 for sexagesimal) step of an automatic axis.
void automatic_step(double A, double B, float L, const axis_desc &axis, double &step, int &count, int &ndecim) {
    const auto &k = kurvo_kernel;
    count = 5;
    int n = axis.orient == 1 ? int(L / (9 * k.cwidth * k.cdef * k.expand))
                             : int(L / (5 * k.cheight * k.cdef * k.expand));
    if (axis.sexa == 0) {
        n = std::max(n, 5);
        const double d = std::log10(std::fabs(B - A) / n);
        const int i = low_int(d);
        const float f = float(d - i);
        double mult = 10;
        if (f == 0) mult = 1;
        else if (f < 0.302f) mult = 2, count = 4;
        else if (f < 0.7f) mult = 5;
        step = mult * std::pow(10.0, i);
        return;
    }
    n = std::max(n, 3);
    const double R = std::fabs(B - A);
    if (R < 10.0 * n) {
        const double d = std::log10(R / n);
        int i = low_int(d);
        const float f = float(d - i);
        double mult = 1;
        if (f == 0) mult = 1;
        else if (f < 0.302f) mult = 2, count = 4;
        else if (f < 0.7f) mult = 5;
        else ++i;
        ndecim = -i;
        step = mult * std::pow(10.0, i);
        return;
    }
    const double d = std::log10(R / n) / double(1.778151273727417f);
    const int i = low_int(d);
    const float f = float(d - i);
    double mult = 60;
    count = 6;
    if (f == 0) mult = 1, count = 6;
    else if (f <= 0.171f) mult = 2, count = 4;
    else if (f <= 0.395f) mult = 5, count = 5;
    else if (f <= 0.564f) mult = 10, count = 5;
    else if (f <= 0.832f) mult = 30, count = 3;
    step = mult * std::pow(60.0, i);
    ndecim = 0;
}
} // namespace

void axis_set_routine(std::string_view name) { routine = std::string(name); }

double axis_unit_factor(int unit) {
    switch (unit) {
    case 1: return 180 * 3600 / std::numbers::pi;
    case 2: return 180 * 60 / std::numbers::pi;
    case 3: return 180 / std::numbers::pi;
    default: return 1;
    }
}

void tick_offset(bool sexa, double first, double last, bool &found, double &offset) {
    found = false;
    offset = 0;
    if (first * last < 0) return;
    if (sexa) {
        const double a = std::fabs(first), b = std::fabs(last);
        const double ha = std::floor(a / 3600), hb = std::floor(b / 3600);
        if (ha != hb) return;
        const double ma = std::floor(a / 60) - 60 * ha, mb = std::floor(b / 60) - 60 * hb;
        const double sign = first < 0 ? -1 : 1;
        offset = ma == mb ? sign * (ha * 3600 + ma * 60) : sign * ha * 3600;
        found = true;
        return;
    }
    // Both values as 0.ddddddddddddddd D+ee; the common leading digits are the offset.
    auto text = [](double v) {
        char buf[80];
        int e = 0;
        double m = 0;
        if (v != 0) {
            e = int(std::floor(std::log10(std::fabs(v)))) + 1;
            m = std::fabs(v) / std::pow(10.0, e);
            if (m >= 1) m /= 10, ++e;
        }
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.15f", m);  // "0.ddd..."
        std::snprintf(buf, sizeof buf, "%s%sD%+03d", v < 0 ? "-" : "", digits, e);
        return std::string(buf);
    };
    const std::string ta = text(first), tb = text(last);
    const std::size_t da = ta.find('D'), db = tb.find('D');
    if (ta.substr(da) != tb.substr(db) || da != db) return;
    const std::size_t start = ta.find('.') + 2;  // one digit after the point
    std::size_t n = start;
    if (ta.compare(0, n, tb, 0, n) != 0) return;
    while (n < da && ta[n] == tb[n]) ++n;
    const std::string common = ta.substr(0, n) + "E" + ta.substr(da + 1);
    char *end = nullptr;
    offset = std::strtod(common.c_str(), &end);
    if (end == common.c_str()) {
        kurvo_message(seve.e, routine, "Error while reading " + common);
        offset = 0;
        return;
    }
    found = true;
}

void plot_at_tick(double first, double last, double small, double big, float x, float y, float L, axis_desc &axis,
                  tick_action action, bool &error) {
    const auto &k = kurvo_kernel;
    double A = first, B = last;
    double step = 0;
    int count = 0;
    // 0 linear, 1 decade with a 1-decade step, 2 with a 2-decade step, 3 decades of m
    int decade = 0;
    double m = 1;
    if (axis.log) {
        if (first <= 0 || last <= 0) return void(fail("Negative limit on logarithmic axis", error));
        A = std::log10(first);
        B = std::log10(last);
        const float c = axis.orient == 1 ? k.cwidth : k.cheight;
        const int n = int(L / (5 * c * k.cdef * k.expand));
        if (n < 1) return void(fail("Character size too big", error));
        const int eA = low_int(A), eB = low_int(B);
        const int kk = std::abs(eB - eA) / (n + 1);
        if (kk == 2) {
            decade = 2, step = 2, count = 6;
        } else if (kk > 2) {
            decade = 3;
            m = (kk - 1) / 10 + 1;
            step = kk;
            count = int(kk / m);
        } else if (int(std::fabs(B - A)) >= 1) {
            decade = 1, step = 1, count = 10;
        } else {
            A = first, B = last;
        }
    }
    if (decade == 0) {
        if (big > 0 && small > 0) {
            step = big;
            if (float(std::fabs(big / small)) >= 200) return void(fail("Too many small ticks", error));
            count = int(std::fabs(big / small));
        } else if (big == 0) {
            automatic_step(A, B, L, axis, step, count, axis.ndecim);
            if (small > 0) {
                if (float(std::fabs(step / small)) >= 200) return void(fail("Too many small ticks", error));
                count = int(std::fabs(step / small));
            }
        } else {
            return void(fail("Invalid tick space", error));
        }
        count = std::max(count, 1);
    }
    const double S = A <= B ? step : -step;
    double q = std::trunc(A / S);
    if (A / S < 0) q -= 1;
    double T = q * S;
    bool found = false;
    double offset = 0;
    if (!axis.log && axis.brief) tick_offset(axis.sexa != 0, first, last, found, offset);
    tick_desc tick;
    tick.offset = offset;
    static constexpr std::array<double, 6> two_decades = {1, 2, 5, 10, 20, 50};
    const double c = std::cos(axis.angle), s = std::sin(axis.angle);
    const double lA = axis.log ? std::log10(first) : 0, lB = axis.log ? std::log10(last) : 0;
    for (int istep = 0; istep < 100; ++istep) {
        for (int j = 1; j <= count; ++j) {
            double value = 0, p = 0;
            if (decade == 1) value = std::pow(10.0, T) * j;
            else if (decade == 2) value = std::pow(10.0, T) * two_decades[std::size_t(j - 1)];
            else if (decade == 3) value = std::pow(10.0, T + (j - 1) * m);
            else {
                value = T + (j - 1) * S / count;
                if (!axis.log && std::fabs(value) < std::fabs(S) * 1e-12) value = 0;
            }
            if (decade != 0) p = L * (std::log10(value) - A) / (B - A);
            else if (axis.log) p = L * (std::log10(value) - lA) / (lB - lA);
            else p = L * (value - A) / (B - A);
            if (p > L * 1.00001) return;
            if (p <= -1e-5) continue;
            tick.x = float(x + p * c);
            tick.y = float(y + p * s);
            tick.major = j == 1;
            tick.value = value;
            action(tick, axis);
            if (tick.major) tick.offset_known = found;
        }
        T += S;
    }
}

void plot_tickmark(const tick_desc &tick, const axis_desc &axis) {
    const auto &k = kurvo_kernel;
    const float dir = axis.clock ? 1.0f : -1.0f;
    const float length = dir * (tick.major ? k.ctick : k.cmtick) * k.expand;
    grline(tick.x, tick.y, tick.x - length * float(std::sin(axis.angle)), tick.y + length * float(std::cos(axis.angle)));
}

void plot_ticklabel(const tick_desc &tick, const axis_desc &axis) {
    if (!tick.major) return;
    const auto &k = kurvo_kernel;
    const float h = k.cheight * k.cdef * k.expand;
    const float d = axis.clock ? h : -h;
    double value = tick.value;
    if (tick.offset_known && tick.offset != 0) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.5E", value - tick.offset);
        value = std::strtod(buf, nullptr);
    }
    std::string text;
    int length = 0;
    if (axis.sexa != 0) {
        zun_cflabh(text, value, length, axis.ndecim, axis.sexa, tick.offset_known);
    } else {
        int kind = 0;
        zib_spanum(text, 30, value, axis.expo ? -1 : 0, kind, length, 0, 15, 5);
        if (kind == -1) spanum_to_kurvo(text, length, axis.expo, 30);
    }
    text.resize(std::size_t(std::min(length, 30)));
    float w = 0;
    gstrlen(int(text.size()), text, w);
    const double e = -axis.orient * double(w) / 2;
    const double a = axis.angle, sa = std::sin(a), ca = std::cos(a);
    double rx = 0, ry = 0, angle = a;
    if (axis.orient == 1) {
        const double u = axis.label_factor * d;
        rx = tick.x + u * sa + e * ca;
        ry = tick.y - u * ca + e * sa;
    } else {
        const double u = (d / 2.0) * (4 * axis.label_factor - 1) / 3;
        rx = tick.x + (u + e) * sa;
        ry = tick.y - (u + e) * ca;
        angle = a - std::numbers::pi / 2;
    }
    grelocate(float(rx), float(ry));
    gstring(int(text.size()), text, float(angle), 0);
}

void plot_rulexy(const tick_desc &tick, const axis_desc &axis) {
    if (tick.major != axis.rule_major) return;
    if (axis.rule_horizontal) grline(tick.x, tick.y, tick.x + axis.rule_length, tick.y);
    else grline(tick.x, tick.y, tick.x, tick.y + axis.rule_length);
}

void plot_axis(double first, double last, double small, double big, float x, float y, float length, axis_desc &axis,
               bool &error) {
    if (axis.tick) {
        grline(x, y, x + length * float(std::cos(axis.angle)), y + length * float(std::sin(axis.angle)));
        bool failed = false;
        plot_at_tick(first, last, small, big, x, y, length, axis, plot_tickmark, failed);
        if (failed) {
            error = true;
            return;
        }
    }
    if (axis.label) plot_at_tick(first, last, small, big, x, y, length, axis, plot_ticklabel, error);
}

// ---------------------------------------------------------------------------
// Absolute values of the ends of an axis (radians), the first at the user
// minimum whichever way the limits run.
namespace {
void absolute_ends(bool x_axis, double &first, double &last) {
    const auto &W = kurvo_wcs;
    const auto &K = kurvo01;
    if (x_axis) {
        // Corners 1, 2 at the larger x, 5, 6 at the smaller.
        const double hi = (W.axrem[0] + W.axrem[1]) / 2, lo = (W.axrem[4] + W.axrem[5]) / 2;
        first = K.user_xmin <= K.user_xmax ? lo : hi;
        last = K.user_xmin <= K.user_xmax ? hi : lo;
    } else {
        // Corners 1, 3, 5 at the smaller y, 2, 4, 6 at the larger.
        const double lo = (W.ayrem[0] + W.ayrem[4]) / 2, hi = (W.ayrem[1] + W.ayrem[5]) / 2;
        first = K.user_ymin <= K.user_ymax ? lo : hi;
        last = K.user_ymin <= K.user_ymax ? hi : lo;
    }
}

bool too_large_field() {
    const auto &K = kurvo01;
    return kurvo_wcs.gproj.ptyp != qwcs_proj_none &&
           std::max({std::fabs(K.user_xmin), std::fabs(K.user_xmax), std::fabs(K.user_ymin), std::fabs(K.user_ymax)}) >
               0.2;
}

// Absolute values in the units and sexagesimal mode of the coordinate system.
void absolute_values(bool x_axis, double &first, double &last, int &sexa, int &ndecim) {
    const auto &W = kurvo_wcs;
    const auto &k = kurvo_kernel;
    absolute_ends(x_axis, first, last);
    const bool equatorial = W.i_system == 2 || W.i_system == 5;
    const bool sixty = x_axis ? k.xsixty != 0 : k.ysixty != 0;
    ndecim = x_axis ? k.ndecimx : k.ndecimy;
    double f = 180 / std::numbers::pi;
    sexa = 0;
    if (equatorial) {
        f = x_axis ? 12 * 3600 / std::numbers::pi : 180 * 3600 / std::numbers::pi;
        sexa = x_axis ? 2 : 3;
    } else if (sixty) {
        f = 180 * 3600 / std::numbers::pi;
        sexa = W.i_system == 3 ? 3 : 1;
    }
    first *= f;
    last *= f;
}

bool read_unit(const std::string &line, int option, int &unit, bool &error) {
    unit = kurvo_wcs.u_angle;
    if (!zib_present(option, 0)) return true;
    static constexpr std::array<std::string_view, 4> units = {"SECOND", "MINUTE", "DEGREE", "RADIAN"};
    std::string word, full;
    int len = 0;
    zib_ke(line, option, 1, word, len, true, error);
    if (error) return false;
    zib_ambigs(routine, word, full, unit, units, error);
    return !error;
}

char tick_letter = 0, label_letter = 0;
} // namespace

void kurvo_axis(const std::string &line, bool &error) {
    enum { o_tick = 1, o_label, o_location, o_log, o_nolog, o_absolute, o_unit, o_brief, o_nobrief };
    axis_set_routine("AXIS");
    const auto &K = kurvo01;
    auto &k = kurvo_kernel;
    std::string name;
    int len = 0;
    zib_ke(line, 0, 1, name, len, true, error);
    if (error) return;
    name = name.substr(0, 2);
    axis_desc axis;
    float x = K.box_xmin, y = K.box_ymin, length = K.box_xmax - K.box_xmin;
    const double tangle = k.tangle * std::numbers::pi / 180;
    bool x_axis = true;
    int icase = 1;
    if (name == "XL") {
        axis.angle = tangle, axis.label = true, axis.orient = 1, icase = 1;
    } else if (name == "XU") {
        y = K.box_ymax, axis.angle = tangle, axis.label = false, axis.orient = 1, icase = 3;
    } else if (name == "YL") {
        length = K.box_ymax - K.box_ymin, axis.angle = tangle + std::numbers::pi / 2, axis.label = true;
        axis.orient = 2, icase = 5, x_axis = false;
    } else if (name == "YR") {
        x = K.box_xmax, length = K.box_ymax - K.box_ymin, axis.angle = tangle + std::numbers::pi / 2;
        axis.label = false, axis.orient = 0, icase = 7, x_axis = false;
    } else {
        return void(fail("Invalid argument " + name, error));
    }
    axis.log = x_axis ? k.axis_xlog : k.axis_ylog;
    axis.expo = x_axis ? k.axis_xexpo : k.axis_yexpo;
    double small = x_axis ? kurvo_axes.smallx : kurvo_axes.smally;
    double big = x_axis ? kurvo_axes.bigx : kurvo_axes.bigy;
    double first = x_axis ? K.user_xmin : K.user_ymin, last = x_axis ? K.user_xmax : K.user_ymax;
    if (zib_present(o_absolute, 0)) {
        if (kurvo_wcs.gproj.ptyp == qwcs_proj_none && kurvo_wcs.i_system == 1) {
            kurvo_message(seve.w, routine, "/ABSOLUTE coordinates ignored when no projection");
        } else {
            const double a = x_axis ? std::max(std::fabs(K.user_xmin), std::fabs(K.user_xmax))
                                    : std::max(std::fabs(K.user_ymin), std::fabs(K.user_ymax));
            if (kurvo_wcs.gproj.ptyp != qwcs_proj_none && a > 0.2)
                return void(fail("Field of view is too large for absolute labelling", error));
            absolute_values(x_axis, first, last, axis.sexa, axis.ndecim);
        }
    } else {
        int unit = 4;
        if (!read_unit(line, o_unit, unit, error)) return;
        first *= axis_unit_factor(unit);
        last *= axis_unit_factor(unit);
    }
    zib_r8(line, 0, 2, first, false, error);
    if (!error) zib_r8(line, 0, 3, last, false, error);
    if (error) return;
    bool ticks = true;
    if (zib_present(o_tick, 0)) {
        if (zib_present(o_tick, 1)) {
            std::string w;
            zib_ke(line, o_tick, 1, w, len, true, error);
            if (error) return;
            tick_letter = w.empty() ? 0 : w[0];
        }
        if (tick_letter == 'O') axis.label_factor = -2, ++icase;
        else if (tick_letter == 'N') ticks = false;
        else if (tick_letter != 'I') return void(fail("Invalid parameter for /TICK option", error));
        zib_r8(line, o_tick, 2, small, false, error);
        if (!error) zib_r8(line, o_tick, 3, big, false, error);
        if (error) return;
    }
    if (zib_present(o_label, 0)) {
        if (zib_present(o_label, 1)) {
            std::string w;
            zib_ke(line, o_label, 1, w, len, true, error);
            if (error) return;
            label_letter = w.empty() ? 0 : w[0];
        }
        if (label_letter == 'N') axis.label = false;
        else if (label_letter == 'P') axis.label = true, axis.orient = 1;
        else if (label_letter == 'O') axis.label = true, axis.orient = kurvo_axes.just[std::size_t(icase - 1)];
        else return void(fail("Invalid argument " + std::string(1, label_letter), error));
        if (!ticks && label_letter != 'N')
            kurvo_message(seve.e, routine, "Conflicting options : /TICKS None and /LABEL");
        if (zib_present(o_label, 2)) {
            std::string w;
            zib_ke(line, o_label, 2, w, len, true, error);
            if (error) return;
            if (!w.empty() && w[0] == 'O') axis.tick = false;
        }
    }
    if (zib_present(o_location, 0)) {
        zib_r4(line, o_location, 1, x, false, error);
        if (!error) zib_r4(line, o_location, 2, y, false, error);
        if (!error) zib_r4(line, o_location, 3, length, false, error);
        if (error) return;
    }
    if (zib_present(o_log, 0) && zib_present(o_nolog, 0)) return void(fail("Conflicting options /LOG and /NOLOG", error));
    if (zib_present(o_log, 0)) axis.log = true;
    if (zib_present(o_nolog, 0)) axis.log = false;
    if (zib_present(o_brief, 0) && zib_present(o_nobrief, 0))
        return void(fail("Conflicting options /BRIEF and /NOBRIEF", error));
    if (zib_present(o_brief, 0)) axis.brief = true;
    else if (zib_present(o_nobrief, 0)) axis.brief = false;
    else if (axis.sexa != 0) axis.brief = x_axis ? k.axis_xsexag_brief : k.axis_ysexag_brief;
    else axis.brief = x_axis ? k.axis_xdecim_brief : k.axis_ydecim_brief;
    axis.clock = kurvo_axes.jclock[std::size_t(icase - 1)];
    setdas(1);
    if (!ticks) {
        grelocate(x, y);
        gdraw(x + length * float(std::cos(axis.angle)), y + length * float(std::sin(axis.angle)));
        return;
    }
    plot_axis(first, last, small, big, x, y, length, axis, error);
}

void kurvo_rule(const std::string &line, bool &error) {
    enum { o_major = 1, o_minor };
    axis_set_routine("RULE");
    const auto &K = kurvo01;
    const auto &k = kurvo_kernel;
    bool do_x = false, do_y = false;
    for (int i = 1; i <= std::min(zib_narg(0), 2); ++i) {
        std::string w;
        int len = 0;
        bool bad = false;
        zib_ke(line, 0, i, w, len, true, bad);
        if (!bad && w == "X") do_x = true;
        else if (!bad && w == "Y") do_y = true;
        else return void(fail("Invalid Arguments. Valid arguments are X or Y.", error));
    }
    if (do_x == do_y) do_x = do_y = true;
    const bool minor = zib_present(o_minor, 0), major = !minor || zib_present(o_major, 0);
    const bool equatorial = kurvo_wcs.i_system == 2 || kurvo_wcs.i_system == 5;
    auto mode = [&](int sixty) { return equatorial ? 2 : sixty == 0 ? 0 : kurvo_wcs.i_system == 3 ? 3 : 1; };
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0 && !major) || (pass == 1 && !minor)) continue;
        if (do_x) {
            axis_desc a;
            a.angle = 0, a.log = k.axis_xlog, a.orient = 1, a.brief = false, a.rule_horizontal = false;
            a.rule_length = K.box_ymax - K.box_ymin, a.sexa = mode(k.xsixty), a.rule_major = pass == 0;
            plot_at_tick(K.user_xmin, K.user_xmax, kurvo_axes.smallx, kurvo_axes.bigx, K.box_xmin, K.box_ymin,
                         K.box_xmax - K.box_xmin, a, plot_rulexy, error);
            if (error) return;
        }
        if (do_y) {
            axis_desc a;
            a.angle = std::numbers::pi / 2, a.log = k.axis_ylog, a.orient = 2, a.brief = false;
            a.rule_horizontal = true, a.rule_length = K.box_xmax - K.box_xmin, a.sexa = mode(k.ysixty);
            a.rule_major = pass == 0;
            plot_at_tick(K.user_ymin, K.user_ymax, kurvo_axes.smally, kurvo_axes.bigy, K.box_xmin, K.box_ymin,
                         K.box_ymax - K.box_ymin, a, plot_rulexy, error);
            if (error) return;
        }
    }
}

// ---------------------------------------------------------------------------
void kurvo_box_brief(const std::string &line, std::array<axis_desc, 4> &axes, bool &error) {
    enum { o_brief = 5, o_nobrief = 6 };
    bool set[2][2] = {{false, false}, {false, false}};  // [brief/nobrief][x/y]
    for (int o : {o_brief, o_nobrief}) {
        if (!zib_present(o, 0)) continue;
        bool *which = set[o == o_brief ? 0 : 1];
        if (zib_narg(o) == 0) {
            which[0] = which[1] = true;
            continue;
        }
        std::string w;
        int len = 0;
        zib_ke(line, o, 1, w, len, false, error);
        if (error) return;
        if (w == "X") which[0] = true;
        else if (w == "Y") which[1] = true;
        else if (!w.empty())
            return void(fail(o == o_brief ? "/BRIEF argument must be X, Y, or nothing"
                                          : "/NOBRIEF argument must be X, Y, or nothing",
                             error));
    }
    if (set[0][0] && set[1][0]) return void(fail("X used twice with /BRIEF and /NOBRIEF", error));
    if (set[0][1] && set[1][1]) return void(fail("Y used twice with /BRIEF and /NOBRIEF", error));
    // axes: XL, YR, YL, XU
    for (int b = 0; b < 2; ++b) {
        if (set[b][0]) axes[0].brief = axes[3].brief = b == 0;
        if (set[b][1]) axes[1].brief = axes[2].brief = b == 0;
    }
}

void kurvo_box(const std::string &line, bool &error) {
    enum { o_absolute = 1, o_unit, o_label, o_fill, o_brief, o_nobrief };
    axis_set_routine("BOX");
    const auto &K = kurvo01;
    const auto &k = kurvo_kernel;
    int label_pen = 0;
    if (zib_present(o_label, 0)) {
        zib_i4(line, o_label, 1, label_pen, true, error);
        if (error) return;
    }
    std::array<char, 3> letters = {'P', 'O', 'I'};
    for (int i = 1; i <= 3; ++i) {
        if (!zib_present(0, i)) continue;
        std::string w;
        int len = 0;
        bool bad = false;
        zib_ke(line, 0, i, w, len, true, bad);
        if (bad || w.size() != 1 || std::string_view("POIN").find(w[0]) == std::string_view::npos)
            return void(fail("Invalid arguments. Should be P/O/N O/P/N I/O/N", error));
        letters[std::size_t(i - 1)] = w[0];
    }
    if (zib_present(o_fill, 0)) {
        int colour = 0;
        orbu_pencol_arg2id(routine, line, o_fill, 1, colour, error);
        if (error) return;
        bool failed = false;
        gtsegm("BACK", failed);
        setcol(colour);
        const float bx[5] = {K.box_xmin, K.box_xmin, K.box_xmax, K.box_xmax, K.box_xmin};
        const float by[5] = {K.box_ymin, K.box_ymax, K.box_ymax, K.box_ymin, K.box_ymin};
        gr_fillpoly(5, bx, by);
        gtsegm_close(failed);
        kurvo_pen.penupd = true;
    }
    bool closing = false;
    if (letters[2] == 'N') {
        gr_segm("BOX", error);
        setdas(1);
        grelocate(K.box_xmin, K.box_ymin);
        gdraw(K.box_xmax, K.box_ymin);
        gdraw(K.box_xmax, K.box_ymax);
        gdraw(K.box_xmin, K.box_ymax);
        gdraw(K.box_xmin, K.box_ymin);
        if (kurvo_pen.penupd) setpen(kurvo_pen.cpen);
        gtsegm_close(closing);
        return;
    }
    std::array<double, 4> ends = {K.user_xmin, K.user_xmax, K.user_ymin, K.user_ymax};
    int xsexa = 0, ysexa = 0, xdec = k.ndecimx, ydec = k.ndecimy;
    const bool absolute = zib_present(o_absolute, 0);
    const bool no_projection = kurvo_wcs.gproj.ptyp == qwcs_proj_none && kurvo_wcs.i_system == 1;
    if (absolute && no_projection) {
        kurvo_message(seve.w, routine, "/ABSOLUTE coordinates ignored when no projection");
    } else if (!absolute || std::fabs(kurvo_wcs.gproj.angle) > 1e-10) {
        if (absolute) {
            kurvo_message(seve.w, routine, "/ABSOLUTE unsupported for rotated axis");
            kurvo_message(seve.w, routine, "Try GRID /LABEL");
        }
        int unit = 4;
        if (!read_unit(line, o_unit, unit, error)) return;
        for (double &e : ends) e *= axis_unit_factor(unit);
    } else {
        if (too_large_field()) {
            kurvo_message(seve.e, routine, "Field of view is too large for absolute labelling");
            return void(fail("Try GRID /LABEL", error));
        }
        absolute_values(true, ends[0], ends[1], xsexa, xdec);
        absolute_values(false, ends[2], ends[3], ysexa, ydec);
    }
    const int o = letters[2] == 'O' ? 1 : 0;
    const float factor = o ? -2.0f : 1.0f;
    std::array<axis_desc, 4> axes;  // XL, YR, YL, XU
    for (int i = 0; i < 4; ++i) {
        auto &a = axes[std::size_t(i)];
        const bool xa = i == 0 || i == 3;
        a.angle = xa ? 0 : std::numbers::pi / 2;
        a.log = xa ? k.axis_xlog : k.axis_ylog;
        a.sexa = xa ? xsexa : ysexa;
        a.ndecim = xa ? xdec : ydec;
        a.brief = a.sexa != 0 ? (xa ? k.axis_xsexag_brief : k.axis_ysexag_brief)
                              : (xa ? k.axis_xdecim_brief : k.axis_ydecim_brief);
        a.expo = xa ? k.axis_xexpo : k.axis_yexpo;
        a.label_factor = factor;
        a.tick = true;
        a.label = false;
    }
    const auto &J = kurvo_axes;
    axes[0].label = letters[0] != 'N';
    axes[0].orient = letters[0] == 'O' ? J.just[std::size_t(0 + o)] : 1;
    axes[0].clock = J.jclock[std::size_t(0 + o)];
    axes[1].orient = 0;
    axes[1].clock = J.jclock[std::size_t(6 + o)];
    axes[2].label = letters[1] != 'N';
    axes[2].orient = letters[1] == 'P' ? 1 : J.just[std::size_t(4 + o)];
    axes[2].clock = J.jclock[std::size_t(4 + o)];
    axes[3].orient = 1;
    axes[3].clock = J.jclock[std::size_t(2 + o)];
    kurvo_box_brief(line, axes, error);
    if (error) return;

    gr_segm("BOX", error);
    const int pen = kurvo_pen.cpen;
    setdas(1);
    const float w = K.box_xmax - K.box_xmin, h = K.box_ymax - K.box_ymin;
    auto draw = [&](axis_desc a, bool labels, float x, float y) {
        const bool xa = a.angle == 0;
        a.label = labels && a.label;
        plot_axis(xa ? ends[0] : ends[2], xa ? ends[1] : ends[3], xa ? J.smallx : J.smally, xa ? J.bigx : J.bigy, x,
                  y, xa ? w : h, a, error);
    };
    draw(axes[0], false, K.box_xmin, K.box_ymin);
    draw(axes[3], false, K.box_xmin, K.box_ymax);
    draw(axes[1], false, K.box_xmax, K.box_ymin);
    draw(axes[2], false, K.box_xmin, K.box_ymin);
    if (axes[0].label || axes[2].label) {
        const bool own_pen = zib_present(o_label, 0);
        if (own_pen) {
            gtsegm_close(closing);
            bool failed = false;
            gr_segm("LABEL", failed);
            setpen(label_pen);
            setdas(1);
        }
        if (axes[2].label) {
            axes[2].tick = false;
            draw(axes[2], true, K.box_xmin, K.box_ymin);
        }
        if (axes[0].label) {
            axes[0].tick = false;
            draw(axes[0], true, K.box_xmin, K.box_ymin);
        }
        if (own_pen) {
            kurvo_pen.cpen = pen;
            kurvo_pen.penupd = true;
        }
    }
    gtsegm_close(closing);
}
