// COMPUTE operations on the shape and placement of a variable: its
// dimensions, where a value falls in a sorted array, complex values built
// from real parts, and the retired substring extraction.
#include <cstdint>
#include <string>

#include "interpreter/compute/compute.h"
#include "interpreter/compute/internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/references.h"
#include "interpreter/variables/sort.h"
#include "system/convert.h"

void real3_to_complex(const float *re, const float *im, float *out, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        out[2 * k] = re[k];
        out[2 * k + 1] = im[k];
    }
}

namespace {

// Finds an input by zib_descriptor, refusing a non-contiguous part; a scratch
// copy is released at once.
bool find_plain_input(std::string_view line, std::string_view routine, zib_vardesc &input, bool &error) {
    std::string name;
    if (!compute_name(line, 3, name, error)) return false;
    bool found = true;
    zib_descriptor(name, input, found);
    if (!found) {
        compute_error(routine, "Input Variable Non Existent", error);
        return false;
    }
    if (input.status == zib_status_scratch) {
        zib_volatile(input);
        compute_error(routine, "Non contiguous sub-array not supported for the input variable", error);
        return false;
    }
    return true;
}

// Writes 8-byte integers into an INTEGER (with the overflow check) or LONG output.
void write_integers(const zib_vardesc &out, const std::int64_t *values, std::int64_t n, bool &error) {
    if (out.type == zib_type_long) {
        auto *o = static_cast<std::int64_t *>(out.addr);
        for (std::int64_t k = 0; k < n; ++k) o[k] = values[k];
    } else {
        i8toi4_fini_sl(values, static_cast<std::int32_t *>(out.addr), n, error);
    }
}

}  // namespace

void compute_dimof(std::string_view line, bool &error) {
    zib_vardesc in;
    if (!find_plain_input(line, "DIMOF", in, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "DIMOF", out, error)) return;
    if (out.readonly) return compute_error("DIMOF", "Output variable is Read Only", error);
    if (out.type != zib_type_inte && out.type != zib_type_long)
        return compute_error("DIMOF", "Output variable must be Integer or Long", error);
    const std::string want = "Output variable must be a rank-1 array of Dim [8]";
    if (out.ndim != 1 || (out.dims[0] != 8 && out.dims[0] != 5)) return compute_error("DIMOF", want, error);
    std::int64_t values[8] = {};
    if (out.dims[0] == 8) {
        for (int k = 0; k < 7; ++k) values[k] = in.dims[k];
        values[7] = in.ndim;
    } else {
        if (in.ndim > 4) {
            compute_error("DIMOF", "Output variable is too small to store the " + std::to_string(in.ndim) +
                                       " dimensions", error);
            return compute_error("DIMOF", want, error);
        }
        for (int k = 0; k < 4; ++k) values[k] = in.dims[k];
        values[4] = in.ndim;
    }
    write_integers(out, values, out.dims[0], error);
}

void compute_location(std::string_view line, bool &error) {
    zib_vardesc in;
    {
        std::string name;
        if (!compute_name(line, 3, name, error)) return;
        bool found = true;
        zib_descriptor(name, in, found);
        if (!found) return compute_error("COMPUTE", "Input Variable Non Existent", error);
    }
    struct release {
        zib_vardesc &d;
        ~release() { zib_volatile(d); }
    } hold{in};
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPUTE", out, error)) return;
    if (out.readonly) return compute_error("COMPUTE", "Output Variable cannot be written", error);
    if (out.type != zib_type_inte && out.type != zib_type_long)
        return compute_error("COMPUTE", "Output Variable must be Integer", error);
    if (out.ndim != 1 || out.dims[0] != 2) return compute_error("COMPUTE", "Invalid OUTPUT variable dimensions", error);
    const std::int64_t n = desc_nelem(in);
    std::int64_t pair[2] = {1, 1};
    if (in.type == zib_type_dble || in.type == zib_type_long) {
        double value = 0;
        zib_r8(line, 0, 4, value, true, error);
        if (error) return;
        if (in.type == zib_type_dble)
            gr8_locate(static_cast<const double *>(in.addr), n, value, pair[0], pair[1]);
        else
            zib_locate(static_cast<const std::int64_t *>(in.addr), n, value, pair[0], pair[1]);
    } else if (in.type == zib_type_real || in.type == zib_type_inte) {
        float value = 0;
        zib_r4(line, 0, 4, value, true, error);
        if (error) return;
        if (in.type == zib_type_real)
            gr4_locate(static_cast<const float *>(in.addr), n, value, pair[0], pair[1]);
        else  // 4-byte integers are exact as 8-byte reals
            zib_locate(static_cast<const std::int32_t *>(in.addr), n, static_cast<double>(value), pair[0], pair[1]);
    } else {
        return compute_error("COMPUTE", "Input Variable type is not supported", error);
    }
    write_integers(out, pair, 2, error);
}

void cmp_complex(std::string_view line, bool &error) {
    compute_input re;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", re, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPUTE", out, error)) return;
    if (re.used.type != zib_type_real) return compute_error("COMPLEX", "Input must be Real", error);
    if (out.readonly) return compute_error("COMPLEX", "Variable is Read Only", error);
    if (out.type != zib_type_cplx) return compute_error("COMPLEX", "Output must be Complex", error);
    const std::int64_t n = re.used.size;
    if (out.size != 2 * n) return compute_error("COMPLEX", "Size do not match", error);
    const float *pr = static_cast<const float *>(re.used.addr);
    float *po = static_cast<float *>(out.addr);
    if (zib_narg(0) < 4) return real1_to_complex(pr, po, n);
    compute_input im;
    std::string name;
    if (!compute_name(line, 4, name, error)) return;
    bool found = true;
    zib_materialize(name, im.given, found);
    if (!found) {
        im.given = zib_vardesc{};
        error = true;
        return;
    }
    im.used = im.given;
    if (im.used.type != zib_type_real) return compute_error("COMPLEX", "Input must be Real", error);
    if (im.used.size != n) return compute_error("COMPLEX", "Sizes do not match", error);
    real3_to_complex(pr, static_cast<const float *>(im.used.addr), po, n);
}

void extract_string(std::string_view line, bool &error) {
    std::string out, in;
    if (!compute_name(line, 1, out, error) || !compute_name(line, 3, in, error)) return;
    std::int32_t first = 1;
    zib_i4(line, 0, 4, first, false, error);
    if (error) return;
    std::int32_t last = first;
    zib_i4(line, 0, 5, last, false, error);
    if (error) return;
    compute_error("COMPUTE", "COMPUTE EXTRACT is obsolete. Use direct substring access e.g.", error);
    compute_error("COMPUTE",
                  "  LET " + out + " '" + in + "[" + std::to_string(first) + ":" + std::to_string(last) + "]'",
                  error);
}
