#include "imageio/header/vorlan_header.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imageio/format/codes.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/spectral.h"
#include "system/math/extrema.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

std::string rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}


} // namespace

void qdf_release_data(vorlan_header &h) {
    h.r4_1d.release();
    h.r4_2d.release();
    h.r4_3d.release();
    h.r4_4d.release();
    h.r8_1d.release();
    h.r8_2d.release();
    h.r8_3d.release();
    h.r8_4d.release();
    h.i4_1d.release();
    h.i4_2d.release();
    h.i4_3d.release();
    h.i4_4d.release();
}

void qio_init_vorlan(vorlan_header &h) {
    // ref, val and inc are views of convert by construction.
    h.status = 1;
    std::vector<double>().swap(h.vrl.freqs);
    std::vector<std::int32_t>().swap(h.vrl.stokes);
    std::vector<vorlan_telescope>().swap(h.vrl.teles);
    h.vrl.nfreq = 0;
    h.vrl.nstokes = 0;
    h.vrl.nteles = 0;
}

void qio_zero_vorlan(vorlan_header &h) {
    // Character and placement parts.
    h.file.clear();
    h.type = "VORLAN_IMAGE";
    h.unit.clear();
    for (auto &c : h.code) c.clear();
    h.system.clear();
    h.source.clear();
    h.line.clear();
    h.data_address = nullptr;
    h.data_size = 0;
    h.slot = 0;
    h.memory_slot = 0;
    h.read_only = true;
    // The header proper, keeping nhb, version_qdf, the UV layout and the arrays.
    vorlan_vrl old = std::move(h.vrl);
    h.vrl = vorlan_vrl{};
    vorlan_vrl &v = h.vrl;
    v.nhb = old.nhb;
    v.version_qdf = old.version_qdf;
    v.teles = std::move(old.teles);
    v.version_uv = old.version_uv;
    v.nchan = old.nchan;
    v.nvisi = old.nvisi;
    v.nstokes = old.nstokes;
    v.natom = old.natom;
    v.basemin = old.basemin;
    v.basemax = old.basemax;
    v.fcol = old.fcol;
    v.lcol = old.lcol;
    v.nlead = old.nlead;
    v.ntrail = old.ntrail;
    v.column_pointer = old.column_pointer;
    v.column_size = old.column_size;
    v.order = old.order;
    v.nfreq = old.nfreq;
    v.atoms = old.atoms;
    v.freqs = std::move(old.freqs);
    v.stokes = std::move(old.stokes);
    // Data part.
    h.blc = {};
    h.trc = {};
    h.last_error = 0;
}

void vorlan_null(vorlan_header &h, std::string_view kind_in) {
    const std::string kind = rtrim(kind_in);
    h = vorlan_header{};
    qio_init_vorlan(h);
    qio_zero_vorlan(h);
    if (kind.empty()) return;
    auto &v = h.vrl;
    if (kind == "UVT" || kind == "TUV") {
        v.ndim = 2;
        v.form = -11;
        v.uvda_words = 1;
        v.version_uv = code_version_uvt_current;
        for (int c = 1; c <= vorlan_ncodes; ++c) {
            v.column_pointer[c - 1] = c <= 7 ? c : 0;
            v.column_size[c - 1] = c <= 7 ? 1 : 0;
        }
        v.nstokes = 1;
        v.fcol = 8;
        v.nlead = 7;
        v.natom = 3;
        v.order = 0;
        h.type = "VORLAN_UVFIL";
        for (int k = 2; k < 7; ++k) h.code[k].clear();
        if (kind == "UVT") {
            v.type_qdf = qdf_kind_uvt;
            h.code[0] = "UV-DATA";
            h.code[1] = "RANDOM";
        } else {
            v.type_qdf = qdf_kind_tuv;
            h.code[0] = "RANDOM";
            h.code[1] = "UV-DATA";
        }
        return;
    }
    if (kind == "IMAGE") {
        v.extr_words = 0;
        return;
    }
    if (kind == "TABLE" || kind == "VOTABLE") {
        v.type_qdf = kind == "TABLE" ? qdf_kind_table : qdf_kind_votable;
        v.ndim = 2;
        for (int k = 2; k < 7; ++k) v.dim[k] = 1;
        v.blan_words = v.extr_words = v.conv_words = v.desc_words = v.posi_words = 0;
        v.proj_words = v.spec_words = v.reso_words = v.uvda_words = 0;
        return;
    }
    zunout("Programming error, unsupported type " + kind + " in call to VORLAN_NULL");
    sysexi(44);
}

void sub_trim_header(std::string_view facility, vorlan_header &h, int rank, bool &error) {
    auto &v = h.vrl;
    const int n = v.ndim;
    if (rank < 0) {
        if (n != -rank) {
            qio_message(seve.e, facility,
                        "Rank mismatch: Image " + std::to_string(n) + ", Requested " +
                            std::to_string(-rank));
            error = true;
        }
        return;
    }
    if (rank > 0 && rank < n) {
        for (int k = rank; k < 7; ++k) {
            if (v.dim[k] > 1) {
                qio_message(seve.e, facility, "File has rank > " + std::to_string(rank));
                error = true;
                return;
            }
        }
        v.ndim = rank;
        return;
    }
    if (rank > n) {
        for (int k = std::max(n, 0); k < rank && k < 7; ++k) v.dim[k] = 1;
        return;
    }
    if (rank == n || n <= 0 || n > 7) return;
    // rank 0: remove trailing axes of size 1
    if (v.dim[n - 1] == 1) {
        int last = 0;
        for (int k = 0; k < n; ++k)
            if (v.dim[k] != 1) last = k + 1;
        v.ndim = last;
    } else if (v.dim[n - 1] >= 2) {
        qio_message(seve.e, facility, "Image cannot be trimmed");
        error = true;
    }
}

void qdf_trim_header(vorlan_header &h, int rank, bool &error) {
    sub_trim_header("QDF_TRIM_HEADER", h, rank, error);
}


void qdf_get_extrema(vorlan_header &h, bool &error) {
    auto &v = h.vrl;
    if (h.data_address == nullptr) {
        qio_message(seve.e, "GET_EXTREMA", "Image data is not defined");
        error = true;
        return;
    }
    if (v.form != -11 && v.form != -12) {
        qio_message(seve.e, "GET_EXTREMA", "Invalid format");
        error = true;
        return;
    }
    if (v.blan_words == 0) {
        v.blank[0] = 0.0f;
        v.blank[1] = -1.0f;
    }
    std::int64_t minpos = 0, maxpos = 0;
    if (v.form == -11)
        gr4_extrema(h.data_size, static_cast<const float *>(h.data_address), v.blank[0], v.blank[1],
                    v.min, v.max, minpos, maxpos);
    else
        gr8_extrema(h.data_size, static_cast<const double *>(h.data_address), v.blank[0],
                    v.blank[1], v.min, v.max, minpos, maxpos);
    v.minloc = {};
    v.maxloc = {};
    if (minpos == 0) return;
    const int nd = std::clamp(v.ndim, 0, 7);
    qdf_index_to_where(minpos, nd, v.dim.data(), v.minloc.data());
    qdf_index_to_where(maxpos, nd, v.dim.data(), v.maxloc.data());
    v.extr_words = 6;
}

void qdf_get_baselines(vorlan_header &h, bool &error) {
    auto &v = h.vrl;
    const char *fac = "GET_BASELINES";
    if (h.data_address == nullptr) {
        qio_message(seve.e, fac, "UV data is not defined");
        error = true;
        return;
    }
    if (std::abs(v.type_qdf) != 10) {
        qio_message(seve.e, fac, "This is not a UV data");
        error = true;
        return;
    }
    if (v.form != -11 && v.form != -12) {
        qio_message(seve.e, fac, "Invalid format");
        error = true;
        return;
    }
    const auto *words = static_cast<const unsigned char *>(h.data_address);
    const std::int64_t nwords = h.data_size * (v.form == -12 ? 2 : 1);
    const std::int64_t rows = v.dim[0];
    const bool wide = v.column_size[0] == 2;
    auto word_of = [&](std::int64_t i, std::int64_t c) {
        return v.type_qdf == 10 ? (i - 1) * rows + (c - 1) : (c - 1) * rows + (i - 1);
    };
    auto read = [&](std::int64_t w, float &x) {
        if (w < 0 || w + (wide ? 2 : 1) > nwords) return false;
        if (wide) {
            double d;
            std::memcpy(&d, words + 4 * w, 8);
            x = static_cast<float>(d);
        } else {
            std::memcpy(&x, words + 4 * w, 4);
        }
        return true;
    };
    float smin = 1.0e12f, smax = 0.0f;
    for (std::int64_t i = 1; i <= v.nvisi; ++i) {
        float u, vv;
        if (!read(word_of(i, v.column_pointer[0]), u) || !read(word_of(i, v.column_pointer[1]), vv)) {
            qio_message(seve.e, fac, "UV data is not defined");
            error = true;
            return;
        }
        const float b = u * u + vv * vv;
        smin = std::min(smin, b);
        smax = std::max(smax, b);
    }
    v.basemin = std::sqrt(smin);
    v.basemax = std::sqrt(smax);
}

void vorlan_error(const vorlan_header &h, std::string_view facility, bool &error) {
    static const char *names[8] = {"QDF_READ_DATA",   "QDF_READ_HEADER", "QDF_UPDATE_HEADER",
                                   "QDF_WRITE_HEADER", "QDF_WRITE_DATA", "QDF_READ_VMIMAGE",
                                   "QDF_FREE_IMAGE",  "QDF_CREATE_IMAGE"};
    if (h.status != 1) {
        qio_message(seve.e, facility, "Header not initialized by VORLAN_NULL");
        error = true;
        return;
    }
    const int e = h.last_error;
    if (e == 0) return; // nothing to report
    if (e > 0) {
        qio_message(seve.e, facility, "Allocate error");
        error = true;
        return;
    }
    if (e == -10) {
        qio_message(seve.w, facility, "Extra column in table");
        return;
    }
    if (e == -9 || e < -10)
        qio_message(seve.e, facility, "Missing column in table");
    else
        qio_message(seve.e, facility, std::string("Error in ") + names[-e - 1]);
    qio_message(seve.e, facility, "File: " + rtrim(h.file));
    error = true;
}

int qio_word_length(const vorlan_header &h) {
    switch (h.vrl.form) {
    case -12:
    case -17:
    case -19:
        return 8;
    case -18:
        return 16;
    default:
        return 4;
    }
}
