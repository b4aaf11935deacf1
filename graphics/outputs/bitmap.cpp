// Images on outputs: clipping, colour indexes and the bitmaps of windows.
#include "graphics/outputs/bitmap.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "graphics/colours/lut.h"
#include "graphics/message.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/image.h"
#include "graphics/tree/tree.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"
#include "terminal/screen.h"

namespace {
std::int32_t nint(float v) { return static_cast<std::int32_t>(std::lround(v)); }

// The image pixel (0-based) of each bitmap column or row.
std::vector<std::int64_t> samples(int n, float a, float b, std::int64_t size) {
    std::vector<std::int64_t> out(static_cast<std::size_t>(std::max(n, 0)));
    for (int j = 1; j <= n; ++j) {
        const float v = a * static_cast<float>(j) + b;
        std::int64_t k = std::isfinite(v) ? static_cast<std::int64_t>(std::lround(v)) : 1;
        out[static_cast<std::size_t>(j - 1)] = std::clamp<std::int64_t>(k, 1, std::max<std::int64_t>(size, 1)) - 1;
    }
    return out;
}

bool blanked(float v, const gt_image_plane &p) {
    return p.blank[1] >= 0 && std::fabs(v - p.blank[0]) <= p.blank[1];
}
} // namespace

gt_image_clip clip_image(const gt_output &o, std::int64_t nx, std::int64_t ny, const std::array<float, 6> &cv,
                         const std::array<float, 4> &pos, const std::array<float, 4> &ub, bool exact, float expansion) {
    gt_image_clip r;
    const float bx1 = pos[0], bx2 = pos[1], by1 = pos[2], by2 = pos[3];
    const float ux1 = ub[0], ux2 = ub[1], uy1 = ub[2], uy2 = ub[3];
    const float xref = cv[0], xval = cv[1], xinc = cv[2], yref = cv[3], yval = cv[4], yinc = cv[5];
    const float fx = (bx2 - bx1) / (ux2 - ux1), fy = (by2 - by1) / (uy2 - uy1);
    const float fnx = static_cast<float>(nx), fny = static_cast<float>(ny);
    const float xa = fx * ((xval + xinc * (fnx + 0.5f - xref)) - ux1) + bx1;
    const float xb = fx * ((xval + xinc * (0.5f - xref)) - ux1) + bx1;
    const float ya = fy * ((yval + yinc * (fny + 0.5f - yref)) - uy1) + by1;
    const float yb = fy * ((yval + yinc * (0.5f - yref)) - uy1) + by1;
    const float left = std::max({bx1, std::min(xa, xb), o.gx1}), right = std::min({o.gx2, bx2, std::max(xa, xb)});
    const float bottom = std::max({by1, std::min(ya, yb), o.gy1}), top = std::min({o.gy2, by2, std::max(ya, yb)});
    if (!(left < right && bottom < top)) return r;
    r.visible = true;
    r.clip = {left, right, bottom, top};
    float sx, sy;
    get_scale_awd(o, sx, sy);
    bool whole = false;
    if (!exact) {
        const float tol = 1e-5f * std::max(std::fabs(xa - xb), std::fabs(ya - yb));
        whole = std::fabs(left - std::min(xa, xb)) <= tol && std::fabs(right - std::max(xa, xb)) <= tol &&
                std::fabs(bottom - std::min(ya, yb)) <= tol && std::fabs(top - std::max(ya, yb)) <= tol;
    }
    if (whole) {
        r.window = {static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny), 1, 1};
        const bool xs = xinc * sx * fx > 0, ys = yinc * sy * fy > 0;
        r.transform = {xs ? 1.0f : -1.0f, xs ? 0.0f : fnx + 1, ys ? 1.0f : -1.0f, ys ? 0.0f : fny + 1};
        return r;
    }
    const float u = sx * expansion, v = sy * expansion;
    float cx, cy, wx, wy;
    get_central_pixel_awd(o, cx, cy);
    get_central_clipping_awd(o, wx, wy);
    const float pl = u * (left - wx) + cx, pr = u * (right - wx) + cx;
    const bool left_first = u * (right - wx) > u * (left - wx);
    const std::int32_t first = left_first ? static_cast<std::int32_t>(std::ceil(pl)) : static_cast<std::int32_t>(std::ceil(pr));
    const std::int32_t last = left_first ? static_cast<std::int32_t>(std::floor(pr)) : static_cast<std::int32_t>(std::floor(pl));
    const float pb = v * (bottom - wy) + cy, pt = v * (top - wy) + cy;
    const bool bottom_first = v * (top - wy) > v * (bottom - wy);
    const std::int32_t frow = bottom_first ? static_cast<std::int32_t>(std::ceil(pb)) : static_cast<std::int32_t>(std::ceil(pt));
    const std::int32_t lrow = bottom_first ? static_cast<std::int32_t>(std::floor(pt)) : static_cast<std::int32_t>(std::floor(pb));
    r.window = {std::abs(last - first) + 1, std::abs(lrow - frow) + 1, std::min(first, last), std::min(frow, lrow)};
    const float ax = 1.0f / (xinc * u * fx);
    const float xl = xref + (ux1 + (left - bx1) / fx - xval) / xinc - ax * 0.5f;
    const float xr = xref + (ux1 + (right - bx1) / fx - xval) / xinc - ax * 0.5f;
    const float ay = 1.0f / (yinc * v * fy);
    const float yl = yref + (uy1 + (bottom - by1) / fy - yval) / yinc - ay * 0.5f;
    const float yt = yref + (uy1 + (top - by1) / fy - yval) / yinc - ay * 0.5f;
    r.transform = {ax, left_first ? xl : xr, ay, bottom_first ? yl : yt};
    return r;
}

void compute_bitmap_direct(const gt_image_plane &p, int code, gt_bitmap &bm, int bp, int ncol, int ocol) {
    std::uint16_t *out = bm.planes[static_cast<std::size_t>(bp)];
    if (!out || bm.nx <= 0 || bm.ny <= 0 || !p.allocated) return;
    if (code == 3 && !p.equalized) {
        orbu_message(seve.e, "COMPUTE_BITMAP", "Internal error: image has not been equalized!");
        return;
    }
    if (code < 1 || code > 3) return;
    const float low = std::min(p.cuts[0], p.cuts[1]), high = std::max(p.cuts[0], p.cuts[1]);
    const bool logarithmic = code == 2;
    const float base = logarithmic ? std::log(low) : low;
    const float span = logarithmic ? std::log(high) - base : high - low;
    const float scale = span != 0 ? static_cast<float>(ncol - 1) / span : 0.0f;
    const bool blanking = p.blank[1] >= 0;
    const auto cols = samples(bm.nx, bm.ax, bm.bx, p.nx);
    const auto rows = samples(bm.ny, bm.ay, bm.by, p.ny);
    const std::uint16_t blank_index = static_cast<std::uint16_t>(ocol + ncol);
    for (int i = 0; i < bm.ny; ++i) {
        const std::size_t base_index = static_cast<std::size_t>(rows[static_cast<std::size_t>(i)] * p.nx);
        std::uint16_t *line = out + static_cast<std::size_t>(i) * static_cast<std::size_t>(bm.nx);
        if (code == 3) {
            const std::int32_t *levels = p.levels.data() + base_index;
            for (int j = 0; j < bm.nx; ++j) {
                const std::int32_t k = std::clamp(levels[cols[static_cast<std::size_t>(j)]] & 0xFFFF, 1, ncol + 1);
                line[j] = static_cast<std::uint16_t>(ocol + k - 1);
            }
            continue;
        }
        const float *values = p.values.data() + base_index;
        for (int j = 0; j < bm.nx; ++j) {
            const float v = values[cols[static_cast<std::size_t>(j)]];
            std::int32_t k;
            if (std::isnan(v) || (blanking && blanked(v, p))) k = ncol + 1;
            else if (v <= low) k = 1;
            else if (v >= high) k = ncol;
            else k = std::clamp(nint(((logarithmic ? std::log(v) : v) - base) * scale) + 1, 1, ncol);
            line[j] = k == ncol + 1 ? blank_index : static_cast<std::uint16_t>(ocol + k - 1);
        }
    }
}

void compute_bitmap_lupton(const gt_image_plane &p, const gt_image_plane &q, const gt_image_plane &r, float beta,
                           gt_bitmap &bm, int bp, int ncol, int ocol) {
    std::uint16_t *out = bm.planes[static_cast<std::size_t>(bp)];
    if (!out || bm.nx <= 0 || bm.ny <= 0 || !p.allocated || !q.allocated || !r.allocated) return;
    const auto cols = samples(bm.nx, bm.ax, bm.bx, p.nx);
    const auto rows = samples(bm.ny, bm.ay, bm.by, p.ny);
    const bool blanking = p.blank[1] >= 0 || q.blank[1] >= 0 || r.blank[1] >= 0;
    auto differs = [](float v, const gt_image_plane &pl) {
        if (pl.blank[1] < 0) return true;
        const float d = std::fabs(v - pl.blank[0]);
        return std::isnan(d) || d > pl.blank[1];
    };
    for (int i = 0; i < bm.ny; ++i) {
        const std::size_t row = static_cast<std::size_t>(rows[static_cast<std::size_t>(i)] * p.nx);
        std::uint16_t *line = out + static_cast<std::size_t>(i) * static_cast<std::size_t>(bm.nx);
        for (int j = 0; j < bm.nx; ++j) {
            const std::size_t at = row + static_cast<std::size_t>(cols[static_cast<std::size_t>(j)]);
            const float pv = p.values[at], qv = q.values[at], rv = r.values[at];
            std::int32_t k;
            if (blanking && !(differs(pv, p) && differs(qv, q) && differs(rv, r))) {
                k = ncol + 1;
            } else {
                const float a = std::max(pv, 0.0f), b = std::max(qv, 0.0f), c = std::max(rv, 0.0f);
                const float I = beta * (a + b + c);
                if (!std::isnan(I) && a > 0 && I != 0) {
                    const float t = a * std::asinh(I) / I;
                    k = nint(std::min(t, 1.0f) * static_cast<float>(ncol - 1)) + 1;
                } else {
                    k = 1;
                }
            }
            line[j] = static_cast<std::uint16_t>(ocol + std::clamp(k, 1, ncol + 1) - 1);
        }
    }
}

void compute_bitmap(const gt_image &im, gt_bitmap &bm, int ncol, int ocol) {
    if (!im.is_rgb) return compute_bitmap_direct(im.planes[0], im.scaling, bm, 0, ncol, ocol);
    const auto &P = im.planes;
    if (im.scaling == 4) {
        compute_bitmap_lupton(P[0], P[1], P[2], im.beta, bm, 0, ncol, ocol);
        compute_bitmap_lupton(P[1], P[0], P[2], im.beta, bm, 1, ncol, ocol);
        compute_bitmap_lupton(P[2], P[0], P[1], im.beta, bm, 2, ncol, ocol);
        return;
    }
    for (int k = 0; k < 3; ++k) compute_bitmap_direct(P[static_cast<std::size_t>(k)], im.scaling, bm, k, ncol, ocol);
}

void gti_bitmap(const gt_image &im, const gt_output &o, gt_bitmap &bm) {
    int ncol = o.device ? o.device->image_colours - 1 : 127;
    int ocol = o.device ? o.device->first_image_colour : 0;
    if (ncol <= 2) {
        orbu_message(seve.w, "PLOT", "Trying dithering");
        ncol = 127;
        ocol = 0;
    }
    compute_bitmap(im, bm, ncol, ocol);
}

bool gt_image_drawable(const gt_image &im) {
    if (!im.planes[0].allocated) return false;
    if (im.scaling == 2 && std::min(im.planes[0].cuts[0], im.planes[0].cuts[1]) <= 0) {
        orbu_message(seve.e, "GTI_BITMAP", "LowCut is negative!");
        return false;
    }
    return true;
}

void gti_ximage(gt_output &o, const gt_image &im) {
    if (!gt_image_drawable(im)) return;
    const auto &p = im.planes[0];
    const gt_image_clip c = clip_image(o, p.nx, p.ny, im.conversion, im.position, im.limits, true, 1.0f);
    if (!c.visible) return;
    gt_lut *lut = im.lut;
    if (!im.is_rgb && lut && !lut->screen_map && o.device) protocol_loadlut(*o.device, *lut, false);
    if (!lut) lut = &orbu_plot.gbl_colormap;
    x_display &w = o.window;
    gt_bitmap *bm = nullptr;
    for (gt_bitmap *b = w.first_bitmap; b; b = b->next)
        if (b->image == &im) {
            bm = b;
            break;
        }
    bool changed = false;
    if (bm) {
        changed = bm->ax != c.transform[0] || bm->bx != c.transform[1] || bm->ay != c.transform[2] ||
                  bm->by != c.transform[3] || bm->nx != c.window[0] || bm->ny != c.window[1];
    } else {
        bm = new (std::nothrow) gt_bitmap;
        if (!bm) {
            orbu_message(seve.e, "GTI_BITMAP", "Memory allocation failure");
            return;
        }
        bm->image = &im;
        if (w.last_bitmap) w.last_bitmap->next = bm;
        else w.first_bitmap = bm;
        w.last_bitmap = bm;
        changed = true;
    }
    bm->x0 = c.window[2];
    bm->y0 = c.window[3];
    if (w.force_update == 2 || changed) {
        for (auto *&plane : bm->planes) {
            delete[] plane;
            plane = nullptr;
        }
        bm->nx = c.window[0];
        bm->ny = c.window[1];
        bm->ax = c.transform[0], bm->bx = c.transform[1], bm->ay = c.transform[2], bm->by = c.transform[3];
        const std::size_t n = static_cast<std::size_t>(std::max(bm->nx, 0)) * static_cast<std::size_t>(std::max(bm->ny, 0));
        for (int k = 0; k < (im.is_rgb ? 3 : 1); ++k) {
            bm->planes[static_cast<std::size_t>(k)] = new (std::nothrow) std::uint16_t[std::max<std::size_t>(n, 1)];
            if (!bm->planes[static_cast<std::size_t>(k)]) {
                orbu_message(seve.e, "GTI_BITMAP", "Memory allocation failure");
                return;
            }
        }
        gti_bitmap(im, o, *bm);
    }
    if (im.is_rgb)
        x_draw_rgb(w.genv, bm->planes[0], bm->planes[1], bm->planes[2], bm->x0, bm->y0, bm->nx, bm->ny);
    else
        x_affiche_image(w.genv, bm->planes[0], bm->x0, bm->y0, bm->nx, bm->ny, lut->screen_map);
}

void gti_flush(gt_output &o) {
    zib_close(o.unit);
    const int status = zib_open(o.unit, o.file, "OLD", false);
    if (status != 0) {
        orbu_message(seve.e, "GTFLUSH", "Cannot flush graphics device " + o.file);
        putios("E-GTFLUSH,  ", status);
        gtx_err();
    }
}
