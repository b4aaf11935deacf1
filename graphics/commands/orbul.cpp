// The ORBUL\ language: registration, dispatcher and variables, and the
// commands CLEAR, DESTROY, DEVICE and REPLICATE with the clearing and
// destruction of the display tree and of windows.
#include "graphics/commands/orbul.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "graphics/colours/colour.h"
#include "graphics/colours/lut.h"
#include "graphics/message.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "graphics/tree/window.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/languages.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "interpreter/commands/zib_commands.h"
#include "system/keyword.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
auto &B = orbu_buffers;

// The interpreter's views of texts of the library.
struct orbu_texts_t {
    char pwd[orbu_path_width];
    char device[10];
    char devices[10][10];
    char colors[orbu_colour_count][19];
};
orbu_texts_t texts;
bool variables_defined = false;
int active_calls = 0;

void pad_into(char *to, std::size_t width, std::string_view from) {
    std::memset(to, ' ', width);
    std::memcpy(to, from.data(), std::min(width, from.size()));
}

std::string path_of(const orbu_directory *d) {
    std::string p;
    cree_chemin_dir(d, p);
    return p;
}

const std::vector<std::string> &orbul_vocabulary() {
    static const std::vector<std::string> v = {
        " CHANGE",  " CLEAR",     " COMPRESS",  " CREATE",    "/PLOT_PAGE", "/PIXEL",   "/GEOMETRY",
        "/POSITION", "/SIZE",     " DESTROY",   "$DEVICE",    "/OUTPUT",    " DISPLAY", " FLUSH",
        " ORBU",    " HARDCOPY",  "/PRINT",     "/DEVICE",    "/OVERWRITE", "/DIRECTORY", "/GEOMETRY",
        "/EXACT",   "/FITPAGE",   " LENS",      " LUT",       "/PEN",       "/EDIT",    "/REVERSE",
        " METACODE", "/PATH",     " REFRESH",   " REPLICATE", " ZOOM"};
    return v;
}

// Resolves a path argument to a directory, with the caller's messages.
orbu_directory *directory_argument(std::string_view routine, const std::string &name, std::string_view not_dir,
                                   bool &error) {
    orbu_directory *d = nullptr;
    orbu_segment *s = nullptr;
    bool is_dir = false;
    if (!decode_chemin(name, B.cw_directory, d, is_dir, s)) {
        orbu_message(seve.e, routine, "No such directory " + name);
        error = true;
        return nullptr;
    }
    if (!is_dir) {
        orbu_message(seve.e, routine, not_dir);
        error = true;
        return nullptr;
    }
    return d;
}

void forget_open_segment_below(const orbu_directory *d) {
    if (B.co_segment && orbu_is_father_of(d, B.co_segment->father)) {
        B.co_segment = nullptr;
        B.co_segment_data = nullptr;
    }
}

void make_invisible(orbu_directory *d) {
    d->visible = false;
    for (orbu_segment *s = d->first_leaf; s; s = s->next) s->visible = false;
    for (orbu_directory *s = d->first_son; s; s = s->brother) make_invisible(s);
}
} // namespace

// ---------------------------------------------------------------- registration

void load_orbul() {
    const auto &v = orbul_vocabulary();
    zib_begin("ORBUL", "ZUN_HELP_ORBUL", static_cast<int>(v.size()), v, "4.0    Karven graphics", run_orbul,
              gterrtst);
}

void orbu_define_variables(bool &error) {
    pad_into(texts.pwd, sizeof texts.pwd, B.pwd);
    pad_into(texts.device, sizeof texts.device, "NONE");
    for (std::size_t i = 0; i < gt_device_list.size(); ++i) pad_into(texts.devices[i], 10, gt_device_list[i]);
    for (std::size_t i = 0; i < orbu_pen_colors.size(); ++i) pad_into(texts.colors[i], 19, orbu_pen_colors[i]);
    if (variables_defined) return;
    auto &G = orbu_graphic;
    zib_defstructure("ORBU", true, error);
    if (!error) zib_def_inte("ORBU%NIMA", orbu_images.nb_image, 0, 0, true, error);
    if (!error) zib_def_logi("ORBU%NOFAIL", G.nofail, false, error);
    if (!error) zib_def_logi("ORBU%STDOUT", G.to_stdout, false, error);
    if (!error) zib_def_logi("ORBU%FITPAGE", G.fitpage, false, error);
    if (!error) zib_def_logi("ORBU%EXIST", G.dexist, false, error);
    if (!error) zib_def_logi("ORBU%STRICT2011", G.strict2011, false, error);
    if (!error) zib_def_char("ORBU%PWD", texts.pwd, true, error);
    if (!error) zib_def_char("ORBU%DEVICE", texts.device, true, error);
    if (!error) zib_def_charn("ORBU%DEVICES", texts.devices, 1, 10, true, error);
    if (!error) zib_def_charn("ORBU%COLORS", texts.colors, 1, orbu_colour_count, true, error);
    if (!error) variables_defined = true;
}

void orbu_set_device_variable(std::string_view name) { pad_into(texts.device, sizeof texts.device, name); }
void orbu_pwd_changed() { pad_into(texts.pwd, sizeof texts.pwd, B.pwd); }
void orbu_forget_variables() {
    variables_defined = false;
    active_calls = 0;
}
void orbu_set_canonical_line(const std::string &line) { zib_canonical_line = line; }

void orbu_read_path(std::string_view routine, const std::string &line, int option, int argument, bool upper,
                    std::string &path, bool mandatory, bool &error) {
    std::string text;
    int length = 0;
    zib_ch(line, option, argument, text, length, mandatory, error);
    if (error || length <= 0) return;
    text.resize(static_cast<std::size_t>(length));
    if (length > orbu_path_width) {
        orbu_message(seve.e, routine, "Path too long");
        error = true;
        return;
    }
    path = upper ? orbu_upper(text) : text;
}

// ---------------------------------------------------------------- dispatcher

void run_orbul(const std::string &line, std::string_view command, bool &error) {
    if (active_calls != 0) orbu_message(seve.d, "ORBUL", "Reentrant call to RUN_ORBUL " + std::string(command));
    const int saved = active_calls++;
    orbu_message(seve.c, "ORBUL", line);
    error = false;
    using handler = void (*)(const std::string &, bool &);
    static const std::array<std::pair<std::string_view, handler>, 15> table = {{
        {"CLEAR", gtl_clear},       {"CREATE", gtl_create},     {"REPLICATE", gtl_replicate},
        {"CHANGE", gtl_change},     {"COMPRESS", gtl_compress}, {"METACODE", gtl_metacode},
        {"DISPLAY", gtl_display},   {"DESTROY", gtl_destroy},   {"DEVICE", gtl_device},
        {"ORBU", gtl_orbu},         {"HARDCOPY", gtl_hardcopy}, {"ZOOM", gtl_zoom},
        {"LENS", gtl_lens},         {"LUT", gtl_lutpen},        {"REFRESH", gtl_refresh},
    }};
    bool done = false;
    for (const auto &[name, run] : table)
        if (command == name) {
            run(line, error);
            done = true;
            break;
        }
    if (!done) {
        if (command == "FLUSH") {
            x_flush(0);
        } else {
            orbu_message(seve.e, "ORBUL", "No code to execute for " + std::string(command.substr(0, 60)));
            error = true;
        }
    }
    active_calls = saved;
}

// ---------------------------------------------------------------- CLEAR

void gtl_clear(const std::string &line, bool &error) {
    std::string word;
    int length = 0;
    zib_ke(line, 0, 1, word, length, false, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (word.empty() || word == "ALL") {
        orbu_clear_all(error);
        gtview("U");
        return;
    }
    static const std::array<std::string_view, 8> ordered = {"ALPHA", "DIRECTORY", "GRAPHIC", "PLOT",
                                                            "SEGMENT", "TREE", "WINDOW", "WHOLE"};
    std::string full;
    int index = 0;
    bool e = false;
    zib_ambigs_sub("CLEAR", word, full, index, std::span<const std::string_view>(ordered), e);
    if (e) {
        error = true;
        return;
    }
    if (index == 0) {
        orbu_message(seve.e, "CLEAR", "'" + word + "' not yet implemented.");
        error = true;
        return;
    }
    const int sev = orbu_strict_severity();
    auto obsolete = [&](std::initializer_list<std::string_view> lines) {
        for (auto l : lines) orbu_message(sev, "CLEAR", l);
        if (orbu_strict()) error = true;
        return !orbu_strict();
    };
    if (full == "ALPHA") {
        if (obsolete({"CLEAR ALPHA is obsolete"})) orbu_clear_alpha(*orbu_protocol.cw_output);
    } else if (full == "TREE") {
        if (!obsolete({"CLEAR TREE is obsolete", "Use CLEAR DIRECTORY [Name] instead"})) return;
        std::string name;
        orbu_read_path("CLEAR", line, 0, 2, true, name, false, error);
        if (error) return;
        orbu_clear_tree(name, error);
        gtview("U");
    } else if (full == "WHOLE") {
        if (obsolete({"CLEAR WHOLE is obsolete", "Use DESTROY ALL instead"})) orbu_destroy_all(error);
    } else if (full == "DIRECTORY") {
        std::string name;
        orbu_read_path("CLEAR", line, 0, 2, true, name, false, error);
        if (error) return;
        if (!name.empty()) orbu_clear_directory(name, error);
        else if (B.cw_directory) gt_clear_directory(B.cw_directory, true, error);
    } else if (full == "GRAPHIC") {
        if (obsolete({"CLEAR GRAPHIC is obsolete"})) orbu_clear_graphic(*orbu_protocol.cw_output);
    } else if (full == "PLOT") {
        if (obsolete({"CLEAR PLOT is obsolete. If you want to (see HELP for details):",
                      "- clear the content of all the windows, use CLEAR [ALL]",
                      "- destroy all the directories and windows, use DESTROY ALL"}))
            orbu_destroy_all(error);
    } else if (full == "SEGMENT") {
        std::string name;
        orbu_read_path("CLEAR", line, 0, 2, true, name, false, error);
        if (error) return;
        if (!name.empty()) {
            gt_clear_segment(name, true, error);
        } else {
            gtdls();
            gtview("U");
        }
    } else if (full == "WINDOW") {
        if (!obsolete({"CLEAR WINDOW is obsolete. If you want to (see HELP for details):",
                       "- destroy a window, use DESTROY WINDOW [DirName [WinNum]]",
                       "- clear the content of a window, use CLEAR DIRECTORY [DirName]"}))
            return;
        std::int32_t number = 0;
        const bool given = zib_present(0, 2);
        if (given) zib_i4(line, 0, 2, number, true, error);
        if (error || !B.cw_directory) return;
        orbu_tree_write_lock lock;
        orbu_directory *d = B.cw_directory;
        const int n = given ? get_window_cnum(d, number, error) : d->current_window;
        if (n < 0) {
            orbu_message(seve.w, "CLEAR", "No such window, nothing done");
            return;
        }
        win_destroy_one(d, n, error);
    }
}

void orbu_clear_all(bool &error) {
    if (!B.root) return;
    for (orbu_directory *d = B.root->first_son; d;) {
        orbu_directory *next = d->brother;
        gt_clear_directory(d, true, error);
        if (error) return;
        d = next;
    }
}

void gt_clear_directory(orbu_directory *dir, bool keep_windows, bool &error) {
    if (!dir || dir == B.root) {
        orbu_message(seve.e, "CLEAR", "Can not clear root directory");
        error = true;
        return;
    }
    orbu_directory *sons = nullptr;
    orbu_segment *leaves = nullptr;
    {
        orbu_tree_write_lock lock;
        if (B.cw_directory != dir && orbu_is_father_of(dir, B.cw_directory)) cd_by_adr(dir, dir->current_window, error);
        if (!keep_windows) {
            qgtk_genv *kept = win_destroy_almost(dir, error);
            if (kept) {
                dir->genvs = c_new_genv_array(orbu_max_windows);
                c_set_win_genv(dir->genvs, 0, kept);
                dir->window_count = 1;
                dir->current_window = 0;
                dir->current_genv = kept;
            }
        }
        for (orbu_directory *s = dir->first_son; s; s = s->brother) win_destroy_all_recursive(s, error);
        for (orbu_directory *s = dir->first_son; s; s = s->brother) forget_open_segment_below(s);
        if (B.co_segment && B.co_segment->father == dir) {
            B.co_segment = nullptr;
            B.co_segment_data = nullptr;
        }
        sons = dir->first_son;
        leaves = dir->first_leaf;
        dir->first_son = dir->last_son = nullptr;
        dir->first_leaf = dir->last_leaf = nullptr;
        dir->leaf_counter = 0;
        bool e = false;
        orbu_limits(dir, e);
    }
    if (sons) x_destroy_directory(sons);
    if (leaves) x_destroy_segment(leaves);
    gtview_update(dir->ancestor ? dir->ancestor : dir, error);
}

void orbu_clear_directory(std::string_view name, bool &error) {
    const std::string n = orbu_upper(name);
    orbu_directory *d = directory_argument("CLEAR", n, "Input segment is not a directory, use CLEAR SEGMENT [Name] instead",
                                           error);
    if (d) gt_clear_directory(d, true, error);
}

void orbu_clear_tree(std::string_view name, bool &error) {
    orbu_directory *d = B.cw_directory;
    if (!orbu_trim(name).empty()) {
        d = directory_argument("CLEAR TREE", orbu_upper(orbu_trim(name)),
                               "Input segment is not a directory, use CLEAR SEGMENT [Name] instead", error);
        if (!d) return;
    }
    if (!d || d == B.root) {
        orbu_message(seve.e, "CLEAR TREE", "Can not delete root directory <");
        error = true;
        return;
    }
    orbu_directory *top = d->ancestor ? d->ancestor : d;
    {
        orbu_tree_write_lock lock;
        cd_by_adr(top, 0, error);
    }
    gt_clear_directory(top, false, error);
}

void clear_segment_elem(orbu_segment *s, bool &error) {
    orbu_directory *d = s->father;
    if (B.co_segment == s) {
        B.co_segment = nullptr;
        B.co_segment_data = nullptr;
    }
    {
        orbu_tree_write_lock lock;
        orbu_segment *prev = nullptr;
        for (orbu_segment *p = d->first_leaf; p; prev = p, p = p->next)
            if (p == s) {
                if (prev) prev->next = s->next;
                else d->first_leaf = s->next;
                if (d->last_leaf == s) d->last_leaf = prev;
                break;
            }
        s->next = nullptr;
        orbu_limits(d, error);
    }
    x_destroy_segment(s);
}

void gt_clear_segment(std::string_view name, bool must_exist, bool &error) {
    std::string spec = orbu_upper(orbu_trim(name));
    {
        orbu_directory *d = nullptr;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (decode_chemin(spec, B.cw_directory, d, is_dir, s) && is_dir) {
            orbu_message(seve.e, "CLEAR", "Input segment is a directory, use CLEAR DIRECTORY [Name] instead");
            error = true;
            return;
        }
    }
    const std::string typed = spec;
    int first = 0, last = 0;
    gtl_segment_parse(spec, first, last, error);
    if (error) return;
    const int step = last < first ? -1 : 1;
    bool removed = false;
    for (int k = first;; k += step) {
        if (k != 0) {
            orbu_directory *d = nullptr;
            orbu_segment *s = nullptr;
            bool is_dir = false;
            if (decode_chemin(orbu_stem_name(spec, k), B.cw_directory, d, is_dir, s) && !is_dir && s) {
                if (s->father->last_leaf == s) --s->father->leaf_counter;
                clear_segment_elem(s, error);
                removed = true;
            }
        }
        if (k == last) break;
    }
    if (removed) gtview("U");
    else if (must_exist) {
        orbu_message(seve.e, "CLEAR", "No such segment " + typed);
        error = true;
    }
}

// ---------------------------------------------------------------- DESTROY

void gtl_destroy(const std::string &line, bool &error) {
    std::string word;
    int length = 0;
    zib_ke(line, 0, 1, word, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    static const std::array<std::string_view, 3> keys = {"ALL", "DIRECTORY", "WINDOW"};
    std::string full;
    int index = 0;
    zib_ambigs("DESTROY", word, full, index, std::span<const std::string_view>(keys), error);
    if (error) return;
    if (full == "ALL") {
        orbu_destroy_all(error);
    } else if (full == "DIRECTORY") {
        std::string name;
        orbu_read_path("DESTROY", line, 0, 2, true, name, false, error);
        if (error) return;
        orbu_destroy_directory(name, error);
        if (!error) gtview("U");
    } else {
        gtl_destroy_window(line, error);
    }
}

void orbu_destroy_directory(std::string_view name, bool &error) {
    orbu_directory *d = nullptr;
    if (orbu_trim(name).empty()) {
        d = B.cw_directory ? B.cw_directory->last_son : nullptr;
        if (!d) {
            orbu_message(seve.e, "DESTROY", "No subdirectory to destroy here");
            error = true;
            return;
        }
    } else {
        d = directory_argument("DESTROY", orbu_upper(orbu_trim(name)),
                               "Input segment is not a directory, use CLEAR SEGMENT [Name] instead", error);
        if (!d) return;
    }
    if (d == B.root) {
        orbu_message(seve.e, "DESTROY", "Can not delete root directory <");
        error = true;
        return;
    }
    if (orbu_is_father_of(d, B.cw_directory)) {
        if (d->father == B.root) {
            orbu_message(seve.e, "DESTROY", "You are in a tree to be destroyed, move somewhere else before");
            error = true;
            return;
        }
        orbu_tree_write_lock lock;
        cd_by_adr(d->father, d->father->current_window, error);
        if (error) return;
    }
    destroy_directory(d, error);
}

void destroy_directory(orbu_directory *d, bool &error) {
    {
        orbu_tree_write_lock lock;
        orbu_directory *f = d->father;
        orbu_directory *prev = nullptr;
        for (orbu_directory *p = f->first_son; p; prev = p, p = p->brother)
            if (p == d) {
                if (prev) prev->brother = d->brother;
                else f->first_son = d->brother;
                if (f->last_son == d) f->last_son = prev;
                break;
            }
        d->brother = nullptr;
        orbu_limits(f, error);
        win_destroy_all_recursive(d, error);
        forget_open_segment_below(d);
    }
    x_destroy_directory(d);
}

void gtl_destroy_window(const std::string &line, bool &error) {
    orbu_directory *d = B.cw_directory;
    std::string name;
    orbu_read_path("DESTROY WINDOW", line, 0, 2, true, name, false, error);
    if (error) return;
    if (!name.empty()) {
        d = directory_argument("DESTROY WINDOW", name, "Input segment is not a directory", error);
        if (!d) return;
    }
    std::int32_t number = 0;
    const bool given = zib_present(0, 3);
    if (given) zib_i4(line, 0, 3, number, true, error);
    if (error || !d) return;
    orbu_tree_write_lock lock;
    if (!given) return win_destroy_all(d, error);
    const int n = d->window_count > 0 ? get_window_cnum(d, number, error) : -1;
    if (n < 0) {
        orbu_message(seve.w, "DESTROY WINDOW", "No such window, nothing done");
        return;
    }
    win_destroy_one(d, n, error);
}

void orbu_destroy_all(bool &error) {
    if (!orbu_usable()) return;
    const bool screen = orbu_protocol.cw_device.protocol == gt_protocol_x;
    qgtk_genv *kept = nullptr;
    if (screen && B.root) {
        orbu_tree_write_lock lock;
        for (orbu_directory *top = B.root->first_son; top; top = top->brother) {
            if (top == B.root->first_son) kept = win_destroy_almost(top, error);
            else win_destroy_all(top, error);
            for (orbu_directory *s = top->first_son; s; s = s->brother) win_destroy_all_recursive(s, error);
        }
    }
    if (B.root) {
        orbu_directory *old = B.root;
        {
            orbu_tree_write_lock lock;
            B.co_segment = nullptr;
            B.co_segment_data = nullptr;
            B.root = nullptr;
            B.cw_directory = nullptr;
            if (kept) kept->directory = nullptr;
        }
        x_destroy_directory(old);
    }
    gtx_segm_0(error);
    if (screen) {
        if (kept) {
            use_fen(B.cw_directory, kept, "", error);
        } else {
            gt_output *o = nullptr;
            get_free_slot_output(o, error);
            bool e = false;
            if (o) {
                o->device = &orbu_protocol.cw_device;
                o->colour = true;
                o->background = orbu_protocol.cw_device.background;
                x_display_reset(o->window);
                orbu_protocol.cw_output = o;
                create_window(*o, false, B.cw_directory, true, true, e);
            }
            if (!o || e) {
                if (o) gt_output_reset(*o);
                orbu_protocol.cw_output = &null_output();
                orbu_message(seve.e, "DESTROY ALL", "Cannot create or reuse window");
                error = true;
            }
        }
        sp_gtwindow(*orbu_protocol.cw_output, 0, B.phys_sizex_def, 0, B.phys_sizey_def);
    } else {
        gti_clear(*orbu_protocol.cw_output);
    }
    B.vdepth.fill(false);
    B.vdepth[1] = true;
    B.cdepth = 1;
    if (B.kurvo_user) {
        orbu_kurvo_values v;
        reset_kurvo_val(v);
    }
}

void gtclear() {
    bool error = false;
    orbu_destroy_all(error);
}

void exit_clear() {
    x_flush(1);
    if (orbu_protocol.cw_device.protocol == gt_protocol_x) {
        if (B.root) {
            orbu_directory *old = B.root;
            B.root = nullptr;
            B.cw_directory = nullptr;
            B.co_segment = nullptr;
            B.co_segment_data = nullptr;
            x_destroy_directory(old);
        }
    } else {
        gtclear();
    }
    orbu_lut_release();
    orbu_images_release();
}

// ---------------------------------------------------------------- windows

void win_destroy_one_genv(orbu_directory *d, int n, bool &error) {
    if (!d->genvs) {
        orbu_message(seve.e, "WIN_DESTROY_ONE_GENV", "No graphical environment attached");
        error = true;
        return;
    }
    if (d->window_count == 0) {
        orbu_message(seve.e, "WIN_DESTROY_ONE_GENV", "No window attached");
        error = true;
        return;
    }
    if (n < 0 || n >= d->window_count) {
        orbu_message(seve.e, "WIN_DESTROY_ONE_GENV",
                     "Invalid window number #" + std::to_string(n) + " (directory has only " +
                         std::to_string(d->window_count) + " window(s))");
        error = true;
        return;
    }
    qgtk_genv *g = c_get_win_genv(d->genvs, n);
    --d->window_count;
    c_delete_win_genv(d->genvs, n);
    const bool was_output = orbu_protocol.cw_output && orbu_protocol.cw_output->window.genv == g;
    if (d->window_count > 0) {
        if (n == d->current_window) d->current_window = 0;
        else if (n < d->current_window) --d->current_window;
        d->current_genv = c_get_win_genv(d->genvs, d->current_window);
    } else {
        c_delete_genv_array(d->genvs);
        d->current_window = 0;
        d->current_genv = nullptr;
    }
    free_slot_output_by_genv(g, error);
    if (was_output) {
        orbu_protocol.cw_output = &null_output();
        if (d == B.cw_directory && d->window_count > 0) {
            bool e = false;
            cd_by_win(d, d->current_window, e);
        }
    }
}

void win_destroy_one(orbu_directory *d, int n, bool &error) {
    if (!d->genvs) {
        orbu_message(seve.e, "WIN_DESTROY_ONE", "No graphical environment attached");
        error = true;
        return;
    }
    qgtk_genv *g = c_get_win_genv(d->genvs, n);
    if (!g) {
        orbu_message(seve.e, "WIN_DESTROY_ONE", "Invalid window number");
        error = true;
        return;
    }
    g->destroyed = true;
    x_destroy_window(g);
    win_destroy_one_genv(d, n, error);
}

void win_destroy_all(orbu_directory *d, bool &error) {
    for (int n = d->window_count - 1; n >= 0; --n) {
        win_destroy_one(d, n, error);
        if (error) return;
    }
}

void win_destroy_all_recursive(orbu_directory *d, bool &error) {
    win_destroy_all(d, error);
    for (orbu_directory *s = d->first_son; s && !error; s = s->brother) win_destroy_all_recursive(s, error);
}

qgtk_genv *win_destroy_almost(orbu_directory *d, bool &error) {
    for (int n = d->window_count - 1; n >= 1; --n) {
        win_destroy_one(d, n, error);
        if (error) return nullptr;
    }
    qgtk_genv *g = d->genvs ? c_get_win_genv(d->genvs, 0) : nullptr;
    if (d->genvs) {
        c_delete_genv_array(d->genvs);
        d->window_count = 0;
        d->current_window = 0;
        d->current_genv = nullptr;
    }
    return g;
}

void win_destroy_almost_recursive(orbu_directory *d, bool &error) {
    for (orbu_directory *s = d->first_son; s && !error; s = s->brother) win_destroy_all_recursive(s, error);
    if (!error) win_destroy_almost(d, error);
}

void use_fen(orbu_directory *d, qgtk_genv *g, std::string_view title, bool &error) {
    const int p = orbu_protocol.cw_device.protocol;
    if (p == gt_protocol_none) return;
    if (p != gt_protocol_x) {
        orbu_message(seve.e, "USE_FEN", "Not implemented");
        error = true;
        return;
    }
    d->genvs = c_new_genv_array(orbu_max_windows);
    c_set_win_genv(d->genvs, 0, g);
    d->window_count = 1;
    d->current_window = 0;
    d->current_genv = g;
    g->directory = d;
    gt_output *o = nullptr;
    bool found = false, e = false;
    get_slot_output_by_genv(g, o, false, found, e);
    if (found) {
        orbu_protocol.cw_output = o;
        get_win_pixel_info(g, o->px1, o->py1, o->px2, o->py2);
    }
    orbu_protocol.cw_device.cursor = true;
    std::string t(orbu_trim(title));
    if (t.empty()) t = path_of(d) + " 0";
    reusewindow(g, t, g->width, g->height, d);
}

// ---------------------------------------------------------------- DEVICE, REPLICATE

void gtl_device(const std::string &line, bool &error) {
    constexpr int opt_output = 1;
    if (zib_narg(0) == 0 && !zib_present(opt_output, 0)) {
        orbu_message(seve.i, "DEVICE",
                     "Current device is " + std::string(orbu_trim(std::string_view(texts.device, sizeof texts.device))));
        return;
    }
    std::string file, type, option;
    int length = 0;
    if (zib_present(opt_output, 0)) {
        zib_ch(line, opt_output, 1, file, 132, length, false, error);
        if (error) return;
        file.resize(static_cast<std::size_t>(std::max(length, 0)));
    }
    zib_ke(line, 0, 1, type, 12, length, false, error);
    if (error) return;
    type.resize(static_cast<std::size_t>(std::max(length, 0)));
    zib_ke(line, 0, 2, option, 12, length, false, error);
    if (error) return;
    option.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (type.size() >= 2 && std::string_view("NONE").substr(0, type.size()) == type && option.empty()) {
        bool e = false;
        gtclos(e);
        gtnone();
        orbu_message(seve.w, "DEVICE", "No device active");
        return;
    }
    if (gterrtst()) {
        error = true;
        return;
    }
    bool e = false;
    gtopen(type, file, option, e);
    if (gterrtst() || e) {
        error = true;
        return;
    }
    std::string canonical = "ORBUL\\DEVICE " + type + " " + option;
    if (zib_present(opt_output, 0)) canonical += " /OUTPUT " + file;
    orbu_set_canonical_line(canonical);
}

void gtl_replicate(const std::string & /*line*/, bool &error) {
    orbu_message(seve.e, "REPLICATE", "Not yet implemented");
    error = true;
}

// ---------------------------------------------------------------- invisibility, corners

void orbu_delseg(std::string_view path, bool directory_expected, bool &error) {
    orbu_directory *d = nullptr;
    orbu_segment *s = nullptr;
    bool is_dir = false;
    if (!decode_chemin(path, B.cw_directory, d, is_dir, s)) {
        orbu_message(seve.e, "CLEAR", "No such segment " + std::string(path));
        error = true;
        return;
    }
    if (!directory_expected) {
        if (is_dir) {
            orbu_message(seve.e, "CLEAR", "This is a directory");
            error = true;
            return;
        }
        orbu_tree_write_lock lock;
        s->visible = false;
        return;
    }
    if (!is_dir) {
        orbu_message(seve.e, "CLEAR", "This is NOT a directory " + std::string(path));
        error = true;
        return;
    }
    orbu_tree_write_lock lock;
    make_invisible(d);
}

void gtl_corner(bool & /*error*/) {
    if (!B.cw_directory) return;
    const float W = B.cw_directory->page_x, H = B.cw_directory->page_y;
    const float lines[4][6] = {{0, 0.1f * H, 0, 0, 0.1f * W, 0},
                               {0.9f * W, 0, W, 0, W, 0.1f * H},
                               {W, 0.9f * H, W, H, 0.9f * W, H},
                               {0.1f * W, H, 0, H, 0, 0.9f * H}};
    for (const auto &l : lines) {
        const float x[3] = {l[0], l[2], l[4]}, y[3] = {l[1], l[3], l[5]};
        bool e = false;
        gtpolyl(3, x, y, e);
    }
}
