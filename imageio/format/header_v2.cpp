#include "imageio/format/header_v2.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "system/message.h"

namespace {

constexpr const char *fac_enc = "QIO_HD64_TO_BUFFER";
constexpr const char *fac_dec = "QIO_BUFFER_TO_HD64";

// Writes fields through the converters; in measuring mode it only records
// the highest word written. A field that does not fit is not written.
struct writer {
    std::int32_t *buf;
    std::int64_t nwords;
    qio_converter r8c, r4c, i4c, i8c;
    bool measure = false;
    bool quiet = false;
    std::int64_t high = 0;
    bool overflow = false;

    bool room(std::int64_t pos, std::int64_t n) {
        if (n <= 0) return false;
        if (pos < 1 || pos + n - 1 > nwords) {
            overflow = true;
            return false;
        }
        high = std::max(high, pos + n - 1);
        return !measure;
    }
    // Marks the words up to `last` as part of the header without writing them.
    void reach(std::int64_t last) {
        if (last > nwords) overflow = true;
        else high = std::max(high, last);
    }
    void i4(std::int64_t pos, std::int32_t v) {
        if (room(pos, 1)) i4c(&v, buf + pos - 1, 1);
    }
    void i8(std::int64_t pos, std::int64_t v) {
        if (room(pos, 2)) i8c(&v, buf + pos - 1, 1);
    }
    void r4(std::int64_t pos, float v) {
        if (room(pos, 1)) r4c(&v, buf + pos - 1, 1);
    }
    void r8(std::int64_t pos, double v) {
        if (room(pos, 2)) r8c(&v, buf + pos - 1, 1);
    }
    void text(std::int64_t pos, const char *bytes) {
        if (room(pos, 3)) std::memcpy(buf + pos - 1, bytes, 12);
    }
    void message(int kind, const std::string &text) const {
        if (!quiet) qio_message(kind, fac_enc, text);
    }
    // A line on the terminal, outside the message rules.
    void terminal(const std::string &text) const {
        if (!quiet) zunout(text);
    }
};

// Reads fields through the converters; any field outside the words given
// marks the header as damaged and reads as zero.
struct reader {
    const std::int32_t *buf;
    std::int64_t nwords;
    qio_converter r8c, r4c, i4c, i8c;
    bool bad = false;

    bool room(std::int64_t pos, std::int64_t n) {
        if (pos < 1 || n < 0 || pos + n - 1 > nwords) {
            bad = true;
            return false;
        }
        return true;
    }
    std::int32_t i4(std::int64_t pos) {
        std::int32_t v = 0;
        if (room(pos, 1)) i4c(buf + pos - 1, &v, 1);
        return v;
    }
    std::int64_t i8(std::int64_t pos) {
        std::int64_t v = 0;
        if (room(pos, 2)) i8c(buf + pos - 1, &v, 1);
        return v;
    }
    float r4(std::int64_t pos) {
        float v = 0;
        if (room(pos, 1)) r4c(buf + pos - 1, &v, 1);
        return v;
    }
    double r8(std::int64_t pos) {
        double v = 0;
        if (room(pos, 2)) r8c(buf + pos - 1, &v, 1);
        return v;
    }
    void text(std::int64_t pos, qio_text12 &t) {
        if (room(pos, 3)) std::memcpy(t.data(), buf + pos - 1, 12);
    }
};

std::int64_t uv_length(const qio_hd64 &h) {
    const std::int64_t n = static_cast<std::int64_t>(h.nlead) + h.ntrail;
    std::int64_t len = 2 * n + 18;
    if (h.nfreq > 0)
        len += 3 * static_cast<std::int64_t>(h.nfreq);
    else if (std::abs(h.order) == 100)
        len += h.nstokes;
    return len + (len & 1);
}

void encode(writer &w, qio_hd64 &h, bool &error) {
    if (!w.measure) std::fill(w.buf, w.buf + w.nwords, 0);
    if (h.ndim < 0 || h.ndim > 7) {
        w.message(seve.e, "Too many dimensions for current VORLAN format");
        error = true;
        return;
    }
    w.text(1, h.title.data());
    w.i4(4, h.form);
    w.i8(5, h.ndb);
    w.i4(7, h.nhb);
    w.i4(8, h.reserved);
    w.i4(9, h.version_qdf);
    w.i4(10, h.type_qdf);
    h.gene_position = qio_general_position;
    w.i4(11, h.gene_position);

    std::int64_t p = qio_general_position;
    // Writes one section's length and successor; returns whether it is present.
    auto section = [&](qio_sec64 s, std::int32_t &words, std::int64_t standard) {
        if (s == sec64_position) p = qio_position_position;
        if (words != 0) words = static_cast<std::int32_t>(standard);
        const std::int64_t len = words;
        w.i4(p, static_cast<std::int32_t>(len));
        w.i4(p + 1, static_cast<std::int32_t>(p + len + 2));
        h.next[s] = static_cast<std::int32_t>(p + len + 2);
        w.reach(p + len + 1);
        return len != 0;
    };
    auto advance = [&](qio_sec64 s) { p = h.next[s]; };

    h.gene = 16;
    if (section(sec64_general, h.gene, 16)) {
        w.i4(p + 2, 7);
        w.i4(p + 3, h.ndim);
        for (int k = 0; k < h.ndim; ++k) w.i8(p + 4 + 2 * k, h.dim[k]);
    }
    advance(sec64_general);
    if (section(sec64_blanking, h.blan_words, 2)) {
        w.r4(p + 2, h.blank[0]);
        w.r4(p + 3, h.blank[1]);
    }
    advance(sec64_blanking);
    if (section(sec64_extrema, h.extr_words, 6)) {
        std::int64_t imin = 0, imax = 0;
        qdf_where_to_index(imin, h.ndim, h.dim.data(), h.minloc.data());
        qdf_where_to_index(imax, h.ndim, h.dim.data(), h.maxloc.data());
        w.r4(p + 2, h.min);
        w.r4(p + 3, h.max);
        w.i8(p + 4, imin);
        w.i8(p + 6, imax);
    }
    advance(sec64_extrema);
    if (section(sec64_conversion, h.conv_words, 42)) {
        for (int k = 0; k < 7; ++k)
            for (int j = 0; j < 3; ++j) w.r8(p + 2 + 6 * k + 2 * j, h.convert[k][j]);
    }
    advance(sec64_conversion);
    if (section(sec64_description, h.desc_words, 24)) {
        w.text(p + 2, h.unit.data());
        for (int k = 0; k < h.ndim; ++k) w.text(p + 5 + 3 * k, h.code[k].data());
    }
    advance(sec64_description);
    if (section(sec64_position, h.posi_words, 15)) {
        w.text(p + 2, h.source.data());
        w.text(p + 5, h.system.data());
        w.r8(p + 8, h.ra);
        w.r8(p + 10, h.dec);
        w.r8(p + 12, h.lii);
        w.r8(p + 14, h.bii);
        w.r4(p + 16, h.epoc);
    }
    advance(sec64_position);
    if (section(sec64_projection, h.proj_words, 9)) {
        w.r8(p + 2, h.a0);
        w.r8(p + 4, h.d0);
        w.r8(p + 6, h.angle);
        w.i4(p + 8, h.ptyp);
        w.i4(p + 9, h.x_axis);
        w.i4(p + 10, h.y_axis);
    }
    advance(sec64_projection);
    if (section(sec64_spectroscopy, h.spec_words, 14)) {
        w.r8(p + 2, h.freqres);
        w.r8(p + 4, h.imagfre);
        w.r8(p + 6, h.restfre);
        w.r4(p + 8, h.velres);
        w.r4(p + 9, h.veloff);
        w.r4(p + 10, h.doppler);
        w.i4(p + 11, h.f_axis);
        w.text(p + 12, h.line.data());
        w.i4(p + 15, h.vtype);
    }
    advance(sec64_spectroscopy);
    if (section(sec64_resolution, h.reso_words, 3)) {
        w.r4(p + 2, h.major);
        w.r4(p + 3, h.minor);
        w.r4(p + 4, h.pa);
    }
    advance(sec64_resolution);
    if (section(sec64_noise, h.nois_words, 2)) {
        w.r4(p + 2, h.noise);
        w.r4(p + 3, h.rms);
    }
    advance(sec64_noise);
    if (section(sec64_propermotion, h.astr_words, 3)) {
        w.r4(p + 2, h.mura);
        w.r4(p + 3, h.mudec);
        w.r4(p + 4, h.parallax);
    }
    advance(sec64_propermotion);

    if (h.uvda_words != 0) {
        // Suspicious values are reported and kept: the library never prompts.
        if (h.nlead != 7)
            w.message(seve.w, "Suspicious value of NLEAD " + std::to_string(h.nlead) +
                                  " correct if needed");
        if (h.ntrail > 28)
            w.message(seve.w, "Suspicious value of NTRAIL " + std::to_string(h.ntrail) +
                                  " correct if needed");
    }
    if (section(sec64_uv, h.uvda_words, uv_length(h))) {
        w.i4(p + 2, h.version_uv);
        w.i4(p + 3, h.nchan);
        w.i8(p + 4, h.nvisi);
        w.i4(p + 6, h.nstokes);
        w.r4(p + 7, h.basemin);
        w.r4(p + 8, h.basemax);
        w.i4(p + 9, h.fcol);
        w.i4(p + 10, h.lcol);
        w.i4(p + 11, h.nlead);
        w.i4(p + 12, h.ntrail);
        const std::int64_t n = static_cast<std::int64_t>(h.nlead) + h.ntrail;
        // Two words per column: more columns than the largest header (1024
        // blocks) holds come from a damaged record and are not walked.
        if (h.ntrail > 28 || h.nlead < 0 || h.ntrail < 0 || 2 * n > 1024 * 128) {
            w.terminal("Cannot allocate column codes");
            error = true;
            return;
        }
        for (std::int64_t i = 1; i <= n; ++i) {
            std::int32_t code = 0, size = 0;
            for (int m = 1; m <= 28; ++m) {
                std::int64_t ptr = h.column_pointer[m - 1];
                if (ptr >= h.fcol && ptr <= h.lcol) {
                    w.terminal("Inconsistent Column Pointer #" + std::to_string(m) + " = " +
                                          std::to_string(ptr) + " in data range " +
                                          std::to_string(h.fcol) + " " + std::to_string(h.lcol));
                    continue;
                }
                if (ptr > h.lcol) ptr = ptr - h.lcol + h.nlead;
                if (ptr == i) {
                    code = m;
                    size = h.column_size[m - 1];
                    break;
                }
            }
            w.i4(p + 13 + 2 * (i - 1), code);
            w.i4(p + 14 + 2 * (i - 1), size);
        }
        const std::int64_t q = p + 13 + 2 * n;
        w.i4(q, h.order);
        w.i4(q + 1, h.nfreq);
        for (int a = 0; a < 4; ++a) w.i4(q + 2 + a, h.atoms[a]);
        const std::int64_t f = q + 6;
        auto stokes_at = [&](std::int64_t i) {
            return i < static_cast<std::int64_t>(h.stokes.size()) ? h.stokes[i] : 0;
        };
        if (h.nfreq > 0) {
            for (std::int64_t i = 0; i < h.nfreq; ++i)
                w.r8(f + 2 * i, i < static_cast<std::int64_t>(h.freqs.size()) ? h.freqs[i] : 0.0);
            for (std::int64_t i = 0; i < h.nfreq; ++i) w.i4(f + 2 * h.nfreq + i, stokes_at(i));
        } else if (std::abs(h.order) == 100) {
            for (std::int64_t i = 0; i < h.nstokes; ++i) w.i4(f + i, stokes_at(i));
        }
    }
    advance(sec64_uv);
    const std::int64_t nt = std::max(h.nteles, 0);
    if (section(sec64_telescope, h.tele_words, 10 * nt + 2)) {
        w.i4(p + 2, h.nteles);
        w.i4(p + 3, h.tele_marker);
        for (std::int64_t k = 0; k < nt; ++k) {
            const std::int64_t e = p + 4 + 10 * k;
            vorlan_telescope t;
            if (k < static_cast<std::int64_t>(h.teles.size())) t = h.teles[k];
            char name[12];
            std::memset(name, ' ', 12);
            std::memcpy(name, t.name.data(), std::min<std::size_t>(t.name.size(), 12));
            w.r8(e, t.lon);
            w.r8(e + 2, t.lat);
            w.r4(e + 4, t.alt);
            w.r4(e + 5, t.diam);
            w.text(e + 6, name);
        }
    }
    if (w.overflow) {
        w.message(seve.e, "Header does not fit in " + std::to_string(w.nwords) + " words");
        error = true;
    }
}

void decoder_defaults(qio_hd64 &h) {
    h = qio_hd64{};
    for (auto &c : h.convert) c = {0.0, 0.0, 0.0};
    h.epoc = 0.0f;
    h.vtype = 0;
    h.extr_words = 6;
    h.doppler = -1.0f;
    h.reso_words = 3;
    h.nois_words = 2;
    h.astr_words = 3;
    h.tele_words = 2;
    h.uvda_words = 74;
}

bool damaged(const char *what, bool &error) {
    qio_message(seve.e, fac_dec, std::string("Damaged header: ") + what);
    error = true;
    return false;
}

} // namespace

void qio_hd64_to_buffer(std::int64_t nwords, qio_hd64 &image, std::int32_t *buffer,
                        qio_converter r8, qio_converter r4, qio_converter i4, qio_converter i8,
                        bool &error) {
    writer w{buffer, std::max<std::int64_t>(nwords, 0), r8, r4, i4, i8};
    encode(w, image, error);
}

std::int64_t qio_hd64_length(const qio_hd64 &image) {
    qio_hd64 copy = image;
    writer w{nullptr, std::numeric_limits<std::int32_t>::max(), nullptr, nullptr, nullptr, nullptr};
    w.measure = true;
    w.quiet = true;
    bool error = false;
    encode(w, copy, error);
    return w.high;
}

std::int32_t qio_hd64_blocks(const qio_hd64 &image) {
    return static_cast<std::int32_t>((qio_hd64_length(image) + qio_block_words - 1) / qio_block_words);
}

void qio_buffer_to_hd64(std::int64_t nwords, const std::int32_t *buffer, qio_hd64 &h,
                        qio_converter r8, qio_converter r4, qio_converter i4, qio_converter i8,
                        bool &error) {
    decoder_defaults(h);
    reader r{buffer, std::max<std::int64_t>(nwords, 0), r8, r4, i4, i8};
    r.text(1, h.title);
    h.form = r.i4(4);
    h.ndb = r.i8(5);
    h.nhb = r.i4(7);
    h.reserved = r.i4(8);
    h.version_qdf = r.i4(9);
    h.type_qdf = r.i4(10);
    h.gene_position = r.i4(11);
    if (r.bad) {
        damaged("shorter than its fixed words", error);
        return;
    }

    std::int64_t p = h.gene_position;
    // Reads the length and successor of a section; false when they, or the
    // section's data, lie outside the header.
    auto section = [&](qio_sec64 s, std::int32_t &words) {
        if (s == sec64_position) p = qio_position_position;
        const std::int32_t len = r.i4(p);
        const std::int32_t next = r.i4(p + 1);
        if (r.bad || len < 0 || !r.room(p + 2, len)) return damaged("section outside the header", error);
        words = len;
        h.next[s] = next;
        return true;
    };
    auto advance = [&](qio_sec64 s) { p = h.next[s]; };

    if (!section(sec64_general, h.gene)) return;
    if (h.gene != 0) {
        h.dim.fill(1);
        h.ndim = r.i4(p + 3);
        if (h.ndim < 0 || h.ndim > 7) {
            damaged("more than 7 axes", error);
            return;
        }
        for (int k = 0; k < h.ndim; ++k) h.dim[k] = r.i8(p + 4 + 2 * k);
    }
    advance(sec64_general);
    if (!section(sec64_blanking, h.blan_words)) return;
    if (h.blan_words != 0) {
        h.blank[0] = r.r4(p + 2);
        h.blank[1] = r.r4(p + 3);
    }
    advance(sec64_blanking);
    if (!section(sec64_extrema, h.extr_words)) return;
    if (h.extr_words != 0) {
        h.min = r.r4(p + 2);
        h.max = r.r4(p + 3);
        qdf_index_to_where(r.i8(p + 4), h.ndim, h.dim.data(), h.minloc.data());
        qdf_index_to_where(r.i8(p + 6), h.ndim, h.dim.data(), h.maxloc.data());
    }
    advance(sec64_extrema);
    if (!section(sec64_conversion, h.conv_words)) return;
    if (h.conv_words != 0) {
        for (auto &c : h.convert) c = {1.0, 1.0, 1.0};
        const int nval = std::min(h.conv_words / 2, 21);
        for (int i = 0; i < nval; ++i) h.convert[i / 3][i % 3] = r.r8(p + 2 + 2 * i);
    }
    advance(sec64_conversion);
    if (!section(sec64_description, h.desc_words)) return;
    if (h.desc_words != 0) {
        r.text(p + 2, h.unit);
        for (int k = 0; k < h.ndim; ++k) r.text(p + 5 + 3 * k, h.code[k]);
    }
    advance(sec64_description);
    if (!section(sec64_position, h.posi_words)) return;
    if (h.posi_words != 0) {
        r.text(p + 2, h.source);
        r.text(p + 5, h.system);
        h.ra = r.r8(p + 8);
        h.dec = r.r8(p + 10);
        h.lii = r.r8(p + 12);
        h.bii = r.r8(p + 14);
        h.epoc = r.r4(p + 16);
    }
    advance(sec64_position);
    if (!section(sec64_projection, h.proj_words)) return;
    if (h.proj_words != 0) {
        h.a0 = r.r8(p + 2);
        h.d0 = r.r8(p + 4);
        h.angle = r.r8(p + 6);
        h.ptyp = r.i4(p + 8);
        h.x_axis = r.i4(p + 9);
        h.y_axis = r.i4(p + 10);
    }
    advance(sec64_projection);
    if (!section(sec64_spectroscopy, h.spec_words)) return;
    if (h.spec_words != 0) {
        h.freqres = r.r8(p + 2);
        h.imagfre = r.r8(p + 4);
        h.restfre = r.r8(p + 6);
        h.velres = r.r4(p + 8);
        h.veloff = r.r4(p + 9);
        h.doppler = r.r4(p + 10);
        h.f_axis = r.i4(p + 11);
        r.text(p + 12, h.line);
        h.vtype = h.spec_words > 13 ? r.i4(p + 15) : 0;
    }
    advance(sec64_spectroscopy);
    if (!section(sec64_resolution, h.reso_words)) return;
    if (h.reso_words != 0) {
        h.major = r.r4(p + 2);
        h.minor = r.r4(p + 3);
        h.pa = r.r4(p + 4);
    }
    advance(sec64_resolution);
    if (!section(sec64_noise, h.nois_words)) return;
    if (h.nois_words != 0) {
        h.noise = r.r4(p + 2);
        h.rms = r.r4(p + 3);
    }
    advance(sec64_noise);
    if (!section(sec64_propermotion, h.astr_words)) return;
    if (h.astr_words != 0) {
        h.mura = r.r4(p + 2);
        h.mudec = r.r4(p + 3);
        h.parallax = r.r4(p + 4);
    }
    advance(sec64_propermotion);
    if (!section(sec64_uv, h.uvda_words)) return;
    if (h.uvda_words != 0) {
        h.version_uv = r.i4(p + 2);
        h.nchan = r.i4(p + 3);
        h.nvisi = r.i8(p + 4);
        h.nstokes = r.i4(p + 6);
        h.basemin = r.r4(p + 7);
        h.basemax = r.r4(p + 8);
        h.fcol = r.i4(p + 9);
        h.lcol = r.i4(p + 10);
        h.nlead = r.i4(p + 11);
        h.ntrail = r.i4(p + 12);
        h.column_pointer.fill(0);
        h.column_size.fill(0);
        const std::int64_t n = static_cast<std::int64_t>(h.nlead) + h.ntrail;
        if (h.nlead < 0 || h.ntrail < 0 || !r.room(p + 13, 2 * n + 6)) {
            damaged("UV column table outside the header", error);
            return;
        }
        for (std::int64_t i = 1; i <= n; ++i) {
            const std::int32_t code = r.i4(p + 13 + 2 * (i - 1));
            const std::int32_t size = r.i4(p + 14 + 2 * (i - 1));
            if (size == 0) continue;
            if (code > 28) {
                zunout("ERROR : This version of VORLAN does not support Code " + std::to_string(code));
                continue;
            }
            if (code < 1) {
                damaged("invalid UV column code", error);
                return;
            }
            h.column_pointer[code - 1] =
                static_cast<std::int32_t>(i <= h.nlead ? i : i + h.lcol - h.nlead);
            h.column_size[code - 1] = size;
        }
        const std::int64_t q = p + 13 + 2 * n;
        h.order = r.i4(q);
        h.nfreq = r.i4(q + 1);
        for (int a = 0; a < 4; ++a) h.atoms[a] = r.i4(q + 2 + a);
        const std::int64_t f = q + 6;
        if (h.nfreq > 0) {
            if (!r.room(f, 3 * static_cast<std::int64_t>(h.nfreq))) {
                damaged("channel list outside the header", error);
                return;
            }
            h.freqs.resize(static_cast<std::size_t>(h.nfreq));
            h.stokes.resize(static_cast<std::size_t>(h.nfreq));
            for (std::int64_t i = 0; i < h.nfreq; ++i) h.freqs[i] = r.r8(f + 2 * i);
            for (std::int64_t i = 0; i < h.nfreq; ++i) h.stokes[i] = r.i4(f + 2 * h.nfreq + i);
        } else if (std::abs(h.order) == 100) {
            if (h.nstokes < 0 || !r.room(f, h.nstokes)) {
                damaged("Stokes list outside the header", error);
                return;
            }
            h.stokes.resize(static_cast<std::size_t>(h.nstokes));
            for (std::int64_t i = 0; i < h.nstokes; ++i) h.stokes[i] = r.i4(f + i);
        }
    }
    advance(sec64_uv);
    if (!section(sec64_telescope, h.tele_words)) return;
    if (h.tele_words != 0) {
        const std::int64_t len = h.tele_words;
        h.nteles = r.i4(p + 2);
        if (h.nteles < 0 || h.nteles > std::max<std::int64_t>(len, 0) / 10 + 1) {
            damaged("telescope count beyond its section", error);
            return;
        }
        h.teles.assign(static_cast<std::size_t>(h.nteles), vorlan_telescope{});
        if (len >= 4) h.tele_marker = r.i4(p + 3);
        bool more = true;
        for (std::int64_t k = 0; k < h.nteles && more; ++k) {
            auto &t = h.teles[k];
            const std::int64_t j = 4 + 10 * k;
            if ((more = j <= len)) t.lon = r.r8(p + j);
            if (more && (more = j + 2 <= len)) t.lat = r.r8(p + j + 2);
            if (more && (more = j + 4 <= len)) t.alt = r.r4(p + j + 4);
            if (more && (more = j + 5 <= len)) t.diam = r.r4(p + j + 5);
            if (more && (more = j + 6 <= len)) {
                qio_text12 name{};
                r.text(p + j + 6, name);
                std::string s(name.data(), 12);
                while (!s.empty() && s.back() == ' ') s.pop_back();
                t.name = s;
            }
        }
    }
    if (r.bad) damaged("field outside the header", error);
}
