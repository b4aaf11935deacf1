// SHOW of the plotting kernel: one group of settings, all of them, or the
// limits table, in fixed layouts.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/colours/colour.h"
#include "interpreter/core/arguments.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/format.h"
#include "system/keyword.h"
#include "system/message.h"
#include "system/text.h"

namespace {
constexpr std::string_view rname = "SHOW";
constexpr std::array<std::string_view, 5> systems = {"UNKNOWN", "EQUATORIAL", "GALACTIC", "HORIZONTAL", "ICRS"};
constexpr std::array<std::string_view, 4> angle_units = {"SECOND", "MINUTE", "DEGREE", "RADIAN"};

void out(const std::string &text) { kurvo_message(seve.r, rname, text); }
void reals(std::string_view label, std::initializer_list<double> v) {
    std::vector<zfmt_item> items = {zfmt_item(label)};
    for (double x : v) items.emplace_back(float(x));
    std::vector<std::string> records;
    std::string why;
    zfmt_write("(A,T25,4(F8.3,2X))", std::span<const zfmt_item>(items), records, why);
    for (const auto &r : records) out(r);
}
void ints(std::string_view label, std::initializer_list<int> v) {
    std::vector<zfmt_item> items = {zfmt_item(label)};
    for (int x : v) items.emplace_back(x);
    std::vector<std::string> records;
    std::string why;
    zfmt_write("(A,T24,4(I6,4X))", std::span<const zfmt_item>(items), records, why);
    for (const auto &r : records) out(r);
}
// A,T29,A,I2,A with one, or three, items after the label.
void words(std::string_view label, std::string_view word) { out(zfmt_string("(A,T29,A,I2,A)", {label, word})); }
void words(std::string_view label, std::string_view word, int n, std::string_view tail) {
    out(zfmt_string("(A,T29,A,I2,A)", {label, word, n, tail}));
}
bool no_projection() { return kurvo_wcs.gproj.ptyp == qwcs_proj_none; }

struct group {
    std::vector<std::string_view> codes;
    std::function<void()> print;
};

const std::vector<group> &groups() {
    static const std::vector<group> g = {
        {{"AC"}, [] { reals("Accuracy ", {kurvo_kernel.accurd}); }},
        {{"AN"},
         [] {
             words("Angle Unit ", no_projection() ? std::string_view("NOT CHECKED")
                                                  : angle_units[std::size_t(kurvo_wcs.u_angle - 1)]);
         }},
        {{"AX"},
         [] {
             const auto &k = kurvo_kernel;
             const std::array<std::pair<std::string_view, bool>, 4> kinds = {
                 {{"XDECIMAL", k.axis_xdecim_brief},
                  {"YDECIMAL", k.axis_ydecim_brief},
                  {"XSEXAGESIMAL", k.axis_xsexag_brief},
                  {"YSEXAGESIMAL", k.axis_ysexag_brief}}};
             for (const auto &[name, brief] : kinds)
                 out(zfmt_string("(A,T24,A12,1X,A)", {"Axis ", name, brief ? "BRIEF" : "NOBRIEF"}));
         }},
        {{"BL"},
         [] {
             const auto &K = kurvo01;
             if (K.blank_tolerance < 0) return words("Blanking ", "TURNED OFF");
             out(zfmt_string("(A,T25,1P,G11.4)", {"Blanking value    ", K.blank_value}));
             out(zfmt_string("(A,T25,1P,G11.4)", {"Blanking tolerance", K.blank_tolerance}));
         }},
        {{"CE"}, [] { ints("Centering option ", {kurvo_kernel.icente}); }},
        {{"CH"}, [] { reals("Character size ", {kurvo_kernel.cdef}); }},
        {{"CO"},
         [] {
             const int b = kurvo_kernel.iboxd;
             if (b == -1) return words("Coordinate system", "USER");
             words("Coordinate system", b < 10 ? "BOX" : "CHARACTER", b % 10, "");
         }},
        {{"SE", "DE"},
         [] {
             const auto &k = kurvo_kernel;
             for (int axis = 0; axis < 2; ++axis) {
                 const std::string_view label = axis == 0 ? "X labelling is " : "Y labelling is ";
                 if ((axis == 0 ? k.xsixty : k.ysixty) == 0) words(label, "DECIMAL");
                 else words(label, "SEXAGESIMAL with ", axis == 0 ? k.ndecimx : k.ndecimy, " decimals");
             }
         }},
        {{"EX"}, [] { reals("Expansion factor ", {kurvo_kernel.expand}); }},
        {{"FO"}, [] { words("Character font ", kurvo_kernel.i_font == 0 ? "SIMPLEX" : "DUPLEX"); }},
        {{"BO", "VI"},
         [] {
             const auto &K = kurvo01;
             reals("Box Location ", {K.box_xmin, K.box_xmax, K.box_ymin, K.box_ymax});
             const double w = K.page_xmax, h = K.page_ymax;
             reals("View Port    ", {K.box_xmin / w, K.box_xmax / w, K.box_ymin / h, K.box_ymax / h});
         }},
        {{"PA", "PL"}, [] { reals("Plot page size ", {kurvo01.page_xmax, kurvo01.page_ymax}); }},
        {{"MA"},
         [] {
             const auto &k = kurvo_kernel;
             ints("Marker type  ", {k.nsides, k.istyle});
             reals("Marker size  ", {k.csymb});
             reals("Marker angle ", {k.sangle});
         }},
        {{"OR"},
         [] {
             reals("Orientation of Text    ", {kurvo_kernel.tangle});
             reals("Orientation of Markers ", {kurvo_kernel.sangle});
         }},
        {{"PR"},
         [] {
             const auto &P = kurvo_wcs.gproj;
             if (no_projection()) return words("Projection", "DISABLED");
             out(zfmt_string("('Projection ',T29,A,' at angle ',F12.6,' from center')",
                             {projnam(P.ptyp), P.angle * 180 / std::numbers::pi}));
         }},
        {{"SY"},
         [] {
             const auto &W = kurvo_wcs;
             std::string line = zfmt_string("(A,T29,A)", {"System is ", systems[std::size_t(W.i_system - 1)]});
             if (W.i_system == 2) {
                 while (!line.empty() && line.back() == ' ') line.pop_back();
                 line += W.i_equinox == -1000.0f ? zfmt_string("(1X,A)", {"(equinox unset)"})
                                                 : zfmt_string("(1X,F0.1)", {W.i_equinox});
             }
             out(line);
         }},
        {{"TI"},
         [] {
             const auto &A = kurvo_axes;
             reals("Tick size ", {kurvo_kernel.ctick});
             out(zfmt_string("(A,T29,'X  Small ',1P,G16.8,'    Big ',1P,G16.8)", {"Tick space", A.smallx, A.bigx}));
             out(zfmt_string("(A,T29,'Y  Small ',1P,G16.8,'    Big ',1P,G16.8)", {"Tick space", A.smally, A.bigy}));
         }},
        {{"PE"},
         [] {
             const auto &P = kurvo_pen;
             out(" PEN    Dashed    Weight    Colour");
             for (int i = 0; i < kurvo_pen_count; ++i) {
                 const auto j = std::size_t(i);
                 const std::string weight = orbu_penwei_tostr(P.lweigh[j]);
                 const std::string colour = orbu_pencol_id2name(P.lcolou[j]);
                 if (i == P.cpen)
                     out(zfmt_string("(1X,2(I3,6X),A,2X,A,2X,A)", {i, P.ldashe[j], weight, colour, "(Current pen)"}));
                 else
                     out(zfmt_string("(1X,2(I3,6X),A,2X,A,2X,A)", {i, P.ldashe[j], weight, colour}));
             }
         }},
    };
    return g;
}

std::string g11(double v) { return zfmt_string("(1X,1P,G11.4)", {v}); }
} // namespace

void show_limits(const std::string &line, bool &error) {
    const auto &K = kurvo01;
    const auto &k = kurvo_kernel;
    const bool unit_given = zib_present(0, 2);
    if (unit_given && no_projection())
        kurvo_message(seve.w, rname, "No projection defined, default to user units");
    auto user = [](float p, float bmin, double umin, double scale, bool log, double origin) {
        const float t = float((p - bmin) / scale);
        return log ? double(std::exp(float(origin) + t)) : double(float(umin) + t);
    };
    const double ux = user(k.xp, K.box_xmin, K.user_xmin, K.x_scale, k.axis_xlog, K.x_log_origin);
    const double uy = user(k.yp, K.box_ymin, K.user_ymin, K.y_scale, k.axis_ylog, K.y_log_origin);
    out(zfmt_string("(T9,'|---- Current X and Y ----|----------------- X and Y ranges ------------------')", {}));
    auto row = [](std::string_view label, const std::array<std::string, 6> &v) {
        std::string r(label);
        r.resize(8, ' ');
        r += "|" + v[0] + " " + v[1] + "|";
        for (int i = 2; i < 6; ++i) r += v[std::size_t(i)] + " ";
        out(r);
    };
    row("Plot", {g11(k.xp), g11(k.yp), g11(K.box_xmin), g11(K.box_xmax), g11(K.box_ymin), g11(K.box_ymax)});
    int unit = 0;  // 0 user
    if (!no_projection()) {
        unit = kurvo_wcs.u_angle;
        if (unit_given) {
            static constexpr std::array<std::string_view, 5> units = {"SECOND", "MINUTE", "DEGREE", "RADIAN",
                                                                      "ABSOLUTE"};
            std::string word, full;
            int len = 0;
            zib_ke(line, 0, 2, word, len, true, error);
            bool bad = error;
            if (!bad) zib_ambigs("", word, full, unit, units, bad);
            if (bad) {
                kurvo_message(seve.e, rname, "Wrong expected angle type");
                error = true;
                return;
            }
        }
    }
    if (unit == 5) {
        const auto &P = kurvo_wcs.gproj;
        const bool hours = kurvo_wcs.i_system == 2 || kurvo_wcs.i_system == 5;
        auto sx = [&](double a) {
            std::string t;
            sexag(t, a, hours ? 24 : 360, 12);
            return t;
        };
        auto sy = [&](double d) {
            std::string t;
            sexag(t, d, 360, 12);
            return t;
        };
        double pa = 0, pd = 0, a1 = 0, d1 = 0, a2 = 0, d2 = 0, a3 = 0, d3 = 0, a4 = 0, d4 = 0;
        rel_to_abs_0d(P, ux, uy, pa, pd);
        const double xm = (K.user_xmin + K.user_xmax) / 2, ym = (K.user_ymin + K.user_ymax) / 2;
        rel_to_abs_0d(P, K.user_xmin, ym, a1, d1);
        rel_to_abs_0d(P, K.user_xmax, ym, a2, d2);
        rel_to_abs_0d(P, xm, K.user_ymin, a3, d3);
        rel_to_abs_0d(P, xm, K.user_ymax, a4, d4);
        row("Absolute", {sx(pa), sy(pd), sx(a1), sx(a2), sy(d3), sy(d4)});
    } else {
        static constexpr std::array<std::string_view, 5> labels = {"User", "Seconds", "Minutes", "Degrees", "Radians"};
        static constexpr std::array<double, 5> factors = {1, 648000 / std::numbers::pi, 10800 / std::numbers::pi,
                                                          180 / std::numbers::pi, 1};
        const double f = factors[std::size_t(unit)];
        row(labels[std::size_t(unit)], {g11(ux * f), g11(uy * f), g11(K.user_xmin * f), g11(K.user_xmax * f),
                                        g11(K.user_ymin * f), g11(K.user_ymax * f)});
    }
    if (k.axis_xlog) words("X axis scale is ", "LOGARITHMIC");
    if (k.axis_ylog) words("Y axis scale is ", "LOGARITHMIC");
}

void kurvo_show(const std::string &line, bool &error) {
    std::string keyword = "WHERE";
    int len = 0;
    if (zib_present(0, 1)) {
        zib_ke(line, 0, 1, keyword, len, true, error);
        if (error) return;
    }
    const std::string code = keyword.substr(0, 2);
    const bool all = code == "AL" || keyword == "*";
    bool matched = false;
    for (const auto &g : groups()) {
        const bool hit = std::find(g.codes.begin(), g.codes.end(), code) != g.codes.end();
        if (!all && !hit) continue;
        g.print();
        matched = true;
        if (!all) break;
    }
    if (all || code == "WH" || code == "LI") return show_limits(line, error);
    if (!matched) {
        std::string shown = keyword;
        shown.resize(16, ' ');
        kurvo_message(seve.e, rname, "Argument not understood: " + shown);
        error = true;
    }
}
