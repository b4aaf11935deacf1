// DIFF: compares two images, tables, UV tables or headers, each a variable or
// a file, section by section and item by item.
#include <algorithm>
#include <memory>
#include <string>

#include "imageio/header/image_ops.h"
#include "imageio/header/uv_codes.h"
#include "imageio/header/vorlan_header.h"
#include "imageio/wcs/wcs_projection.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/header_members.h"
#include "interpreter/variables/internal.h"
#include "system/compare.h"

namespace {

constexpr const char *routine = "DIFF";

using header = vorlan_header;

std::string idx(int i) { return std::to_string(i); }

void zib_diff_general(const header &a, const header &b) {
    bool differ = false;
    const char *s = "General";
    zun_diff_char(routine, s, differ, "TYPE:", a.type, b.type);
    zun_diff_inte(routine, s, differ, "VERSION_QDF:", a.vrl.version_qdf, b.vrl.version_qdf);
    zun_diff_inte(routine, s, differ, "TYPE_QDF:", a.vrl.type_qdf, b.vrl.type_qdf);
    zun_diff_inte(routine, s, differ, "FORMAT:", a.vrl.form, b.vrl.form);
}

// True when the section is to be skipped: absent from both, or from one
// (which is said).
bool zib_diff_presec(std::string_view section, std::int32_t l1, std::int32_t l2) {
    if (l1 <= 0 && l2 <= 0) return true;
    if (l1 <= 0) {
        var_message(seve.r, routine, "Only in second header: " + std::string(section) + " section");
        return true;
    }
    if (l2 <= 0) {
        var_message(seve.r, routine, "Only in first header: " + std::string(section) + " section");
        return true;
    }
    return false;
}

int common_rank(const header &a, const header &b) {
    return std::clamp(std::min(a.vrl.ndim, b.vrl.ndim), 0, vorlan_maxdim);
}

void zib_diff_dimension(const header &a, const header &b) {
    const char *s = "Dimension";
    if (zib_diff_presec(s, a.vrl.gene, b.vrl.gene)) return;
    bool differ = false;
    zun_diff_inte(routine, s, differ, "NDIM:", a.vrl.ndim, b.vrl.ndim);
    for (int i = 0; i < common_rank(a, b); ++i)
        zun_diff_long(routine, s, differ, "DIM[" + idx(i + 1) + "]:", a.vrl.dim[i], b.vrl.dim[i]);
}

void zib_diff_blanking(const header &a, const header &b) {
    const char *s = "Blanking";
    if (zib_diff_presec(s, a.vrl.blan_words, b.vrl.blan_words)) return;
    bool differ = false;
    zun_diff_real(routine, s, differ, "BLANK[1]:", a.vrl.blank[0], b.vrl.blank[0]);
    zun_diff_real(routine, s, differ, "BLANK[2]:", a.vrl.blank[1], b.vrl.blank[1]);
}

void zib_diff_extrema(const header &a, const header &b) {
    const char *s = "Extrema";
    if (zib_diff_presec(s, a.vrl.extr_words, b.vrl.extr_words)) return;
    bool differ = false;
    zun_diff_real(routine, s, differ, "MIN:", a.vrl.min, b.vrl.min);
    zun_diff_real(routine, s, differ, "MAX:", a.vrl.max, b.vrl.max);
    for (int i = 0; i < common_rank(a, b); ++i) {
        zun_diff_long(routine, s, differ, "MINLOC[" + idx(i + 1) + "]:", a.vrl.minloc[i], b.vrl.minloc[i]);
        zun_diff_long(routine, s, differ, "MAXLOC[" + idx(i + 1) + "]:", a.vrl.maxloc[i], b.vrl.maxloc[i]);
    }
}

void zib_diff_coordinate(const header &a, const header &b) {
    const char *s = "Coordinate";
    if (zib_diff_presec(s, a.vrl.conv_words, b.vrl.conv_words)) return;
    bool differ = false;
    static const char *const what[3] = {"REF", "VAL", "INC"};
    for (int i = 0; i < common_rank(a, b); ++i)
        for (int k = 0; k < 3; ++k)
            zun_diff_dble(routine, s, differ,
                          "CONVERT[" + idx(k + 1) + "," + idx(i + 1) + "] (" + what[k] + idx(i + 1) + "):",
                          a.vrl.convert[i][k], b.vrl.convert[i][k]);
}

void zib_diff_description(const header &a, const header &b) {
    const char *s = "Description";
    if (zib_diff_presec(s, a.vrl.desc_words, b.vrl.desc_words)) return;
    bool differ = false;
    zun_diff_char(routine, s, differ, "UNIT:", a.unit, b.unit);
    for (int i = 0; i < common_rank(a, b); ++i)
        zun_diff_char(routine, s, differ, "UNIT" + idx(i + 1) + ":", a.code[i], b.code[i]);
}

void zib_diff_position(const header &a, const header &b) {
    const char *s = "Position";
    if (zib_diff_presec(s, a.vrl.posi_words, b.vrl.posi_words)) return;
    bool differ = false;
    zun_diff_char(routine, s, differ, "SOURCE:", a.source, b.source);
    zun_diff_char(routine, s, differ, "SYSTEM:", a.system, b.system);
    zun_diff_dble(routine, s, differ, "RA:", a.vrl.ra, b.vrl.ra);
    zun_diff_dble(routine, s, differ, "DEC:", a.vrl.dec, b.vrl.dec);
    zun_diff_dble(routine, s, differ, "LII:", a.vrl.lii, b.vrl.lii);
    zun_diff_dble(routine, s, differ, "BII:", a.vrl.bii, b.vrl.bii);
    zun_diff_real(routine, s, differ, "EQUINOX:", a.vrl.epoc, b.vrl.epoc);
}

void zib_diff_projection(const header &a, const header &b) {
    const char *s = "Projection";
    if (zib_diff_presec(s, a.vrl.proj_words, b.vrl.proj_words)) return;
    bool differ = false;
    zun_diff_dble(routine, s, differ, "A0:", a.vrl.a0, b.vrl.a0);
    zun_diff_dble(routine, s, differ, "D0:", a.vrl.d0, b.vrl.d0);
    zun_diff_dble(routine, s, differ, "ANGLE:", a.vrl.angle, b.vrl.angle);
    zun_diff_char(routine, s, differ, "PTYPE:", projnam(a.vrl.ptyp), projnam(b.vrl.ptyp));
    zun_diff_inte(routine, s, differ, "X_AXIS:", a.vrl.x_axis, b.vrl.x_axis);
    zun_diff_inte(routine, s, differ, "Y_AXIS:", a.vrl.y_axis, b.vrl.y_axis);
}

void zib_diff_spectroscopy(const header &a, const header &b) {
    const char *s = "Spectroscopy";
    if (zib_diff_presec(s, a.vrl.spec_words, b.vrl.spec_words)) return;
    bool differ = false;
    zun_diff_char(routine, s, differ, "LINE:", a.line, b.line);
    zun_diff_dble(routine, s, differ, "FREQRES:", a.vrl.freqres, b.vrl.freqres);
    zun_diff_dble(routine, s, differ, "IMAGFRE:", a.vrl.imagfre, b.vrl.imagfre);
    zun_diff_dble(routine, s, differ, "RESTFRE:", a.vrl.restfre, b.vrl.restfre);
    zun_diff_real(routine, s, differ, "VELRES:", a.vrl.velres, b.vrl.velres);
    zun_diff_real(routine, s, differ, "VELOFF:", a.vrl.veloff, b.vrl.veloff);
    zun_diff_inte(routine, s, differ, "F_AXIS:", a.vrl.f_axis, b.vrl.f_axis);
    zun_diff_real(routine, s, differ, "DOPPLER:", a.vrl.doppler, b.vrl.doppler);
    zun_diff_inte(routine, s, differ, "VTYPE:", a.vrl.vtype, b.vrl.vtype);
}

void zib_diff_resolution(const header &a, const header &b) {
    const char *s = "Resolution";
    if (zib_diff_presec(s, a.vrl.reso_words, b.vrl.reso_words)) return;
    bool differ = false;
    zun_diff_real(routine, s, differ, "MAJOR:", a.vrl.major, b.vrl.major);
    zun_diff_real(routine, s, differ, "MINOR:", a.vrl.minor, b.vrl.minor);
    zun_diff_real(routine, s, differ, "PA:", a.vrl.pa, b.vrl.pa);
}

void zib_diff_noise(const header &a, const header &b) {
    const char *s = "Noise";
    if (zib_diff_presec(s, a.vrl.nois_words, b.vrl.nois_words)) return;
    bool differ = false;
    zun_diff_real(routine, s, differ, "NOISE:", a.vrl.noise, b.vrl.noise);
    zun_diff_real(routine, s, differ, "RMS:", a.vrl.rms, b.vrl.rms);
}

void zib_diff_astrometry(const header &a, const header &b) {
    const char *s = "Astrometry";
    if (zib_diff_presec(s, a.vrl.astr_words, b.vrl.astr_words)) return;
    bool differ = false;
    zun_diff_real(routine, s, differ, "MU[1]:", a.vrl.mura, b.vrl.mura);
    zun_diff_real(routine, s, differ, "MU[2]:", a.vrl.mudec, b.vrl.mudec);
    zun_diff_real(routine, s, differ, "PARALLAX:", a.vrl.parallax, b.vrl.parallax);
}

void zib_diff_telescope(const header &a, const header &b) {
    const char *s = "Telescope";
    if (zib_diff_presec(s, a.vrl.tele_words, b.vrl.tele_words)) return;
    bool differ = false;
    zun_diff_inte(routine, s, differ, "NTEL:", a.vrl.nteles, b.vrl.nteles);
    const int n = std::min({a.vrl.nteles, b.vrl.nteles, static_cast<int>(a.vrl.teles.size()),
                            static_cast<int>(b.vrl.teles.size())});
    for (int i = 0; i < n; ++i)
        zun_diff_char(routine, s, differ, "TEL" + idx(i + 1) + "%NAME:", a.vrl.teles[i].name, b.vrl.teles[i].name);
}

void zib_diff_uvdescr(const header &a, const header &b) {
    const char *s = "UV Description";
    if (zib_diff_presec(s, a.vrl.uvda_words, b.vrl.uvda_words)) return;
    bool differ = false;
    zun_diff_inte(routine, s, differ, "VERSION_UV:", a.vrl.version_uv, b.vrl.version_uv);
    zun_diff_inte(routine, s, differ, "NCHAN:", a.vrl.nchan, b.vrl.nchan);
    zun_diff_long(routine, s, differ, "NVISI:", a.vrl.nvisi, b.vrl.nvisi);
    zun_diff_inte(routine, s, differ, "NSTOKES:", a.vrl.nstokes, b.vrl.nstokes);
    zun_diff_inte(routine, s, differ, "NATOM:", a.vrl.natom, b.vrl.natom);
    zun_diff_real(routine, s, differ, "BASEMIN:", a.vrl.basemin, b.vrl.basemin);
    zun_diff_real(routine, s, differ, "BASEMAX:", a.vrl.basemax, b.vrl.basemax);
}

// Data-descriptor items; true when they agree.
bool zib_diff_datadims(const zib_vardesc &a, const zib_vardesc &b) {
    const char *s = "Data descriptor";
    bool differ = false;
    zun_diff_inte(routine, s, differ, "TYPE:", a.type, b.type);
    zun_diff_inte(routine, s, differ, "NDIM:", a.ndim, b.ndim);
    const int n = std::clamp(std::min(a.ndim, b.ndim), 0, zib_maxdims);
    for (int i = 0; i < n; ++i) zun_diff_long(routine, s, differ, "DIM[" + idx(i + 1) + "]:", a.dims[i], b.dims[i]);
    return !differ;
}

void zib_diff_image(const zib_vardesc &a, const zib_vardesc &b) {
    if (!zib_diff_datadims(a, b)) return;
    if (a.type != zib_type_real) {
        var_message(seve.w, routine, "Data not compared (only R*4 implemented)");
        return;
    }
    zun_diff_datar4(routine, static_cast<const float *>(a.addr), static_cast<const float *>(b.addr), desc_nelem(a));
}

// First word of a column, per visibility (rows of dims(1) words).
void zib_diff_uvtcolumn(const zib_vardesc &a, const header &ha, const zib_vardesc &b, const header &hb,
                        int code, bool &daps_said) {
    const int sa = ha.vrl.column_size[code - 1], sb = hb.vrl.column_size[code - 1];
    if (sa < 1 && sb < 1) return;
    std::string name = uv_column_name(code);
    name.resize(8, ' ');
    std::string text;
    if (sb < 1) text = "Only in first UV table: " + name + " column";
    else if (sa < 1) text = "Only in second UV table: " + name + " column";
    else {
        const std::int64_t nv = std::min(a.dims[1], b.dims[1]);
        const float *pa = static_cast<const float *>(a.addr), *pb = static_cast<const float *>(b.addr);
        const std::int64_t ca = ha.vrl.column_pointer[code - 1] - 1, cb = hb.vrl.column_pointer[code - 1] - 1;
        if (ca < 0 || cb < 0 || ca >= a.dims[0] || cb >= b.dims[0]) return;
        for (std::int64_t v = 0; v < nv; ++v)
            if (!nearly_equal_r4_0d(pa[v * a.dims[0] + ca], pb[v * b.dims[0] + cb], 1.0e-6f)) {
                text = name + " column data";
                break;
            }
        if (text.empty()) return;
    }
    if (!daps_said) {
        var_message(seve.r, routine, "UV DAPS differ");
        daps_said = true;
    }
    var_message(seve.r, routine, "  " + text);
}

void zib_diff_uvtdata(const zib_vardesc &a, const header &ha, const zib_vardesc &b, const header &hb) {
    const std::int64_t wa = ha.vrl.lcol - ha.vrl.fcol, wb = hb.vrl.lcol - hb.vrl.fcol;
    if (wa != wb) {
        var_message(seve.w, routine, "UV data block sizes, can not compare UV data");
        return;
    }
    const std::int64_t fa = ha.vrl.fcol - 1, fb = hb.vrl.fcol - 1;
    if (fa < 0 || fb < 0 || fa + wa >= a.dims[0] || fb + wb >= b.dims[0]) return;
    const std::int64_t nv = std::min(a.dims[1], b.dims[1]);
    const float *pa = static_cast<const float *>(a.addr), *pb = static_cast<const float *>(b.addr);
    for (std::int64_t v = 0; v < nv; ++v)
        if (!nearly_equal_r4_1d(pa + v * a.dims[0] + fa, pb + v * b.dims[0] + fb, wa + 1, 1.0e-6f)) {
            var_message(seve.r, routine, "UV DATA differ");
            return;
        }
}

void zib_diff_uvt(const zib_vardesc &a, const header &ha, const zib_vardesc &b, const header &hb) {
    if (ha.vrl.nvisi != hb.vrl.nvisi) {
        var_message(seve.w, routine, "Number of visibilities do not match, can not compare UV data");
        return;
    }
    // Rows of one visibility each: only 4-byte data laid out in that order
    // can be read this way.
    if (a.type != zib_type_real || b.type != zib_type_real || a.ndim < 2 || b.ndim < 2) {
        var_message(seve.w, routine, "Data not compared (only R*4 implemented)");
        return;
    }
    bool daps_said = false;
    for (int code = 1; code <= vorlan_ncodes; ++code) zib_diff_uvtcolumn(a, ha, b, hb, code, daps_said);
    zib_diff_uvtdata(a, ha, b, hb);
}

std::string trimmed_code(const std::string &s) {
    std::string t = s;
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

bool is_uv(const header &h) {
    const std::string u = trimmed_code(h.code[0]);
    return u == "UV-DATA" || u == "UV-RAW";
}

void zib_diff_datadescr(const zib_vardesc &a, const zib_vardesc &b) {
    if (a.header_addr && b.header_addr) {
        const header &ha = *static_cast<const header *>(a.header_addr);
        const header &hb = *static_cast<const header *>(b.header_addr);
        if (is_uv(ha) && is_uv(hb)) return zib_diff_uvt(a, ha, b, hb);
    }
    zib_diff_image(a, b);
}

// One operand: a variable's descriptor, or a file read whole for the command.
struct operand {
    zib_vardesc desc;
    std::unique_ptr<header> file;   // set when read from a file
    ~operand() {
        if (!file) return;
        bool e = false;
        if (file->slot != 0) qdf_close_image(*file, e);
        qdf_release_data(*file);
    }
};

void *owned_data(header &h) {
    for (void *p : {static_cast<void *>(h.r4_1d.data.data()), static_cast<void *>(h.r4_2d.data.data()),
                    static_cast<void *>(h.r4_3d.data.data()), static_cast<void *>(h.r4_4d.data.data()),
                    static_cast<void *>(h.r8_1d.data.data()), static_cast<void *>(h.r8_2d.data.data()),
                    static_cast<void *>(h.r8_3d.data.data()), static_cast<void *>(h.r8_4d.data.data()),
                    static_cast<void *>(h.i4_1d.data.data()), static_cast<void *>(h.i4_2d.data.data()),
                    static_cast<void *>(h.i4_3d.data.data()), static_cast<void *>(h.i4_4d.data.data())})
        if (p) return p;
    return nullptr;
}

void getarg(std::string_view line, int n, operand &op, bool &error) {
    std::string name;
    int len = 0;
    zib_ch(line, 0, n, name, 512, len, true, error);
    if (error) return;
    name.resize(static_cast<std::size_t>(std::max(len, 0)));
    zib_varkey key;
    key.set(name);
    if (const int slot = zib_findvar(key); slot != 0) {
        op.desc = zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc;
        if (op.desc.header_addr) zib_header_sync(*static_cast<header *>(op.desc.header_addr));
        return;
    }
    try {
        op.file = std::make_unique<header>();
    } catch (const std::bad_alloc &) {
        var_message(2, routine, "Memory allocation failure");
        error = true;
        return;
    }
    header &h = *op.file;
    vorlan_null(h);
    h.vrl.form = 0;  // any data format
    qdf_read_vorlan(h, name, ".qdf", error);
    if (error) return;
    zib_vardesc &d = op.desc;
    d = zib_vardesc{};
    d.type = h.vrl.form;
    d.ndim = std::clamp(h.vrl.ndim, 0, zib_maxdims);
    for (int i = 0; i < zib_maxdims; ++i) d.dims[i] = i < d.ndim ? h.vrl.dim[i] : 1;
    d.addr = owned_data(h);
    d.size = d.addr ? zib_type_words(d.type, desc_nelem(d)) : 0;
    d.header_addr = &h;
}

} // namespace

void zib_diff_headers(const vorlan_header &a, const vorlan_header &b, bool &) {
    zib_diff_general(a, b);
    zib_diff_dimension(a, b);
    zib_diff_blanking(a, b);
    zib_diff_extrema(a, b);
    zib_diff_coordinate(a, b);
    zib_diff_description(a, b);
    zib_diff_position(a, b);
    zib_diff_projection(a, b);
    zib_diff_spectroscopy(a, b);
    zib_diff_resolution(a, b);
    zib_diff_noise(a, b);
    zib_diff_astrometry(a, b);
    zib_diff_telescope(a, b);
    zib_diff_uvdescr(a, b);
}

void zib_diff_descriptors(const zib_vardesc &a, const zib_vardesc &b, float, bool &error) {
    if (a.header_addr && b.header_addr)
        zib_diff_headers(*static_cast<const header *>(a.header_addr), *static_cast<const header *>(b.header_addr),
                         error);
    else if (a.header_addr)
        var_message(seve.r, routine, "Only first argument provides a header");
    else if (b.header_addr)
        var_message(seve.r, routine, "Only second argument provides a header");
    if (a.addr && b.addr) zib_diff_datadescr(a, b);
    else if (a.addr)
        var_message(seve.r, routine, "Only first argument provides data");
    else if (b.addr)
        var_message(seve.r, routine, "Only second argument provides data");
}

void zib_diff(std::string_view line, bool &error) {
    operand first, second;
    getarg(line, 1, first, error);
    if (error) return;
    getarg(line, 2, second, error);
    if (error) return;
    zib_diff_descriptors(first.desc, second.desc, 1.0e-6f, error);
}
