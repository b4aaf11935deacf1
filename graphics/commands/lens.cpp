// LENS: a magnified view of part of a screen window.
#include "graphics/commands/lens.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/output.h"
#include "graphics/tree/tree.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
std::string e_format(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5E", static_cast<double>(v));
    return text;
}
} // namespace

void gtl_lens(const std::string & /*line*/, bool &error) {
    if (orbu_protocol.cw_device.protocol != gt_protocol_x) {
        orbu_message(seve.e, "LENS", "Available only with X device");
        error = true;
        return;
    }
    qgtk_genv *genv = nullptr;
    {
        orbu_tree_read_lock lock;
        const orbu_directory *d = orbu_buffers.cw_directory;
        if (d && d->window_count > 0) {
            genv = c_get_win_genv(d->genvs, d->current_window);
        } else if (d && d->ancestor) {
            std::string path;
            cree_chemin_dir(d->ancestor, path);
            orbu_message(seve.i, "LENS", "Lens in directory " + path);
            if (d->ancestor->window_count > 0) genv = c_get_win_genv(d->ancestor->genvs, d->ancestor->current_window);
        }
    }
    if (!genv) {
        orbu_message(seve.e, "LENS", "No window found");
        error = true;
        return;
    }
    x_lens(genv);
}

void lens_register(orbu_directory *directory, qgtk_genv *main, qgtk_genv *lens, int &result) {
    result = 1;
    gt_output *m = nullptr, *o = nullptr;
    bool found = false, error = false;
    get_slot_output_by_genv(main, m, true, found, error);
    if (!found) return;
    get_free_slot_output(o, error);
    if (error) return;
    o->device = m->device;
    o->colour = true;
    o->background = m->device ? m->device->background : 1;
    x_display_reset(o->window);
    o->window.genv = lens;
    o->window.name = "LENS";
    create_window(*o, false, directory, false, false, error);
    if (error) {
        gt_output_reset(*o);
        orbu_message(seve.e, "LENS_REGISTER", "Cannot register new window");
        return;
    }
    result = 0;
}

void lens_limits(qgtk_genv *main, qgtk_genv *lens, int x, int y, float zoom, int &result) {
    result = 1;
    gt_output *l = nullptr, *m = nullptr;
    bool found_l = false, found_m = false, error = false;
    get_slot_output_by_genv(lens, l, false, found_l, error);
    get_slot_output_by_genv(main, m, false, found_m, error);
    if (!found_l || !found_m) return;
    float cx = 0, cy = 0;
    pixel_to_world_i4(*m, x, y, cx, cy);
    const float hpx = static_cast<float>(l->px2) / 2.0f;
    const float hpy = static_cast<float>(std::max(l->py1, l->py2)) / 2.0f;
    float hx = 0, hy = 0;
    pixel_to_world_size_r4(*m, hpx, hpy, hx, hy);
    const float x1 = cx - hx / zoom, x2 = cx + hx / zoom;
    float y1, y2;
    if (l->py1 < l->py2) y1 = cy - hy / zoom, y2 = cy + hy / zoom;
    else y1 = cy + hy / zoom, y2 = cy - hy / zoom;
    if (x2 - x1 > 0 && y2 - y1 > 0) {
        l->gx1 = x1, l->gx2 = x2, l->gy1 = y1, l->gy2 = y2;
        result = 0;
        return;
    }
    float sx = 0, sy = 0;
    get_scale_awd(*m, sx, sy);
    auto w = [](const std::string &t) { orbu_message(seve.w, "LENS", t); };
    std::cout << '\n';
    w("Zoom limit reached. Nothing done.");
    w("Center: X: " + std::to_string(x) + " px, Y: " + std::to_string(y) + " px (main window units)");
    w("Center: X: " + e_format(cx) + " cm, Y: " + e_format(cy) + " cm (paper units)");
    w("Half-width: X: " + e_format(hpx) + " px, Y: " + e_format(hpy) + " px (main window units)");
    w("Scale: X: " + e_format(sx) + ", Y: " + e_format(sy) + " (px/cm)");
    w("Half-width (before): X: " + e_format(hx) + " cm, Y: " + e_format(hy) + " cm (paper units)");
    w("Zoom factor: " + e_format(zoom));
    w("Half-width (zoomed): X: " + e_format(hx / zoom) + " cm, Y: " + e_format(hy / zoom) + " cm (paper units)");
    w("Ranges: X: " + e_format(x1) + " " + e_format(x2) + " cm, Y: " + e_format(y1) + " " + e_format(y2) +
      " cm (paper units)");
}
