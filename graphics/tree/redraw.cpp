// Redraw of the display tree on its outputs.
#include "graphics/tree/redraw.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "graphics/colours/lut.h"
#include "graphics/message.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"
#include "graphics/tree/polygon.h"
#include "graphics/tree/tree.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
bool layered(int mode) {
    return mode == orbu_mode_rewind || mode == orbu_mode_update || mode == orbu_mode_color;
}

void flush_screen_points(gt_output &o) {
    if (gt_protocol_of(o) != gt_protocol_x || !o.window.genv) return;
    const gt_driver *d = gt_driver_of(gt_protocol_x);
    if (d && d->flush_points) d->flush_points(o);
}

std::string handle_text(const void *p) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(reinterpret_cast<std::intptr_t>(p)));
    return text;
}

// The windows of one directory, each either posted a refresh or drawn at once.
template <class Draw>
void each_window(orbu_directory *dir, void *target, int mode, std::string_view routine, bool &error, Draw draw) {
    std::array<qgtk_genv *, orbu_max_windows> genvs{};
    const int count = std::min(dir->window_count, orbu_max_windows);
    for (int i = 0; i < count; ++i) genvs[static_cast<std::size_t>(i)] = c_get_win_genv(dir->genvs, i);
    for (int i = 0; i < count; ++i) {
        qgtk_genv *g = genvs[static_cast<std::size_t>(i)];
        gt_output *o = nullptr;
        bool found = false, e = false;
        get_slot_output_by_genv(g, o, false, found, e);
        if (!found) continue;
        if (error) {
            orbu_message(seve.e, routine,
                         "Internal error: lost window #" + std::to_string(i) + ", genv #" + handle_text(g));
            return;
        }
        if (x_refresh_genv(target, mode, g) == 0) continue;
        x_open_window(g, mode);
        draw(*o);
        x_close_window(g, mode);
    }
}
} // namespace

void gtview(std::string_view mode) {
    if (mode.empty()) return;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0])));
    if (!orbu_usable()) return;
    if (letter == 'S') {
        orbu_message(orbu_strict_severity(), "GTVIEW", "Sleep mode is obsolete. Orbuvx is always awake.");
        return;
    }
    if (letter == 'W') {
        orbu_message(orbu_strict_severity(), "GTVIEW", "Wake-Up mode is obsolete. Orbuvx is always awake.");
        if (orbu_strict()) return;
        letter = 'A';
    }
    gt_output *o = orbu_protocol.cw_output;
    if (!o || gt_protocol_of(*o) == gt_protocol_none) return;
    bool error = false;
    gtview_sub(*o, letter, error);
}

void gtview_sub(gt_output &output, char mode, bool &error) {
    gtsegm_flush(error);
    switch (mode) {
    case 'R':
        if (orbu_buffers.cw_directory) gtview_rewind(output, orbu_buffers.cw_directory);
        break;
    case 'A':
        if (orbu_buffers.co_segment) gtview_append(orbu_buffers.co_segment, error);
        break;
    case 'U':
        gtview_update(orbu_buffers.root, error);
        break;
    case 'C':
        gtview_color(orbu_buffers.root, error);
        break;
    default:
        orbu_message(seve.e, "GTVIEW", std::string("Unknown code ") + mode);
    }
}

void gtview_rewind(gt_output &output, orbu_directory *dir) {
    if (gt_protocol_of(output) == gt_protocol_x && output.window.genv &&
        x_refresh_genv(dir, orbu_mode_rewind, output.window.genv) == 0)
        return;
    gtview_work_recursdir(output, dir, orbu_mode_rewind);
}

void gtview_update(orbu_directory *dir, bool &error) {
    if (dir) win_gtview_work_allwin_recurs(dir, orbu_mode_update, error);
}

void gtview_color(orbu_directory *dir, bool &error) {
    if (dir) win_gtview_work_allwin_recurs(dir, orbu_mode_color, error);
}

void gtview_append(orbu_segment *segment, bool &error) {
    if (segment) win_gtview_work_allwin_updir(segment, orbu_mode_append, error);
}

void win_gtview_work_allwin_recurs(orbu_directory *dir, int mode, bool &error) {
    win_gtview_work_1dir(dir, mode, error);
    if (error) return;
    for (orbu_directory *s = dir->first_son; s; s = s->brother) {
        win_gtview_work_allwin_recurs(s, mode, error);
        if (error) return;
    }
}

void win_gtview_work_1dir(orbu_directory *dir, int mode, bool &error) {
    each_window(dir, dir, mode, "WIN_GTVIEW_WORK_1DIR", error,
                [&](gt_output &o) { gtview_work_recursdir(o, dir, mode); });
}

void win_gtview_work_allwin_updir(orbu_segment *segment, int mode, bool &error) {
    for (orbu_directory *d = segment->father; d; d = d->father) {
        win_gtview_work_allwin_1seg(d, segment, mode, error);
        if (error) return;
    }
}

void win_gtview_work_allwin_1seg(orbu_directory *dir, orbu_segment *segment, int mode, bool &error) {
    each_window(dir, segment, mode, "WIN_GTVIEW_WORK_ALLWIN_1SEG", error,
                [&](gt_output &o) { gtview_work_1seg(o, segment, mode); });
}

void gtview_work_recursdir(gt_output &output, orbu_directory *dir, int mode) {
    for (orbu_directory *s = dir->first_son; s; s = s->brother) gtview_work_recursdir(output, s, mode);
    gtview_work_1dir(output, dir, mode);
}

void gtview_work_1dir(gt_output &output, orbu_directory *dir, int mode) {
    const auto &B = orbu_buffers;
    if (layered(mode)) {
        for (int depth = 2; depth <= B.cdepth && depth <= orbu_max_depth; ++depth)
            if (B.vdepth[static_cast<std::size_t>(depth)]) affich_dir(output, dir, depth);
        if (B.vdepth[1]) affich_dir(output, dir, 1);
    } else {
        affich_dir(output, dir, mode);
    }
    flush_screen_points(output);
}

void gtview_work_1seg(gt_output &output, orbu_segment *segment, int mode) {
    if (lect_descr(output, *segment, mode)) traite_codeop(output, *segment);
    flush_screen_points(output);
}

void affich_dir(gt_output &output, orbu_directory *dir, int depth) {
    for (orbu_segment *s = dir->first_leaf; s; s = s->next)
        if (lect_descr(output, *s, depth)) traite_codeop(output, *s);
}

bool lect_descr(gt_output &o, const orbu_segment &s, int depth) {
    if (!s.visible) return false;
    if (o.gx2 <= s.extent.xmin || o.gx1 >= s.extent.xmax || o.gy2 <= s.extent.ymin || o.gy1 >= s.extent.ymax)
        return false;
    if (depth > 0 && s.attr.depth != depth) return false;
    set_attributs(o, s.attr.dash, s.attr.weight, s.attr.colour);
    const int p = gt_protocol_of(o);
    if (p == gt_protocol_postscript || p == gt_protocol_png) {
        const gt_driver *d = gt_driver_of(p);
        if (d && d->hard) d->hard(o);
    }
    return true;
}

void traite_codeop(gt_output &o, orbu_segment &s) {
    gti_trace(o, "Here starts segment " + s.name);
    for (orbu_segment_data *e = s.first; e; e = e->next) {
        switch (e->kind) {
        case orbu_kind_lut: gti_lut(o, e->lut); break;
        case orbu_kind_penlut: gti_penlut(o, *e); break;
        case orbu_kind_vpolygon:
        case orbu_kind_hpolygon: gti_fillpoly(o, *e, 0); break;
        case orbu_kind_image:
            if (e->image) gti_image(o, *e->image);
            break;
        case orbu_kind_polyline: gt_polyl(o, *e); break;
        case orbu_kind_points: gti_points(o, *e); break;
        default: break;
        }
    }
    gti_trace(o, "Here ends segment " + s.name);
}

void win_gtview_work_recursdir(orbu_directory *dir, int number, int mode, bool &error) {
    gt_output *o = nullptr;
    get_slot_output_by_num(dir, number, o, error);
    if (error || !o) return;
    gtview_work_recursdir(*o, dir, mode);
}

void win_gtview_work_1seg(orbu_directory *dir, int number, orbu_segment *segment, int mode, bool &error) {
    gt_output *o = nullptr;
    get_slot_output_by_num(dir, number, o, error);
    if (error || !o) return;
    gtview_work_1seg(*o, segment, mode);
}
