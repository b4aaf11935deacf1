// Colour tables: the global image colour table, the pen colour table, the
// LUT command, colour-table files and the snapshots of static mode.
#include "graphics/colours/lut.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include "graphics/colours/colour.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/output.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/format.h"
#include "system/keyword.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"
#include "terminal/screen.h"

orbu_plot_t orbu_plot;

namespace {
auto &P = orbu_plot;

// Option numbers of LUT.
constexpr int opt_pen = 1, opt_edit = 2, opt_reverse = 3;

const std::array<std::string_view, 12> named_tables = {"DEFAULT", "COLOR", "BLUERED", "BLACK", "WHITE", "RED",
                                                       "GREEN",   "BLUE",  "YELLOW",  "CYAN",  "MAGENTA", "NULL"};

bool variables_defined = false;
bool pen_variables_defined = false;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Appends to the open segment a copy of a table as an element of the kind
// and makes it the segment's colour-table reference.
void snapshot_segdata(int kind, std::string_view routine, const gt_lut &table, bool &error) {
    if (!orbu_buffers.co_segment) return;
    orbu_tree_write_lock lock;
    orbu_segment_data *d = orbu_append_element(routine, error);
    if (!d) return;
    d->kind = kind;
    d->next = nullptr;
    gt_lut_alloc(d->lut, table.size, error);
    if (error) return;
    gt_lut_copy(table, d->lut);
    orbu_buffers.co_segment->lut_ref = &d->lut;
}

// A segment of that name holding a snapshot.
void snapshot_segment(std::string_view name, void (*snapshot)(bool &), bool &error) {
    gtsegm(name, error);
    if (error) return;
    snapshot(error);
    if (error) return;
    gtsegm_close(error);
}

std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The ramps of the named tables from black to a colour.
bool colour_ramp(const std::string &name, gt_lut &t, int n) {
    struct ramp {
        std::string_view name;
        float r, g, b;
    };
    static const ramp ramps[] = {{"RED", 1, 0, 0},    {"GREEN", 0, 1, 0}, {"BLUE", 0, 0, 1},
                                 {"YELLOW", 1, 1, 0}, {"CYAN", 0, 1, 1},  {"MAGENTA", 1, 0, 1}};
    for (const auto &r : ramps)
        if (name == r.name) {
            gt_lut_rgb(t, n, 0, r.r, 0, r.g, 0, r.b);
            return true;
        }
    return false;
}

void fill_black(gt_lut &t, int n) { gt_lut_rgb(t, n, 0, 0, 0, 0, 0, 0); }

// The argument of LUT (default LUT): as typed, and upper-cased.
void table_name(const std::string &line, std::string &typed, std::string &word, bool &error) {
    typed = "LUT";
    int length = 0;
    zib_ch(line, 0, 1, typed, 80, length, false, error);
    typed = std::string(orbu_trim(typed));
    word = orbu_upper(typed);
}

// Fills entries 1 to n of a table from a table name (a file name when it is
// none of them). global: the image colour table, whose blank colour BLACK and
// WHITE set and which alone has BLUERED.
void named_table(gt_lut &t, int n, const std::string &typed, const std::string &word, bool global, bool &error) {
    auto blank = [&](float v) {
        if (global) t.red[at(t.size)] = t.green[at(t.size)] = t.blue[at(t.size)] = v;
    };
    if (word == "DEFAULT") gt_lut_default(t, n);
    else if (word == "COLOR") gt_lut_color(t, n);
    else if (word == "BLACK") {
        gt_lut_rgb(t, n, 1, 0, 1, 0, 1, 0);
        blank(0);
    } else if (word == "WHITE") {
        gt_lut_rgb(t, n, 0, 1, 0, 1, 0, 1);
        blank(1);
    } else if (colour_ramp(word, t, n)) {
    } else if (word == "NULL") fill_black(t, n);
    else if (global && word == "BLUERED") gt_lut_bluered(t, n);
    else if (word == "LUT") gt_lut_from_leading(t, 1, global ? t.size : n);
    else gt_lut_fromfile(typed, t, n, error);
}

void define_table_variables(const std::string &prefix, gt_lut &t, int n, bool &error) {
    static const std::array<std::string_view, 6> names = {"HUE", "SATURATION", "VALUE", "RED", "GREEN", "BLUE"};
    std::array<std::vector<float> *, 6> arrays = {&t.hue, &t.saturation, &t.value, &t.red, &t.green, &t.blue};
    for (std::size_t i = 0; i < names.size() && !error; ++i)
        zib_def_real(prefix + std::string(names[i]), *arrays[i], 1, n, false, error);
}
} // namespace

// ---------------------------------------------------------------- tables

void gt_lut_alloc(gt_lut &t, int n, bool &error) {
    n = std::max(n, 0);
    try {
        for (auto *v : {&t.red, &t.green, &t.blue, &t.hue, &t.saturation, &t.value})
            v->assign(static_cast<std::size_t>(n), 0.0f);
        t.size = n;
    } catch (...) {
        gt_lut_dealloc(t);
        orbu_message(seve.e, "GT_LUT_ALLOC", "Internal error, gt_lut allocation failed");
        error = true;
    }
}

void gt_lut_dealloc(gt_lut &t) {
    t.size = 0;
    for (auto *v : {&t.red, &t.green, &t.blue, &t.hue, &t.saturation, &t.value}) {
        v->clear();
        v->shrink_to_fit();
    }
}

void gt_lut_copy(const gt_lut &from, gt_lut &to) {
    const std::size_t n = std::min(from.red.size(), to.red.size());
    for (auto [f, t] : {std::pair{&from.red, &to.red}, {&from.green, &to.green}, {&from.blue, &to.blue},
                        {&from.hue, &to.hue}, {&from.saturation, &to.saturation}, {&from.value, &to.value}})
        std::copy(f->begin(), f->begin() + static_cast<std::ptrdiff_t>(n), t->begin());
}

void gt_lut_hsv_from_rgb(gt_lut &t, int first, int last) {
    last = std::min(last, t.size);
    for (int k = std::max(first, 1); k <= last; ++k)
        rgb_to_hsv(t.red[at(k)], t.green[at(k)], t.blue[at(k)], t.hue[at(k)], t.saturation[at(k)], t.value[at(k)]);
}

void gt_lut_rgb_from_hsv(gt_lut &t, int first, int last) {
    last = std::min(last, t.size);
    for (int k = std::max(first, 1); k <= last; ++k)
        hsv_to_rgb(t.hue[at(k)], t.saturation[at(k)], t.value[at(k)], t.red[at(k)], t.green[at(k)], t.blue[at(k)]);
}

void gt_lut_from_leading(gt_lut &t, int first, int last) {
    last = std::min(last, t.size);
    first = std::max(first, 1);
    if (P.lut_mode == 1) {
        for (int k = first; k <= last; ++k) {
            t.hue[at(k)] = std::clamp(t.hue[at(k)], 0.0f, 360.0f);
            t.saturation[at(k)] = clamp01(t.saturation[at(k)]);
            t.value[at(k)] = clamp01(t.value[at(k)]);
        }
        gt_lut_rgb_from_hsv(t, first, last);
    } else {
        for (int k = first; k <= last; ++k) {
            t.red[at(k)] = clamp01(t.red[at(k)]);
            t.green[at(k)] = clamp01(t.green[at(k)]);
            t.blue[at(k)] = clamp01(t.blue[at(k)]);
        }
        gt_lut_hsv_from_rgb(t, first, last);
    }
}

void gt_lut_rgb(gt_lut &t, int n, float r1, float r2, float g1, float g2, float b1, float b2) {
    n = std::min(n, t.size);
    for (int i = 1; i <= n; ++i) {
        const float f = n > 1 ? static_cast<float>(i - 1) / static_cast<float>(n - 1) : 0.0f;
        t.red[at(i)] = r1 + (r2 - r1) * f;
        t.green[at(i)] = g1 + (g2 - g1) * f;
        t.blue[at(i)] = b1 + (b2 - b1) * f;
    }
    gt_lut_hsv_from_rgb(t, 1, n);
}

void gt_lut_color(gt_lut &t, int n) {
    n = std::min(n, t.size);
    for (int i = 1; i <= n; ++i) {
        t.hue[at(i)] = n > 1 ? static_cast<float>(i - 1) * 360.0f / static_cast<float>(n - 1) : 0.0f;
        t.saturation[at(i)] = 1;
        t.value[at(i)] = 1;
    }
    gt_lut_rgb_from_hsv(t, 1, n);
}

void gt_lut_default(gt_lut &t, int n) {
    n = std::min(n, t.size);
    const int k = gt_nint(static_cast<float>(n) * 0.12f);
    const float fn = static_cast<float>(n);
    for (int i = 1; i <= n; ++i) {
        float h = static_cast<float>(n - i) * 360.0f / fn - 90.0f;
        h -= 360.0f * std::floor(h / 360.0f);
        t.hue[at(i)] = h;
        t.saturation[at(i)] = i > n - k + 1 ? static_cast<float>(n - i) / static_cast<float>(k - 1) : 1.0f;
        t.value[at(i)] = i < k ? static_cast<float>(i - 1) / static_cast<float>(k - 1) : 1.0f;
    }
    gt_lut_rgb_from_hsv(t, 1, n);
}

void gt_lut_bluered(gt_lut &t, int n) {
    n = std::min(n, t.size);
    const float fn = static_cast<float>(n);
    const float L1 = 0.15f * fn, L2 = 0.5f * fn, L3 = 0.7975f * fn;
    auto lo = [](float v) { return static_cast<int>(std::floor(v)); };
    auto hi = [](float v) { return static_cast<int>(std::ceil(v)); };
    for (int i = 1; i <= std::min(lo(L1), n); ++i) {
        t.red[at(i)] = 0;
        t.green[at(i)] = 0;
        t.blue[at(i)] = 0.23f + (1 - 0.23f) * static_cast<float>(i - 1) / (L1 - 1);
    }
    for (int i = std::max(hi(L1), 1); i <= std::min(lo(L2), n); ++i) {
        t.blue[at(i)] = 1;
        t.red[at(i)] = t.green[at(i)] = (static_cast<float>(i) - L1) / (L2 - L1);
    }
    for (int i = std::max(hi(L2), 1); i <= std::min(lo(L3), n); ++i) {
        t.red[at(i)] = 1;
        t.green[at(i)] = t.blue[at(i)] = (L3 - static_cast<float>(i)) / (L3 - L2);
    }
    for (int i = std::max(hi(L3), 1); i <= n; ++i) {
        t.green[at(i)] = 0;
        t.blue[at(i)] = 0;
        t.red[at(i)] = 0.19f + (1 - 0.19f) * static_cast<float>(n - i) / (fn - L3);
    }
    gt_lut_hsv_from_rgb(t, 1, n);
}

void gt_lut_resample(const gt_lut &in, int nin, gt_lut &out, int nout, bool interpolate) {
    orbu_message(seve.d, "LUT",
                 "Resampling " + std::to_string(nin) + " levels into a " + std::to_string(nout) + " levels colormap");
    nout = std::min(nout, out.size);
    nin = std::min(nin, in.size);
    if (nin < 1) return;
    for (int j = 1; j <= nout; ++j) {
        const float x = nout > 1 ? static_cast<float>(j - 1) * static_cast<float>(nin - 1) / static_cast<float>(nout - 1) + 1
                                 : 1.0f;
        auto take = [&](int k) {
            out.red[at(j)] = in.red[at(k)];
            out.green[at(j)] = in.green[at(k)];
            out.blue[at(j)] = in.blue[at(k)];
        };
        if (x <= 1) take(1);
        else if (x >= static_cast<float>(nin)) take(nin);
        else if (interpolate) {
            const int a = static_cast<int>(std::floor(x)), b = static_cast<int>(std::ceil(x));
            const float w = x - static_cast<float>(a);
            out.red[at(j)] = in.red[at(a)] + (in.red[at(b)] - in.red[at(a)]) * w;
            out.green[at(j)] = in.green[at(a)] + (in.green[at(b)] - in.green[at(a)]) * w;
            out.blue[at(j)] = in.blue[at(a)] + (in.blue[at(b)] - in.blue[at(a)]) * w;
        } else {
            take(gt_nint(x));
        }
    }
    gt_lut_hsv_from_rgb(out, 1, nout);
}

void gt_lut_revert(gt_lut &t, int n, bool &error) {
    n = std::min(n, t.size);
    gt_lut copy;
    gt_lut_alloc(copy, n, error);
    if (error) return;
    for (auto [from, to] : {std::pair{&t.red, &copy.red}, {&t.green, &copy.green}, {&t.blue, &copy.blue},
                            {&t.hue, &copy.hue}, {&t.saturation, &copy.saturation}, {&t.value, &copy.value}}) {
        std::copy(from->begin(), from->begin() + n, to->begin());
        for (int i = 1; i <= n; ++i) (*from)[at(i)] = (*to)[at(n + 1 - i)];
    }
}

void gt_lut_fromfile(std::string_view name, gt_lut &table, int n, bool &error) {
    std::string given(name), file;
    if (!zib_findfile(given, file, "LUT#DIR:", ".lut")) {
        orbu_message(seve.e, "LUT", "No such file " + std::string(name));
        error = true;
        return;
    }
    int lun = 0;
    if (zib_getlun(lun) != 1) {
        error = true;
        return;
    }
    struct unit_guard {
        int lun;
        bool open = false;
        ~unit_guard() {
            if (open) zib_close(lun);
            zib_frelun(lun);
        }
    } guard{lun};
    int status = zib_open(lun, file, "OLD", true);
    if (status != 0) {
        putios("E-LUT,  ", status);
        error = true;
        return;
    }
    guard.open = true;
    int m = 0;
    std::string line;
    while ((status = zib_read_record(lun, line)) == 0) ++m;
    if (status != -1) {
        putios("E-LUT,  ", status);
        error = true;
        return;
    }
    if (m == 0) {
        // A table of no colours cannot be resampled: the table stays as it was.
        orbu_message(seve.e, "LUT", "File " + file + " holds no colours");
        error = true;
        return;
    }
    gt_lut temp;
    gt_lut_alloc(temp, m, error);
    if (error) return;
    zib_rewind(lun);
    const zfmt_source source = [lun](std::string &record) { return zib_read_record(lun, record); };
    for (int i = 1; i <= m; ++i) {
        std::string why;
        const std::array<zfmt_target, 3> targets = {&temp.red[at(i)], &temp.green[at(i)], &temp.blue[at(i)]};
        status = zfmt_read("*", source, targets, why);
        if (status != 0) {
            putios("E-LUT,  ", status);
            error = true;
            return;
        }
    }
    if (m == n) {
        for (auto [from, to] : {std::pair{&temp.red, &table.red}, {&temp.green, &table.green},
                                {&temp.blue, &table.blue}})
            std::copy(from->begin(), from->begin() + n, to->begin());
        gt_lut_hsv_from_rgb(table, 1, n);
    } else {
        gt_lut_resample(temp, m, table, n, true);
    }
}

void gt_lut_list(bool &error) {
    const int columns = zib_ambigs_columns();
    orbu_message(seve.i, "LUT", "LUTs available from internal code are:");
    for (const auto &l : zib_ambigs_lines(std::span<const std::string_view>(named_tables), {}, 1, 0, columns))
        orbu_message(seve.i, "LUT", l);
    std::string dir = "ZUN_LUT:";
    zib_resolve_log(dir);
    std::vector<std::string> files;
    int count = 0;
    bool e = false;
    zun_directory("*.lut", dir, files, count, e);
    if (e) {
        error = true;
        return;
    }
    orbu_message(seve.i, "LUT", "LUTs available from formatted files are:");
    std::vector<std::string_view> names(files.begin(), files.begin() + std::min<std::size_t>(count, files.size()));
    if (!names.empty())
        for (const auto &l : zib_ambigs_lines(names, {}, 1, 0, columns)) orbu_message(seve.i, "LUT", l);
}

void load_lut(gt_lut &t, bool copy, int n, bool use_default, int ramp, bool &error) {
    gt_lut_alloc(t, n, error);
    if (error) return;
    if (copy && P.gbl_colormap.size == t.size && t.size > 0) return gt_lut_copy(P.gbl_colormap, t);
    const int m = t.size - 1;
    if (m < 0) return;
    auto last = [&](float v) { t.red[at(t.size)] = t.green[at(t.size)] = t.blue[at(t.size)] = v; };
    if (use_default) {
        gt_lut_default(t, m);
        last(1);
    } else if (ramp == 1) {
        gt_lut_rgb(t, m, 1, 0, 1, 0, 1, 0);
        last(1);
    } else {
        gt_lut_rgb(t, m, 0, 1, 0, 1, 0, 1);
        last(0);
    }
    gt_lut_hsv_from_rgb(t, t.size, t.size);
}

void init_lut(bool &error) {
    P.lut_size = orbu_buffers.bitmap_dynamic_max - 1;
    load_lut(P.gbl_colormap, false, orbu_buffers.bitmap_dynamic_max, true, 0, error);
    if (error) return;
    if (!variables_defined) {
        gt_lut &g = P.gbl_colormap;
        const std::size_t b = static_cast<std::size_t>(g.size - 1);
        zib_defstructure("LUT", true, error);
        if (!error) zib_def_inte("LUT%MODE", P.lut_mode, 0, 0, false, error);
        if (!error) zib_def_logi("LUT%STATIC", P.lut_static, true, error);
        if (!error) zib_def_inte("LUT%SIZE", P.lut_size, 0, 0, true, error);
        if (!error) define_table_variables("LUT%", g, P.lut_size, error);
        if (!error) zib_defstructure("LUT%BLANK", true, error);
        if (!error) zib_def_real("LUT%BLANK%HUE", g.hue[b], 0, 0, false, error);
        if (!error) zib_def_real("LUT%BLANK%SATURATION", g.saturation[b], 0, 0, false, error);
        if (!error) zib_def_real("LUT%BLANK%VALUE", g.value[b], 0, 0, false, error);
        if (!error) zib_def_real("LUT%BLANK%RED", g.red[b], 0, 0, false, error);
        if (!error) zib_def_real("LUT%BLANK%GREEN", g.green[b], 0, 0, false, error);
        if (!error) zib_def_real("LUT%BLANK%BLUE", g.blue[b], 0, 0, false, error);
        if (error) return;
        variables_defined = true;
    }
    protocol_loadlut(orbu_protocol.cw_device, P.gbl_colormap, true);
}

void protocol_loadlut(const gt_device &device, gt_lut &t, bool make_default) {
    if (t.size < 1 || device.protocol != gt_protocol_x) return;
    if (t.screen_map) xcolormap_delete(t.screen_map);
    t.screen_map = xcolormap_create(t.red.data(), t.green.data(), t.blue.data(), t.size, make_default);
}

// ---------------------------------------------------------------- segments

void gt_lut_segdata(bool &error) {
    std::lock_guard<std::mutex> g(P.lut_mutex);
    snapshot_segdata(orbu_kind_lut, "ORBU_LUT", P.gbl_colormap, error);
}

void orbu_lut(bool &error) { snapshot_segment("LUT", gt_lut_segdata, error); }

void orbu_relink_segment(orbu_segment *s, void (*snapshot)(bool &error)) {
    auto &B = orbu_buffers;
    if (!orbu_plot.lut_static) {
        s->lut_ref = nullptr;
        return;
    }
    orbu_segment *saved = B.co_segment;
    orbu_segment_data *saved_data = B.co_segment_data;
    B.co_segment = s;
    B.co_segment_data = nullptr;
    bool e = false;
    snapshot(e);
    B.co_segment = saved;
    B.co_segment_data = saved_data;
}

void gti_lut(gt_output &o, gt_lut &t) {
    if (orbu_usable() && P.lut_static && o.device) protocol_loadlut(*o.device, t, false);
}

// ---------------------------------------------------------------- LUT command

void edit_lut() {
    if (orbu_protocol.cw_device.protocol == gt_protocol_x) return create_edit_lut_window();
    orbu_message(seve.e, "EDIT_LUT", "Only for graphical displays, sorry");
}

void gtl_lutpen(const std::string &line, bool &error) {
    if (zib_present(opt_pen, 0)) pen_lut(line, error);
    else if (zib_present(opt_edit, 0)) edit_lut();
    else gtl_lut(line, error);
    if (!P.lut_static && !error && orbu_protocol.cw_device.lut_redraw) gtview("C");
}

void gtl_lut(const std::string &line, bool &error) {
    std::string typed, word;
    table_name(line, typed, word, error);
    if (error) return;
    if (word == "?") return gt_lut_list(error);
    {
        std::lock_guard<std::mutex> g(P.lut_mutex);
        gt_lut &t = P.gbl_colormap;
        const int n = t.size - 1;
        named_table(t, n, typed, word, true, error);
        if (error) return;
        if (zib_present(opt_reverse, 0)) {
            gt_lut_revert(t, n, error);
            if (error) return;
        }
        gt_lut_from_leading(t, t.size, t.size);
    }
    protocol_loadlut(orbu_protocol.cw_device, P.gbl_colormap, true);
}

void gt_lut_fromeditor(const float *red, const float *green, const float *blue, int n, bool &error) {
    {
        std::lock_guard<std::mutex> g(P.lut_mutex);
        gt_lut &t = P.gbl_colormap;
        if (t.size == n + 1) {
            std::copy(red, red + n, t.red.begin());
            std::copy(green, green + n, t.green.begin());
            std::copy(blue, blue + n, t.blue.begin());
            gt_lut_hsv_from_rgb(t, 1, n);
        } else {
            gt_lut temp;
            gt_lut_alloc(temp, n, error);
            if (error) return;
            std::copy(red, red + n, temp.red.begin());
            std::copy(green, green + n, temp.green.begin());
            std::copy(blue, blue + n, temp.blue.begin());
            gt_lut_resample(temp, n, t, t.size - 1, true);
        }
        protocol_loadlut(orbu_protocol.cw_device, t, true);
    }
    if (P.lut_static) return;
    // The editor runs in the GTK thread: only refresh events are posted from here.
    orbu_open_segments_for_reading_from_graph();
    std::function<void(orbu_directory *)> post = [&](orbu_directory *d) {
        for (int i = 0; i < d->window_count; ++i)
            if (qgtk_genv *g = c_get_win_genv(d->genvs, i)) x_refresh_genv(d, orbu_mode_color, g);
        for (orbu_directory *s = d->first_son; s; s = s->brother) post(s);
    };
    if (orbu_buffers.root) post(orbu_buffers.root);
    orbu_close_segments_for_reading_from_graph();
}

// ---------------------------------------------------------------- pens

void load_pen(gt_output &o, gt_lut &t, bool from_current, bool use_default, bool &error) {
    gt_lut_alloc(t, orbu_pen_count, error);
    if (error) return;
    if (from_current && P.gbl_pen.size > 0 && &t != &P.gbl_pen) return gt_lut_copy(P.gbl_pen, t);
    if (use_default) return gt_lut_default(t, t.size);
    if (o.background != 0) gt_lut_rgb(t, t.size, 1, 0, 1, 0, 1, 0);
    else gt_lut_rgb(t, t.size, 0, 1, 0, 1, 0, 1);
}

void init_pen(bool &error) {
    load_pen(*orbu_protocol.cw_output, P.gbl_pen, false, false, error);
    if (error || pen_variables_defined) return;
    if (!zib_varexist("LUT")) zib_defstructure("LUT", true, error);
    if (!error) zib_defstructure("LUT%PEN", true, error);
    if (!error) define_table_variables("LUT%PEN%", P.gbl_pen, P.gbl_pen.size, error);
    if (!error) pen_variables_defined = true;
}

void pen_lut(const std::string &line, bool &error) {
    std::string typed, word;
    table_name(line, typed, word, error);
    if (error) return;
    if (word == "?") return gt_lut_list(error);
    gt_lut &t = P.gbl_pen;
    named_table(t, t.size, typed, word, false, error);
    if (!error && zib_present(opt_reverse, 0)) gt_lut_revert(t, t.size, error);
}

void gt_penlut_segdata(bool &error) { snapshot_segdata(orbu_kind_penlut, "ORBU_PENLUT", P.gbl_pen, error); }

void orbu_penlut(bool &error) { snapshot_segment("PENLUT", gt_penlut_segdata, error); }

void gti_penlut(gt_output & /*output*/, const orbu_segment_data &item) {
    if (!orbu_usable() || !P.lut_static) return;
    gt_lut &g = P.gbl_pen;
    const int n = std::min(item.lut.size, g.size);
    std::copy(item.lut.red.begin(), item.lut.red.begin() + n, g.red.begin());
    std::copy(item.lut.green.begin(), item.lut.green.begin() + n, g.green.begin());
    std::copy(item.lut.blue.begin(), item.lut.blue.begin() + n, g.blue.begin());
    gt_lut_hsv_from_rgb(g, 1, g.size);
}

void orbu_lut_reset_for_tests() {
    variables_defined = false;
    pen_variables_defined = false;
    gt_lut_dealloc(P.gbl_colormap);
    gt_lut_dealloc(P.gbl_pen);
    P.gbl_colormap.screen_map = nullptr;
    P.lut_mode = 1;
    P.lut_static = false;
    P.lut_size = 65535;
}

void orbu_lut_release() {
    if (variables_defined && zib_varexist("LUT")) {
        bool e = false;
        zib_delvariable("LUT", false, e);
    }
    variables_defined = false;
    pen_variables_defined = false;
    xcolormap_delete(P.gbl_colormap.screen_map);
    gt_lut_dealloc(P.gbl_colormap);
    gt_lut_dealloc(P.gbl_pen);
}
