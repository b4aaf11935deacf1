// LABEL and the placement of texts: by centering code and angle, appended
// to the previous text, or centred along a side of the box.
#include <cmath>
#include <numbers>
#include <string>

#include "interpreter/core/arguments.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/primitives.h"
#include "plotting/kernel/state.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
float text_length(int n, std::string_view text) {
    float length = 0;
    gstrlen(n, text, length);
    return length;
}
float character_size() { return kurvo_kernel.cdef * kurvo_kernel.expand; }
} // namespace

void label(int n, std::string_view text, double angle, bool softclip) {
    setdas(1);
    gstring(n, text, float(angle * std::numbers::pi / 180), softclip ? 1 : 0);
}

void putlabel(int n, std::string_view text, int code, double angle, bool softclip) {
    auto &k = kurvo_kernel;
    if (code != 6) {
        const float L = text_length(n, text), H = character_size() * k.cheight;
        const float along = L * float(((code - 1) % 3) - 2) / 2;
        const float across = H * float(((code - 1) / 3) - 1) / 2;
        const double a = angle * std::numbers::pi / 180;
        const float c = float(std::cos(a)), s = float(std::sin(a));
        grelocate(k.xp + along * c - across * s, k.yp + along * s + across * c);
    }
    label(n, text, angle, softclip);
}

void xlabel(int n, std::string_view text, float offset) {
    const auto &K = kurvo01;
    setdas(1);
    const float L = text_length(n, text), H = character_size() * kurvo_kernel.cheight;
    const float x = K.box_xmin + (K.box_xmax - K.box_xmin - L) / 2;
    float y = K.box_ymin - offset * H;
    if (y < H / 2) {
        kurvo_message(seve.w, "XLABEL", "Label brought back within PLOT_PAGE");
        y = H / 2;
    }
    grelocate(x, y);
    label(n, text, 0, false);
}

void ylabel(int n, std::string_view text, float offset) {
    const auto &K = kurvo01;
    setdas(1);
    const float L = text_length(n, text), H = character_size() * kurvo_kernel.cheight;
    const float W = character_size() * kurvo_kernel.cwidth;
    const float y = K.box_ymin + (K.box_ymax - K.box_ymin - L) / 2;
    float x = K.box_xmin - offset * W;
    if (x < 0.35f * H) {
        kurvo_message(seve.w, "YLABEL", "Label brought back within PLOT_PAGE");
        x = 0.35f * H;
    }
    grelocate(x, y);
    label(n, text, 90, false);
}

void labels(const std::string &line, bool &error) {
    enum { o_x = 1, o_y, o_centering, o_append };
    auto &k = kurvo_kernel;
    if (!zib_present(0, 1)) {
        kurvo_message(seve.e, "LABEL", "No string given");
        error = true;
        return;
    }
    int options = 0;
    for (int o : {o_x, o_y, o_centering, o_append}) options += zib_present(o, 0) ? 1 : 0;
    if (options > 1) {
        kurvo_message(seve.e, "LABEL", "Conflicting options");
        error = true;
        return;
    }
    std::string text;
    int n = 0;
    zib_ch(line, 0, 1, text, 256, n, true, error);
    if (error) return;
    // The angle argument holds for this command only.
    const double saved = k.tangle;
    double angle = k.tangle;
    zib_r8(line, 0, 2, angle, false, error);
    if (error) return;
    k.tangle = angle;
    if (zib_present(o_x, 0)) {
        float offset = k.label_xoff;
        zib_r4(line, o_x, 1, offset, false, error);
        if (!error) xlabel(n, text, offset);
    } else if (zib_present(o_y, 0)) {
        float offset = k.label_yoff;
        zib_r4(line, o_y, 1, offset, false, error);
        if (!error) ylabel(n, text, offset);
    } else if (zib_present(o_append, 0)) {
        label(n, text, k.tangle, false);
    } else {
        int code = k.icente;
        zib_i4(line, o_centering, 1, code, false, error);
        if (!error) putlabel(n, text, code == 0 ? 6 : code, k.tangle, false);
    }
    k.tangle = saved;
}
