// CREATE: directories (CREATE DIRECTORY), windows (CREATE WINDOW and every
// window of the library), and the segments holding colour tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "graphics/colours/lut.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/coordinates.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/outputs/output.h"
#include "graphics/tree/tree.h"
#include "graphics/tree/window.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "system/keyword.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
auto &B = orbu_buffers;
// Options of CREATE.
constexpr int opt_plot_page = 1, opt_pixel = 2, opt_geometry = 3, opt_position = 4, opt_size = 5;

std::string path_of(const orbu_directory *d) {
    std::string p;
    cree_chemin_dir(d, p);
    return p;
}

// Reads two texts of an option and decodes them as a coordinates pair.
void option_pair(const std::string &line, int option, gt_coordinates &pair, bool &error) {
    std::string x, y;
    int length = 0;
    zib_ch(line, option, 1, x, length, true, error);
    if (error) return;
    x.resize(static_cast<std::size_t>(std::max(length, 0)));
    zib_ch(line, option, 2, y, length, true, error);
    if (error) return;
    y.resize(static_cast<std::size_t>(std::max(length, 0)));
    decode_coordinates(pair, x, y, error);
}

// The obsolete /PIXEL: a warning (an error in strict mode), then the size in pixels.
void pixel_option(std::string_view routine, std::string_view text, const std::string &line, gt_coordinates &size,
                  bool &error) {
    orbu_message(orbu_strict_severity(), routine, text);
    if (orbu_strict()) {
        error = true;
        return;
    }
    std::int32_t w = 0, h = 0;
    zib_i4(line, opt_pixel, 1, w, true, error);
    if (!error) zib_i4(line, opt_pixel, 2, h, true, error);
    if (!error) size = {static_cast<float>(w), 'p', static_cast<float>(h), 'p'};
}
} // namespace

// ---------------------------------------------------------------- windows

int create_window_number(const orbu_directory *d, bool &error) {
    std::array<bool, orbu_max_windows + 1> used{};
    for (int i = 0; i < d->window_count; ++i) {
        gt_output *o = nullptr;
        bool e = false;
        get_slot_output_by_num(d, i, o, e);
        if (!e && o && o->window.user_number >= 1 && o->window.user_number <= orbu_max_windows)
            used[static_cast<std::size_t>(o->window.user_number)] = true;
    }
    for (int n = 1; n <= orbu_max_windows; ++n)
        if (!used[static_cast<std::size_t>(n)]) return n;
    error = true;
    return 0;
}

void create_window(gt_output &o, bool use_position, orbu_directory *d, bool make_current, bool from_main,
                   bool &error) {
    const int p = gt_protocol_of(o);
    if (p == gt_protocol_none) return;
    if (p != gt_protocol_x) {
        orbu_message(seve.e, "CREATE WINDOW", "Not available for device other than X");
        error = true;
        return;
    }
    if (from_main) orbu_open_segments_for_writing_from_main();
    else orbu_open_segments_for_writing_from_graph();
    bool created = false;
    [&] {
        if (d->window_count >= orbu_max_windows) {
            orbu_message(seve.e, "CREATE WINDOW",
                         "Can not attach more than  5 windows to directory " + path_of(d));
            error = true;
            return;
        }
        const int number = create_window_number(d, error);
        if (error) return;
        x_display &w = o.window;
        if (w.genv) {
            get_win_pixel_info(w.genv, o.px1, o.py1, o.px2, o.py2);
        } else {
            if (orbu_trim(w.name).empty()) w.name = number == 1 ? path_of(d) : path_of(d) + " " + std::to_string(number);
            if (!(w.size.x > 0) || !(w.size.y > 0)) {
                std::string xt, yt;
                zib_getlog_coordinates("WINDOW_GEOMETRY", xt, yt, error);
                if (!error && !xt.empty()) decode_coordinates(w.size, xt, yt, error);
                if (error) return;
            }
            if (!(w.size.x > 0) || !(w.size.y > 0)) {
                const gt_device &dev = *o.device;
                w.size = {static_cast<float>(std::max(dev.px1, dev.px2)), 'p',
                          static_cast<float>(std::max(dev.py1, dev.py2)), 'p'};
            }
            int width = 0, height = 0;
            compute_coordinates_geometry(w.size, width, height, error);
            if (error) return;
            if (!d->genvs) d->genvs = c_new_genv_array(orbu_max_windows);
            qgtk_genv *g = nullptr;
            if (createwindow(o.background, g, w.name, width, height, d) != 1 || !g) {
                error = true;
                return;
            }
            w.genv = g;
            created = true;
            get_win_pixel_info(g, o.px1, o.py1, o.px2, o.py2);
            if (use_position && (!(w.position.x > 0) || !(w.position.y > 0))) {
                std::string xt, yt;
                bool e = false;
                zib_getlog_coordinates("WINDOW_POSITION", xt, yt, e);
                if (!e && !xt.empty()) decode_coordinates(w.position, xt, yt, e);
            }
            if (w.position.x >= 0 && w.position.y >= 0) {
                int px = 0, py = 0;
                bool e = false;
                compute_coordinates_position(o, px, py, e);
                if (!e) x_move_window(g, px, py);
            }
        }
        o.device->cursor = true;
        if (!d->genvs) d->genvs = c_new_genv_array(orbu_max_windows);
        c_set_win_genv(d->genvs, d->window_count, w.genv);
        w.genv->directory = d;
        w.user_number = number;
        if (make_current) {
            d->current_window = d->window_count;
            d->current_genv = w.genv;
        }
        ++d->window_count;
    }();
    if (from_main) orbu_close_segments_for_writing_from_main();
    else orbu_close_segments_for_writing_from_graph();
    if (created && !error) createwindow_wait();
}

void orbu_mkdir_topwindow(orbu_directory *d, const x_display &description, bool &error) {
    gt_output *o = nullptr;
    get_free_slot_output(o, error);
    if (error) return;
    o->device = &orbu_protocol.cw_device;
    o->colour = true;
    o->background = orbu_protocol.cw_device.background;
    x_display_reset(o->window);
    o->window.name = description.name;
    o->window.size = description.size;
    o->window.position = description.position;
    create_window(*o, false, d, true, true, error);
    if (error) {
        gt_output_reset(*o);  // the slot is given back
        return;
    }
    gtwindow(*o, 0, d->page_x, 0, d->page_y);
}

void gtl_create_window(const std::string &line, bool &error) {
    const gt_device &dev = orbu_protocol.cw_device;
    if (dev.protocol != gt_protocol_x) {
        orbu_message(seve.w, "CREATE WINDOW", "Ignored when not using X-Window");
        return;
    }
    orbu_directory *d = B.cw_directory;
    if (!d || d == B.root) {
        orbu_message(seve.e, "CREATE WINDOW", "Cannot create window under root <");
        error = true;
        return;
    }
    if (zib_present(opt_plot_page, 0)) {
        orbu_message(seve.e, "CREATE WINDOW", "Option /PLOT_PAGE is not valid for windows");
        error = true;
        return;
    }
    x_display desc;
    int background = dev.background;
    for (int i = 2; zib_present(0, i); ++i) {
        std::string word, full;
        int length = 0, index = 0;
        zib_ke(line, 0, i, word, length, true, error);
        if (error) return;
        word.resize(static_cast<std::size_t>(std::max(length, 0)));
        static const std::array<std::string_view, 3> keys = {"BLACK", "WHITE", "NAME"};
        zib_ambigs("CREATE WINDOW", word, full, index, std::span<const std::string_view>(keys), error);
        if (error) return;
        if (full == "BLACK") background = 0;
        else if (full == "WHITE") background = 1;
        else {
            ++i;
            zib_ch(line, 0, i, desc.name, 32, length, true, error);
            if (error) return;
            desc.name.resize(static_cast<std::size_t>(std::max(length, 0)));
        }
    }
    if (zib_present(opt_geometry, 0)) option_pair(line, opt_geometry, desc.size, error);
    if (!error && zib_present(opt_position, 0)) option_pair(line, opt_position, desc.position, error);
    if (!error && zib_present(opt_pixel, 0))
        pixel_option("CREATE WINDOW", "CREATE WINDOW /PIXEL is obsolete. Use /GEOMETRY instead.", line, desc.size,
                     error);
    if (error) return;
    const orbu_box &x = d->extent;
    const float mx = 0.05f * (x.xmax - x.xmin), my = 0.05f * (x.ymax - x.ymin);
    const float x1 = std::max(x.xmin - mx, 0.0f), x2 = std::min(x.xmax + mx, d->page_x);
    const float y1 = std::max(x.ymin - my, 0.0f), y2 = std::min(x.ymax + my, d->page_y);
    gt_output *o = nullptr;
    get_free_slot_output(o, error);
    if (error) return;
    o->device = &orbu_protocol.cw_device;
    o->colour = true;
    o->background = background;
    x_display_reset(o->window);
    o->window.name = desc.name;
    o->window.size = desc.size;
    o->window.position = desc.position;
    create_window(*o, false, d, true, true, error);
    if (error) {
        gt_output_reset(*o);
        return;
    }
    orbu_protocol.cw_output = o;
    gtwindow(*o, x1, x2, y1, y2);
}

// ---------------------------------------------------------------- directories

void gtl_mkdir_topdir(const std::string &line, const std::string &name, bool &error) {
    float width = B.phys_sizex_def, height = B.phys_sizey_def;
    auto page = [&](int option) {
        if (zib_present(option, 1)) zib_r4(line, option, 1, width, option == opt_size, error);
        if (!error && zib_present(option, 2)) zib_r4(line, option, 2, height, option == opt_size, error);
        width = std::fabs(width);
        height = std::fabs(height);
    };
    if (zib_present(opt_plot_page, 0)) page(opt_plot_page);
    if (!error && zib_present(opt_size, 0)) {
        orbu_message(orbu_strict_severity(), "CREATE DIRECTORY", "Option /SIZE is obsolete. Use /PLOT_PAGE instead");
        if (orbu_strict()) {
            error = true;
            return;
        }
        page(opt_size);
    }
    if (error) return;
    gtsegm_dir(name, B.root, width, height, error);
    if (error) {
        orbu_message(seve.e, "CREATE DIRECTORY", "Internal error when creating " + name);
        return;
    }
    // Only screens give a top directory its window (an SVG device shows the
    // tree in its file).
    if (orbu_protocol.cw_device.protocol != gt_protocol_x) return;
    x_display desc;
    if (zib_present(opt_geometry, 0)) option_pair(line, opt_geometry, desc.size, error);
    if (!error && zib_present(opt_position, 0)) option_pair(line, opt_position, desc.position, error);
    if (!error && zib_present(opt_pixel, 0))
        pixel_option("CREATE DIRECTORY", "Option /PIXEL is obsolete. Use /GEOMETRY instead.", line, desc.size, error);
    if (error) return;
    orbu_mkdir_topwindow(B.root->last_son, desc, error);
}

void gtl_mkdir(const std::string &line, bool &error) {
    std::string path;
    orbu_read_path("CREATE DIRECTORY", line, 0, 2, true, path, true, error);
    if (error) return;
    bool options = false;
    for (int o : {opt_plot_page, opt_pixel, opt_geometry, opt_position, opt_size}) options |= zib_present(o, 0);
    if (B.flag_kurvo && B.cw_directory) {
        orbu_kurvo_values v;
        get_kurvo_values(v);
        attach_kurvo_values(B.cw_directory, v);
    }
    orbu_directory *found = nullptr;
    orbu_segment *s = nullptr;
    bool is_dir = false;
    if (decode_chemin(path, B.cw_directory, found, is_dir, s)) {
        std::string full;
        if (is_dir) {
            cree_chemin_dir(found, full);
            orbu_message(seve.e, "CREATE DIRECTORY", "Directory " + full + " already exists");
        } else {
            cree_chemin_seg(s, full);
            orbu_message(seve.e, "CREATE DIRECTORY", full + " already exists and is a segment");
        }
        error = true;
        return;
    }
    const auto lt = path.rfind('<');
    orbu_directory *parent = B.cw_directory;
    if (lt == 0) {
        parent = B.root;
    } else if (lt != std::string::npos) {
        const std::string part = path.substr(0, lt);
        if (!decode_chemin(part, B.cw_directory, parent, is_dir, s) || !is_dir) {
            orbu_message(seve.e, "CREATE DIRECTORY", "Parent directory " + part + " does not exist");
            error = true;
            return;
        }
    }
    const std::string name = lt == std::string::npos ? path : path.substr(lt + 1);
    orbu_message(seve.d, "CREATE DIRECTORY", "Creating directory " + name + " in " + path_of(parent));
    if (parent == B.root) return gtl_mkdir_topdir(line, name, error);
    if (options) {
        orbu_message(seve.e, "CREATE DIRECTORY", "Options are forbidden for sub-directories");
        error = true;
        return;
    }
    gtsegm_dir(name, parent, parent->page_x, parent->page_y, error);
}

void gtl_create(const std::string &line, bool &error) {
    std::string word, full;
    int length = 0, index = 0;
    zib_ke(line, 0, 1, word, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    static const std::array<std::string_view, 4> keys = {"DIRECTORY", "PENLUT", "LUT", "WINDOW"};
    zib_ambigs("CREATE", word, full, index, std::span<const std::string_view>(keys), error);
    if (error) return;
    if (full == "DIRECTORY") gtl_mkdir(line, error);
    else if (full == "PENLUT") orbu_penlut(error);
    else if (full == "LUT") orbu_lut(error);
    else gtl_create_window(line, error);
}
