#include "imageio/data/transpose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "system/lun.h"
#include "system/math/transpose.h"
#include "system/message.h"
#include "system/os.h"
#include "system/timer.h"

namespace {

const char *fac = "TRANSPOSE";

std::string trim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// A header viewed as the 5-dimensional array (a, b, c, d, e).
void view5(vorlan_header &h, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
           std::int64_t e) {
    h.vrl.ndim = 5;
    h.vrl.dim = {a, b, c, d, e, 1, 1};
}

void corners(vorlan_header &h, std::int64_t lo, std::int64_t hi, std::int64_t k) {
    h.blc = {0, 0, 0, lo, k, 0, 0};
    h.trc = {0, 0, 0, hi, k, 0, 0};
}

bool allocate(std::vector<std::int32_t> &v, std::int64_t n) {
    try {
        v.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0);
    } catch (const std::exception &) {
        qio_message(seve.e, fac, "Memory allocation failure");
        return false;
    }
    return true;
}

} // namespace

void qdf_transpose_header(const vorlan_header &in, vorlan_header &out, std::string_view code,
                          bool &error) {
    std::int32_t o[7] = {};
    transpose_getorder(code, o, 7, error);
    if (error) return;
    const int m = *std::max_element(o, o + 7);
    vorlan_null(out);
    out.vrl.type_qdf = in.vrl.type_qdf;
    out.type = in.type;
    qdf_copy_header(in, out, error);
    if (error) return;
    auto &v = out.vrl;
    const auto &w = in.vrl;
    if (w.ndim < m) {
        if (w.type_qdf != 0) {
            qio_message(seve.e, fac,
                        "Invalid code " + trim(code) + " (data has only " + std::to_string(w.ndim) +
                            " dimensions)");
            error = true;
            return;
        }
        qio_message(seve.w, fac,
                    "Forcing image dimension from " + std::to_string(w.ndim % 10) + " to " +
                        std::to_string(m % 10) + " for code " + std::string(code));
        v.ndim = m;
    }
    for (int i = 0; i < 7; ++i)
        if (o[i] == 0) o[i] = i + 1;
    auto dim_in = [&](int axis) { return w.dim[axis - 1] < 2 ? std::int64_t{1} : w.dim[axis - 1]; };
    for (int i = 0; i < std::clamp(v.ndim, 0, 7); ++i) {
        v.dim[i] = dim_in(o[i]);
        v.convert[i] = w.convert[o[i] - 1];
        out.code[i] = in.code[o[i] - 1];
    }
    if (w.extr_words != 0) {
        for (int i = 0; i < std::clamp(v.ndim, 0, 7); ++i) {
            v.minloc[i] = w.minloc[o[i] - 1];
            v.maxloc[i] = w.maxloc[o[i] - 1];
        }
    } else {
        v.extr_words = 0;
    }
    auto new_position = [&](int axis) {
        for (int i = 0; i < 7; ++i)
            if (o[i] == axis) return i + 1;
        return axis;
    };
    if (w.proj_words != 0) {
        if (w.x_axis > 0) v.x_axis = new_position(w.x_axis);
        if (w.y_axis > 0) v.y_axis = new_position(w.y_axis);
    }
    if (w.spec_words != 0 && w.f_axis > 0) v.f_axis = new_position(w.f_axis);
    if (trim(code) == "21" && v.ndim == 2) v.type_qdf = -v.type_qdf;
    for (int i = 6; i >= 0; --i) {
        if (v.dim[i] > 1) {
            v.ndim = i + 1;
            break;
        }
    }
}

void qdf_transpose(std::string_view out_name, std::string_view in_name, std::string_view code,
                   int space, bool &error) {
    vorlan_header in, out;
    vorlan_null(in);
    std::string file;
    zib_parse_file(in_name, "", ".qdf", file);
    in.file = file;
    qdf_read_header(in, error);
    if (error) return;
    std::int64_t blocks[5] = {1, 1, 1, 1, 1};
    qdf_transpose_header(in, out, code, error);
    if (!error) {
        zib_parse_file(out_name, "", ".qdf", file);
        out.file = file;
        transpose_getblock(in.vrl.dim.data(), 7, code, blocks, error);
    }
    if (!error) {
        if (blocks[1] * blocks[2] == 1 || blocks[2] * blocks[3] == 1) {
            if (zun_filcopy(in.file, out.file) != 0) {
                qio_message(seve.e, fac, "Failed to copy " + trim(in.file) + " into " + trim(out.file));
                error = true;
            } else {
                vorlan_header copy = out;
                copy.read_only = false;
                qdf_open_image(copy, error);
                if (!error) {
                    out.slot = copy.slot;
                    qdf_update_header(out, error);
                    bool e = false;
                    qdf_close_image(out, e);
                }
            }
        } else if (qio_word_length(in) == 4) {
            qdf_transpose4(in, out, code, blocks, space, error);
        } else {
            qio_message(seve.e, fac, "Format not yet supported");
            error = true;
        }
    }
    bool e = false;
    qdf_close_image(in, e);
}

void qdf_transpose4(vorlan_header &in, vorlan_header &out, std::string_view code,
                    const std::int64_t blocks[5], int space, bool &error) {
    qdf_create_image(out, error);
    if (error) return;
    const auto dims = out.vrl.dim;
    const int ndim = out.vrl.ndim;
    view5(in, blocks[0], blocks[1], blocks[2], blocks[3], blocks[4]);
    view5(out, blocks[0], blocks[3], blocks[2], blocks[1], blocks[4]);
    const float ratio = 8.0f * static_cast<float>(blocks[0] * blocks[1] * blocks[2] * blocks[3]) /
                        static_cast<float>(std::max(space, 1)) / 1024.0f / 1024.0f;
    if (ratio > 1.0f) qdf_transpose4_disk(in, out, blocks, space, error);
    else qdf_transpose4_memory(in, out, blocks, error);
    out.vrl.dim = dims;
    out.vrl.ndim = ndim;
    if (!error && trim(code) == "21" && std::abs(out.vrl.type_qdf) == qdf_kind_uvt)
        qdf_transpose_uvcolumn8(out, error);
    bool e = false;
    qdf_close_image(out, e);
}

void qdf_transpose4_memory(vorlan_header &in, vorlan_header &out, const std::int64_t blocks[5],
                           bool &error) {
    const std::int64_t n = blocks[0] * blocks[1] * blocks[2] * blocks[3];
    std::vector<std::int32_t> a, b;
    if (!allocate(a, n) || !allocate(b, n)) {
        error = true;
        return;
    }
    qsys_progress_timer timer;
    gtime_init8(timer, blocks[4], error);
    for (std::int64_t k = 1; k <= blocks[4] && !error; ++k) {
        corners(in, 0, 0, k);
        qdf_read_data(in, a.data(), error);
        if (error) break;
        trans4(a.data(), b.data(), blocks[0], blocks[1], blocks[2], blocks[3]);
        corners(out, 0, 0, k);
        qdf_write_data(out, b.data(), error);
        gtime_current(timer);
    }
}

void qdf_transpose4_disk(vorlan_header &in, vorlan_header &out, const std::int64_t blocks[5],
                         int space, bool &error) {
    qio_message(seve.w, fac, "Arrays do not fit in memory, using disk");
    char text[128];
    std::snprintf(text, sizeof text, "Input buffer: %.2f MB, output buffer: %.2f MB", space / 4.0,
                  space * 0.75);
    qio_message(seve.d, fac, text);
    const std::int64_t elem = blocks[0], first = blocks[1], mid = blocks[2], last = blocks[3];
    const float u = 4.0f * static_cast<float>(elem * first * mid * last) /
                    (static_cast<float>(std::max(space, 1)) * 1024.0f * 1024.0f);
    const std::int64_t p = std::max<std::int64_t>(
        1, std::min<std::int64_t>(last, static_cast<std::int64_t>(std::ceil(last / u / 4.0f))));
    const std::int64_t q = std::max<std::int64_t>(
        1, std::min<std::int64_t>(first, static_cast<std::int64_t>(std::ceil(0.75f * first / u))));
    std::vector<std::int32_t> a, b;
    if (!allocate(a, elem * first * mid * p) || !allocate(b, elem * last * mid * q)) {
        error = true;
        return;
    }
    const std::int64_t r = (first - 1) / q + 1, s = (last - 1) / p + 1;
    qio_message(seve.d, fac,
                "Writing output file in " + std::to_string(r) + " slices, reading input " +
                    std::to_string(r) + " times in " + std::to_string(s) + " slices");
    qsys_progress_timer timer;
    gtime_init8(timer, s * r * blocks[4], error);
    for (std::int64_t k = 1; k <= blocks[4] && !error; ++k) {
        for (std::int64_t lo = 1; lo <= first && !error; lo += q) {
            const std::int64_t hi = std::min(lo + q - 1, first);
            for (std::int64_t a0 = 1; a0 <= last && !error; a0 += p) {
                const std::int64_t a1 = std::min(a0 + p - 1, last);
                corners(in, a0, a1, k);
                qdf_read_data(in, a.data(), error);
                if (error) break;
                trans4slice(elem, first, mid, last, a.data(), a0, a1, b.data(), lo, hi);
                gtime_current(timer);
            }
            if (error) break;
            corners(out, lo, hi, k);
            qdf_write_data(out, b.data(), error);
        }
    }
}

void qdf_transpose_uvcolumn8(vorlan_header &out, bool &error) {
    auto &v = out.vrl;
    bool any = false;
    for (int c = 0; c < vorlan_ncodes; ++c) any = any || v.column_size[c] == 2;
    if (!any) return;
    qio_message(seve.w, fac, "UV Table with Real*8 columns");
    out.blc = {};
    out.trc = {};
    const bool tuv = v.type_qdf == qdf_kind_tuv;
    const std::int64_t nv = tuv ? v.dim[0] : v.dim[1];
    const std::int64_t ncol = tuv ? v.dim[1] : v.dim[0];
    // The table is small beside its 8-byte columns' repair: read it whole,
    // rejoin the halves of each such column, write it back.
    std::vector<std::int32_t> all, pair;
    if (!allocate(all, nv * ncol) || !allocate(pair, 2 * nv)) {
        error = true;
        return;
    }
    qdf_read_data(out, all.data(), error);
    if (error) return;
    for (int c = 0; c < vorlan_ncodes; ++c) {
        if (v.column_size[c] != 2) continue;
        const std::int64_t cp = v.column_pointer[c];
        if (cp < 1 || cp + 1 > ncol) continue;
        for (std::int64_t i = 0; i < nv; ++i)
            for (int h = 0; h < 2; ++h) {
                // word (i, h) of the v-by-2 view, or (h, i) of the 2-by-v view
                const std::int64_t at = tuv ? (cp - 1 + h) * nv + i : i * ncol + (cp - 1 + h);
                pair[tuv ? h + 2 * i : i + nv * h] = all[at];
            }
        for (std::int64_t i = 0; i < nv; ++i)
            for (int h = 0; h < 2; ++h) {
                const std::int64_t at = tuv ? (cp - 1 + h) * nv + i : i * ncol + (cp - 1 + h);
                all[at] = pair[tuv ? i + nv * h : h + 2 * i];
            }
    }
    qdf_write_data(out, all.data(), error);
}
