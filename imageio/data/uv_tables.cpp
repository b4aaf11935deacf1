#include "imageio/data/uv_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "imageio/data/ranges.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/conversion.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/message.h"

namespace {

constexpr int fmt_r4 = -11;
constexpr std::int64_t uv_block = 1024;

std::string i6(long long v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%6lld", v);
    return b;
}

bool is_uv(int kind) { return kind == qdf_kind_uvt || kind == qdf_kind_tuv; }

bool has_wide_column(const vorlan_vrl &v)
{
    return std::any_of(v.column_size.begin(), v.column_size.end(), [](auto s) { return s == 2; });
}

int slot_iconv(const vorlan_header &h) { return qio_image.slots[h.slot].iconv; }

// Swaps the 8-byte values of every 8-byte column of a whole table in place.
void swap_table(const vorlan_header &h, float *data)
{
    const auto &v = h.vrl;
    const std::int64_t dim1 = v.dim[0];
    for (int c = 0; c < vorlan_ncodes; ++c) {
        if (v.column_size[c] != 2)
            continue;
        const std::int64_t p = v.column_pointer[c];
        if (v.type_qdf == qdf_kind_uvt) {
            for (std::int64_t i = 0; i < v.nvisi; ++i)
                qio_swap4to8(data + i * dim1 + p - 1, 1);
        } else {
            qio_swap4to8(data + (p - 1) * dim1, static_cast<std::int32_t>(v.nvisi));
        }
    }
}

// An 8-byte value from its two words, halves exchanged first when asked.
double wide_value(const float *words, bool swap)
{
    std::uint32_t w[2];
    std::memcpy(w, words, 8);
    if (swap)
        std::swap(w[0], w[1]);
    double d;
    std::memcpy(&d, w, 8);
    return d;
}

// One value of a column from size sin at in to size sout at out.
inline void map_value(const float *in, int sin, float *out, int sout, bool swap)
{
    if (sin == 1 && sout == 1) {
        *out = *in;
    } else if (sin == 1) {
        const double d = *in;
        std::memcpy(out, &d, 8);
    } else {
        const double d = wide_value(in, swap);
        if (sout == 1)
            *out = static_cast<float>(d);
        else
            std::memcpy(out, &d, 8);
    }
}

// Reads rows or visibilities first..last (axis 2) of a bound table into buf.
void read_axis2(vorlan_header &h, std::int64_t first, std::int64_t last, void *buf, bool &error)
{
    h.blc = {};
    h.trc = {};
    h.blc[1] = first;
    h.trc[1] = last;
    qdf_read_data(h, buf, error);
}

// Same through the transfer layer directly, as the column readers do.
void dams_axis2(vorlan_header &h, std::int64_t first, std::int64_t last, void *buf, bool &error)
{
    h.blc = {};
    h.trc = {};
    h.blc[1] = first;
    h.trc[1] = last;
    int ms = 0;
    qio_dams(ms, h.slot, h.blc, h.trc, buf, fmt_r4, error);
    if (ms != 0) {
        bool e = false;
        qio_frms(ms, e);
        error = error || e;
    }
}

// Progress of the block-wise readers: a percentage after the block that
// passes the next threshold, at most one per block.
struct uv_progress {
    float step = 100.0f;
    float p = 0.0f;
    std::int64_t per = 0; // N div 100
    std::int64_t t = 0;
    explicit uv_progress(std::int64_t n)
    {
        const std::int64_t k = n / 1024;
        step = k < 10 ? 100.0f : (k < 100 ? 25.0f : 10.0f);
        p = step;
        per = n / 100;
        t = static_cast<std::int64_t>(p * static_cast<float>(per));
    }
    // After the block of n visibilities from f: true when a percentage was printed.
    bool after(std::int64_t f, std::int64_t n, const char *prefix = nullptr)
    {
        if (!(f < t && t < f + n))
            return false;
        if (prefix != nullptr)
            std::fputs(prefix, stdout);
        std::printf("%5.0f.", static_cast<double>(p));
        std::fflush(stdout);
        p += step;
        t = static_cast<std::int64_t>(p * static_cast<float>(per));
        return true;
    }
};

void say(const char *text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

} // namespace

void qio_swap4to8(void *values, std::int32_t n)
{
    auto *w = static_cast<std::uint32_t *>(values);
    for (std::int32_t i = 0; i < n; ++i)
        std::swap(w[2 * i], w[2 * i + 1]);
}

void qdf_read_uvall(vorlan_header &h, float *data, bool &error)
{
    const char *fac = "QDF_READ_UVDATA";
    h.last_error = code_read_data;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, fac, "No such UV data");
        error = true;
        return;
    }
    const auto nonzero = [](auto x) { return x != 0; };
    if (std::any_of(h.blc.begin(), h.blc.end(), nonzero) ||
        std::any_of(h.trc.begin(), h.trc.end(), nonzero)) {
        qio_message(seve.e, fac, "Only valid for all channels");
        error = true;
        return;
    }
    if (!is_uv(h.vrl.type_qdf)) {
        qio_message(seve.e, fac, "Data set is not a UV data");
        error = true;
        return;
    }
    qio_cdim(h.slot, h.vrl.ndim, h.vrl.dim.data());
    int ms = 0;
    qio_dams(ms, h.slot, h.blc, h.trc, data, fmt_r4, error);
    bool e = false;
    if (ms != 0)
        qio_frms(ms, e);
    if (error || e) {
        error = true;
        return;
    }
    h.memory_slot = ms;
    h.last_error = 0;
    if (slot_iconv(h) >= 0 && has_wide_column(h.vrl))
        swap_table(h, data);
}

void qdf_write_uvall(vorlan_header &h, float *data, bool &error)
{
    const char *fac = "QDF_WRITE_UVDATA";
    h.last_error = code_write_data;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, fac, "No such UV data set");
        error = true;
        return;
    }
    qio_cdim(h.slot, h.vrl.ndim, h.vrl.dim.data());
    const auto nonzero = [](auto x) { return x != 0; };
    if (std::any_of(h.blc.begin(), h.blc.end(), nonzero) ||
        std::any_of(h.trc.begin(), h.trc.end(), nonzero)) {
        qio_message(seve.e, fac, "Only valid for all channels");
        error = true;
        return;
    }
    const bool swap = slot_iconv(h) >= 0 && has_wide_column(h.vrl);
    if (!is_uv(h.vrl.type_qdf)) {
        qio_message(seve.e, fac, "Data set is not a UV data");
        error = true;
        return;
    }
    if (swap)
        swap_table(h, data);
    h.data_address = data;
    int ms = 0;
    qio_pums(ms, h.slot, h.blc, h.trc, data, h.vrl.form, error);
    if (error) {
        if (swap)
            swap_table(h, data);
        return;
    }
    bool e = false;
    qio_frms(ms, e);
    if (swap)
        swap_table(h, data);
    if (e) {
        error = true;
        return;
    }
    h.memory_slot = ms;
    h.last_error = 0;
}

void qdf_read_uvonly(vorlan_header &h, float *uv, bool &error)
{
    const char *fac = "QDF_READ_UVONLY";
    h.last_error = code_read_vmimage;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, fac, "No such UV data");
        error = true;
        return;
    }
    h.blc = {};
    h.trc = {};
    const auto &v = h.vrl;
    const std::int64_t nvisi = v.nvisi;
    if (v.type_qdf == qdf_kind_tuv) {
        qio_cdim(h.slot, v.ndim, v.dim.data());
        std::vector<double> wide;
        for (int i = 1; i <= 2; ++i) {
            const int p = v.column_pointer[i - 1], s = v.column_size[i - 1];
            if (s == 0) {
                // Without the column there is nothing sound to read.
                qio_message(seve.e, fac, "Column " + i6(i) + " not found in UV table");
                error = true;
                return;
            }
            float *column = uv + (i - 1) * nvisi;
            if (s == 1) {
                dams_axis2(h, p, p, column, error);
            } else {
                try {
                    wide.resize(static_cast<std::size_t>(nvisi));
                } catch (const std::bad_alloc &) {
                    qio_message(seve.e, fac, "Memory allocation error");
                    error = true;
                    return;
                }
                dams_axis2(h, p, p + 1, wide.data(), error);
                if (!error) {
                    if (slot_iconv(h) != 0)
                        qio_swap4to8(wide.data(), static_cast<std::int32_t>(nvisi));
                    for (std::int64_t k = 0; k < nvisi; ++k)
                        column[k] = static_cast<float>(wide[static_cast<std::size_t>(k)]);
                }
            }
            if (error)
                return;
        }
        h.last_error = 0;
    } else if (v.type_qdf == qdf_kind_uvt) {
        std::vector<float> both;
        try {
            both.resize(static_cast<std::size_t>(2 * nvisi));
        } catch (const std::bad_alloc &) {
            qio_message(seve.e, fac, "Memory allocation error");
            error = true;
            return;
        }
        const std::int32_t codes[2] = {1, 2};
        bool e = false;
        qdf_read_uvonly_codes(h, both.data(), codes, 2, e);
        if (e) {
            error = true;
            return;
        }
        for (std::int64_t k = 0; k < nvisi; ++k) {
            uv[k] = both[static_cast<std::size_t>(2 * k)];
            uv[nvisi + k] = both[static_cast<std::size_t>(2 * k + 1)];
        }
    } else {
        qio_message(seve.e, fac, "Data set is not a UV data");
        error = true;
    }
}

void qdf_read_uvonly_codes(vorlan_header &h, float *values, const std::int32_t *codes,
                           std::int32_t ncodes, bool &error)
{
    const char *fac = "QDF_READ_UVONLY_CODES";
    h.last_error = code_read_vmimage;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, fac, "No such UV data");
        error = true;
        return;
    }
    const auto &v = h.vrl;
    // Words of one visibility: axis 1 of the UVT order, axis 2 of the TUV
    // order (there axis 1 counts visibilities).
    const std::int64_t ncol = v.type_qdf == qdf_kind_tuv ? v.dim[1] : v.dim[0];
    bool bad = false;
    for (std::int32_t i = 0; i < ncodes; ++i) {
        const int c = codes[i];
        if (c < 1 || c > vorlan_ncodes || v.column_size[c - 1] == 0) {
            qio_message(seve.w, fac, "Column " + i6(c) + " not found in UV table");
            bad = true;
        } else if (v.column_pointer[c - 1] + v.column_size[c - 1] - 1 > ncol) {
            qio_message(seve.w, fac,
                        "#1 Inconsistent input UV Table: Column " + i6(c) + " out of bound " +
                            i6(ncol) + i6(c));
            bad = true;
        }
    }
    if (bad) {
        error = true;
        return;
    }
    h.blc = {};
    h.trc = {};
    const bool swap = slot_iconv(h) != 0;
    if (v.type_qdf == qdf_kind_tuv) {
        qio_cdim(h.slot, v.ndim, v.dim.data());
        const std::int64_t nvisi = v.nvisi;
        std::vector<float> tmp;
        try {
            tmp.resize(static_cast<std::size_t>(2 * nvisi));
        } catch (const std::bad_alloc &) {
            qio_message(seve.e, fac, "Memory allocation error");
            error = true;
            return;
        }
        for (std::int32_t i = 0; i < ncodes; ++i) {
            const int p = v.column_pointer[codes[i] - 1], s = v.column_size[codes[i] - 1];
            dams_axis2(h, p, p + s - 1, tmp.data(), error);
            if (error)
                return;
            for (std::int64_t k = 0; k < nvisi; ++k)
                map_value(tmp.data() + k * s, s, values + k * ncodes + i, 1, swap);
        }
        h.last_error = 0;
    } else if (v.type_qdf == qdf_kind_uvt) {
        qio_cdim(h.slot, v.ndim, v.dim.data());
        const std::int64_t dim1 = v.dim[0], n_all = v.dim[1];
        std::vector<float> tmp;
        try {
            tmp.resize(static_cast<std::size_t>(dim1 * uv_block));
        } catch (const std::bad_alloc &) {
            qio_message(seve.e, fac, "Memory allocation error");
            error = true;
            return;
        }
        say("Read % ");
        uv_progress progress(n_all);
        for (std::int64_t f = 1; f <= n_all; f += uv_block) {
            const std::int64_t n = std::min(uv_block, n_all - f + 1);
            read_axis2(h, f, f + n - 1, tmp.data(), error);
            if (error)
                return;
            progress.after(f, n);
            for (std::int32_t i = 0; i < ncodes; ++i) {
                const int p = v.column_pointer[codes[i] - 1], s = v.column_size[codes[i] - 1];
                const float *in = tmp.data() + p - 1;
                float *out = values + (f - 1) * ncodes + i;
                for (std::int64_t j = 0; j < n; ++j)
                    map_value(in + j * dim1, s, out + j * ncodes, 1, swap);
            }
        }
        say("  ... Done \n");
        h.last_error = 0;
    } else {
        qio_message(seve.e, fac, "Data set is not a UV data");
        error = true;
    }
}

void qdf_read_uvdataset(vorlan_header &hin, vorlan_header &hou, const std::int32_t nc[2],
                        float *out, bool &error)
{
    const char *fac = "QDF_READ_UVDATASET";
    hin.last_error = code_read_data;
    if (qdf_stis(hin.slot) == -1) {
        qio_message(seve.e, fac, "No such UV data");
        error = true;
        return;
    }
    auto &vi = hin.vrl;
    auto &vo = hou.vrl;
    if (vi.dim[0] == 0 || vi.dim[1] == 0) {
        qio_message(seve.e, fac, "Empty UV data set");
        error = true;
        return;
    }
    std::int32_t k[2] = {nc[0], nc[1]};
    if (qdf_range_44(k, vi.nchan) != 0) {
        qio_message(seve.e, fac, "Invalid channel range");
        error = true;
        return;
    }
    const std::int32_t k1 = k[0], k2 = k[1];
    const std::int64_t K = k2 - k1 + 1;
    const std::int32_t lcol_in = vi.lcol;
    vo.lcol = static_cast<std::int32_t>(vo.fcol + K * vi.natom * vo.nstokes - 1);
    for (auto &p : vo.column_pointer)
        if (p > lcol_in)
            p += vo.lcol - lcol_in;
    const std::int64_t F = vi.fcol + static_cast<std::int64_t>(k1 - 1) * vi.nstokes * vi.natom;
    const std::int64_t L = vo.lcol - vo.fcol + 1;
    const std::int64_t B = static_cast<std::int64_t>(vi.natom) * vi.nstokes;

    if (vi.nfreq != 0) {
        vo.nfreq = static_cast<std::int32_t>(K);
        try {
            std::vector<double> freqs(static_cast<std::size_t>(K));
            std::vector<std::int32_t> stokes(static_cast<std::size_t>(K));
            for (std::int64_t i = 0; i < K; ++i) {
                const auto src = static_cast<std::size_t>(k1 - 1 + i);
                freqs[static_cast<std::size_t>(i)] = src < vi.freqs.size() ? vi.freqs[src] : 0.0;
                stokes[static_cast<std::size_t>(i)] = src < vi.stokes.size() ? vi.stokes[src] : 0;
            }
            vo.freqs = std::move(freqs);
            vo.stokes = std::move(stokes);
        } catch (const std::bad_alloc &) {
            qio_message(seve.e, fac, "Frequency array allocation error");
            error = true;
            return;
        }
        qio_setuv_freq(vo, error);
        qio_message(seve.i, fac, "Frequency array has been shifted");
    }

    const bool swap = slot_iconv(hin) != 0;
    int missing = 0, extra = 0;
    // Presence of column c (0-based) in each header; warnings for the ones
    // the output wants and the input lacks.
    auto present = [&](int c, bool warn) {
        const bool in = vi.column_size[c] != 0 && vi.column_pointer[c] != 0;
        const bool ou = vo.column_size[c] != 0 && vo.column_pointer[c] != 0;
        if (ou && !in) {
            if (warn)
                qio_message(seve.w, fac,
                            "Missing column of type " + i6(c + 1) + " in input UV table");
            missing = -9;
        } else if (in && !ou) {
            extra = -10;
        }
        return in && ou;
    };
    const std::int64_t dim1i = vi.dim[0], dim1o = vo.dim[0];
    std::vector<float> tmp;
    auto allocate = [&](std::int64_t words, bool report) {
        try {
            tmp.assign(static_cast<std::size_t>(words), 0.0f);
        } catch (const std::bad_alloc &) {
            if (report)
                qio_message(seve.e, fac, "Memory allocation error");
            error = true;
            return false;
        }
        return true;
    };

    if (vo.type_qdf == qdf_kind_tuv) {
        qio_message(seve.w, fac, "Producing a TUV order");
        if (vi.type_qdf == qdf_kind_tuv) {
            if (k1 == 1 && k2 == vi.nchan && vi.dim[1] == vo.dim[1]) {
                qdf_read_uvall(hin, out, error);
                return;
            }
            if (!allocate(2 * vi.nvisi, true))
                return;
            for (int c = 0; c < vorlan_ncodes; ++c) {
                if (!present(c, true))
                    continue;
                const int pi = vi.column_pointer[c], si = vi.column_size[c];
                const int po = vo.column_pointer[c], so = vo.column_size[c];
                read_axis2(hin, pi, pi + si - 1, tmp.data(), error);
                if (error)
                    return;
                float *o = out + (po - 1) * dim1o;
                for (std::int64_t v = 0; v < vi.nvisi; ++v)
                    map_value(tmp.data() + v * si, si, o + v * so, so, swap);
            }
            for (std::int64_t ch = 0; ch < K; ++ch) {
                const std::int64_t first = F + ch * B;
                read_axis2(hin, first, first + B - 1, out + (vo.fcol - 1 + ch * B) * dim1o,
                           error);
                if (error)
                    return;
            }
        } else if (vi.type_qdf == qdf_kind_uvt) {
            qio_message(seve.w, fac, "Input UV data is not in TUV order");
            const std::int64_t n_all = vi.dim[1];
            uv_progress progress(n_all);
            say("Read % ");
            if (!allocate(dim1i * uv_block, true))
                return;
            for (std::int64_t f = 1; f <= n_all; f += uv_block) {
                const std::int64_t n = std::min(uv_block, n_all - f + 1);
                read_axis2(hin, f, f + n - 1, tmp.data(), error);
                if (error)
                    return;
                progress.after(f, n);
                for (std::int64_t j = 0; j < n; ++j) {
                    const float *in = tmp.data() + j * dim1i + F - 1;
                    float *o = out + (vo.fcol - 1) * dim1o + (f - 1 + j);
                    for (std::int64_t m = 0; m < L; ++m)
                        o[m * dim1o] = in[m];
                }
                for (int c = 0; c < vorlan_ncodes; ++c) {
                    if (!present(c, true))
                        continue;
                    const int pi = vi.column_pointer[c], si = vi.column_size[c];
                    const int po = vo.column_pointer[c], so = vo.column_size[c];
                    float *o = out + (po - 1) * dim1o + (f - 1) * so;
                    for (std::int64_t j = 0; j < n; ++j)
                        map_value(tmp.data() + j * dim1i + pi - 1, si, o + j * so, so, swap);
                }
            }
            say(" ...Done\n");
        } else {
            qio_message(seve.e, fac, "Input Data set is not a UV data");
            error = true;
            return;
        }
    } else if (vo.type_qdf == qdf_kind_uvt) {
        qio_message(seve.w, fac, "Producing a UVT order");
        if (vi.type_qdf == qdf_kind_uvt) {
            if (k1 == 1 && k2 == vi.nchan && dim1i == dim1o) {
                qdf_read_uvall(hin, out, error);
                return;
            }
            const std::int64_t n_all = vi.dim[1];
            uv_progress progress(n_all);
            bool first_shown = false;
            if (!allocate(dim1i * uv_block, false))
                return;
            for (std::int64_t f = 1; f <= n_all; f += uv_block) {
                const std::int64_t n = std::min(uv_block, n_all - f + 1);
                read_axis2(hin, f, f + n - 1, tmp.data(), error);
                if (error)
                    return;
                if (progress.after(f, n, first_shown ? nullptr : "Read % "))
                    first_shown = true;
                for (std::int64_t j = 0; j < n; ++j)
                    std::copy_n(tmp.data() + j * dim1i + F - 1, L,
                                out + (f - 1 + j) * dim1o + vo.fcol - 1);
                for (int c = 0; c < vorlan_ncodes; ++c) {
                    const int pi = vi.column_pointer[c], si = vi.column_size[c];
                    const int po = vo.column_pointer[c], so = vo.column_size[c];
                    const bool bad_in = pi + si - 1 > dim1i;
                    const bool bad_out = po + so - 1 > dim1o;
                    if (bad_in)
                        qio_message(seve.w, fac,
                                    "#3 Inconsistent input UV Table: Column " + i6(c + 1) +
                                        " out of bound " + i6(dim1i));
                    if (bad_out)
                        qio_message(seve.w, fac,
                                    "Inconsistent output UV Table: Column " + i6(c + 1) +
                                        " out of bound " + i6(dim1o));
                    if (bad_in || bad_out) {
                        std::printf(" %d Ipin  %d %d Ipou  %d %d\n", c + 1, pi, si, po, so);
                        std::fflush(stdout);
                        continue;
                    }
                    if (!present(c, true))
                        continue;
                    for (std::int64_t j = 0; j < n; ++j)
                        map_value(tmp.data() + j * dim1i + pi - 1, si,
                                  out + (f - 1 + j) * dim1o + po - 1, so, swap);
                }
            }
            say(" ...Done\n");
        } else if (vi.type_qdf == qdf_kind_tuv) {
            qio_message(seve.w, fac, "Input data is in TUV order");
            if (!allocate(dim1i * std::max<std::int64_t>(B, 2), false))
                return;
            const std::int64_t nvisi = vi.nvisi;
            for (std::int64_t ch = 0; ch < K; ++ch) {
                const std::int64_t first = F + ch * B;
                read_axis2(hin, first, first + B - 1, tmp.data(), error);
                if (error)
                    return;
                for (std::int64_t v = 0; v < nvisi; ++v) {
                    float *o = out + v * dim1o + vo.fcol - 1 + ch * B;
                    for (std::int64_t b = 0; b < B; ++b)
                        o[b] = tmp[static_cast<std::size_t>(b * dim1i + v)];
                }
            }
            for (int c = 0; c < vorlan_ncodes; ++c) {
                if (!present(c, true))
                    continue;
                const int pi = vi.column_pointer[c], si = vi.column_size[c];
                const int po = vo.column_pointer[c], so = vo.column_size[c];
                read_axis2(hin, pi, pi + si - 1, tmp.data(), error);
                if (error)
                    return;
                for (std::int64_t v = 0; v < nvisi; ++v)
                    map_value(tmp.data() + v * si, si, out + v * dim1o + po - 1, so, swap);
            }
        } else {
            qio_message(seve.e, fac, "Input Data set is not a UV data");
            error = true;
            return;
        }
    } else {
        qio_message(seve.e, fac, "Output Data set is not a UV data");
        error = true;
        return;
    }
    if (missing != 0)
        error = true;
    hou.last_error = missing + extra;
}
