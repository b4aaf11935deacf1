// Data of a bound header record between its file and a caller's array, and
// the whole read of a file into the record's owned arrays.
#include <cstdio>
#include <string>

#include "imageio/data/uv_tables.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"

namespace {

std::string cut80(std::string s) {
    if (s.size() > 80) s.resize(80);
    return s;
}

template <class T, int R>
bool shape_array(qdf_owned_array<T, R> &a, const vorlan_header &h, std::int64_t n0) {
    std::int64_t count = 1;
    for (int k = 0; k < R; ++k) {
        std::int64_t d = R == 1 ? n0 : h.vrl.dim[k];
        if (d < 1) d = 0;
        a.shape[k] = d;
        count *= d;
    }
    try {
        a.data.assign(static_cast<std::size_t>(count), T{});
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

template <class T>
void *allocate_rank(vorlan_header &h, int r, qdf_owned_array<T, 1> &a1, qdf_owned_array<T, 2> &a2,
                    qdf_owned_array<T, 3> &a3, qdf_owned_array<T, 4> &a4, bool &ok) {
    ok = true;
    switch (r) {
    case 0: ok = shape_array(a1, h, h.data_size); return a1.data.data();
    case 1: ok = shape_array(a1, h, h.vrl.dim[0]); return a1.data.data();
    case 2: ok = shape_array(a2, h, 0); return a2.data.data();
    case 3: ok = shape_array(a3, h, 0); return a3.data.data();
    default: ok = shape_array(a4, h, 0); return a4.data.data();
    }
}

} // namespace

void qdf_read_data(vorlan_header &h, void *array, bool &error) {
    h.last_error = code_read_data;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, "QDF_READ_DATA", "No such image");
        error = true;
        return;
    }
    qio_cdim(h.slot, h.vrl.ndim, h.vrl.dim.data());
    int form = h.vrl.form;
    if (form == 0) {
        form = -11;
        char num[16];
        std::snprintf(num, sizeof num, "%6d", form);
        qio_message(seve.w, "QDF_READ_DATA", std::string("Using default file format ") + num);
    }
    int ms = 0;
    qio_dams(ms, h.slot, h.blc, h.trc, array, form, error);
    if (ms != 0) {
        bool e = false;
        qio_frms(ms, e);
        error = error || e;
    }
    if (error) return;
    h.memory_slot = ms;
    h.last_error = 0;
}

void qdf_write_data(vorlan_header &h, void *array, bool &error) {
    h.last_error = code_write_data;
    if (qdf_stis(h.slot) == -1) {
        qio_message(seve.e, "QDF_WRITE_DATA", "No such image");
        error = true;
        return;
    }
    qio_cdim(h.slot, h.vrl.ndim, h.vrl.dim.data());
    h.data_address = array;
    int ms = 0;
    qio_pums(ms, h.slot, h.blc, h.trc, array, h.vrl.form, error);
    if (ms != 0) {
        bool e = false;
        qio_frms(ms, e);
        error = error || e;
    }
    if (error) return;
    h.memory_slot = ms;
    h.last_error = 0;
}

void qdf_read_vorlan(vorlan_header &h, std::string_view name, std::string_view ext, bool &error,
                     std::optional<int> rank, bool data) {
    const char *fac = "QDF_READ_VORLAN";
    std::string file;
    std::string_view e = ext;
    while (!e.empty() && e.back() == ' ') e.remove_suffix(1);
    zib_parse_file(name, "", e, file);
    h.file = file;
    int fr = h.vrl.form;
    const int kr = h.vrl.type_qdf;
    qdf_read_header(h, error);
    if (error) {
        qio_message(seve.e, fac, cut80("Cannot read input file " + h.file));
        return;
    }
    if (fr == 0) fr = h.vrl.form;
    if (fr != h.vrl.form) {
        if (fr == -11) qio_message(seve.e, fac, "Only real images supported");
        else if (fr == -12) qio_message(seve.e, fac, "Only double images supported");
        else if (fr == -13) qio_message(seve.e, fac, "Only integer images supported");
        error = true;
        return;
    }
    int r = h.vrl.ndim;
    if (rank) {
        if (*rank < 0) {
            if (h.vrl.ndim != -*rank) {
                qio_message(seve.e, fac,
                            cut80("Rank mismatch: Image " + std::to_string(h.vrl.ndim) +
                                  ", Requested " + std::to_string(-*rank)));
                error = true;
                return;
            }
            r = -*rank;
        } else if (*rank > 0) {
            sub_trim_header(fac, h, *rank, error);
            if (error) return;
            r = *rank;
        } else {
            r = 0;
        }
    }
    if (!data) {
        error = false;
        return;
    }
    bool ok = true;
    if (kr == qdf_kind_uvt) {
        if (h.vrl.type_qdf != qdf_kind_uvt) {
            qio_message(seve.e, fac,
                        h.vrl.type_qdf == qdf_kind_tuv ? "UV data set is in TUV order, not UVT"
                                                       : "File is not a UVT or TUV data set");
            error = true;
            return;
        }
        if (r != 0 && r != 2) {
            qio_message(seve.e, fac,
                        "UV data sets must have 2 dimensions, found " + std::to_string(r % 10));
            error = true;
            return;
        }
        if (fr != -11) {
            qio_message(seve.e, fac, "UV data sets are only Real*4");
            error = true;
            return;
        }
        if (!shape_array(h.r4_2d, h, 0)) {
            qio_message(seve.e, fac, "Memory allocation failure");
            error = true;
            return;
        }
        qdf_read_uvall(h, h.r4_2d.data.data(), error);
        return;
    }
    if (r < 0 || r > 4) {
        qio_message(seve.e, fac, cut80("Rank " + std::to_string(r) + " not yet supported"));
        error = true;
        return;
    }
    void *target = nullptr;
    if (fr == -11) target = allocate_rank(h, r, h.r4_1d, h.r4_2d, h.r4_3d, h.r4_4d, ok);
    else if (fr == -12) target = allocate_rank(h, r, h.r8_1d, h.r8_2d, h.r8_3d, h.r8_4d, ok);
    else if (fr == -13) target = allocate_rank(h, r, h.i4_1d, h.i4_2d, h.i4_3d, h.i4_4d, ok);
    else {
        error = false;
        return;
    }
    if (!ok) {
        qio_message(seve.e, fac, "Memory allocation failure");
        error = true;
        return;
    }
    error = false;
    h.vrl.form = fr;
    qdf_read_data(h, target, error);
}
