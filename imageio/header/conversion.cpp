#include "imageio/header/conversion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/spectral.h"
#include "system/message.h"

qio_text12 qio_to_text12(std::string_view s) {
    qio_text12 t;
    t.fill(' ');
    std::memcpy(t.data(), s.data(), std::min<std::size_t>(s.size(), 12));
    return t;
}

std::string qio_from_text12(const qio_text12 &t) {
    std::string s(t.data(), 12);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

namespace {

bool all_zero(const qio_text12 &t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c == '\0'; });
}

std::string upper(std::string s) {
    for (auto &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool is_uv_title(std::string_view type) { return type.size() >= 9 && type.substr(7, 2) == "UV"; }

std::string num(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", x);
    return buf;
}

// A version-2 image with every field cleared.
void clear_hd64(qio_hd64 &m) {
    m = qio_hd64{};
    m.form = 0;
    m.nhb = 0;
    m.version_qdf = 0;
    m.gene = 0;
    m.blan_words = 0;
    m.blank = {0.0f, 0.0f};
    m.conv_words = 0;
    for (auto &c : m.convert) c = {0.0, 0.0, 0.0};
    m.desc_words = 0;
    m.posi_words = 0;
    m.epoc = 0.0f;
    m.proj_words = 0;
    m.spec_words = 0;
    m.vtype = 0;
    m.tele_marker = 0;
    m.version_uv = 0;
    m.nlead = 0;
}

const char *fac_rd = "QDF_HD64_TO_VORLAN_V2";
const char *fac_wr = "QDF_VORLAN_V2_TO_HD64";

} // namespace

void qio_hd64_to_vorlan_v2(const qio_hd64 &m, vorlan_header &h, bool &error) {
    auto &v = h.vrl;
    h.type = qio_from_text12(m.title);
    v.form = m.form;
    v.ndb = m.ndb;
    v.type_qdf = m.type_qdf;
    if (m.ndim > 7 || m.ndim < 0) {
        qio_message(seve.e, fac_rd, "Too many dimensions for current VORLAN format");
        error = true;
        return;
    }
    v.dim.fill(1);
    v.ndim = m.ndim;
    for (int k = 0; k < m.ndim; ++k) v.dim[k] = m.dim[k];
    v.gene = 16;
    v.blan_words = m.blan_words;
    v.blank = m.blank;
    auto take = [](std::int32_t image_words, std::int32_t &words, int fixed) {
        words = image_words != 0 ? fixed : 0;
        return image_words != 0;
    };
    if (take(m.extr_words, v.extr_words, 6)) {
        v.min = m.min;
        v.max = m.max;
        v.minloc = m.minloc;
        v.maxloc = m.maxloc;
    }
    if (take(m.conv_words, v.conv_words, 42)) v.convert = m.convert;
    if (take(m.desc_words, v.desc_words, 24)) {
        h.unit = qio_from_text12(m.unit);
        for (int k = 0; k < std::max(4, m.ndim); ++k)
            if (!all_zero(m.code[k])) h.code[k] = qio_from_text12(m.code[k]);
    }
    if (take(m.posi_words, v.posi_words, 15)) {
        h.system = qio_from_text12(m.system);
        h.source = qio_from_text12(m.source);
        v.ra = m.ra;
        v.dec = m.dec;
        v.lii = m.lii;
        v.bii = m.bii;
        v.epoc = m.epoc;
    }
    if (take(m.proj_words, v.proj_words, 9)) {
        v.a0 = m.a0;
        v.d0 = m.d0;
        v.angle = m.angle;
        v.ptyp = m.ptyp;
        v.x_axis = m.x_axis;
        v.y_axis = m.y_axis;
    }
    if (take(m.spec_words, v.spec_words, 14)) {
        v.freqres = m.freqres;
        v.imagfre = m.imagfre;
        v.restfre = m.restfre;
        v.velres = m.velres;
        v.veloff = m.veloff;
        v.doppler = m.doppler;
        v.f_axis = m.f_axis;
        h.line = qio_from_text12(m.line);
        v.vtype = m.vtype;
    }
    if (take(m.reso_words, v.reso_words, 3)) {
        v.major = m.major;
        v.minor = m.minor;
        v.pa = m.pa;
    }
    if (take(m.nois_words, v.nois_words, 2)) {
        v.noise = m.noise;
        v.rms = m.rms;
    }
    if (take(m.astr_words, v.astr_words, 3)) {
        v.mura = m.mura;
        v.mudec = m.mudec;
        v.parallax = m.parallax;
    }
    if (m.uvda_words != 0) {
        if (!is_uv_title(h.type)) {
            qio_message(seve.e, fac_rd, "UV Data Section for non UV dataset");
            qio_message(seve.w, fac_rd,
                        "uvda_words " + std::to_string(m.uvda_words) + " " +
                            std::to_string(v.uvda_words) + " " + h.type);
            error = true;
            return;
        }
        if (v.proj_words == 0) {
            v.ptyp = 3;
            v.a0 = v.ra;
            v.d0 = v.dec;
            qio_message(seve.w, fac_rd, "No projection information, Assumed Azimuthal around RA and DEC");
        }
        v.nchan = m.nchan;
        v.nvisi = m.nvisi;
        v.nstokes = m.nstokes;
        v.basemin = m.basemin;
        v.basemax = m.basemax;
        v.fcol = m.fcol;
        v.lcol = m.lcol;
        v.nlead = m.nlead;
        v.ntrail = m.ntrail;
        v.column_pointer = m.column_pointer;
        v.column_size = m.column_size;
        v.order = m.order;
        v.nfreq = m.nfreq;
        v.atoms = m.atoms;
        v.natom = 3;
        v.uvda_words = 18 + 2 * (v.nlead + v.ntrail);
        v.freqs.clear();
        v.stokes.clear();
        if (v.nfreq != 0) {
            v.freqs = m.freqs;
            v.stokes = m.stokes;
            v.freqs.resize(static_cast<std::size_t>(std::max(v.nfreq, 0)), 0.0);
            v.stokes.resize(static_cast<std::size_t>(std::max(v.nfreq, 0)), 0);
        } else if (std::abs(v.order) == 100) {
            v.stokes = m.stokes;
            v.stokes.resize(static_cast<std::size_t>(std::max(v.nstokes, 0)), 0);
        }
        v.version_uv = m.version_uv;
        qdf_uv_doppler(h, code_version_uvt_current);
    } else {
        v.uvda_words = 0;
    }
    v.tele_words = m.tele_words;
    if (m.tele_words != 0) {
        v.teles.assign(static_cast<std::size_t>(std::max(m.nteles, 0)), vorlan_telescope{});
        for (std::size_t k = 0; k < v.teles.size() && k < m.teles.size(); ++k) v.teles[k] = m.teles[k];
        v.nteles = m.nteles;
        v.tele_marker = m.tele_marker;
    }
}

void qio_vorlan_v2_to_hd64(vorlan_header &h, qio_hd64 &m, bool &error) {
    auto &v = h.vrl;
    clear_hd64(m);
    m.version_qdf = 20;
    m.gene = 16;
    m.nhb = 2;
    m.title = qio_to_text12(h.type);
    m.form = v.form;
    m.ndb = v.ndb;
    m.type_qdf = v.type_qdf;
    m.ndim = v.ndim;
    m.dim = v.dim;
    m.blan_words = v.blan_words;
    m.blank = v.blank;
    m.extr_words = v.extr_words;
    m.conv_words = v.conv_words;
    m.desc_words = v.desc_words;
    m.posi_words = v.posi_words;
    m.proj_words = v.proj_words;
    m.spec_words = v.spec_words;
    m.reso_words = v.reso_words;
    m.nois_words = v.nois_words;
    m.astr_words = v.astr_words;
    if (v.extr_words != 0) {
        m.min = v.min;
        m.max = v.max;
        m.minloc = v.minloc;
        m.maxloc = v.maxloc;
    }
    if (v.conv_words != 0)
        m.convert = v.convert;
    else
        for (auto &c : m.convert) c = {1.0, 1.0, 1.0};
    for (auto &c : h.code) c = upper(c);
    h.system = upper(h.system);
    if (v.desc_words != 0) {
        m.unit = qio_to_text12(h.unit);
        for (int k = 0; k < 7; ++k) m.code[k] = qio_to_text12(h.code[k]);
    }
    if (v.posi_words != 0) {
        m.source = qio_to_text12(h.source);
        m.system = qio_to_text12(h.system);
        m.ra = v.ra;
        m.dec = v.dec;
        m.lii = v.lii;
        m.bii = v.bii;
        m.epoc = v.epoc;
    }
    if (v.proj_words != 0) {
        m.a0 = v.a0;
        m.d0 = v.d0;
        m.angle = v.angle;
        m.ptyp = v.ptyp;
        m.x_axis = v.x_axis;
        m.y_axis = v.y_axis;
    }
    if (v.spec_words != 0) {
        m.freqres = v.freqres;
        m.imagfre = v.imagfre;
        m.restfre = v.restfre;
        m.velres = v.velres;
        m.veloff = v.veloff;
        m.doppler = v.doppler;
        m.f_axis = v.f_axis;
        m.line = qio_to_text12(h.line);
        m.vtype = v.vtype;
    }
    if (v.reso_words != 0) {
        m.major = v.major;
        m.minor = v.minor;
        m.pa = v.pa;
    }
    if (v.nois_words != 0) {
        m.noise = v.noise;
        m.rms = v.rms;
    }
    if (v.astr_words != 0) {
        m.mura = v.mura;
        m.mudec = v.mudec;
        m.parallax = v.parallax;
    }
    m.tele_words = v.tele_words;
    if (v.tele_words != 0) {
        m.nteles = v.nteles;
        if (v.nteles <= 0) {
            qio_message(seve.w, fac_wr, "Removed empty telescope description");
            m.tele_words = 0;
            m.nteles = 0;
        } else {
            m.teles.assign(static_cast<std::size_t>(v.nteles), vorlan_telescope{});
            for (std::size_t k = 0; k < m.teles.size() && k < v.teles.size(); ++k) m.teles[k] = v.teles[k];
            m.tele_marker = v.tele_marker;
        }
    }
    m.uvda_words = v.uvda_words;
    qio_message(seve.d, fac_wr, "UV info UVDA_WORDS " + std::to_string(m.uvda_words) + " " + h.type);
    // The blocks the encoder really needs, whatever the estimates below say.
    auto fit_blocks = [&m] { m.nhb = std::max(m.nhb, qio_hd64_blocks(m)); };
    if (m.uvda_words == 0) {
        if (std::abs(v.type_qdf) == 10) {
            qio_message(seve.e, fac_wr, "No UV Data Section for UV dataset");
            error = true;
            return;
        }
        if (m.nteles != 0) {
            m.nhb = static_cast<std::int32_t>(std::min<std::int64_t>((10 * std::int64_t{m.nteles} + 173) / 128 + 1, 1024));
            fit_blocks();
            qio_message(seve.d, fac_wr,
                        "Set hd64%nhb = " + std::to_string(m.nhb) + " for Nteles = " +
                            std::to_string(m.nteles));
        }
        return;
    }
    if (!is_uv_title(h.type)) {
        qio_message(seve.e, fac_wr, "UV Data Section for non UV dataset");
        error = true;
        return;
    }
    m.nchan = v.nchan;
    m.nvisi = v.nvisi;
    m.nstokes = v.nstokes;
    m.natom = v.natom;
    m.order = v.order;
    m.basemin = v.basemin;
    m.basemax = v.basemax;
    m.column_pointer = v.column_pointer;
    m.column_size = v.column_size;
    m.version_uv = v.version_uv;
    m.atoms = v.atoms; // the atom codes travel with the table
    bool bad = false;
    qio_setuv(m, bad);
    if (bad) {
        qio_message(seve.e, fac_wr, "Inconsistent UV pointers");
        error = true;
        return;
    }
    m.nfreq = v.nfreq;
    m.uvda_words = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        18 + std::int64_t{m.nlead} + m.ntrail + 3 * std::int64_t{m.nfreq}, INT32_MIN, INT32_MAX));
    if (m.nfreq != 0) {
        m.nhb = static_cast<std::int32_t>(
            std::min<std::int64_t>((3 * std::int64_t{m.nfreq} + 10 * std::int64_t{m.nteles} + 129) / 128 + 2, 1024));
        if (m.nhb > 16) {
            qio_message(seve.e, fac_wr, "UV Table header is too long");
            error = true;
            return;
        }
        m.freqs = v.freqs;
        m.stokes = v.stokes;
        m.freqs.resize(static_cast<std::size_t>(std::max(m.nfreq, 0)), 0.0);
        m.stokes.resize(static_cast<std::size_t>(std::max(m.nfreq, 0)), 0);
    } else if (std::abs(m.order) == 100) {
        if (m.nstokes + m.nlead + m.ntrail > 29) m.nhb += 1;
        if (v.stokes.empty() && m.nstokes > 0) {
            qio_message(seve.e, fac_wr, "Programming error -- Stokes parameters not allocated ");
            m.stokes.assign(static_cast<std::size_t>(m.nstokes), 0);
        } else {
            m.stokes = v.stokes;
            m.stokes.resize(static_cast<std::size_t>(std::max(m.nstokes, 0)), 0);
        }
    }
    fit_blocks();
}

void qio_setuv(vorlan_vrl &v, bool &error) {
    const char *fac = "QIO_SETUV";
    std::int64_t last = 0;
    for (int c = 1; c <= 28; ++c) {
        std::int32_t &p = v.column_pointer[c - 1];
        std::int32_t &s = v.column_size[c - 1];
        if (p != 0 && s == 0) s = 1;
        if (p < 0 || (p == 0 && s != 0) || s < 0) {
            qio_message(seve.e, fac,
                        "Inconsistent size " + std::to_string(c) + " " + std::to_string(p) + " " +
                            std::to_string(s));
            error = true;
            return;
        }
        if (p != 0) last = std::max<std::int64_t>(last, std::int64_t{p} + s - 1);
        qio_message(seve.d, fac,
                    "checked " + std::to_string(c) + " " + std::to_string(p) + " " +
                        std::to_string(s) + " " + std::to_string(last));
    }
    // Words used by the columns, as intervals.
    auto covered = [&](std::int64_t word) {
        for (int c = 0; c < 28; ++c) {
            const std::int64_t p = v.column_pointer[c], s = v.column_size[c];
            if (p != 0 && s >= 1 && word >= p && word <= p + s - 1) return c;
        }
        return -1;
    };
    std::int64_t fcol = 1;
    for (int c; (c = covered(fcol)) >= 0;)
        fcol = std::int64_t{v.column_pointer[c]} + v.column_size[c];
    std::int64_t next_used = 0;
    for (int c = 0; c < 28; ++c) {
        const std::int64_t p = v.column_pointer[c];
        if (p != 0 && v.column_size[c] >= 1 && p > fcol && (next_used == 0 || p < next_used))
            next_used = p;
    }
    v.fcol = static_cast<std::int32_t>(fcol);
    v.lcol = next_used != 0 ? static_cast<std::int32_t>(next_used - 1) : 0;
    v.nlead = v.fcol - 1;
    if (v.lcol != 0) {
        std::int64_t trail = 0;
        for (int c = 0; c < 28; ++c)
            if (v.column_pointer[c] > v.lcol) trail += v.column_size[c];
        v.ntrail = static_cast<std::int32_t>(trail);
    } else {
        v.ntrail = 0;
        v.lcol = static_cast<std::int32_t>(v.type_qdf == -10 ? v.dim[1] : v.dim[0]);
    }
    qio_message(seve.d, fac, "Found hd64%fcol = " + std::to_string(v.fcol));
    qio_message(seve.d, fac, "Found hd64%lcol = " + std::to_string(v.lcol));
    qio_message(seve.d, fac,
                "Found hd64%nlead = " + std::to_string(v.nlead) + " %trail = " + std::to_string(v.ntrail));
    // Header blocks for the channel frequencies and telescopes, counted in 8
    // bytes: a damaged count neither overflows nor passes (the frequency list
    // refuses it).
    const auto blocks = [](std::int64_t words) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>((words + 129) / 128 + 2, 2, 1024));
    };
    if (v.nfreq != 0) {
        qio_setuv_freq(v, error);
        if (error) return;
        v.nhb = blocks(3 * std::int64_t{v.nfreq} + 10 * std::int64_t{v.nteles});
        qio_message(seve.i, fac,
                    "Set hd64%nhb = " + std::to_string(v.nhb) + " because of Nfreq " +
                        std::to_string(v.nfreq));
    } else if (v.nteles != 0) {
        v.nhb = blocks(10 * std::int64_t{v.nteles});
    }
}

void qio_setuv_freq(vorlan_vrl &v, bool &error) {
    const char *fac = "QIO_SETUV_FREQ";
    constexpr double c_kms = qdf_clight_kms;
    if (v.nfreq == 0) return;
    if (v.nfreq < 0 || static_cast<std::size_t>(v.nfreq) > v.freqs.size() || v.f_axis < 1 ||
        v.f_axis > 7) {
        qio_message(seve.e, fac, "Invalid channel frequency list");
        error = true;
        return;
    }
    const int f = v.f_axis - 1;
    auto linearized = [&] {
        v.ref(f) = 1.0;
        v.val(f) = v.freqs[0];
        v.restfre = v.freqs[0];
        v.velres = static_cast<float>(-v.freqres / v.freqs[0] * c_kms);
        std::vector<double>().swap(v.freqs);
        std::vector<std::int32_t>().swap(v.stokes);
        v.nfreq = 0;
        qio_message(seve.i, fac, "Frequency axis was linearized");
    };
    if (v.nfreq == 1) {
        linearized();
        return;
    }
    double m = 0, big = 0;
    for (int i = 0; i + 1 < v.nfreq; ++i) {
        const double step = v.freqs[i + 1] - v.freqs[i];
        if (i == 0 || step < m) m = step;
        if (i == 0 || step > big) big = step;
    }
    const double spread = (big - m) / std::max(std::abs(big), std::abs(m));
    if (spread < 0.001) {
        // the step with the index of the axis (the last one for short lists)
        const int i = std::min(f + 1, v.nfreq - 1);
        v.inc(f) = v.freqs[i] - v.freqs[i - 1];
        linearized();
        return;
    }
    qio_message(seve.i, fac, "Keeping non-contiguous Frequency axis");
    qio_message(seve.i, fac, "   Steps:  Min " + num(m) + ",  Max " + num(big));
    double sum = 0;
    for (int i = 0; i < v.nfreq; ++i) sum += v.freqs[i];
    const double mean = sum / v.nfreq;
    v.restfre = mean;
    v.velres = static_cast<float>(-v.freqres / mean * c_kms);
    v.val(f) = mean;
    v.ref(f) = (v.nfreq + 1) / 2.0;
}

void qio_hd32_to_vorlan_v2(const qio_hd32 &m, vorlan_header &h) {
    auto &v = h.vrl;
    const auto &g = m.sec[sec32_general];
    h.type = qio_from_text12(m.title);
    v.form = m.form;
    v.ndb = m.ndb;
    v.version_qdf = 10;
    if (h.type == "VORLAN_IMAGE") {
        v.type_qdf = 0;
    } else if (h.type == "VORLAN_UVFIL") {
        v.type_qdf = 10;
    } else if (h.type == "VORLAN_UVDAT" || h.type == "VORLAN_UVSOR") {
        h.type = "VORLAN_UVFIL";
        v.type_qdf = 10;
    } else {
        zunout("QIO_RIH Unsupported image type " + h.type);
        v.type_qdf = 0;
    }
    v.gene = 16;
    v.ndim = hd32_get<std::int32_t>(g, hd32::ndim);
    if (v.ndim < 0 || v.ndim > 4) {
        qio_message(seve.w, "QDF", "Damaged header: " + std::to_string(v.ndim) + " axes, 4 kept");
        v.ndim = std::clamp(v.ndim, 0, 4);
    }
    for (int k = 0; k < 4; ++k) v.dim[k] = hd32_get<std::int32_t>(g, hd32::dim + k);
    for (int k = 4; k < 7; ++k) v.dim[k] = 1;
    for (int i = 0; i < 12; ++i) v.convert[i / 3][i % 3] = hd32_get<double>(g, hd32::convert + 2 * i);

    const auto &b = m.sec[sec32_blanking];
    v.blan_words = b.len;
    v.blank = {hd32_get<float>(b, hd32::blank), hd32_get<float>(b, hd32::tolerance)};
    const auto &e = m.sec[sec32_extrema];
    v.extr_words = e.len;
    if (e.len != 0) {
        v.min = hd32_get<float>(e, hd32::min);
        v.max = hd32_get<float>(e, hd32::max);
        v.minloc = {};
        v.maxloc = {};
        for (int k = 0; k < 4; ++k) {
            v.minloc[k] = hd32_get<std::int32_t>(e, hd32::locs + 2 * k);
            v.maxloc[k] = hd32_get<std::int32_t>(e, hd32::locs + 2 * k + 1);
        }
        v.extr_words = 6;
    }
    auto text_at = [](const qio_hd32_section &s, int word) {
        qio_text12 t;
        std::memcpy(t.data(), s.w.data() + word, 12);
        return t;
    };
    const auto &d = m.sec[sec32_description];
    v.desc_words = d.len;
    h.unit = qio_from_text12(text_at(d, hd32::unit));
    h.system = qio_from_text12(text_at(d, hd32::system));
    for (int k = 0; k < 4; ++k) {
        const qio_text12 c = text_at(d, hd32::code + 3 * k);
        if (!all_zero(c)) h.code[k] = qio_from_text12(c);
    }
    const auto &p = m.sec[sec32_position];
    v.posi_words = p.len;
    h.source = qio_from_text12(text_at(p, hd32::source));
    v.ra = hd32_get<double>(p, hd32::ra);
    v.dec = hd32_get<double>(p, hd32::dec);
    v.lii = hd32_get<double>(p, hd32::lii);
    v.bii = hd32_get<double>(p, hd32::bii);
    v.epoc = hd32_get<float>(p, hd32::epoc);
    const auto &pr = m.sec[sec32_projection];
    v.proj_words = pr.len;
    v.ptyp = hd32_get<std::int32_t>(pr, hd32::ptyp);
    v.a0 = hd32_get<double>(pr, hd32::a0);
    v.d0 = hd32_get<double>(pr, hd32::d0);
    v.angle = hd32_get<double>(pr, hd32::angle);
    v.x_axis = hd32_get<std::int32_t>(pr, hd32::x_axis);
    v.y_axis = hd32_get<std::int32_t>(pr, hd32::y_axis);
    const auto &s = m.sec[sec32_spectroscopy];
    v.spec_words = s.len;
    h.line = qio_from_text12(text_at(s, hd32::line));
    v.freqres = hd32_get<double>(s, hd32::freqres);
    v.imagfre = hd32_get<double>(s, hd32::imagfre);
    v.restfre = hd32_get<double>(s, hd32::restfre);
    v.velres = hd32_get<float>(s, hd32::velres);
    v.veloff = hd32_get<float>(s, hd32::veloff);
    v.f_axis = hd32_get<std::int32_t>(s, hd32::f_axis);
    v.doppler = 0.0f;
    v.vtype = 1;
    qio_message(seve.w, "QDF", "UNKNOWN Velocity type defaulted to LSR");
    const auto &r = m.sec[sec32_resolution];
    v.reso_words = r.len;
    v.major = hd32_get<float>(r, 0);
    v.minor = hd32_get<float>(r, 1);
    v.pa = hd32_get<float>(r, 2);
    const auto &n = m.sec[sec32_noise];
    v.nois_words = n.len;
    v.noise = hd32_get<float>(n, 0);
    v.rms = hd32_get<float>(n, 1);
    const auto &a = m.sec[sec32_propermotion];
    v.astr_words = a.len;
    v.mura = hd32_get<float>(a, 0);
    v.mudec = hd32_get<float>(a, 1);
    v.parallax = hd32_get<float>(a, 2);

    if (h.type == "VORLAN_UVFIL") {
        if (v.proj_words == 0) {
            v.ptyp = 3;
            v.a0 = v.ra;
            v.d0 = v.dec;
            qio_message(seve.w, "QDF", "No projection information, Assumed Azimuthal around RA and DEC");
        }
        int axis = 0;
        if (h.code[0] == "RANDOM") {
            v.type_qdf = -10;
            axis = 1;
        } else {
            v.type_qdf = 10;
        }
        const std::int64_t w = std::max<std::int64_t>(v.dim[axis] - 7, 0);
        v.nstokes = 1;
        v.natom = 3;
        v.basemin = v.basemax = 0.0f;
        v.nchan = static_cast<std::int32_t>(w / 3);
        v.nvisi = v.dim[1 - axis];
        v.fcol = 8;
        v.lcol = 3 * v.nchan + 7;
        v.nlead = 7;
        v.ntrail = static_cast<std::int32_t>(w % 3);
        v.column_pointer.fill(0);
        v.column_size.fill(0);
        const int lead_codes[7] = {1, 2, 8, 4, 5, 6, 7};
        for (int i = 0; i < 7; ++i) {
            v.column_pointer[lead_codes[i] - 1] = i + 1;
            v.column_size[lead_codes[i] - 1] = 1;
        }
        for (int k = 1; k <= v.ntrail; ++k) {
            const int code = k == 1 ? 12 : 13;
            v.column_pointer[code - 1] = v.nlead + 3 * v.nstokes * v.nchan + k;
            v.column_size[code - 1] = 1;
        }
        v.uvda_words = 2 * v.ntrail + 2 * v.nlead + 18;
        v.atoms = {1, 2, 3, 0};
        v.version_uv = 20;
        qdf_uv_doppler(h, code_version_uvt_current);
    } else {
        v.uvda_words = 0;
    }
    v.tele_words = 0;
}

void qio_vorlan_v2_to_hd32(const vorlan_header &h, qio_hd32 &m) {
    const auto &v = h.vrl;
    m = qio_hd32{};
    m.title = qio_to_text12(h.type);
    m.form = v.form;
    m.ndb = static_cast<std::int32_t>(v.ndb);
    auto &g = m.sec[sec32_general];
    g.len = 29;
    hd32_put<std::int32_t>(g, hd32::ndim, v.ndim);
    for (int k = 0; k < 4; ++k) hd32_put(g, hd32::dim + k, static_cast<std::int32_t>(v.dim[k]));
    for (int i = 0; i < 12; ++i) hd32_put(g, hd32::convert + 2 * i, v.convert[i / 3][i % 3]);
    auto &b = m.sec[sec32_blanking];
    b.len = v.blan_words != 0 ? 2 : 0;
    hd32_put(b, hd32::blank, v.blank[0]);
    hd32_put(b, hd32::tolerance, v.blank[1]);
    auto &e = m.sec[sec32_extrema];
    e.len = 0;
    if (v.extr_words != 0) {
        hd32_put(e, hd32::min, v.min);
        hd32_put(e, hd32::max, v.max);
        for (int k = 0; k < std::clamp(v.ndim, 0, 4); ++k) {
            hd32_put(e, hd32::locs + 2 * k, static_cast<std::int32_t>(v.minloc[k]));
            hd32_put(e, hd32::locs + 2 * k + 1, static_cast<std::int32_t>(v.maxloc[k]));
        }
        e.len = 10;
    }
    auto put_text = [](qio_hd32_section &s, int word, const std::string &t) {
        const qio_text12 x = qio_to_text12(t);
        std::memcpy(s.w.data() + word, x.data(), 12);
    };
    // Present sections take their version-1 slot lengths.
    auto &d = m.sec[sec32_description];
    d.len = v.desc_words != 0 ? 18 : 0;
    put_text(d, hd32::unit, h.unit);
    for (int k = 0; k < 4; ++k) put_text(d, hd32::code + 3 * k, h.code[k]);
    put_text(d, hd32::system, h.system);
    auto &p = m.sec[sec32_position];
    p.len = v.posi_words != 0 ? 12 : 0;
    put_text(p, hd32::source, h.source);
    hd32_put(p, hd32::ra, v.ra);
    hd32_put(p, hd32::dec, v.dec);
    hd32_put(p, hd32::lii, v.lii);
    hd32_put(p, hd32::bii, v.bii);
    hd32_put(p, hd32::epoc, v.epoc);
    auto &pr = m.sec[sec32_projection];
    pr.len = v.proj_words != 0 ? 9 : 0;
    hd32_put(pr, hd32::ptyp, v.ptyp);
    hd32_put(pr, hd32::a0, v.a0);
    hd32_put(pr, hd32::d0, v.d0);
    hd32_put(pr, hd32::angle, v.angle);
    hd32_put(pr, hd32::x_axis, v.x_axis);
    hd32_put(pr, hd32::y_axis, v.y_axis);
    auto &s = m.sec[sec32_spectroscopy];
    s.len = v.spec_words != 0 ? 12 : 0;
    put_text(s, hd32::line, h.line);
    hd32_put(s, hd32::freqres, v.freqres);
    hd32_put(s, hd32::imagfre, v.imagfre);
    hd32_put(s, hd32::restfre, v.restfre);
    hd32_put(s, hd32::velres, v.velres);
    hd32_put(s, hd32::veloff, v.veloff);
    hd32_put(s, hd32::f_axis, v.f_axis);
    auto &r = m.sec[sec32_resolution];
    r.len = v.reso_words != 0 ? 3 : 0;
    hd32_put(r, 0, v.major);
    hd32_put(r, 1, v.minor);
    hd32_put(r, 2, v.pa);
    auto &n = m.sec[sec32_noise];
    n.len = v.nois_words != 0 ? 2 : 0;
    hd32_put(n, 0, v.noise);
    hd32_put(n, 1, v.rms);
    auto &a = m.sec[sec32_propermotion];
    a.len = v.astr_words != 0 ? 3 : 0;
    hd32_put(a, 0, v.mura);
    hd32_put(a, 1, v.mudec);
    hd32_put(a, 2, v.parallax);
    // Only UV tables carry a Doppler factor.
    if (std::abs(v.type_qdf) == 10 && v.version_uv != 20) zunout("No support of Doppler factor in Vorlan V1");
    if (v.tele_words != 0) zunout("No support for Telescope coordinates in Vorlan V1");
}
