// CHANGE and COMPRESS: the state of the display tree and its windows changed
// after the fact, and what was made invisible removed.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/colours/colour.h"
#include "graphics/colours/lut.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/coordinates.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "system/keyword.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
constexpr std::string_view R = "CHANGE";
auto &B = orbu_buffers;

// Attribute codes.
constexpr int attr_visibility = 0, attr_dash = 1, attr_weight = 2, attr_colour = 3, attr_depth = 4;

std::string keyword(const std::string &line, int argument, std::span<const std::string_view> keys,
                    std::string_view routine, bool &error) {
    std::string word, full;
    int length = 0, index = 0;
    zib_ke(line, 0, argument, word, length, true, error);
    if (error) return {};
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    zib_ambigs(routine, word, full, index, keys, error);
    return full;
}

void change_poly_penlut(orbu_segment *s, orbu_segment_data *e) { e->lut_ref = s->lut_ref; }
void change_image_lut(orbu_segment *s, gt_image *im) { im->lut = s->lut_ref; }

// One cut: "*" takes the extremum, anything else is read as a real.
bool cut_argument(const std::string &line, int argument, bool &given, float &value, bool &error) {
    given = false;
    if (!zib_present(0, argument)) return true;
    std::string text;
    int length = 0;
    zib_ch(line, 0, argument, text, length, true, error);
    if (error) return false;
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (orbu_trim(text) == "*") return true;
    zib_r4(line, 0, argument, value, true, error);
    given = !error;
    return !error;
}

struct scaling_change {
    int mode = 0;  // 0 same, 1 linear, 2 logarithmic, 3 equalization
    std::array<bool, 6> given{};
    std::array<float, 6> cuts{};
};

void change_scaling_image(gt_image &im, const scaling_change &c, bool &error) {
    const int planes = im.is_rgb ? 3 : 1;
    for (int k = 0; k < planes; ++k) {
        gt_image_plane &p = im.planes[static_cast<std::size_t>(k)];
        for (int j = 0; j < 2; ++j) {
            const std::size_t a = static_cast<std::size_t>(2 * k + j);
            p.cuts[static_cast<std::size_t>(j)] = c.given[a] ? c.cuts[a] : p.extrema[static_cast<std::size_t>(j)];
        }
    }
    if (c.mode != 0) im.scaling = c.mode;
    for (int k = 0; k < planes; ++k) {
        gt_image_plane &p = im.planes[static_cast<std::size_t>(k)];
        if (im.scaling == 3) {
            orbu_image_equalize(p, error);
            if (error) return;
        } else {
            p.levels.clear();
            p.levels.shrink_to_fit();
            p.equalized = false;
        }
    }
    orbu_image_variables(&im, true, error);
}

// The scaling of a segment's images; false when it holds none.
bool change_scaling_segment(orbu_segment *s, const scaling_change &c, bool &error) {
    bool any = false;
    for (orbu_segment_data *e = s->first; e && !error; e = e->next)
        if (e->kind == orbu_kind_image && e->image) {
            any = true;
            change_scaling_image(*e->image, c, error);
        }
    return any;
}

bool change_scaling_dir(orbu_directory *d, const scaling_change &c, bool &error) {
    bool any = false;
    for (orbu_segment *s = d->first_leaf; s && !error; s = s->next) any |= change_scaling_segment(s, c, error);
    for (orbu_directory *son = d->first_son; son && !error; son = son->brother) any |= change_scaling_dir(son, c, error);
    return any;
}

void gtl_change_position(const std::string &line, bool &error) {
    if (orbu_protocol.cw_device.protocol != gt_protocol_x) return;
    gt_output &o = *orbu_protocol.cw_output;
    if (!o.window.genv) {
        orbu_message(seve.w, R, "No active window, nothing done");
        return;
    }
    if (zib_narg(0) >= 3) {
        std::string x, y;
        int length = 0;
        zib_ch(line, 0, 2, x, length, true, error);
        if (error) return;
        x.resize(static_cast<std::size_t>(std::max(length, 0)));
        zib_ch(line, 0, 3, y, length, true, error);
        if (error) return;
        y.resize(static_cast<std::size_t>(std::max(length, 0)));
        decode_coordinates(o.window.position, x, y, error);
        int px = 0, py = 0;
        if (!error) compute_coordinates_position(o, px, py, error);
        if (!error) x_move_window(o.window.genv, px, py);
        return;
    }
    std::int32_t n = 0;
    zib_i4(line, 0, 2, n, true, error);
    if (!error && n >= 1 && n <= 9) x_corner(o.window.genv, n);
}
} // namespace

void change_attr_seg(orbu_segment *s, int code, int value) {
    switch (code) {
    case attr_visibility: s->visible = value >= 0; break;
    case attr_dash: s->attr.dash = value; break;
    case attr_weight: s->attr.weight = static_cast<float>(value) / 10000.0f; break;
    case attr_colour: s->attr.colour = value; break;
    case attr_depth: s->attr.depth = value; break;
    default: break;
    }
}

void change_attr_dir(orbu_directory *d, int code, int value) {
    if (code == attr_visibility) d->visible = value >= 0;
    for (orbu_segment *s = d->first_leaf; s; s = s->next) change_attr_seg(s, code, value);
    for (orbu_directory *son = d->first_son; son; son = son->brother) change_attr_dir(son, code, value);
}

void gtl_change_attr(const std::string &line, std::string_view key, bool &error) {
    std::string object;
    orbu_read_path(R, line, 0, 2, true, object, true, error);
    if (error) return;
    const std::string typed = object;
    int code = -1, value = 0;
    scaling_change scaling;
    if (key == "VISIBILITY") {
        static const std::array<std::string_view, 2> keys = {"ON", "OFF"};
        const std::string v = keyword(line, 3, keys, R, error);
        if (error) return;
        code = attr_visibility;
        value = v == "ON" ? 1 : -1;
    } else if (key == "COLOUR") {
        orbu_pencol_arg2id(R, line, 0, 3, value, error);
        code = attr_colour;
    } else if (key == "DASH") {
        std::int32_t d = 0;
        zib_i4(line, 0, 3, d, true, error);
        value = std::clamp(d, 1, 8);
        code = attr_dash;
    } else if (key == "WEIGHT") {
        float width = 0;
        orbu_penwei_arg2val(R, line, 0, 3, width, error);
        value = static_cast<int>(std::trunc(width * 10000.0f));
        code = attr_weight;
    } else if (key == "DEPTH") {
        std::int32_t typed_depth = 0;
        zib_i4(line, 0, 3, typed_depth, true, error);
        if (error) return;
        int d = typed_depth;
        if (d > B.cdepth) {
            d = B.cdepth == 0 ? 2 : B.cdepth + 1;
            B.cdepth = d;
        }
        d = std::clamp(d, 1, orbu_max_depth);
        if (d != typed_depth) {
            char t[64];
            std::snprintf(t, sizeof t, "Corrected input depth value to %2d before setting", d);
            orbu_message(seve.w, R, t);
        }
        B.vdepth[static_cast<std::size_t>(d)] = true;
        value = d;
        code = attr_depth;
    } else if (key == "BLANKING") {
        std::int32_t b = 0;
        zib_i4(line, 0, 3, b, true, error);
        if (error) return;
        orbu_message(seve.w, R, "BLANKING action is not yet implemented");
    } else {
        static const std::array<std::string_view, 4> modes = {"SAME", "LINEAR", "LOGARITHMIC", "EQUALIZATION"};
        std::string full;
        int index = 0;
        std::string word;
        int length = 0;
        zib_ke(line, 0, 3, word, length, true, error);
        if (error) return;
        word.resize(static_cast<std::size_t>(std::max(length, 0)));
        zib_ambigs(R, word, full, index, std::span<const std::string_view>(modes), error);
        if (error) return;
        scaling.mode = index - 1;
        for (int a = 0; a < 6 && !error; ++a)
            cut_argument(line, 4 + a, scaling.given[static_cast<std::size_t>(a)],
                         scaling.cuts[static_cast<std::size_t>(a)], error);
    }
    if (error) return;
    const bool is_scaling = key == "SCALING";
    bool changed = false;
    orbu_directory *last_father = nullptr;
    {
        orbu_tree_write_lock lock;
        orbu_directory *d = nullptr;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (decode_chemin(object, B.cw_directory, d, is_dir, s) && is_dir) {
            if (is_scaling) {
                changed = change_scaling_dir(d, scaling, error);
            } else if (code >= 0) {
                change_attr_dir(d, code, value);
                changed = true;
            }
            last_father = d->father;
        } else {
            int first = 0, last = 0;
            gtl_segment_parse(object, first, last, error);
            if (error) return;
            const int step = last < first ? -1 : 1;
            if (!(is_scaling && last < first)) {
                for (int k = first;; k += step) {
                    if (k != 0 && decode_chemin(orbu_stem_name(object, k), B.cw_directory, d, is_dir, s) && !is_dir) {
                        if (is_scaling) {
                            if (!change_scaling_segment(s, scaling, error)) {
                                if (first == last) {
                                    orbu_message(seve.e, R, "This is not an image segment");
                                    error = true;
                                }
                            } else {
                                changed = true;
                            }
                            if (error) return;
                        } else if (code >= 0) {
                            change_attr_seg(s, code, value);
                            changed = true;
                        }
                        last_father = s->father;
                    }
                    if (k == last) break;
                }
            }
        }
        if (changed && code == attr_visibility && last_father) {
            bool e = false;
            orbu_limits(last_father, e);
            if (e) {
                orbu_message(seve.e, R, "Updating the parent directory limits");
                error = true;
                return;
            }
        }
    }
    if (error) return;
    if (!changed) {
        orbu_message(seve.e, R, "No such segment " + typed);
        error = true;
        return;
    }
    if (is_scaling && orbu_protocol.cw_output && gt_protocol_of(*orbu_protocol.cw_output) == gt_protocol_x)
        gti_xforceupdate(*orbu_protocol.cw_output);
    gtview("U");
}

void gtl_change(const std::string &line, bool &error) {
    static const std::array<std::string_view, 14> keys = {"BLANKING", "COLOUR",   "DASH",    "DEPTH",      "DIRECTORY",
                                                          "DRAW",     "PENCIL",   "PIXEL",   "POSITION",   "LUT",
                                                          "SCALING",  "VISIBILITY", "WEIGHT", "WINDOW"};
    const std::string key = keyword(line, 1, keys, R, error);
    if (error) return;
    if (key == "DIRECTORY") {
        std::string path = "^";
        if (zib_present(0, 2)) orbu_read_path(R, line, 0, 2, true, path, true, error);
        if (error) return;
        std::int32_t number = 0;
        const bool given = zib_present(0, 3);
        if (given) zib_i4(line, 0, 3, number, true, error);
        if (!error) cd_by_name(path, !given, number, error);
    } else if (key == "WINDOW") {
        orbu_tree_write_lock lock;
        orbu_directory *d = B.cw_directory;
        const int n = get_window_cnum_byname(d, R, line, 0, 2, error);
        if (error) return;
        cd_by_win(d, n, error);
    } else if (key == "DRAW") {
        orbu_message(orbu_strict_severity(), R, "CHANGE DRAW is obsolete. Orbuvx is always awake.");
        if (orbu_strict()) error = true;
    } else if (key == "PENCIL") {
        if (zib_present(0, 2)) {
            static const std::array<std::string_view, 2> modes = {"HARD", "SOFT"};
            const std::string m = keyword(line, 2, modes, R, error);
            if (error) return;
            orbu_graphic.user_hardw_line = m == "HARD";
        }
        orbu_message(seve.i, R, orbu_graphic.user_hardw_line ? "Pencil uses hardware generator (if available)"
                                                             : "Pencil uses ORBU generator");
    } else if (key == "POSITION") {
        gtl_change_position(line, error);
    } else if (key == "LUT") {
        if (zib_present(0, 2)) {
            static const std::array<std::string_view, 2> modes = {"STATIC", "DYNAMIC"};
            const std::string m = keyword(line, 2, modes, R, error);
            if (error) return;
            orbu_plot.lut_static = m == "STATIC";
            if (B.root) {
                exec_images_recurs(B.root, change_image_lut);
                exec_poly_recurs(B.root, change_poly_penlut);
            }
            gtview("U");
        }
        orbu_message(seve.i, R, orbu_plot.lut_static ? "LUT behaviour is STATIC" : "LUT behaviour is DYNAMIC");
    } else if (key == "PIXEL") {
        if (orbu_protocol.cw_device.protocol != gt_protocol_x) {
            orbu_message(seve.e, R, "Command is available only for X windows");
            error = true;
            return;
        }
        std::int32_t w = 0, h = 0;
        zib_i4(line, 0, 2, w, true, error);
        if (!error) zib_i4(line, 0, 3, h, true, error);
        if (error) return;
        gt_output &o = *orbu_protocol.cw_output;
        if (!o.window.genv) {
            orbu_message(seve.w, R, "No active window, nothing done");
            return;
        }
        x_resize_window(o.window.genv, w, h);
    } else {
        gtl_change_attr(line, key, error);
    }
}

// ---------------------------------------------------------------- COMPRESS

void orbu_compress(orbu_directory *d, bool &error) {
    for (orbu_segment *s = d->first_leaf; s && !error;) {
        orbu_segment *next = s->next;
        if (!s->visible) clear_segment_elem(s, error);
        s = next;
    }
    for (orbu_directory *son = d->first_son; son && !error;) {
        orbu_directory *next = son->brother;
        if (!son->visible) destroy_directory(son, error);
        else orbu_compress(son, error);
        son = next;
    }
}

void gtl_compress(const std::string & /*line*/, bool &error) {
    for (const orbu_directory *d = B.cw_directory; d; d = d->father)
        if (!d->visible) {
            orbu_message(seve.e, "COMPRESS", "You are in a directory to be destroyed, move somewhere else before");
            error = true;
            return;
        }
    if (B.root) orbu_compress(B.root, error);
}

// ---------------------------------------------------------------- raising and lowering

void orbu_clear_alpha(gt_output &output) {
    if (gt_protocol_of(output) == gt_protocol_x && output.window.genv) x_clal(output.window.genv);
}

void orbu_clear_graphic(gt_output &output) {
    if (gt_protocol_of(output) == gt_protocol_x && output.window.genv) x_clpl(output.window.genv);
}

void gtclal() {
    if (orbu_protocol.cw_output) orbu_clear_alpha(*orbu_protocol.cw_output);
}
