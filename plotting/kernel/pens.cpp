// Pens, PENCIL and the accessors of single kernel settings.
#include "plotting/kernel/pens.h"

#include <algorithm>

#include "graphics/colours/colour.h"
#include "graphics/message.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/arguments.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
auto &P = kurvo_pen;

// The attributes in force, to the open segment (depth unchanged).
void apply() { gtedit(P.cdashe, P.cweigh, P.ccolou, 0, true); }

void load_pen(int pen) {
    const auto i = std::size_t(pen);
    P.cpen = pen;
    P.ccolou = P.lcolou[i];
    P.cdashe = P.ldashe[i];
    P.cweigh = P.lweigh[i];
}

bool pen_in_range(int pen, bool &error) {
    if (pen >= 0 && pen < kurvo_pen_count) return true;
    kurvo_message(seve.e, "PEN", kurvo_range_message("Pen number", 0, 15));
    kurvo_message(seve.e, "PEN", "Default pen not changed");
    error = true;
    return false;
}
} // namespace

std::string kurvo_range_message(std::string_view subject, int low, int high) {
    return std::string(subject) + " out of range " + std::to_string(low) + ":" + std::to_string(high);
}

void gr_pen(const gr_pen_args &a, bool &error) {
    const int pen = a.ipen.value_or(P.cpen);
    if (!pen_in_range(pen, error)) return;
    const auto i = std::size_t(pen);
    if (a.icolour && a.colour) {
        kurvo_message(seve.e, "PEN", "Exclusive arguments 'icolour' and 'colour'");
        error = true;
        return;
    }
    if (a.icolour || a.colour) {
        int id = 0;
        if (a.icolour) orbu_pencol_num2id("PEN", *a.icolour, id, error);
        else orbu_pencol_name2id("PEN", *a.colour, id, error);
        if (error) return;
        P.lcolou[i] = id;
    }
    if (a.idash) {
        if (*a.idash < 1 || *a.idash > 8) {
            kurvo_message(seve.e, "PEN", kurvo_range_message("Dashed pattern", 1, 8));
            error = true;
            return;
        }
        P.ldashe[i] = *a.idash;
    }
    if (a.iweight && a.weight) {
        kurvo_message(seve.e, "PEN", "Exclusive arguments 'iweight' and 'weight'");
        error = true;
        return;
    }
    if (a.iweight) {
        float w = 0;
        orbu_penwei_num2val("PEN", *a.iweight, w, error);
        if (error) return;
        P.lweigh[i] = w;
    } else if (a.weight) {
        if (!(*a.weight > 0)) {
            orbu_message(seve.e, "PEN", "Weight value must be positive");
            error = true;
            return;
        }
        P.lweigh[i] = *a.weight;
    }
    load_pen(pen);
    P.penupd = true;
}

void setpendef(std::optional<int> pen) {
    int first = 0, last = kurvo_pen_count - 1;
    if (pen) {
        if (*pen < 0 || *pen >= kurvo_pen_count) return;
        first = last = *pen;
    }
    for (int k = first; k <= last; ++k) {
        const auto i = std::size_t(k);
        P.lcolou[i] = P.defcolid[i];
        P.ldashe[i] = P.defdashe[i];
        P.lweigh[i] = P.defweival[i];
    }
    load_pen(first);
    P.penupd = true;
}

void pencil(const std::string &line, bool &error) {
    int pen = P.cpen;
    const bool given = zib_present(0, 1);
    zib_i4(line, 0, 1, pen, false, error);
    if (error) return;
    if (!pen_in_range(pen, error)) return;
    if (zib_present(4, 0)) {
        if (!given) {
            setpendef();
            return;
        }
        setpendef(pen);
    }
    int pattern = P.ldashe[std::size_t(pen)];
    zib_i4(line, 2, 1, pattern, false, error);
    if (error) return;
    gr_pen_args a;
    a.ipen = pen;
    a.idash = pattern;
    gr_pen(a, error);
    if (error) return;
    if (zib_present(3, 0)) {
        float w = P.lweigh[std::size_t(pen)];
        orbu_penwei_arg2val("PEN", line, 3, 1, w, error);
        if (error) return;
        P.lweigh[std::size_t(pen)] = w;
        P.cweigh = w;
    }
    if (zib_present(1, 0)) {
        int id = P.lcolou[std::size_t(pen)];
        orbu_pencol_arg2id("PEN", line, 1, 1, id, error);
        if (error) return;
        P.lcolou[std::size_t(pen)] = id;
        P.ccolou = id;
    }
}

void greset() {
    kurvo_kernel.gxp = kurvo_kernel.gyp = kurvo_no_point;
    P.penupd = true;
}

void inqpen(int &pen) { pen = P.cpen; }
void setpen(int pen) {
    load_pen(pen);
    P.penupd = false;
    apply();
}
void inqcol(int &colour) { colour = P.ccolou; }
void setcol(int colour) {
    if (colour == P.ccolou) return;
    P.ccolou = colour;
    P.penupd = true;
    apply();
}
void inqwei(float &width) { width = P.cweigh; }
void setwei(float width) {
    if (width == P.cweigh) return;
    P.cweigh = width;
    P.penupd = true;
    apply();
}
void inqdas(int &pattern) { pattern = P.cdashe; }
void setdas(int pattern) {
    pattern = std::clamp(pattern, 1, 8);
    if (pattern == P.cdashe) return;
    P.cdashe = pattern;
    P.penupd = true;
    apply();
}
void inqsid(int &n) { n = kurvo_kernel.nsides; }
void setsid(int n) { kurvo_kernel.nsides = std::clamp(n, 0, 10000); }
void inqsty(int &style) { style = kurvo_kernel.istyle; }
void setsty(int style) { kurvo_kernel.istyle = std::clamp(style, 0, 4); }
void inqsym(float &size) { size = kurvo_kernel.csymb; }
void setsym(float size) { kurvo_kernel.csymb = size; }
void inqexp(float &factor) { factor = kurvo_kernel.expand; }
void setexp(float factor) { kurvo_kernel.expand = factor; }
void inqang(float &text_angle, float &marker_angle) {
    text_angle = static_cast<float>(kurvo_kernel.tangle);
    marker_angle = static_cast<float>(kurvo_kernel.sangle);
}
void setang(float text_angle, float marker_angle) {
    kurvo_kernel.tangle = text_angle;
    kurvo_kernel.sangle = marker_angle;
}
void gr_get_marker(int &nsides, int &style, float &size) {
    nsides = kurvo_kernel.nsides;
    style = kurvo_kernel.istyle;
    size = kurvo_kernel.csymb;
}
void gr_set_marker(int nsides, int style, float size) {
    kurvo_kernel.nsides = std::clamp(nsides, 0, 10000);
    kurvo_kernel.istyle = std::clamp(style, 0, 3);
    kurvo_kernel.csymb = size;
}
void setbla(double value, double tolerance) {
    kurvo01.blank_value = value;
    kurvo01.blank_tolerance = tolerance;
}
void setsys(int code, std::optional<float> equinox) {
    auto &W = kurvo_wcs;
    W.i_system = (code == 2 || code == 3 || code == 5) ? code : 1;
    if (code == 2) W.i_equinox = equinox.value_or(2000.0f);
}
