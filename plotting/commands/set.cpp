// SET of the plotting kernel: one setting at a time, or the whole reset;
// TICKSPACE.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <type_traits>

#include "graphics/tree/tree.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/core/arguments.h"
#include "plotting/kernel/pens.h"
#include "system/keyword.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/message.h"

kurvo_axes_t kurvo_axes;

void kurvo_set_default() {
    auto &k = kurvo_kernel;
    auto &K = kurvo01;
    k.accurd = 0.01f;
    kurvo_wcs.u_angle = 4;
    k.axis_xdecim_brief = k.axis_ydecim_brief = false;
    k.axis_xsexag_brief = true;
    k.axis_ysexag_brief = false;
    k.axis_xexpo = k.axis_yexpo = k.axis_zexpo = false;
    k.cheight = 1.0f;
    k.cwidth = 0.8f;
    k.tangle = 0;
    k.cdef = 0.6f;
    k.expand = 1.0f;
    k.csymb = 0.3f;
    k.ctick = 0.3f;
    k.cmtick = 0.15f;
    k.nsides = 0;
    k.istyle = 0;
    k.icente = 0;
    k.iboxd = 0;
    k.xsixty = k.ysixty = 0;
    k.ndecimx = 1;
    k.ndecimy = 0;
    k.label_xoff = 2.0f;
    k.label_yoff = 6.0f;
    k.i_font = 0;
    K.box_xmin = 4;
    K.box_xmax = 28;
    K.box_ymin = 2.5f;
    K.box_ymax = 19.5f;
    setphysical(30, 21);
    setlim(K.user_xmin, K.user_xmax, K.user_ymin, K.user_ymax);
    setrem();
    K.blank_value = 0;
    K.blank_tolerance = -1;
    k.h_mode = 1;
    kurvo_axes.smallx = kurvo_axes.bigx = kurvo_axes.smally = kurvo_axes.bigy = 0;
    kurvo_pen.penupd = true;
    kurvo_wcs.i_system = 1;
    kurvo_wcs.i_equinox = -1000.0f;
}

namespace {
constexpr std::string_view rname = "SET";
constexpr int o_default = 1;
constexpr std::array<std::string_view, 21> keywords = {
    "ACCURACY",  "ANGLE_UNIT",  "AXIS",        "BLANKING",  "BOX_LOCATION", "CENTERING", "CHARACTER",
    "COORDINATES", "DECIMAL",   "EXPAND",      "FONT",      "LABEL",        "MARKER",    "ORIENTATION",
    "PLOT_PAGE", "SEXAGESIMAL", "SYSTEM",      "TICKSIZE",  "VIEWPORT",     "DRAW",      "COMMENT"};

// The page size asked by the last SET PLOT_PAGE.
float requested_width = 30, requested_height = 21;

bool fail(std::string_view routine, std::string_view text, bool &error) {
    kurvo_message(seve.e, routine, text);
    error = true;
    return false;
}

// A word matching the first characters of one of the names (1-based, 0: none).
int leading_match(std::string_view word, std::initializer_list<std::string_view> names) {
    int i = 0;
    for (auto name : names) {
        ++i;
        if (!word.empty() && word.size() <= name.size() && name.substr(0, word.size()) == word) return i;
    }
    return 0;
}

std::string keyword_arg(const std::string &line, int i, bool &error) {
    std::string word;
    int len = 0;
    zib_ke(line, 0, i, word, len, true, error);
    return word;
}

int resolve(const std::string &line, int i, std::span<const std::string_view> list, bool &error) {
    const std::string word = keyword_arg(line, i, error);
    if (error) return 0;
    std::string full;
    int index = 0;
    zib_ambigs(rname, word, full, index, list, error);
    return error ? 0 : index;
}

// The box of the page mode.
void mode_box() {
    auto &K = kurvo01;
    const float W = kurvo_kernel.h_mode == 3 ? requested_width : K.page_xmax, H = K.page_ymax;
    switch (kurvo_kernel.h_mode) {
    case 1: K.box_xmin = 4, K.box_xmax = 28, K.box_ymin = 2.5f, K.box_ymax = 19.5f; break;
    case 2: K.box_xmin = 2.5f, K.box_xmax = 19.5f, K.box_ymin = 4, K.box_ymax = 28; break;
    case 3: K.box_xmin = 0.15f * W, K.box_xmax = 0.925f * W, K.box_ymin = 0.125f * W, K.box_ymax = 0.9f * W; break;
    default: K.box_xmin = 0.15f * W, K.box_xmax = 0.925f * W, K.box_ymin = 0.125f * H, K.box_ymax = 0.9f * H; break;
    }
}

bool box_fits() {
    const auto &K = kurvo01;
    return K.box_xmin < K.box_xmax && K.box_ymin < K.box_ymax && K.page_xmin <= K.box_xmin &&
           K.box_xmax <= K.page_xmax && K.page_ymin <= K.box_ymin && K.box_ymax <= K.page_ymax;
}

void relimit() {
    const auto &K = kurvo01;
    setlim(K.user_xmin, K.user_xmax, K.user_ymin, K.user_ymax);
}

struct box_t {
    float x1, x2, y1, y2;
};
box_t get_box() { return {kurvo01.box_xmin, kurvo01.box_xmax, kurvo01.box_ymin, kurvo01.box_ymax}; }
void put_box(const box_t &b) {
    kurvo01.box_xmin = b.x1, kurvo01.box_xmax = b.x2, kurvo01.box_ymin = b.y1, kurvo01.box_ymax = b.y2;
}

// Four values of arguments 2..5 into v.
bool four_values(const std::string &line, std::string_view routine, std::array<float, 4> &v, bool &error) {
    if (!zib_present(0, 5)) return fail(routine, "Four arguments required", error);
    for (int i = 0; i < 4; ++i) {
        zib_r4(line, 0, i + 2, v[std::size_t(i)], true, error);
        if (error) return false;
    }
    return true;
}

std::string two_decimals(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "  %.2f", double(v));
    return buf;
}

// BOX_LOCATION; the canonical rest of the line in `canon` when it is fixed.
bool set_box(const std::string &line, bool dflt, std::string &canon, bool &error) {
    auto &K = kurvo01;
    const box_t saved = get_box();
    std::string word;
    if (!dflt) {
        word = keyword_arg(line, 2, error);
        if (error) return false;
    }
    const int which = dflt ? 1 : leading_match(word, {"MATCH", "LANDSCAPE", "PORTRAIT", "SQUARE"});
    if (which == 1) {
        mode_box();
        if (dflt) {
            canon = "BOX_LOCATION /DEFAULT";
            relimit();
            return true;
        }
        float x = K.box_xmin, y = K.box_ymin, factor = 1;
        zib_r4(line, 0, 3, x, false, error);
        if (!error) zib_r4(line, 0, 4, y, false, error);
        if (!error) zib_r4(line, 0, 5, factor, false, error);
        if (error) return put_box(saved), false;
        K.box_xmin = x;
        K.box_ymin = y;
        const double w = double(K.box_xmax) - K.box_xmin, h = double(K.box_ymax) - K.box_ymin;
        const double a = std::fabs(factor * (K.user_ymax - K.user_ymin) / (K.user_xmax - K.user_xmin));
        if (!(a <= 100 && a >= 0.01)) {
            put_box(saved);
            return fail("SET BOX MATCH", "Invalid aspect ratio", error);
        }
        if (w * a <= h) K.box_ymax = float(K.box_ymin + w * a);
        else K.box_xmax = float(K.box_xmin + h / a);
        relimit();
        return true;
    }
    if (which == 2) {
        put_box({4, 28, 2.5f, 19.5f});
        canon = "BOX_LOCATION LANDSCAPE";
    } else if (which == 3) {
        put_box({2.5f, 19.5f, 4, 28});
        canon = "BOX_LOCATION PORTRAIT";
    } else if (which == 4) {
        const float w = K.page_xmax, h = K.page_ymax, m = std::min(w, h);
        if (w <= h) put_box({0.15f * m, 0.9f * m, 0.125f * w, 0.125f * w + 0.75f * m});
        else put_box({0.9f * w - 0.75f * m, 0.9f * w, 0.15f * m, 0.9f * m});
        canon = "BOX_LOCATION SQUARE";
    } else {
        std::array<float, 4> v{};
        if (!four_values(line, "SET BOX_LOCATION", v, error)) return false;
        put_box({v[0], v[1], v[2], v[3]});
    }
    if (!box_fits()) {
        const box_t bad = get_box();
        put_box(saved);
        return fail("SETUP",
                    "Invalid BOX_LOCATION" + two_decimals(bad.x1) + two_decimals(bad.x2) + two_decimals(bad.y1) +
                        two_decimals(bad.y2),
                    error);
    }
    relimit();
    return true;
}

bool set_page(const std::string &line, bool dflt, std::string &canon, bool &error) {
    auto &K = kurvo01;
    int which = 1;
    if (!dflt) {
        const std::string word = keyword_arg(line, 2, error);
        if (error) return false;
        which = leading_match(word, {"LANDSCAPE", "PORTRAIT", "SQUARE"});
    }
    float w = 0, h = 0;
    int mode = which;
    switch (which) {
    case 1: w = 30, h = 21; break;
    case 2: w = 21, h = 30; break;
    case 3: w = 30, h = 30; break;
    default: {
        if (!zib_present(0, 3)) return fail("SET PLOT_PAGE", "2 arguments required", error);
        w = K.page_xmax, h = K.page_ymax;
        for (int i : {2, 3}) {
            std::string text;
            int len = 0;
            zib_ch(line, 0, i, text, len, true, error);
            if (error) return false;
            if (text != "*") zib_r4(line, 0, i, i == 2 ? w : h, true, error);
            if (error) return false;
        }
        mode = 0;
    }
    }
    // A page of no size would give infinite scales: refused as a negative one.
    if (!(w > 0 && h > 0)) return fail(rname, "Invalid PLOT_PAGE", error);
    static constexpr std::array<std::string_view, 3> names = {"PLOT_PAGE LANDSCAPE", "PLOT_PAGE PORTRAIT",
                                                               "PLOT_PAGE SQUARE"};
    if (mode != 0) canon = names[std::size_t(mode - 1)];
    requested_width = w;
    requested_height = h;
    kurvo_kernel.h_mode = mode;
    kurvo_message(seve.i, rname, "Clearing the tree and resetting BOX_LOCATION");
    setphysical(w, h);
    mode_box();
    relimit();
    return true;
}

// The value of argument i, or the current one for "*".
template <class T>
bool star_or_value(const std::string &line, int i, T &value, bool mandatory, bool &error) {
    if (!zib_present(0, i)) return !mandatory || fail("SET MARKER", "4 arguments (or *) required", error);
    std::string text;
    int len = 0;
    zib_ch(line, 0, i, text, len, true, error);
    if (error || text == "*") return !error;
    if constexpr (std::is_same_v<T, float>) zib_r4(line, 0, i, value, true, error);
    else zib_i4(line, 0, i, value, true, error);
    return !error;
}
} // namespace

kurvo_image_t kurvo_image;

void setup(const std::string &line, bool &error) {
    auto &K = kurvo01;
    auto &k = kurvo_kernel;
    const int nargs = zib_narg(0);
    const bool dflt = zib_present(o_default, 0);
    if (nargs == 0) {
        if (!dflt) return void(fail(rname, "Missing argument", error));
        kurvo_set_default();
        return;
    }
    const int key = resolve(line, 1, keywords, error);
    if (error) return;
    const std::string_view keyword = keywords[std::size_t(key - 1)];
    if (dflt && (nargs > 1 || zib_narg(o_default) > 0)) return void(fail(rname, "No parameter value allowed with /DEFAULT option", error));
    if (!dflt && nargs < 2) return void(fail(rname, "Missing parameter value(s)", error));
    std::string canon;  // a fixed canonical rest of the line, when not "keyword rest"
    switch (key) {
    case 1: {  // ACCURACY
        float a = 0.01f;
        if (!dflt) zib_r4(line, 0, 2, a, true, error);
        if (error) return;
        k.accurd = std::clamp(a, 1.0e-4f, 1.0f);
        break;
    }
    case 2: {  // ANGLE_UNIT
        int unit = 4;
        if (!dflt) {
            static constexpr std::array<std::string_view, 4> units = {"SECOND", "MINUTE", "DEGREE", "RADIAN"};
            unit = resolve(line, 2, units, error);
            if (error) return;
        }
        if (unit != 4 && kurvo_wcs.gproj.ptyp == qwcs_proj_none) {
            kurvo_message(seve.w, "SETUP", "Angular unit ignored when no projection defined");
            unit = 4;
        }
        kurvo_wcs.u_angle = unit;
        break;
    }
    case 3: {  // AXIS
        if (dflt) {
            k.axis_xdecim_brief = k.axis_ydecim_brief = k.axis_ysexag_brief = false;
            k.axis_xsexag_brief = true;
            k.axis_xexpo = k.axis_yexpo = k.axis_zexpo = false;
            break;
        }
        static constexpr std::array<std::string_view, 4> modes = {"NOBRIEF", "BRIEF", "EXPONENT", "NOEXPONENT"};
        const int mode = resolve(line, 2, modes, error);
        if (error) return;
        if (mode <= 2) {
            const bool on = mode == 2;
            std::array<bool *, 4> flags = {&k.axis_xdecim_brief, &k.axis_ydecim_brief, &k.axis_xsexag_brief,
                                           &k.axis_ysexag_brief};
            if (zib_present(0, 3)) {
                static constexpr std::array<std::string_view, 4> kinds = {"XDECIMAL", "YDECIMAL", "XSEXAGESIMAL",
                                                                          "YSEXAGESIMAL"};
                const int kind = resolve(line, 3, kinds, error);
                if (error) return;
                *flags[std::size_t(kind - 1)] = on;
            } else {
                for (bool *f : flags) *f = on;
            }
        } else {
            const bool on = mode == 3;
            std::array<bool *, 3> flags = {&k.axis_xexpo, &k.axis_yexpo, &k.axis_zexpo};
            if (zib_present(0, 3)) {
                static constexpr std::array<std::string_view, 3> axes = {"X", "Y", "Z"};
                const int axis = resolve(line, 3, axes, error);
                if (error) return;
                *flags[std::size_t(axis - 1)] = on;
            } else {
                for (bool *f : flags) *f = on;
            }
        }
        break;
    }
    case 4: {  // BLANKING
        if (dflt) {
            K.blank_tolerance = -1;
            break;
        }
        double b = 0, e = 0;
        zib_r8(line, 0, 2, b, true, error);
        if (!error) zib_r8(line, 0, 3, e, true, error);
        if (error) return;
        K.blank_value = b;
        K.blank_tolerance = e;
        break;
    }
    case 5:  // BOX_LOCATION
        if (!set_box(line, dflt, canon, error)) return;
        break;
    case 6: {  // CENTERING
        int n = 0;
        if (!dflt) zib_i4(line, 0, 2, n, true, error);
        if (error) return;
        k.icente = std::clamp(n, 0, 9);
        break;
    }
    case 7: {  // CHARACTER
        float c = 0.6f;
        if (!dflt) zib_r4(line, 0, 2, c, true, error);
        if (error) return;
        k.cdef = c;
        break;
    }
    case 8: {  // COORDINATES
        int mode = 2, n = 0;
        if (!dflt) {
            static constexpr std::array<std::string_view, 3> words = {"USER", "BOX", "CHARACTER"};
            mode = resolve(line, 2, words, error);
            if (error) return;
            if (mode != 1) zib_i4(line, 0, 3, n, false, error);
            if (error) return;
        }
        if (mode == 1) {
            k.iboxd = -1;
            canon = "COORDINATE USER";
            break;
        }
        if (n < 0 || n > 9) return void(fail(rname, "Coordinate reference out of range", error));
        k.iboxd = mode == 2 ? n : 10 + n;
        canon = std::string(mode == 2 ? "COORDINATE BOX " : "COORDINATE CHARACTER ") + char('0' + n);
        break;
    }
    case 9: {  // DECIMAL
        if (dflt) {
            k.xsixty = k.ysixty = 0;
            break;
        }
        bool x = false, y = false;
        for (int i : {3, 2}) {
            if (!zib_present(0, i)) continue;
            const std::string w = keyword_arg(line, i, error);
            if (error) return;
            if (w == "X") x = true;
            else if (w == "Y") y = true;
            else return void(fail(rname, "SET DECIMAL [X] [Y]", error));
        }
        if (x) k.xsixty = 0;
        if (y) k.ysixty = 0;
        break;
    }
    case 10: {  // EXPAND
        float e = 1;
        if (!dflt) zib_r4(line, 0, 2, e, true, error);
        if (error) return;
        k.expand = e;
        break;
    }
    case 11: {  // FONT
        int f = 1;
        if (!dflt) {
            const std::string w = keyword_arg(line, 2, error);
            if (error) return;
            f = leading_match(w, {"SIMPLEX", "DUPLEX"});
            if (f == 0) return void(fail(rname, "SET FONT SIMPLEX or DUPLEX", error));
        }
        k.i_font = f - 1;
        kurvo_pen.penupd = true;
        break;
    }
    case 12: {  // LABEL
        if (dflt) {
            k.label_xoff = 2;
            k.label_yoff = 6;
            break;
        }
        static constexpr std::array<std::string_view, 3> axes = {"X", "Y", "Z"};
        const int axis = resolve(line, 2, axes, error);
        if (error) return;
        if (axis == 1) {
            k.label_xoff = 2;
            zib_r4(line, 0, 3, k.label_xoff, false, error);
        } else if (axis == 2) {
            k.label_yoff = 6;
            zib_r4(line, 0, 3, k.label_yoff, false, error);
        }
        if (error) return;
        break;
    }
    case 13: {  // MARKER
        int sides = 0, style = 0;
        float size = 0.3f, angle = 0;
        if (!dflt) {
            gr_get_marker(sides, style, size);
            float text_angle = 0;
            inqang(text_angle, angle);
            if (!star_or_value(line, 4, size, true, error)) return;
            if (!star_or_value(line, 2, sides, true, error) || !star_or_value(line, 3, style, true, error) ||
                !star_or_value(line, 5, angle, false, error))
                return;
        }
        setsid(sides);
        setsty(style);
        setsym(size);
        setang(float(k.tangle), angle);
        break;
    }
    case 14: {  // ORIENTATION
        double t = 0, s = 0;
        if (!dflt) {
            zib_r8(line, 0, 2, t, true, error);
            s = t;
            if (!error) zib_r8(line, 0, 3, s, false, error);
        }
        if (error) return;
        k.tangle = t;
        k.sangle = s;
        break;
    }
    case 15:  // PLOT_PAGE
        if (!set_page(line, dflt, canon, error)) return;
        break;
    case 16: {  // SEXAGESIMAL
        if (dflt) {
            k.xsixty = k.ysixty = 1;
            k.ndecimx = 1;
            k.ndecimy = 0;
            break;
        }
        for (int i : {4, 2}) {
            if (!zib_present(0, i)) continue;
            const std::string w = keyword_arg(line, i, error);
            if (error) return;
            if (w != "X" && w != "Y") return void(fail(rname, "SET SEXAGESIMAL [X NX] [Y NY]", error));
            int n = 0;
            zib_i4(line, 0, i + 1, n, true, error);
            if (error) return;
            n = std::max(n, 0);
            if (w == "X") k.xsixty = 1, k.ndecimx = n;
            else k.ysixty = 1, k.ndecimy = n;
        }
        break;
    }
    case 17: {  // SYSTEM
        int code = 1;
        float equinox = 2000.0f;
        if (!dflt) {
            static constexpr std::array<std::string_view, 5> systems = {"UNKNOWN", "EQUATORIAL", "GALACTIC",
                                                                        "HORIZONTAL", "ICRS"};
            code = resolve(line, 2, systems, error);
            if (!error && code == 2) zib_r4(line, 0, 3, equinox, false, error);
            if (error) return;
        }
        kurvo_wcs.i_system = code;
        kurvo_wcs.i_equinox = code == 2 ? equinox : -1000.0f;
        break;
    }
    case 18: {  // TICKSIZE
        float major = 0.3f, minor = 0;
        if (!dflt) zib_r4(line, 0, 2, major, true, error);
        minor = major / 2;
        if (!dflt && !error) zib_r4(line, 0, 3, minor, false, error);
        if (error) return;
        k.ctick = major;
        k.cmtick = minor;
        break;
    }
    case 19: {  // VIEWPORT
        std::array<float, 4> v = {0.15f, 0.925f, 0.125f, 0.9f};
        if (!dflt && !four_values(line, "SET VIEW_PORT", v, error)) return;
        const box_t saved = get_box();
        put_box({v[0] * K.page_xmax, v[1] * K.page_xmax, v[2] * K.page_ymax, v[3] * K.page_ymax});
        if (!box_fits()) {
            put_box(saved);
            return void(fail(rname, "Invalid VIEWPORT", error));
        }
        relimit();
        break;
    }
    case 20: {  // DRAW
        const bool strict = orbu_graphic.strict2011;
        kurvo_message(strict ? seve.e : seve.w, "SETUP", "KURVO1\\SET DRAW is obsolete. Orbuvx is always awake.");
        if (strict) error = true;
        return;
    }
    case 21: {  // COMMENT
        std::string c;
        int len = 0;
        zib_ch(line, 0, 2, c, len, true, error);
        if (error) return;
        if (len != 1) return void(fail(rname, "Comment separator must be 1 char", error));
        kurvo_image.comment = c[0];
        break;
    }
    default: break;
    }
    // The line names the setting in full.
    const std::size_t blank = line.find(' ');
    const std::string head = line.substr(0, blank == std::string::npos ? line.size() : blank);
    if (canon.empty()) {
        const int end = zib_end(0, 1);
        canon = std::string(keyword) + (std::size_t(end) < line.size() ? line.substr(std::size_t(end)) : "");
    }
    zib_canonical_line = head + " " + canon;
}

void kurvo_tickspace(const std::string &line, bool &error) {
    if (zib_narg(0) != 4) {
        kurvo_message(seve.e, "TICKSPACE", "4 arguments required");
        error = true;
        return;
    }
    auto &A = kurvo_axes;
    for (double *v : {&A.smallx, &A.bigx, &A.smally, &A.bigy}) {
        const int i = static_cast<int>(v - &A.smallx) + 1;
        zib_r8(line, 0, i, *v, true, error);
        if (error) return;
    }
}
