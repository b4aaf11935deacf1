// The display tree: initialisation, directories, segments, the polyline
// buffer, the current directory and the extents.
#include "graphics/tree/tree.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "graphics/colours/lut.h"
#include "graphics/commands/lens.h"
#include "graphics/commands/orbul.h"
#include "graphics/fonts/vstrin.h"
#include "graphics/message.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/output.h"
#include "graphics/tree/image.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/window.h"
#include "graphics/util.h"
#include "system/message.h"
#include "system/sysio.h"
#include "terminal/screen.h"

orbu_graphic_t orbu_graphic;
orbu_buffers_t orbu_buffers;

namespace {
auto &B = orbu_buffers;

void free_segment_data(orbu_segment_data *d) {
    while (d) {
        orbu_segment_data *next = d->next;
        if (d->image) orbu_delimage(d->image);
        delete d;
        d = next;
    }
}

// The screen hooks the terminal layer calls back through.
void hook_free_segments(orbu_segment *s) { orbu_delsegments(s); }
void hook_free_directories(orbu_directory *d) { orbu_deldirectories(d); }
void hook_destroy_window(orbu_directory *d, int n, bool &error) { win_destroy_one_genv(d, n, error); }
void hook_refresh_directory(orbu_directory *d, int n, int mode, bool &error) {
    win_gtview_work_recursdir(d, n, mode, error);
}
void hook_refresh_segment(orbu_directory *d, int n, orbu_segment *s, int mode, bool &error) {
    win_gtview_work_1seg(d, n, s, mode, error);
}
void hook_directory_path(const orbu_directory *d, std::string &path) { cree_chemin_dir(d, path); }

// A segment still open where a new one or a directory is made: reported (an
// error in strict mode) and closed. False when the caller must stop.
bool close_open_segment(std::string_view routine, std::initializer_list<std::string> lines, bool &error) {
    for (const auto &l : lines) orbu_message(orbu_strict_severity(), routine, l);
    if (orbu_strict()) {
        error = true;
        return false;
    }
    gtsegm_close(error);
    return !error;
}
} // namespace

bool orbu_usable() { return orbu_graphic.awake && !orbu_graphic.error_condition; }

// ---------------------------------------------------------------- values

void get_kurvo_values(orbu_kurvo_values &v) {
    if (B.kurvo_user) B.kurvo_user(1, v);
}
void send_kurvo_values(orbu_kurvo_values &v) {
    if (B.kurvo_user) B.kurvo_user(-1, v);
}
void reset_kurvo_val(orbu_kurvo_values &v) {
    if (B.kurvo_user) B.kurvo_user(0, v);
}
void attach_kurvo_values(orbu_directory *d, orbu_kurvo_values &v) {
    v.page = {0, d->page_x, 0, d->page_y};
    d->values = v;
}

// ---------------------------------------------------------------- initialisation

void orbu_register_screen_hooks();

void gtinit(float width, float height, int unit1, int /*unit2*/, std::string_view top, orbu_kurvo_routine callback,
            bool &error) {
    if (orbu_graphic.awake) {
        orbu_message(seve.e, "GTINIT", "Programming error: multiple call to the initialization routine");
        error = true;
        return;
    }
    B.phys_sizex_def = width;
    B.phys_sizey_def = height;
    bool e = false;
    orbu_define_variables(e);
    if (e) {
        orbu_message(seve.f, "GTINIT", "Failed to initialize ORBU% variables");
        sysexi(44);
        return;
    }
    gtnone();
    B.cattr = orbu_attributes{};
    load_orbul();
    orbu_graphic.awake = true;
    orbu_graphic.error_condition = false;
    orbu_protocol.cw_output->to_file = true;
    orbu_protocol.cw_output->unit = unit1;
    B.top_dir = std::string(top);
    B.kurvo_user = callback;
    B.flag_kurvo = callback != nullptr;
    B.vdepth.fill(false);
    B.cdepth = 1;
    B.vdepth[1] = true;
    B.bitmap_dynamic_max = 65536;
    orbu_register_screen_hooks();
    init_lut(e);
    init_pen(e);
    orbu_destroy_all(e);
    if (B.root) {
        orbu_kurvo_values v;
        get_kurvo_values(v);
        attach_kurvo_values(B.root, v);
        if (B.root->first_son) attach_kurvo_values(B.root->first_son, v);
    }
}

void orbu_register_screen_hooks() {
    orbu_screen_hooks h;
    h.free_segments = hook_free_segments;
    h.free_directories = hook_free_directories;
    h.on_resize = on_resize;
    h.destroy_window = hook_destroy_window;
    h.refresh_directory = hook_refresh_directory;
    h.refresh_segment = hook_refresh_segment;
    h.directory_path = hook_directory_path;
    h.lut_from_editor = gt_lut_fromeditor;
    h.lens_register = lens_register;
    h.lens_limits = lens_limits;
    orbu_set_screen_hooks(h);
}

void gtx_segm_0(bool &error) {
    {
        orbu_tree_write_lock lock;
        orbu_directory *root = orbu_newdirectory(error);
        if (!root) return;
        root->name = "<";
        root->extent = orbu_empty_box(B.phys_sizex_def, B.phys_sizey_def);
        root->page_x = root->page_y = 0;
        orbu_kurvo_values v;
        if (B.flag_kurvo) get_kurvo_values(v);
        attach_kurvo_values(root, v);
        B.root = root;
        B.cw_directory = root;
        B.polyl.n = 1;
        B.polyl.x[0] = B.polyl.y[0] = 0;
        B.co_segment = nullptr;
        B.co_segment_data = nullptr;
    }
    const std::string name = B.top_dir.substr(B.top_dir.empty() || B.top_dir[0] != '<' ? 0 : 1);
    bool e = false;
    gtsegm_dir(name, B.root, B.phys_sizex_def, B.phys_sizey_def, e);
    if (e) {
        orbu_message(seve.f, "ORBUVX", "Cannot create main directory " + B.top_dir);
        sysexi(44);
        error = true;
        return;
    }
    orbu_directory *top = nullptr;
    orbu_segment *seg = nullptr;
    bool is_dir = false;
    if (!decode_chemin(B.top_dir, B.root, top, is_dir, seg) || !is_dir) {
        orbu_message(seve.f, "ORBUVX", "Cannot move to main directory " + B.top_dir);
        sysexi(44);
        error = true;
        return;
    }
    B.cw_directory = top;
    std::string path;
    cree_chemin_dir(top, path);
    orbu_set_pwd(path);
    sp_gtwindow(*orbu_protocol.cw_output, 0, B.phys_sizex_def, 0, B.phys_sizey_def);
}

// ---------------------------------------------------------------- records

orbu_directory *orbu_newdirectory(bool &error) {
    auto *d = new (std::nothrow) orbu_directory;
    if (!d) {
        orbu_message(seve.e, "ORBU_NEWDIRECTORY", "Internal error: allocation failure");
        error = true;
    }
    return d;
}

orbu_segment *orbu_newsegment(bool &error) {
    auto *s = new (std::nothrow) orbu_segment;
    if (!s) {
        orbu_message(seve.e, "ORBU_NEWSEGMENT", "Internal error: allocation failure");
        error = true;
    }
    return s;
}

void orbu_delsegments(orbu_segment *first) {
    while (first) {
        orbu_segment *next = first->next;
        if (B.co_segment == first) {
            B.co_segment = nullptr;
            B.co_segment_data = nullptr;
        }
        free_segment_data(first->first);
        delete first;
        first = next;
    }
}

void orbu_deldirectories(orbu_directory *first) {
    while (first) {
        orbu_directory *next = first->brother;
        orbu_deldirectories(first->first_son);
        orbu_delsegments(first->first_leaf);
        c_delete_genv_array(first->genvs);
        if (B.cw_directory == first) B.cw_directory = nullptr;
        if (B.root == first) B.root = nullptr;
        delete first;
        first = next;
    }
}

void store_points(int kind, std::string_view routine, int n, const float *x, const float *y, bool &error) {
    orbu_tree_write_lock lock;
    orbu_segment_data *d = orbu_append_element(routine, error);
    if (!d) return;
    try {
        d->x.assign(x, x + n);
        d->y.assign(y, y + n);
    } catch (...) {
        d->x.clear();
        d->y.clear();
        orbu_message(seve.e, routine, "Internal error: allocation failure (3)");
        error = true;
        return;
    }
    d->kind = kind;
    d->count = n;
    d->lut_ref = B.co_segment->lut_ref;
}

orbu_segment_data *orbu_append_element(std::string_view routine, bool &error) {
    orbu_segment *s = B.co_segment;
    const bool first = s->first == nullptr;
    auto *d = new (std::nothrow) orbu_segment_data;
    if (!d) {
        orbu_message(seve.e, routine, first ? "Internal error: allocation failure (1)"
                                            : "Internal error: allocation failure (2)");
        error = true;
        return nullptr;
    }
    orbu_segment_data *last = B.co_segment_data;
    if (!last && s->first) {
        last = s->first;
        while (last->next) last = last->next;
    }
    if (last) last->next = d;
    else s->first = d;
    B.co_segment_data = d;
    return d;
}

// ---------------------------------------------------------------- directories

void gtsegm_dir(std::string_view name, orbu_directory *father, float width, float height, bool &error) {
    const std::string upper = orbu_upper(orbu_trim(name));
    if (B.co_segment && !close_open_segment("GTSEGM_DIR",
                                             {"Attempt to create a new directory \"" + upper + "\"",
                                              "while a segment (" + B.co_segment->name + ") is still opened",
                                              "Programmer: call 'gr_segm_close(error)' to close first this segment"},
                                             error))
        return;
    if (upper.empty() || upper.size() > static_cast<std::size_t>(orbu_name_width)) {
        orbu_message(seve.e, "GTSEGM_DIR", "Name too long");
        error = true;
        return;
    }
    orbu_directory *existing = nullptr;
    if (fils_cherche(father, upper, existing)) {
        orbu_message(seve.e, "GTSEGM_DIR", "Internal error: subdirectory " + upper + " already exists");
        error = true;
        return;
    }
    orbu_tree_write_lock lock;
    orbu_directory *d = orbu_newdirectory(error);
    if (!d) return;
    d->extent = orbu_empty_box(width, height);
    d->visible = true;
    d->page_x = width;
    d->page_y = height;
    d->father = father;
    d->ancestor = father->father ? father->ancestor : d;
    if (B.flag_kurvo) {
        orbu_kurvo_values v;
        if (!father->father) get_kurvo_values(v);
        else v = father->values;
        attach_kurvo_values(d, v);
    }
    d->name = upper;
    if (father->last_son) father->last_son->brother = d;
    else father->first_son = d;
    father->last_son = d;
}

// ---------------------------------------------------------------- segments

void gtsegm(std::string_view name, bool &error) {
    if (!orbu_usable()) return;
    if (B.co_segment &&
        !close_open_segment("GTSEGM",
                            {"Attempt to create a new segment \"" + orbu_upper(orbu_trim(name)) + "\"",
                             "while the previous (" + B.co_segment->name + ") is not closed",
                             "Programmer: call 'gr_segm_close(error)' to close the previous segment"},
                            error))
        return;
    if (!B.cw_directory || B.cw_directory == B.root) {
        orbu_message(seve.e, "GTSEGM", "Can not create leaf under root <");
        error = true;
        return;
    }
    gtsegm_create(name, B.cw_directory, error);
}

void gtsegm_create(std::string_view name, orbu_directory *dir, bool &error) {
    const std::string suffix = ":" + std::to_string(dir->leaf_counter + 1);
    const std::string_view base = orbu_trim(name);
    if (base.size() + suffix.size() > static_cast<std::size_t>(orbu_name_width)) {
        orbu_message(seve.e, "GTSEGM", "Name too long");
        error = true;
        return;
    }
    orbu_tree_write_lock lock;
    orbu_segment *s = orbu_newsegment(error);
    if (!s) return;
    s->name = orbu_upper(std::string(base) + suffix);
    s->attr = B.cattr;
    s->visible = true;
    s->extent = orbu_empty_box(dir->page_x, dir->page_y);
    s->father = dir;
    ++dir->leaf_counter;
    if (dir->last_leaf) dir->last_leaf->next = s;
    else dir->first_leaf = s;
    dir->last_leaf = s;
    B.co_segment = s;
    B.co_segment_data = nullptr;
}

void gtsegm_close(bool &error) {
    if (!B.co_segment) {
        orbu_message(orbu_strict_severity(), "GTSEGM_CLOSE",
                     "No segment to close here. Duplicate call to 'gr_segm_close'?");
        if (orbu_strict()) error = true;
        return;
    }
    bool e = false;
    gtsegm_flush(e);
    if (!e) gtview_append(B.co_segment, e);
    if (e) {
        error = true;
        return;
    }
    B.co_segment = nullptr;
    B.co_segment_data = nullptr;
}

void gtsegm_flush(bool &error) {
    if (!B.co_segment) return;
    bool e = false;
    gtx_frxry(e);
    if (e) {
        error = true;
        return;
    }
    if (B.co_segment && B.co_segment->father) dir_extrema(B.co_segment->father, B.co_segment->extent);
}

void gtedit(int dash, float weight, int colour, int depth, bool visible) {
    if (dash < 1 || dash > 8) {
        orbu_message(seve.e, "GTEDIT", "Dash argument " + std::to_string(dash) + " out of range 1:8");
        gtx_err();
        return;
    }
    if (depth < 0 || depth > orbu_max_depth) {
        orbu_message(seve.e, "GTEDIT", "Depth argument " + std::to_string(depth) + " out of range 0:40");
        gtx_err();
        return;
    }
    B.cattr.dash = dash;
    B.cattr.weight = weight;
    B.cattr.colour = colour;
    orbu_tree_write_lock lock;
    if (depth != 0) {
        // A layer in use is drawn by every redraw.
        B.cattr.depth = depth;
        B.vdepth[static_cast<std::size_t>(depth)] = true;
        B.cdepth = std::max(B.cdepth, depth);
    }
    if (B.co_segment) {
        B.co_segment->attr = B.cattr;
        B.co_segment->visible = visible;
    } else if (B.cw_directory) {
        B.cw_directory->visible = visible;
    }
}

void gtdls() {
    orbu_directory *dir = B.cw_directory;
    if (!dir || !dir->last_leaf) {
        orbu_message(seve.w, "GTDLS", "Unable to delete a Directory segment");
        orbu_message(seve.w, "GTDLS", "Use CLEAR DIRECTORY [Name]");
        return;
    }
    orbu_segment *s = dir->last_leaf;
    if (B.co_segment == s) {
        B.co_segment = nullptr;
        B.co_segment_data = nullptr;
    }
    {
        orbu_tree_write_lock lock;
        const int n = B.polyl.n;
        B.polyl.x[0] = B.polyl.x[static_cast<std::size_t>(n - 1)];
        B.polyl.y[0] = B.polyl.y[static_cast<std::size_t>(n - 1)];
        B.polyl.n = 1;
        --dir->leaf_counter;
        if (dir->first_leaf == s) {
            dir->first_leaf = dir->last_leaf = nullptr;
        } else {
            orbu_segment *p = dir->first_leaf;
            while (p->next != s) p = p->next;
            p->next = nullptr;
            dir->last_leaf = p;
        }
        bool e = false;
        orbu_limits(dir, e);
    }
    x_destroy_segment(s);
}

// ---------------------------------------------------------------- polyline buffer

void gtx_frxry(bool &error) {
    if (orbu_graphic.error_condition) {
        error = true;
        return;
    }
    if (!B.co_segment) {
        orbu_message(seve.e, "GTX_FRXRY", "Programming error: no segment opened");
        error = true;
        return;
    }
    auto &p = B.polyl;
    if (p.n < 2) return;
    if (orbu_plot.lut_static && !B.co_segment->lut_ref) {
        gt_penlut_segdata(error);
        if (error) return;
    }
    orbu_widen(B.co_segment->extent, p.n, p.x.data(), p.y.data());
    store_points(orbu_kind_polyline, "GTX_FRXRY", p.n, p.x.data(), p.y.data(), error);
    if (error) return;
    p.x[0] = p.x[static_cast<std::size_t>(p.n - 1)];
    p.y[0] = p.y[static_cast<std::size_t>(p.n - 1)];
    p.n = 1;
}

void orbu_store_in_open_segment(int kind, std::string_view routine, int n, const float *x, const float *y,
                                bool &error) {
    if (!orbu_usable() || n <= 0) return;
    if (!B.co_segment) {
        orbu_message(seve.e, routine, "Programming error: no segment opened");
        error = true;
        return;
    }
    gtx_frxry(error);
    if (error) return;
    if (orbu_plot.lut_static && !B.co_segment->lut_ref) {
        gt_penlut_segdata(error);
        if (error) return;
    }
    orbu_widen(B.co_segment->extent, n, x, y);
    store_points(kind, routine, n, x, y, error);
}

void orbu_points(int n, const float *x, const float *y, bool &error) {
    orbu_store_in_open_segment(orbu_kind_points, "ORBU_POINT", n, x, y, error);
}

void gtreloc(float x, float y) {
    if (!orbu_usable()) return;
    auto &p = B.polyl;
    if (p.x[static_cast<std::size_t>(p.n - 1)] == x && p.y[static_cast<std::size_t>(p.n - 1)] == y) return;
    bool e = false;
    gtx_frxry(e);
    p.x[0] = x;
    p.y[0] = y;
    p.n = 1;
}

void gtdraw(float x, float y) {
    if (!orbu_usable()) return;
    auto &p = B.polyl;
    if (p.n >= orbu_polyline_size) {
        bool e = false;
        gtx_frxry(e);
        if (e) return;
    }
    p.x[static_cast<std::size_t>(p.n)] = x;
    p.y[static_cast<std::size_t>(p.n)] = y;
    ++p.n;
}

void gtpolyl(int n, const float *x, const float *y, bool &error) {
    if (!orbu_usable() || n <= 0) return;
    auto &p = B.polyl;
    gtx_frxry(error);
    if (error) return;
    if (n == 1) {
        p.x[0] = x[0];
        p.y[0] = y[0];
        p.n = 1;
        return;
    }
    // Chunks of the buffer's size, each starting at the previous one's last point.
    int i = 0;
    p.n = 0;
    while (i < n) {
        const int room = orbu_polyline_size - p.n;
        const int take = std::min(room, n - i);
        std::copy(x + i, x + i + take, p.x.begin() + p.n);
        std::copy(y + i, y + i + take, p.y.begin() + p.n);
        p.n += take;
        i += take;
        gtx_frxry(error);
        if (error) return;
    }
}

// ---------------------------------------------------------------- text

namespace {
void dummy_clip(int, const float *, const float *) {}
} // namespace

float gtchar(int n, std::string_view text, float size, float x, float y, float cosine, float sine, int centring,
             int font, int extra, orbu_clip_routine polyline) {
    if (n < 1) return 0;
    const float px = B.polyl.x[static_cast<std::size_t>(B.polyl.n - 1)];
    const float py = B.polyl.y[static_cast<std::size_t>(B.polyl.n - 1)];
    if (font < 0) font = 0;
    const float angle = static_cast<float>(std::atan2(sine, cosine) * 57.29577951308232);
    float length = 0;
    vstrin(n, text, false, length, x, y, angle, font, size, extra != 0, gtpolyl, polyline);
    const int h = (centring - 1) % 3;
    const int v = (centring - 1) / 3 - 1;
    const float hs = static_cast<float>(h - 2) / 2.0f * length;
    const float vs = static_cast<float>(v) / 2.0f * size;
    const float sx = x + hs * cosine - vs * sine;
    const float sy = y + hs * sine + vs * cosine;
    float drawn = 0;
    vstrin(n, text, true, drawn, sx, sy, angle, font, size, extra != 0, gtpolyl, polyline);
    gtreloc(px, py);
    return length;
}

float gtg_charlen(int n, std::string_view text, float size, int font) {
    if (n < 1) return 0;
    float length = 0;
    vstrin(n, text, false, length, 0, 0, 0, font < 0 ? 0 : font, size, true, gtpolyl, dummy_clip);
    return length;
}

// ---------------------------------------------------------------- current directory

bool gtexist(std::string_view path) {
    orbu_directory *d = nullptr;
    orbu_segment *s = nullptr;
    bool is_dir = false;
    return decode_chemin(path, B.cw_directory, d, is_dir, s);
}

void cd_by_win(orbu_directory *dir, int window, bool &error) {
    if (error) return;
    if (dir->window_count == 0) {
        orbu_protocol.cw_output = &null_output();
        return;
    }
    if (window < 0 || window >= dir->window_count) {
        orbu_message(seve.w, "CD", "Invalid window number - using first window");
        window = 0;
    }
    if (!dir->genvs) {
        orbu_message(seve.e, "CD", "Internal error: no graphical environments found");
        error = true;
        return;
    }
    qgtk_genv *g = c_get_win_genv(dir->genvs, window);
    if (g) {
        gt_output *o = nullptr;
        bool found = false;
        get_slot_output_by_genv(g, o, false, found, error);
        if (!found) {
            orbu_message(seve.e, "CD", "No valid Graphic Environment");
            error = true;
            return;
        }
        dir->current_genv = g;
        orbu_protocol.cw_output = o;
        dir->current_window = window;
    } else if (window == 0) {
        dir->current_window = 0;
    } else {
        orbu_message(seve.e, "CD", "Invalid window number");
        error = true;
    }
}

void cd_by_adr(orbu_directory *target, int window, bool &error) {
    orbu_directory *cw = B.cw_directory;
    if (cw && cw->father) dir_extrema(cw->father, cw->extent);
    if (cw && B.flag_kurvo) {
        orbu_kurvo_values v;
        get_kurvo_values(v);
        attach_kurvo_values(cw, v);
    }
    if (target == cw && target->current_window == window) return;
    B.cw_directory = target;
    std::string path;
    cree_chemin_dir(target, path);
    orbu_set_pwd(path);
    if (B.flag_kurvo) send_kurvo_values(target->values);
    cd_by_win(target, window, error);
}

void cd_by_name(std::string_view path, bool keep, int number, bool &error) {
    orbu_directory *target = nullptr;
    if (orbu_trim(path).empty()) {
        target = B.root;
    } else {
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (!decode_chemin(path, B.cw_directory, target, is_dir, s) || !is_dir) {
            orbu_message(seve.e, "CD", "No such directory " + std::string(orbu_trim(path)));
            error = true;
            return;
        }
        if (target == B.root) {
            orbu_message(seve.e, "CD", "Root directory - permission denied");
            error = true;
            return;
        }
    }
    orbu_tree_write_lock lock;
    const int window = keep ? target->current_window : get_window_cnum(target, number, error);
    cd_by_adr(target, window, error);
}

void gt_setphysical(float width, float height, bool &error) {
    B.phys_sizex_def = width;
    B.phys_sizey_def = height;
    orbu_directory *top = B.cw_directory ? B.cw_directory->ancestor : nullptr;
    if (!top) top = B.root ? B.root->first_son : nullptr;
    if (!top) return;
    {
        orbu_tree_write_lock lock;
        cd_by_adr(top, top->current_window, error);
    }
    gt_clear_directory(top, false, error);
    gtview_update(top, error);
    {
        orbu_tree_write_lock lock;
        top->page_x = width;
        top->page_y = height;
        top->extent = orbu_empty_box(width, height);
        if (B.flag_kurvo && B.cw_directory) {
            attach_kurvo_values(B.cw_directory, B.cw_directory->values);
            send_kurvo_values(B.cw_directory->values);
        }
    }
    sp_gtwindow(*orbu_protocol.cw_output, 0, width, 0, height);
}

void orbu_set_pwd(const std::string &path) {
    B.pwd = path;
    orbu_pwd_changed();
}

bool orbu_is_father_of(const orbu_directory *father, const orbu_directory *d) {
    for (; d; d = d->father)
        if (d == father) return true;
    return false;
}

// ---------------------------------------------------------------- extents

void orbu_widen(orbu_box &box, int n, const float *x, const float *y) {
    for (int i = 0; i < n; ++i) {
        if (std::isfinite(x[i])) {
            box.xmin = std::min(box.xmin, x[i]);
            box.xmax = std::max(box.xmax, x[i]);
        }
        if (std::isfinite(y[i])) {
            box.ymin = std::min(box.ymin, y[i]);
            box.ymax = std::max(box.ymax, y[i]);
        }
    }
}

void dir_extrema(orbu_directory *d, const orbu_box &b) {
    d->extent.xmin = std::min(d->extent.xmin, b.xmin);
    d->extent.xmax = std::max(d->extent.xmax, b.xmax);
    d->extent.ymin = std::min(d->extent.ymin, b.ymin);
    d->extent.ymax = std::max(d->extent.ymax, b.ymax);
}

void minmax_dir(orbu_directory *d) {
    d->extent = orbu_empty_box(d->page_x, d->page_y);
    for (orbu_segment *s = d->first_leaf; s; s = s->next)
        if (s->visible) dir_extrema(d, s->extent);
}

namespace {
void limits_recursive(orbu_directory *d) {
    minmax_dir(d);
    for (orbu_directory *s = d->first_son; s; s = s->brother) {
        limits_recursive(s);
        dir_extrema(d, s->extent);
    }
}
} // namespace

void orbu_limits(orbu_directory *d, bool & /*error*/) {
    if (!d) return;
    limits_recursive(d->ancestor ? d->ancestor : d);
}

void exec_poly_recurs(orbu_directory *d, void (*routine)(orbu_segment *, orbu_segment_data *)) {
    for (orbu_segment *s = d->first_leaf; s; s = s->next) {
        orbu_relink_segment(s, gt_penlut_segdata);
        for (orbu_segment_data *e = s->first; e; e = e->next)
            if (e->kind == orbu_kind_polyline || e->kind == orbu_kind_hpolygon || e->kind == orbu_kind_vpolygon)
                routine(s, e);
    }
    for (orbu_directory *son = d->first_son; son; son = son->brother) exec_poly_recurs(son, routine);
}

void orbu_tree_reset_for_tests() {
    if (B.root) {
        orbu_directory *r = B.root;
        B.root = nullptr;
        orbu_deldirectories(r);
    }
    orbu_graphic = orbu_graphic_t{};
    B.cw_directory = nullptr;
    B.co_segment = nullptr;
    B.co_segment_data = nullptr;
    B.polyl = orbu_polyline_buffer{};
    B.cattr = orbu_attributes{};
    B.cdepth = 1;
    B.vdepth.fill(false);
    B.top_dir.clear();
    B.pwd = "<";
    B.phys_sizex_def = 30;
    B.phys_sizey_def = 21;
    B.flag_kurvo = false;
    B.kurvo_user = nullptr;
    B.bitmap_dynamic_max = 65536;
}
