// COMPUTE FFT+/FFT- (real columns) and FOURT+/FOURT- (complex arrays of up
// to four dimensions, plane by plane) through the maths library's fourt.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "interpreter/compute/compute.h"
#include "interpreter/compute/internal.h"
#include "interpreter/core/arguments.h"
#include "system/math/fourt.h"
#include "system/sysio.h"

void real1_to_complex(const float *re, float *out, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        out[2 * k] = re[k];
        out[2 * k + 1] = 0.0f;
    }
}

void real2_to_complex(const float *in, float *out, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        out[2 * k] = in[k];
        out[2 * k + 1] = in[n + k];
    }
}

void complex_to_real(const float *c, float *out, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        out[k] = c[2 * k];
        out[n + k] = c[2 * k + 1];
    }
}

void fftsub(std::string_view line, int sign, bool &error) {
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPUTE", out, error)) return;
    if (out.readonly) return compute_error("FFT", "Variable is Read Only", error);
    if (out.type != zib_type_real) return compute_error("FFT", "Variable must be Real", error);
    if (!input.incarnate(zib_type_real, error)) return;
    const bool real_only = zib_present(0, 4);
    const zib_vardesc &in = input.used;
    const std::int64_t n = in.dims[0];
    const bool in_ok = real_only ? in.ndim == 1 : (in.ndim == 2 && in.dims[1] == 2);
    if (!in_ok || out.ndim != 2 || out.dims[0] != n || out.dims[1] != 2 || n > INT32_MAX)
        return compute_error("FFT", "Dimension mismatch", error);
    std::vector<float> data, work;
    try {
        data.resize(static_cast<std::size_t>(2 * n));
        work.resize(static_cast<std::size_t>(2 * n));
    } catch (const std::exception &) {
        failed_allocate("FFT", "complex buffers", 1, error);
        return;
    }
    const float *src = static_cast<const float *>(in.addr);
    if (real_only)
        real1_to_complex(src, data.data(), n);
    else
        real2_to_complex(src, data.data(), n);
    const std::int32_t nn = static_cast<std::int32_t>(n);
    fourt(data.data(), &nn, 1, sign, real_only ? 0 : 1, work.data());
    complex_to_real(data.data(), static_cast<float *>(out.addr), n);
}

void fourts(std::string_view line, int sign, bool &error) {
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPUTE", out, error)) return;
    if (out.readonly) return compute_error("FOURT", "Variable is Read Only", error);
    if (out.type != zib_type_cplx) return compute_error("FOURT", "Output must be Complex", error);
    const zib_vardesc &in = input.used;
    if (in.type != zib_type_cplx) return compute_error("FOURT", "Input must be Complex", error);
    bool same = in.ndim == out.ndim;
    for (int i = 0; same && i < in.ndim; ++i) same = in.dims[i] == out.dims[i];
    if (!same) return compute_error("FFT", "Dimension mismatch", error);
    if (in.ndim > 4) return compute_error("FOURT", "Supported up to 4D arrays", error);
    // A scalar is one point: its transform is itself.
    std::int32_t nn[2] = {1, 1};
    std::int64_t extent[4] = {1, 1, 1, 1};
    for (int i = 0; i < in.ndim; ++i) extent[i] = std::max<std::int64_t>(1, in.dims[i]);
    if (extent[0] > INT32_MAX || extent[1] > INT32_MAX) return compute_error("FOURT", "Dimension mismatch", error);
    nn[0] = static_cast<std::int32_t>(extent[0]);
    nn[1] = static_cast<std::int32_t>(extent[1]);
    const std::int32_t ndim = in.ndim <= 1 ? 1 : 2;
    const std::int64_t plane = extent[0] * extent[1], planes = extent[2] * extent[3];
    std::vector<float> work, buffer;
    try {
        work.resize(static_cast<std::size_t>(2 * std::max(extent[0], extent[1])));
        if (planes > 1) buffer.resize(static_cast<std::size_t>(2 * plane));
    } catch (const std::exception &) {
        failed_allocate("FOURT", "cwork buffer", 1, error);
        return;
    }
    const float *src = static_cast<const float *>(in.addr);
    float *dst = static_cast<float *>(out.addr);
    if (planes == 1) {
        std::memmove(dst, src, static_cast<std::size_t>(2 * plane) * sizeof(float));
        fourt(dst, nn, ndim, sign, 1, work.data());
        return;
    }
    for (std::int64_t p = 0; p < planes; ++p) {
        std::memcpy(buffer.data(), src + 2 * plane * p, static_cast<std::size_t>(2 * plane) * sizeof(float));
        fourt(buffer.data(), nn, ndim, sign, 1, work.data());
        std::memcpy(dst + 2 * plane * p, buffer.data(), static_cast<std::size_t>(2 * plane) * sizeof(float));
    }
}
