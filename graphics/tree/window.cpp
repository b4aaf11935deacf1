// Clipping windows, screen pixel boxes and the graphic cursor.
#include "graphics/tree/window.h"

#include <algorithm>

#include "graphics/message.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "system/message.h"
#include "terminal/screen.h"

void sub_gtwindow(gt_output &o, float x1, float x2, float y1, float y2, bool redraw, bool &error) {
    if (!orbu_usable()) return;
    if (!(x1 != x2 && y1 != y2)) {
        orbu_message(seve.e, "GTWINDOW", "Invalid clipping window");
        error = true;
        gtx_err();
        return;
    }
    o.gx1 = std::min(x1, x2);
    o.gx2 = std::max(x1, x2);
    o.gy1 = std::min(y1, y2);
    o.gy2 = std::max(y1, y2);
    if (!redraw) return;
    if (gt_protocol_of(o) == gt_protocol_x) gti_xforceupdate(o);
    gtview_sub(o, 'R', error);
}

void gtwindow(gt_output &o, float x1, float x2, float y1, float y2) {
    bool error = false;
    sub_gtwindow(o, x1, x2, y1, y2, true, error);
}

void sp_gtwindow(gt_output &o, float x1, float x2, float y1, float y2) {
    bool error = false;
    sub_gtwindow(o, x1, x2, y1, y2, false, error);
}

void on_resize(qgtk_genv *genv, bool &error) {
    gt_output *o = nullptr;
    bool found = false;
    get_slot_output_by_genv(genv, o, true, found, error);
    if (!found) return;
    get_win_pixel_info(genv, o->px1, o->py1, o->px2, o->py2);
}

void gtx_truncate(const gt_output &o, float &x, float &y) {
    x = std::min(std::max(x, o.gx1), o.gx2);
    y = std::min(std::max(y, o.gy1), o.gy2);
}

void gtg_screen_sub(const gt_output &o, float &x1, float &x2, float &y1, float &y2) {
    x1 = x2 = y1 = y2 = 0;
    if (!orbu_graphic.awake || !o.device) {
        orbu_message(seve.e, "GTG_SCREEN", "No output device");
        gtx_err();
        return;
    }
    if (orbu_graphic.error_condition) {
        orbu_message(seve.e, "GTG_SCREEN", "Library in error condition");
        gtx_err();
        return;
    }
    pixel_to_world_i4(o, o.px1, o.py1, x1, y1);
    pixel_to_world_i4(o, o.px2, o.py2, x2, y2);
}

void gtg_screen(float &x1, float &x2, float &y1, float &y2) {
    static const gt_output none{};
    gtg_screen_sub(orbu_protocol.cw_output ? *orbu_protocol.cw_output : none, x1, x2, y1, y2);
}

bool gtg_curs_sub(const gt_device &device) { return orbu_usable() && device.cursor; }
bool gtg_curs() { return gtg_curs_sub(orbu_protocol.cw_device); }

namespace {
// The output whose window the cursor is read in, or null after a message.
gt_output *cursor_output(std::string_view routine, bool &error) {
    auto fail = [&](std::string_view text) {
        orbu_message(seve.e, routine, text);
        error = true;
        gtx_err();
        return nullptr;
    };
    if (!orbu_graphic.awake) return fail("Library sleeping");
    if (orbu_graphic.error_condition) return fail("Library in error condition");
    gt_output *o = orbu_protocol.cw_output;
    const orbu_directory *d = orbu_buffers.cw_directory;
    if (orbu_protocol.cw_device.protocol == gt_protocol_x && d && d->window_count == 0) {
        const orbu_directory *top = d->ancestor;
        if (!top || top->window_count == 0) {
            orbu_message(seve.e, routine, "No window found");
            error = true;
            return nullptr;
        }
        get_slot_output_by_num(top, 0, o, error);
        if (error) return nullptr;
    }
    if (!o || !o->device || !o->device->cursor || o->device->protocol != gt_protocol_x)
        return fail("No cursor available on current device");
    if (!o->window.genv) return fail("No active window in current working ORBU directory");
    return o;
}

void read_cursor(gt_output &o, int mode, int half_width, int half_height, float &x, float &y, char &key) {
    key = ' ';
    int px = 0, py = 0;
    x_curs(o.window.genv, mode, half_width, half_height, px, py, key);
    pixel_to_world_i4(o, px, py, x, y);
}
} // namespace

void gtcurs(float &x, float &y, char &key, bool &error) {
    gt_output *o = cursor_output("GTCURS", error);
    if (o) read_cursor(*o, 0, 0, 0, x, y, key);
}

void gicurs_sub(gt_output &o, float &x, float &y, float width, float height, char &key, bool &error) {
    auto fail = [&](std::string_view text) {
        orbu_message(seve.e, "GTCURS", text);
        error = true;
        gtx_err();
    };
    if (!orbu_usable()) return fail(orbu_graphic.awake ? "Library in error condition" : "Library sleeping");
    if (!o.device || !o.device->cursor || o.device->protocol != gt_protocol_x)
        return fail("No cursor available on current device");
    if (!o.window.genv) return fail("No active window in current working ORBU directory");
    std::int32_t pw = 0, ph = 0;
    world_to_pixel_size_i4(o, width, height, pw, ph);
    read_cursor(o, 1, pw, ph, x, y, key);
}

void gicurs(float &x, float &y, float width, float height, char &key, bool &error) {
    gt_output *o = cursor_output("GICURS", error);
    if (o) gicurs_sub(*o, x, y, width, height, key, error);
}

void gti_clear(gt_output &o) {
    if (orbu_usable() && gt_protocol_of(o) == gt_protocol_x && o.window.genv) x_clear(o.window.genv);
}
