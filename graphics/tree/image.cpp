// Image segments and their histogram equalisation.
#include "graphics/tree/image.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "graphics/colours/lut.h"
#include "graphics/message.h"
#include "graphics/outputs/output.h"
#include "graphics/tree/tree.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/math/extrema.h"
#include "system/math/sort.h"
#include "system/message.h"
#include "terminal/screen.h"

orbu_images_t orbu_images;

namespace {
auto &I = orbu_images;

bool fill_plane(gt_image_plane &p, std::int64_t nx, std::int64_t ny, const float *values) {
    p.nx = std::max<std::int64_t>(nx, 0);
    p.ny = std::max<std::int64_t>(ny, 0);
    try {
        p.values.assign(values, values + p.nx * p.ny);
    } catch (...) {
        p.values.clear();
        return false;
    }
    p.allocated = true;
    return true;
}

gt_image *new_image(std::string_view routine, std::string_view text, bool &error) {
    auto *im = new (std::nothrow) gt_image;
    if (!im) {
        orbu_message(seve.e, routine, text);
        error = true;
        return nullptr;
    }
    ++I.nb_image;
    if (I.image_last) I.image_last->next = im;
    else I.image_first = im;
    I.image_last = im;
    return im;
}
} // namespace

// ---------------------------------------------------------------- making images

void orbu_image(std::int64_t nx, std::int64_t ny, const float *values, const std::array<float, 4> &position,
                const std::array<float, 4> &limits, const std::array<float, 6> &conversion, int scaling,
                const std::array<float, 2> &cuts, const std::array<float, 2> &extrema,
                const std::array<float, 3> &blank, bool define_variables, bool &error) {
    if (!orbu_usable()) return;
    auto &B = orbu_buffers;
    if (!B.co_segment) {
        orbu_message(seve.e, "ORBU_IMAGE", "Programming error: no segment opened");
        error = true;
        return;
    }
    gt_image *im = new_image("ORBU_IMAGE", "Error allocating a new image", error);
    if (!im) return;
    im->is_rgb = false;
    im->scaling = scaling;
    if (orbu_plot.lut_static && !B.co_segment->lut_ref) {
        gt_lut_segdata(error);
        if (error) return;
    }
    im->lut = B.co_segment->lut_ref;
    gt_image_plane &red = im->planes[0];
    if (!fill_plane(red, nx, ny, values)) {
        error = true;
        return;
    }
    red.blank = blank;
    red.cuts = cuts;
    red.extrema = extrema;
    if (B.cdepth < 2) B.cdepth = 2;
    if (scaling == 3) {
        orbu_image_equalize(red, error);
        if (error) return;
    }
    bool e = false;
    orbu_image_segdata(im, position, limits, conversion, e);
    if (e) {
        error = true;
        return;
    }
    if (define_variables) orbu_image_variables(im, false, error);
}

void orbu_rgbimage(std::int64_t nx, std::int64_t ny, const orbu_rgb_plane &red, const orbu_rgb_plane &green,
                   const orbu_rgb_plane &blue, int scaling, float beta, const std::array<float, 4> &position,
                   const std::array<float, 4> &limits, const std::array<float, 6> &conversion, bool &error) {
    if (!orbu_usable()) return;
    auto &B = orbu_buffers;
    if (!B.co_segment) {
        orbu_message(seve.e, "RGB_IMAGE", "Programming error: no segment opened");
        error = true;
        return;
    }
    gt_image *im = new_image("RGB_IMAGE", "Error allocating a new RGB image", error);
    if (!im) return;
    im->is_rgb = true;
    im->scaling = scaling;
    im->beta = beta;
    const std::array<const orbu_rgb_plane *, 3> given = {&red, &green, &blue};
    for (std::size_t k = 0; k < 3; ++k) {
        gt_image_plane &p = im->planes[k];
        if (!fill_plane(p, nx, ny, given[k]->values)) {
            error = true;
            return;
        }
        p.blank = given[k]->blank;
        p.cuts = given[k]->cuts;
        p.extrema = given[k]->extrema;
    }
    if (B.cdepth < 2) B.cdepth = 2;
    if (scaling == 3)
        for (auto &p : im->planes) {
            orbu_image_equalize(p, error);
            if (error) return;
        }
    orbu_image_segdata(im, position, limits, conversion, error);
}

void orbu_image_segdata(gt_image *im, const std::array<float, 4> &position, const std::array<float, 4> &limits,
                        const std::array<float, 6> &conversion, bool &error) {
    auto &B = orbu_buffers;
    if (!B.co_segment) {
        orbu_message(seve.e, "ORBU_IMAGE", "Programming error: no segment opened");
        error = true;
        return;
    }
    orbu_tree_write_lock lock;
    orbu_segment *s = B.co_segment;
    s->extent = {position[0], position[1], position[2], position[3]};
    if (s->father) dir_extrema(s->father, s->extent);
    orbu_segment_data *d = orbu_append_element("ORBU_IMAGE", error);
    if (!d) return;
    d->kind = orbu_kind_image;
    d->next = nullptr;
    d->image = im;
    im->position = position;
    im->limits = limits;
    im->conversion = conversion;
    const int depth = std::clamp(B.cdepth, 1, orbu_max_depth);
    B.vdepth[static_cast<std::size_t>(depth)] = true;
    s->attr.depth = depth;
}

// ---------------------------------------------------------------- equalisation

void orbu_image_equalize(gt_image_plane &p, bool &error) {
    const std::int64_t n = p.nx * p.ny;
    if (!p.equalized) {
        try {
            p.levels.assign(static_cast<std::size_t>(n), 0);
        } catch (...) {
            orbu_message(seve.e, "EQUAL", "Internal error: allocation failure");
            error = true;
            return;
        }
        p.equalized = true;
    }
    bool e = false;
    gt_image_equalize(p.values.data(), p.levels.data(), p.nx, p.ny, orbu_plot.lut_size, p.cuts[0], p.cuts[1],
                      p.blank[0], p.blank[1], e);
    if (e) {
        p.levels.clear();
        p.levels.shrink_to_fit();
        p.equalized = false;
        error = true;
    }
}

void gt_image_equalize(const float *values, std::int32_t *levels, std::int64_t nx, std::int64_t ny, int colours,
                       float low, float high, float blank, float tolerance, bool &error) {
    const std::int64_t N = std::max<std::int64_t>(nx, 0) * std::max<std::int64_t>(ny, 0);
    if (N > INT32_MAX) {
        orbu_message(seve.e, "EQUAL", "Allocation failure during equalization scaling");
        error = true;
        return;
    }
    std::vector<float> sorted;
    std::vector<std::int32_t> perm;
    try {
        sorted.resize(static_cast<std::size_t>(N));
        perm.resize(static_cast<std::size_t>(N));
    } catch (...) {
        orbu_message(seve.e, "EQUAL", "Allocation failure during equalization scaling");
        error = true;
        return;
    }
    const float sentinel = high + 1;
    bool blanks = false;
    for (std::int64_t i = 0; i < N; ++i) {
        const float v = values[i];
        if (std::isnan(v) || (tolerance >= 0 && std::fabs(static_cast<float>(v - blank)) <= tolerance)) {
            sorted[static_cast<std::size_t>(i)] = sentinel;
            blanks = true;
        } else if (v <= low) {
            sorted[static_cast<std::size_t>(i)] = low;
        } else if (v >= high) {
            sorted[static_cast<std::size_t>(i)] = high;
        } else {
            sorted[static_cast<std::size_t>(i)] = v;
        }
    }
    bool e = false;
    if (N > 0) gr4_trie(sorted.data(), perm.data(), static_cast<std::int32_t>(N), e);
    if (e) {
        orbu_message(seve.e, "EQUAL", "Error during pixel sorting");
        I.eqnlev = 0;
        error = true;
        return;
    }
    std::int64_t n = N;
    if (blanks) {
        std::int64_t i = 0;
        gr4_dicho(N, sorted.data(), sentinel, i);
        n = i - 1;
    }
    const float *x = sorted.data();
    std::int64_t D = n > 0 ? 1 : 0;
    for (std::int64_t j = 1; j < n; ++j)
        if (x[j] != x[j - 1]) ++D;
    const float K = static_cast<float>(colours);
    float F = 0, E = 1;
    if (static_cast<float>(D) >= K) {
        F = 1;
        E = static_cast<float>(D) / K;
    } else if (D > 0) {
        F = (K - 1) / static_cast<float>(D);
        E = 1;
    }
    const int capacity = orbu_buffers.bitmap_dynamic_max;
    if (I.eqlev.empty()) {
        try {
            I.eqlev.assign(static_cast<std::size_t>(capacity), 0);
            I.eqbin.assign(static_cast<std::size_t>(capacity), 0);
        } catch (...) {
            I.eqlev.clear();
            I.eqbin.clear();
            orbu_message(seve.e, "EQUAL", "Internal error: failed to allocate equalization support variables");
            error = true;
            return;
        }
    }
    if (D < 1) {
        I.eqnlev = 0;
    } else {
        I.eqnlev = 1;
        I.eqlev[0] = x[0];
        I.eqbin[0] = 1;
        float c = 0;
        float last = x[0];
        for (std::int64_t j = 1; j < n; ++j) {
            if (x[j] == last) continue;
            c += 1;
            last = x[j];
            if (c >= E && I.eqnlev < capacity) {
                I.eqlev[static_cast<std::size_t>(I.eqnlev)] = x[j];
                I.eqbin[static_cast<std::size_t>(I.eqnlev)] = j + 1;
                ++I.eqnlev;
                c = std::fmod(c, E);
            }
        }
    }
    if (I.eqnlev <= 1) {
        for (std::int64_t j = 0; j < n; ++j) levels[perm[static_cast<std::size_t>(j)] - 1] = 1;
    } else {
        float level = 1;
        std::int32_t bin = 1;  // the next bin's start is eqbin[bin]
        for (std::int64_t j = 0; j < n; ++j) {
            if (bin < I.eqnlev && j + 1 == I.eqbin[static_cast<std::size_t>(bin)]) {
                level += F;
                ++bin;
            }
            levels[perm[static_cast<std::size_t>(j)] - 1] = static_cast<std::int32_t>(std::round(level));
        }
    }
    for (std::int64_t j = std::max<std::int64_t>(n, 0); j < N; ++j)
        levels[perm[static_cast<std::size_t>(j)] - 1] = colours + 1;
}

// ---------------------------------------------------------------- CURIMA%

void orbu_image_variables(const gt_image *im, bool only_if_current, bool &error) {
    if (only_if_current && im != I.current) return;
    if (!im || !im->planes[0].allocated) {
        orbu_message(seve.e, "ORBU_IMAGE", "Programming error: no such image");
        error = true;
        return;
    }
    if (!I.curima_defined) {
        bool e = false;
        zib_defstructure("CURIMA", true, e);
        if (!e) zib_def_inte("CURIMA%SCALING", I.cur_scaling, 0, 0, true, e);
        if (!e) zib_def_real("CURIMA%SCALE", I.cur_scale, 1, 2, true, e);
        if (e) {
            error = true;
            return;
        }
        I.curima_defined = true;
    }
    I.current = im;
    I.cur_scaling = im->scaling;
    I.cur_scale = im->planes[0].cuts;
    if (zib_varexist("CURIMA%EQUAL%NLEV")) {
        bool e = false;
        zib_delvariable("CURIMA%EQUAL%NLEV", false, e);
        if (!e) zib_delvariable("CURIMA%EQUAL%LEV", false, e);
        if (!e) zib_delvariable("CURIMA%EQUAL%HIST", false, e);
        if (e) {
            error = true;
            return;
        }
    }
    if (im->scaling == 3) {
        bool e = false;
        if (!zib_varexist("CURIMA%EQUAL")) zib_defstructure("CURIMA%EQUAL", true, e);
        if (!e) zib_def_inte("CURIMA%EQUAL%NLEV", I.eqnlev, 0, 0, true, e);
        if (!e) zib_def_real("CURIMA%EQUAL%LEV", I.eqlev, 1, I.eqnlev, true, e);
        if (!e) zib_def_long("CURIMA%EQUAL%HIST", I.eqbin, 1, I.eqnlev, true, e);
        if (e) error = true;
    }
}

// ---------------------------------------------------------------- deleting

void orbu_delimage(gt_image *im) {
    if (!im) return;
    gt_image *prev = nullptr;
    for (gt_image *p = I.image_first; p; prev = p, p = p->next)
        if (p == im) {
            if (prev) prev->next = im->next;
            else I.image_first = im->next;
            if (I.image_last == im) I.image_last = prev;
            break;
        }
    for (int i = 1; i <= gt_output_slots; ++i) {
        x_display &w = orbu_protocol.all_outputs[static_cast<std::size_t>(i)].window;
        gt_bitmap *before = nullptr;
        for (gt_bitmap *b = w.first_bitmap; b; before = b, b = b->next)
            if (b->image == im) {
                if (before) before->next = b->next;
                else w.first_bitmap = b->next;
                if (w.last_bitmap == b) w.last_bitmap = before;
                gt_bitmap_deallocate(b);
                break;
            }
    }
    if (I.current == im) I.current = nullptr;
    delete im;
    --I.nb_image;
}

void image_codeop(orbu_segment *s, void (*routine)(orbu_segment *, gt_image *)) {
    orbu_relink_segment(s, gt_lut_segdata);
    for (orbu_segment_data *e = s->first; e; e = e->next)
        if (e->kind == orbu_kind_image && e->image) routine(s, e->image);
}

void exec_images_recurs(orbu_directory *d, void (*routine)(orbu_segment *, gt_image *)) {
    for (orbu_segment *s = d->first_leaf; s; s = s->next) image_codeop(s, routine);
    for (orbu_directory *son = d->first_son; son; son = son->brother) exec_images_recurs(son, routine);
}

void orbu_images_reset_for_tests() {
    while (I.image_first) orbu_delimage(I.image_first);
    I = orbu_images_t{};
}

void orbu_images_release() {
    if (zib_varexist("CURIMA%EQUAL%NLEV")) {
        bool e = false;
        zib_delvariable("CURIMA%EQUAL%NLEV", false, e);
        zib_delvariable("CURIMA%EQUAL%LEV", false, e);
        zib_delvariable("CURIMA%EQUAL%HIST", false, e);
    }
    I.eqlev.clear();
    I.eqlev.shrink_to_fit();
    I.eqbin.clear();
    I.eqbin.shrink_to_fit();
    I.eqnlev = 0;
}
