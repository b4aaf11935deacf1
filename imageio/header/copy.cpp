#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "imageio/format/qio_message.h"
#include "imageio/header/conversion.h"
#include "imageio/header/vorlan_header.h"
#include "system/message.h"

namespace {
const char *fac = "QDF_COPY_HEADER";
bool uv_kind(int type_qdf) { return std::abs(type_qdf) == 10; }
} // namespace

void qdf_copy_vrl(const vorlan_header &in_h, vorlan_header &out_h, bool &error) {
    const vorlan_vrl &in = in_h.vrl;
    vorlan_vrl &out = out_h.vrl;
    const bool both_uv = uv_kind(in.type_qdf) && uv_kind(out.type_qdf);
    try {
        if (both_uv) {
            const std::int32_t t = in.nfreq;
            if (t != 0) qio_message(seve.w, fac, "Copying " + std::to_string(t) + " Frequency & Stokes");
            if (t != out.nfreq) {
                std::vector<double>().swap(out.freqs);
                std::vector<std::int32_t>().swap(out.stokes);
            }
            out.freqs = in.freqs;
            out.stokes = in.stokes;
        }
    } catch (const std::exception &) {
        qio_message(seve.e, fac, "Frequency & Stokes array allocation error");
        error = true;
        return;
    }
    try {
        out.teles = in.teles;
    } catch (const std::exception &) {
        qio_message(seve.e, fac, "Telescope allocation error");
        error = true;
        return;
    }
    // The sections from the general one through the telescopes; the UV
    // section only between two UV kinds.
    const std::int32_t own_type = out.type_qdf;
    std::vector<double> freqs = std::move(out.freqs);
    std::vector<std::int32_t> stokes = std::move(out.stokes);
    std::vector<vorlan_telescope> teles = std::move(out.teles);
    const vorlan_vrl saved_uv = both_uv ? vorlan_vrl{} : out;
    if (both_uv) {
        out = in;
    } else {
        out = in;
        out.uvda_words = saved_uv.uvda_words;
        out.version_uv = saved_uv.version_uv;
        out.nchan = saved_uv.nchan;
        out.nvisi = saved_uv.nvisi;
        out.nstokes = saved_uv.nstokes;
        out.natom = saved_uv.natom;
        out.basemin = saved_uv.basemin;
        out.basemax = saved_uv.basemax;
        out.fcol = saved_uv.fcol;
        out.lcol = saved_uv.lcol;
        out.nlead = saved_uv.nlead;
        out.ntrail = saved_uv.ntrail;
        out.column_pointer = saved_uv.column_pointer;
        out.column_size = saved_uv.column_size;
        out.order = saved_uv.order;
        out.nfreq = saved_uv.nfreq;
        out.atoms = saved_uv.atoms;
    }
    out.freqs = std::move(freqs);
    out.stokes = std::move(stokes);
    out.teles = std::move(teles);
    if (std::abs(in.type_qdf) != std::abs(own_type)) out.type_qdf = own_type;
    if (uv_kind(out.type_qdf)) qdf_setuv(out_h, error);
}

void qdf_copy_header(const vorlan_header &in, vorlan_header &out, bool &error) {
    if (in.status != 1) {
        qio_message(seve.e, fac, "Input Header not initialized by VORLAN_NULL");
        error = true;
        return;
    }
    qio_init_vorlan(out);
    qdf_copy_vrl(in, out, error);
    out.unit = in.unit;
    out.code = in.code;
    out.system = in.system;
    out.source = in.source;
    out.line = in.line;
    out.data_size = in.data_size;
    out.data_address = nullptr;
    out.slot = 0;
    out.memory_slot = 0;
    out.read_only = false;
}

void qdf_setuv(vorlan_header &h, bool &error) { qio_setuv(h.vrl, error); }

void qdf_uv_shift_columns(const vorlan_header &in, vorlan_header &out) {
    auto data_columns = [](const vorlan_vrl &v) {
        return static_cast<std::int64_t>(std::max(v.nstokes, 1)) * v.natom * v.nchan;
    };
    const std::int64_t shift =
        (data_columns(out.vrl) + out.vrl.ntrail) - (data_columns(in.vrl) + in.vrl.ntrail);
    // Every column after the input's last data column is a trailing column
    // and moves with the end of the data.
    const std::int64_t limit = in.vrl.lcol;
    for (auto &p : out.vrl.column_pointer)
        if (p > limit) p = static_cast<std::int32_t>(p + shift);
}
