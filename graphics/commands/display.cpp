// DISPLAY: the display tree shown to the user.
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "graphics/colours/colour.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/output.h"
#include "graphics/tree/image.h"
#include "graphics/tree/tree.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/commands.h"
#include "system/keyword.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
constexpr std::string_view R = "DISPLAY";
auto &B = orbu_buffers;

// A line: the indentation, the label, the value from column 24.
void line(std::string_view label, std::string_view value, int indent = 2) {
    std::string s(static_cast<std::size_t>(indent), ' ');
    s += label;
    if (s.size() < 23) s.resize(23, ' ');
    else s += ' ';
    std::cout << s << value << '\n';
}

std::string fixed(float v, int width, int decimals) {
    char t[64];
    std::snprintf(t, sizeof t, "%*.*f", width, decimals, static_cast<double>(v));
    return t;
}

std::string fixed4(const std::array<float, 4> &v, int width, int decimals) {
    std::string s;
    for (float x : v) s += fixed(x, width, decimals);
    return s;
}

// The general form of width 9 with 3 significant digits: fixed point and
// four blanks from 0.1 to below 1000 (after rounding) and for 0, otherwise
// the exponent form with one digit before the point.
std::string general(float v) {
    char t[64];
    const double a = std::fabs(static_cast<double>(v));
    int decimals = 3;
    bool fixed_form = a == 0;
    if (a > 0 && std::isfinite(a)) {
        int e = static_cast<int>(std::floor(std::log10(a)));
        const double unit = std::pow(10.0, e - 2);
        if (std::round(a / unit) * unit >= std::pow(10.0, e + 1)) ++e;
        fixed_form = e >= -1 && e <= 2;
        decimals = 2 - e;
    }
    if (fixed_form) std::snprintf(t, sizeof t, "%#5.*f    ", std::min(decimals, 3), static_cast<double>(v));
    else std::snprintf(t, sizeof t, "%9.3E", static_cast<double>(v));
    return t;
}

std::string name_or_none(const orbu_directory *d) { return d ? d->name : "none"; }
std::string name_or_none(const orbu_segment *s) { return s ? s->name : "none"; }

std::string path_of(const orbu_directory *d) {
    std::string p;
    cree_chemin_dir(d, p);
    return p;
}

std::string yes_no(bool v) { return v ? "yes" : "no"; }

int sons(const orbu_directory *d, bool recursive) {
    int n = 0;
    for (const orbu_directory *s = d->first_son; s; s = s->brother) n += 1 + (recursive ? sons(s, true) : 0);
    return n;
}

int leaves(const orbu_directory *d, bool recursive) {
    int n = 0;
    for (const orbu_segment *s = d->first_leaf; s; s = s->next) ++n;
    if (recursive)
        for (const orbu_directory *s = d->first_son; s; s = s->brother) n += leaves(s, true);
    return n;
}

// The user number of a directory's active window; false after an error.
bool active_window(const orbu_directory *d, int &number, bool &error) {
    gt_output *o = nullptr;
    get_slot_output_by_num(d, d->current_window, o, error);
    if (error || !o) return false;
    number = o->window.user_number;
    return true;
}

void directory_attributes(const orbu_directory *d, bool &error) {
    std::cout << "'" << d->name << "' attributes:\n";
    line("Full path:", path_of(d));
    line("Type:", "directory");
    line("Parent directory:", name_or_none(d->father));
    line("Top parent directory:", name_or_none(d->ancestor));
    line("Next brother:", name_or_none(d->brother));
    line("Subdirectories:", "");
    line("First:", name_or_none(d->first_son), 4);
    line("Last:", name_or_none(d->last_son), 4);
    line("Number of:", std::to_string(sons(d, false)) + " (local), " + std::to_string(sons(d, true)) + " (recursive)",
         4);
    line("Segments:", "");
    line("Next:", name_or_none(d->first_leaf), 4);
    line("Last:", name_or_none(d->last_leaf), 4);
    line("Number of:",
         std::to_string(leaves(d, false)) + " (local), " + std::to_string(leaves(d, true)) + " (recursive)", 4);
    line("Visible:", yes_no(d->visible));
    line("Physical size:", fixed(d->page_x, 9, 3) + fixed(d->page_y, 9, 3));
    line("Min-max ranges:", fixed4({d->extent.xmin, d->extent.xmax, d->extent.ymin, d->extent.ymax}, 9, 3));
    std::string limits;
    for (int i = 0; i < 4; ++i) limits += fixed(static_cast<float>(d->values.limits[static_cast<std::size_t>(i)]), 9, 3);
    line("User limits:", limits);
    if (d->window_count == 0) {
        line("Window(s):", "0 attached");
        return;
    }
    int number = 0;
    if (!active_window(d, number, error)) return;
    line("Window(s):", std::to_string(d->window_count) + " attached (active #" + std::to_string(number) + ")");
    line("Genv array address:", std::to_string(reinterpret_cast<std::intptr_t>(d->genvs)));
}

void image_description(const gt_image &im) {
    auto general2 = [](const std::array<float, 2> &v) { return general(v[0]) + general(v[1]); };
    auto blank3 = [](const std::array<float, 3> &v) { return fixed(v[0], 9, 2) + fixed(v[1], 9, 2) + fixed(v[2], 9, 2); };
    const std::string position = fixed4(im.position, 8, 3);
    char code[8];
    std::snprintf(code, sizeof code, "%2d", im.scaling);
    if (!im.is_rgb) {
        line("Contains an indexed image:", "", 2);
        const auto &p = im.planes[0];
        line("Dimensions:", std::to_string(p.nx) + " " + std::to_string(p.ny), 4);
        line("Position:", position, 4);
        line("Scaling (code):", code, 4);
        line("Scaling (extrema):", general2(p.extrema), 4);
        line("Scaling (cuts):", general2(p.cuts), 4);
        line("Blanking:", blank3(p.blank), 4);
        line("LUT:", im.lut ? "custom" : "none", 4);
        return;
    }
    line("Contains an RGB image:", "", 2);
    static const char letters[3] = {'R', 'G', 'B'};
    for (int k = 0; k < 3; ++k) {
        const auto &p = im.planes[static_cast<std::size_t>(k)];
        line(std::string(1, letters[k]) + " dimensions:", std::to_string(p.nx) + " " + std::to_string(p.ny), 4);
    }
    line("Position:", position, 4);
    line("Scaling (code):", code, 4);
    if (im.scaling == 4) line("Scaling (beta factor):", std::to_string(im.beta), 4);
    for (int k = 0; k < 3; ++k)
        line(std::string(1, letters[k]) + " scaling (extrema):", general2(im.planes[static_cast<std::size_t>(k)].extrema), 4);
    for (int k = 0; k < 3; ++k)
        line(std::string(1, letters[k]) + " scaling (cuts):", general2(im.planes[static_cast<std::size_t>(k)].cuts), 4);
    for (int k = 0; k < 3; ++k)
        line(std::string(1, letters[k]) + " blanking:", blank3(im.planes[static_cast<std::size_t>(k)].blank), 4);
}

void segment_attributes(const orbu_segment *s) {
    std::string path;
    cree_chemin_seg(s, path);
    std::cout << "'" << s->name << "' attributes:\n";
    line("Full path:", path);
    line("Type:", "segment");
    line("Parent directory:", name_or_none(s->father));
    line("Next leaf:", name_or_none(s->next));
    line("Pen attributes:", "");
    line("dashed:", std::to_string(s->attr.dash), 4);
    line("weight:", orbu_penwei_tostr(s->attr.weight), 4);
    line("colour:", std::to_string(s->attr.colour) + " " + std::string(orbu_trim(orbu_pencol_id2name(s->attr.colour))), 4);
    line("depth:", std::to_string(s->attr.depth), 4);
    line("Visible:", yes_no(s->visible));
    line("Min-max ranges:", fixed4({s->extent.xmin, s->extent.xmax, s->extent.ymin, s->extent.ymax}, 9, 3));
    std::array<int, 8> counts{};  // by -kind
    for (const orbu_segment_data *e = s->first; e; e = e->next) {
        if (e->kind >= -7 && e->kind <= -1) ++counts[static_cast<std::size_t>(-e->kind)];
        if (e->kind == orbu_kind_image && e->image) image_description(*e->image);
    }
    if (!s->first) {
        std::cout << "  No data found\n";
        return;
    }
    line("Data (number of):", "");
    line("list of points:", std::to_string(counts[1]), 4);
    line("polylines:", std::to_string(counts[2]), 4);
    line("vert. polygons:", std::to_string(counts[5]), 4);
    line("hori. polygons:", std::to_string(counts[4]), 4);
    line("pen LUTs:", std::to_string(counts[6]), 4);
    line("image LUTs:", std::to_string(counts[7]), 4);
    line("images:", std::to_string(counts[3]), 4);
}

void pointer_rows(const orbu_directory *d, bool with_segments) {
    auto cell = [](std::string_view s) {
        std::string c(s.substr(0, 12));
        c.resize(12, ' ');
        return "|" + c;
    };
    auto dir_name = [&](const orbu_directory *x, bool self_is_none) {
        if (!x || x == B.root || (self_is_none && x == d)) return std::string("-");
        return x->name;
    };
    std::cout << cell(d->name) << cell(dir_name(d->father, false)) << cell(dir_name(d->brother, false))
              << cell(dir_name(d->ancestor, true)) << cell(dir_name(d->first_son, false))
              << cell(dir_name(d->last_son, false)) << cell(d->first_leaf ? d->first_leaf->name : "-")
              << cell(d->last_leaf ? d->last_leaf->name : "-") << '\n';
    if (with_segments)
        for (const orbu_segment *s = d->first_leaf; s; s = s->next)
            std::cout << cell(s->name) << cell(d->name) << cell(s->next ? s->next->name : "-") << cell("")
                      << cell("") << cell("") << cell("") << cell("") << '\n';
    for (const orbu_directory *son = d->first_son; son; son = son->brother) pointer_rows(son, with_segments);
}

void tree_rows(const orbu_directory *d) {
    std::string path = path_of(d);
    path.resize(70, ' ');
    std::cout << ' ' << path << "|  " << (d->visible ? 'T' : 'F') << '\n';
    for (const orbu_segment *s = d->first_leaf; s; s = s->next) {
        std::string name = s->name;
        name.resize(23, ' ');
        std::string colour = std::string(orbu_trim(orbu_pencol_id2name(s->attr.colour))).substr(0, 12);
        colour.resize(12, ' ');
        char t[160];
        std::snprintf(t, sizeof t, "    %s|  %2d  | %s | %3d %s | %3d  |  %c", name.c_str(), s->attr.dash,
                      orbu_penwei_tostr(s->attr.weight).c_str(), s->attr.colour, colour.c_str(), s->attr.depth,
                      s->visible ? 'T' : 'F');
        std::cout << t << '\n';
    }
    for (const orbu_directory *son = d->first_son; son; son = son->brother) tree_rows(son);
}

void data_items(const orbu_segment *s) {
    if (!s->first) {
        std::cout << "No data found\n";
        return;
    }
    for (const orbu_segment_data *e = s->first; e; e = e->next) {
        switch (e->kind) {
        case orbu_kind_points: std::cout << "Found a list of points:\n"; break;
        case orbu_kind_polyline: std::cout << "Found a polyline:\n"; break;
        case orbu_kind_image:
            std::cout << (e->image && e->image->is_rgb ? "Found a rgb image:\n" : "Found an indexed image:\n");
            std::cout << "  (not yet implemented)\n";
            continue;
        case orbu_kind_hpolygon: std::cout << "Found an horizontal filled polygon:\n"; break;
        case orbu_kind_vpolygon: std::cout << "Found a vertical filled polygon:\n"; break;
        case orbu_kind_penlut: std::cout << "Found a pen LUT:\n"; break;
        case orbu_kind_lut: std::cout << "Found an image LUT:\n"; break;
        default: continue;
        }
        if (e->kind == orbu_kind_penlut || e->kind == orbu_kind_lut) {
            const gt_lut &t = e->lut;
            const std::array<std::pair<char, const std::vector<float> *>, 6> arrays = {
                {{'R', &t.red}, {'G', &t.green}, {'B', &t.blue}, {'H', &t.hue}, {'S', &t.saturation}, {'V', &t.value}}};
            for (const auto &[letter, values] : arrays) {
                std::cout << "  " << letter << " (" << values->size() << " values):\n";
                std::cout.flush();
                r4_type(static_cast<std::int64_t>(values->size()), values->data());
            }
            continue;
        }
        std::cout << "  PENLUT: " << (e->lut_ref ? "custom" : "none") << '\n';
        std::cout << "  X (" << e->count << " values):\n";
        std::cout.flush();
        r4_type(e->count, e->x.data());
        std::cout << "  Y (" << e->count << " values):\n";
        std::cout.flush();
        r4_type(e->count, e->y.data());
    }
}
} // namespace

void gtl_display(const std::string &text, bool &error) {
    std::string word;
    int length = 0;
    zib_ke(text, 0, 1, word, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    static const std::array<std::string_view, 6> keys = {"DATA", "DIRECTORY", "POINTER", "SEGMENT", "TREE", "WINDOW"};
    std::string full;
    int index = 0;
    zib_ambigs(R, word, full, index, std::span<const std::string_view>(keys), error);
    if (error) return;
    const orbu_directory *cwd = B.cw_directory;
    if (!cwd) return;
    if (full == "DIRECTORY") {
        std::string t = path_of(cwd);
        if (cwd->window_count == 0) {
            t += " (no window)";
        } else {
            int number = 0;
            if (!active_window(cwd, number, error)) return;
            t += " Window #" + std::to_string(number);
        }
        orbu_message(seve.r, "GT_PWD", t);
    } else if (full == "POINTER") {
        std::string kind = "TREE";
        if (zib_present(0, 2)) {
            std::string w2;
            zib_ke(text, 0, 2, w2, length, true, error);
            if (error) return;
            w2.resize(static_cast<std::size_t>(std::max(length, 0)));
            static const std::array<std::string_view, 2> kinds = {"TREE", "SEGMENT"};
            int k = 0;
            zib_ambigs("DISPLAY POINTER", w2, kind, k, std::span<const std::string_view>(kinds), error);
            if (error) return;
        }
        std::string header;
        for (std::string_view h : {"Name", "Father", "Brother", "Ancestor", "First son", "Last son", "First leaf",
                                   "Last leaf"}) {
            std::string c(h);
            c.resize(12, ' ');
            header += "|" + c;
        }
        std::cout << header << '\n';
        pointer_rows(cwd->ancestor ? cwd->ancestor : cwd, kind == "SEGMENT");
    } else if (full == "WINDOW") {
        if (cwd->window_count == 0) {
            orbu_message(seve.w, R, "Directory " + path_of(cwd) + " has no window attached.");
            return;
        }
        int number = 0;
        if (!active_window(cwd, number, error)) return;
        const qgtk_genv *g = c_get_win_genv(cwd->genvs, cwd->current_window);
        int px1 = 0, py1 = 0, px2 = 0, py2 = 0;
        get_win_pixel_info(g, px1, py1, px2, py2);
        std::cout << "Window #" << number << " attributes:\n";
        line("Internal number:", std::to_string(cwd->current_window));
        line("Viewing directory:", path_of(cwd) + " (" + std::to_string(cwd->window_count) + " window(s) attached)");
        line("Address:", std::to_string(reinterpret_cast<std::intptr_t>(g)));
        line("XY pixel ranges:", "X " + std::to_string(px1) + ":" + std::to_string(px2) + ", Y " +
                                     std::to_string(py1) + ":" + std::to_string(py2));
    } else if (full == "TREE") {
        const orbu_directory *d = cwd;
        if (zib_present(0, 2)) {
            std::string path;
            orbu_read_path(R, text, 0, 2, true, path, true, error);
            if (error) return;
            orbu_directory *found = nullptr;
            orbu_segment *s = nullptr;
            bool is_dir = false;
            if (!decode_chemin(path, B.cw_directory, found, is_dir, s) || !is_dir) {
                orbu_message(seve.e, R, "No such directory " + path);
                error = true;
                return;
            }
            d = found;
        }
        std::cout << "   Segment                  Dashed   Weight         Colour       Depth  Visib\n";
        tree_rows(d);
    } else {
        std::string path;
        if (zib_present(0, 2)) {
            orbu_read_path(R, text, 0, 2, true, path, true, error);
            if (error) return;
        }
        orbu_directory *d = nullptr;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (path.empty() && full == "SEGMENT") {
            d = B.cw_directory;
            is_dir = true;
        } else if (!decode_chemin(path, B.cw_directory, d, is_dir, s)) {
            orbu_message(seve.e, R, "No such segment " + path);
            error = true;
            return;
        }
        if (full == "SEGMENT") {
            if (is_dir) directory_attributes(d, error);
            else segment_attributes(s);
        } else if (is_dir) {
            orbu_message(seve.e, R, "Directories have no data to display");
            error = true;
        } else {
            data_items(s);
        }
    }
}
