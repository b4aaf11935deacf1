// REFRESH, ZOOM and ORBU.
#include <array>
#include <cctype>
#include <string>

#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/output.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "graphics/tree/window.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/dispatch.h"
#include "system/keyword.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
auto &B = orbu_buffers;

std::string path_of(const orbu_directory *d) {
    std::string p;
    cree_chemin_dir(d, p);
    return p;
}

// The internal number of the directory's zoom window, -1 when it has none.
int get_zoom_win(const orbu_directory *d) {
    for (int n = d->window_count - 1; n >= 0; --n) {
        gt_output *o = nullptr;
        bool e = false;
        get_slot_output_by_num(d, n, o, e);
        if (e || !o) return -1;
        if (o->window.zoom) return n;
    }
    return -1;
}

void new_zoom_window(orbu_directory *d, gt_output &main, int width, int height, float x1, float x2, float y1,
                     float y2, bool &error) {
    gt_output *zoom = nullptr;
    {
        orbu_tree_write_lock lock;
        const int n = get_zoom_win(d);
        if (n >= 0) {
            bool e = false;
            get_slot_output_by_num(d, n, zoom, e);
            if (e) zoom = nullptr;
        }
    }
    if (!zoom) {
        if (width == 0 || height == 0) {
            int w = 0, h = 0;
            x_size(main.window.genv, w, h);
            width = 2 * w / 3;
            height = 2 * h / 3;
        }
        bool e = false;
        get_free_slot_output(zoom, e);
        if (!e) {
            zoom->device = main.device;
            zoom->background = main.background;
            zoom->colour = true;
            x_display_reset(zoom->window);
            zoom->window.size = {static_cast<float>(width), 'p', static_cast<float>(height), 'p'};
            zoom->window.name = "ZOOM";
            create_window(*zoom, false, d, false, true, e);
            if (e) gt_output_reset(*zoom);  // the slot is given back
            else zoom->window.zoom = true;
        }
        if (e) {
            orbu_message(seve.e, "ZOOM", "Cannot create or reuse zoom window");
            error = true;
            return;
        }
    }
    gtwindow(*zoom, x1, x2, y1, y2);
}

void gti_zoom_interactive(orbu_directory *d, gt_output &main, bool &error) {
    if (!orbu_usable() || !main.device || !main.device->cursor) {
        orbu_message(seve.e, "ZOOM", "No cursor available");
        error = true;
        return;
    }
    if (main.window.zoom) {
        orbu_message(seve.e, "ZOOM", "Can not zoom in a zoom window");
        error = true;
        return;
    }
    float x1, x2, y1, y2;
    auto shown = [&] {
        gtg_screen_sub(main, x1, x2, y1, y2);
        return !gterrtst();
    };
    if (!shown()) {
        error = true;
        return;
    }
    float z = 1, hx = (x2 - x1) * 0.5f, hy = (y2 - y1) * 0.5f;
    for (;;) {
        float xc = 0, yc = 0;
        char key = ' ';
        gicurs_sub(main, xc, yc, hx * z, hy * z, key, error);
        if (error || gterrtst()) {
            error = true;
            return;
        }
        key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
        if (key == ' ' || key == '^') {
            new_zoom_window(d, main, 0, 0, xc - hx * z, xc + hx * z, yc - hy * z, yc + hy * z, error);
            if (error) return;
        } else if (key == 'Z' || key == '&') {
            z /= 1.414f;
        } else if (key == '-') {
            z *= 1.414f;
        } else if (key == '0') {
            gtwindow(main, 0, d->page_x, 0, d->page_y);
            if (!shown()) {
                error = true;
                return;
            }
            z = 1, hx = (x2 - x1) * 0.5f, hy = (y2 - y1) * 0.5f;
        } else if (key == 'H') {
            exec_string("ZIB\\HELP ZOOM", error);
            if (error) return;
        } else if (key == 'E' || key == '*') {
            return;
        }
    }
}

void clear_zoom_win(orbu_directory *d, bool &error) {
    orbu_tree_write_lock lock;
    const int n = get_zoom_win(d);
    if (n < 0) {
        orbu_message(seve.w, "ZOOM", "No zoom window found, nothing done");
        return;
    }
    win_destroy_one(d, n, error);
}
} // namespace

int get_window_cnum_byname(const orbu_directory *d, std::string_view caller, const std::string &line, int option,
                           int argument, bool &error) {
    std::string word;
    int length = 0;
    zib_ke(line, option, argument, word, 128, length, true, error);
    if (error) return -1;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (!word.empty() && word.size() <= 4 && std::string_view("ZOOM").starts_with(word)) {
        const int n = get_zoom_win(d);
        if (n < 0) {
            orbu_message(seve.e, caller, "No zoom window attached to current directory");
            error = true;
        }
        return n;
    }
    std::int32_t number = 0;
    zib_i4(line, option, argument, number, true, error);
    if (error) return -1;
    return get_window_cnum(d, number, error);
}

void gtl_refresh(const std::string &line, bool &error) {
    if (orbu_protocol.cw_device.protocol != gt_protocol_x) {
        orbu_message(seve.w, "REFRESH", "Ignored when not using X-Window");
        return;
    }
    orbu_directory *d = B.root;
    if (zib_present(0, 1)) {
        std::string name;
        orbu_read_path("REFRESH", line, 0, 1, true, name, true, error);
        if (error) return;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (!decode_chemin(name, B.cw_directory, d, is_dir, s) || !is_dir) {
            orbu_message(seve.e, "REFRESH", "No such directory " + name);
            error = true;
            return;
        }
    }
    if (!zib_present(0, 2)) return gtview_update(d, error);
    const int n = d->window_count > 0 ? get_window_cnum_byname(d, "REFRESH", line, 0, 2, error) : -1;
    if (error) return;
    if (n < 0) {
        orbu_message(seve.w, "REFRESH", "No such window, nothing done");
        return;
    }
    x_refresh_window(c_get_win_genv(d->genvs, n), orbu_mode_update);
}

void gtl_zoom(const std::string &line, bool &error) {
    if (orbu_protocol.cw_device.protocol != gt_protocol_x) {
        orbu_message(seve.e, "ZOOM", "Available only with X device");
        error = true;
        return;
    }
    gterrtst();
    orbu_directory *d = nullptr;
    gt_output *main = nullptr;
    {
        orbu_tree_read_lock lock;
        d = B.cw_directory;
        if (d && d->window_count == 0) {
            d = d->ancestor;
            if (d) orbu_message(seve.i, "ZOOM", "Zooming in directory " + path_of(d));
        }
        if (d && d->window_count > 0) get_slot_output_by_num(d, d->current_window, main, error);
    }
    if (!main) {
        if (!error) orbu_message(seve.e, "ZOOM", "No window found");
        error = true;
        return;
    }
    const int n = zib_narg(0);
    if (n == 4) {
        std::array<float, 4> v{};
        for (int i = 0; i < 4 && !error; ++i) zib_r4(line, 0, i + 1, v[static_cast<std::size_t>(i)], true, error);
        if (!error) new_zoom_window(d, *main, 0, 0, v[0], v[1], v[2], v[3], error);
        return;
    }
    if (n == 0) return gti_zoom_interactive(d, *main, error);
    std::string word, full;
    int length = 0, index = 0;
    zib_ke(line, 0, 1, word, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    static const std::array<std::string_view, 2> keys = {"OFF", "REFRESH"};
    zib_ambigs("ZOOM", word, full, index, std::span<const std::string_view>(keys), error);
    if (error) return;
    if (full == "OFF") return clear_zoom_win(d, error);
    const int sev = orbu_strict_severity();
    orbu_message(sev, "ZOOM", "ZOOM REFRESH is obsolete, use REFRESH instead");
    orbu_message(sev, "ZOOM", "Windows usually know by themselves when refresh is needed");
    if (orbu_strict()) error = true;
}

void gtl_orbu(const std::string &line, bool &error) {
    std::string word, full;
    int length = 0, index = 0;
    zib_ke(line, 0, 1, word, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    static const std::array<std::string_view, 1> keys = {"SEARCH"};
    zib_ambigs("ORBU", word, full, index, std::span<const std::string_view>(keys), error);
    if (error) return;
    std::string path;
    zib_ch(line, 0, 2, path, 512, length, true, error);
    if (error) return;
    path.resize(static_cast<std::size_t>(std::max(length, 0)));
    orbu_graphic.dexist = gtexist(orbu_upper(path));
}
