// COMPUTE reductions along trailing axes: MAX, MIN, MEAN, RMS, SUM, PRODUCT
// and MEDIAN of each line of an input into the elements of an output that
// keeps the input's leading dimensions.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "interpreter/compute/compute.h"
#include "interpreter/compute/internal.h"
#include "interpreter/core/state.h"
#include "system/convert.h"
#include "system/math/extrema.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

template <typename T>
struct blanks {
    T value, tolerance;
    blanks() {
        if constexpr (sizeof(T) == 4) {
            value = reduce_blanks.vblank4;
            tolerance = reduce_blanks.eblank4;
        } else {
            value = reduce_blanks.vblank8;
            tolerance = reduce_blanks.eblank8;
        }
    }
    bool valid(T v) const {
        return !std::isnan(v) && (tolerance < 0 || static_cast<T>(std::abs(static_cast<T>(v - value))) > tolerance);
    }
    // The result of a line without any valid value.
    T empty() const {
        if (tolerance >= 0) return value;
        float nan;
        zun_notanum4(nan);
        return static_cast<T>(nan);
    }
};

template <typename T>
void stat_sum(const T *x, std::int64_t n, T &r) {
    const blanks<T> b;
    T s = 0;
    std::int64_t c = 0;
    for (std::int64_t i = 0; i < n; ++i)
        if (b.valid(x[i])) {
            s = static_cast<T>(s + x[i]);
            ++c;
        }
    r = c ? s : b.empty();
}

template <typename T>
void stat_prod(const T *x, std::int64_t n, T &r) {
    const blanks<T> b;
    T p = 1;
    bool any = false;
    for (std::int64_t i = 0; i < n; ++i)
        if (b.valid(x[i])) {
            p = any ? static_cast<T>(p * x[i]) : x[i];
            any = true;
        }
    r = any ? p : b.empty();
}

template <typename T, bool Max>
void stat_extreme(const T *x, std::int64_t n, T &r) {
    const blanks<T> b;
    T e = 0;
    bool any = false;
    for (std::int64_t i = 0; i < n; ++i)
        if (b.valid(x[i])) {
            if (!any || (Max ? x[i] > e : x[i] < e)) e = x[i];
            any = true;
        }
    r = any ? e : b.empty();
}

template <typename T>
void stat_rms(const T *x, std::int64_t n, T &r) {
    const blanks<T> b;
    T s = 0;
    std::int64_t c = 0;
    for (std::int64_t i = 0; i < n; ++i)
        if (b.valid(x[i])) {
            s = static_cast<T>(s + x[i]);
            ++c;
        }
    if (!c) {
        r = b.empty();
        return;
    }
    const T m = static_cast<T>(s / static_cast<T>(c));
    T q = 0;
    for (std::int64_t i = 0; i < n; ++i)
        if (b.valid(x[i])) {
            const T d = static_cast<T>(x[i] - m);
            q = static_cast<T>(q + d * d);
        }
    r = static_cast<T>(std::sqrt(static_cast<T>(q / static_cast<T>(c))));
}

template <typename T>
void stat_median(const T *x, std::int64_t n, T &r) {
    const blanks<T> b;
    r = b.empty();
    if (n < 1) return;
    bool failed = false;  // the median reports its own troubles; the line keeps the default
    if constexpr (sizeof(T) == 4)
        gr4_median(x, n, b.value, b.tolerance, r, failed);
    else
        gr8_median(x, n, b.value, b.tolerance, r, failed);
}

}  // namespace

void comp_r4_max(const float *x, std::int64_t n, float &r) { stat_extreme<float, true>(x, n, r); }
void comp_r4_min(const float *x, std::int64_t n, float &r) { stat_extreme<float, false>(x, n, r); }
void comp_r4_mean(const float *x, std::int64_t n, float &r) {
    gr4_mean(x, n, reduce_blanks.vblank4, reduce_blanks.eblank4, r);
}
void comp_r4_rms(const float *x, std::int64_t n, float &r) { stat_rms(x, n, r); }
void comp_r4_sum(const float *x, std::int64_t n, float &r) { stat_sum(x, n, r); }
void comp_r4_prod(const float *x, std::int64_t n, float &r) { stat_prod(x, n, r); }
void comp_r4_median(const float *x, std::int64_t n, float &r) { stat_median(x, n, r); }
void comp_r8_max(const double *x, std::int64_t n, double &r) { stat_extreme<double, true>(x, n, r); }
void comp_r8_min(const double *x, std::int64_t n, double &r) { stat_extreme<double, false>(x, n, r); }
void comp_r8_mean(const double *x, std::int64_t n, double &r) {
    gr8_mean(x, n, reduce_blanks.vblank8, reduce_blanks.eblank8, r);
}
void comp_r8_rms(const double *x, std::int64_t n, double &r) { stat_rms(x, n, r); }
void comp_r8_sum(const double *x, std::int64_t n, double &r) { stat_sum(x, n, r); }
void comp_r8_prod(const double *x, std::int64_t n, double &r) { stat_prod(x, n, r); }
void comp_r8_median(const double *x, std::int64_t n, double &r) { stat_median(x, n, r); }

namespace {

template <typename T>
using statistic = void (*)(const T *, std::int64_t, T &);

template <typename T>
statistic<T> pick(std::string_view op) {
    if constexpr (sizeof(T) == 4) {
        if (op == "MEAN") return comp_r4_mean;
        if (op == "SUM") return comp_r4_sum;
        if (op == "MIN") return comp_r4_min;
        if (op == "MAX") return comp_r4_max;
        if (op == "RMS") return comp_r4_rms;
        if (op == "PRODUCT") return comp_r4_prod;
        if (op == "MEDIAN") return comp_r4_median;
    } else {
        if (op == "MEAN") return comp_r8_mean;
        if (op == "SUM") return comp_r8_sum;
        if (op == "MIN") return comp_r8_min;
        if (op == "MAX") return comp_r8_max;
        if (op == "RMS") return comp_r8_rms;
        if (op == "PRODUCT") return comp_r8_prod;
        if (op == "MEDIAN") return comp_r8_median;
    }
    return nullptr;
}

// Lines are gathered a block at a time so that the strided reads of the
// input walk contiguous runs; each line is still reduced in storage order.
constexpr std::int64_t block_bytes = 1 << 20;

// The reduction loop: In the input's element, S the statistic's precision,
// Out the output's element. kept leading dimensions stay.
template <typename In, typename S, typename Out>
void reduce_all(int kept, std::string_view op, std::string_view routine, const In *in,
                const std::int64_t in_dims[zib_maxdims], Out *out, statistic<S> stat, bool &error) {
    if (kept >= zib_maxdims) return compute_error(routine, "Internal error", error);
    if (!stat) return;
    std::int64_t lead = 1, line = 1;
    for (int i = 0; i < kept; ++i) lead *= in_dims[i];
    for (int i = kept; i < zib_maxdims; ++i) line *= in_dims[i];
    std::vector<S> cwork;
    const bool in_place = kept == 0 && std::is_same_v<In, S>;
    const std::int64_t lines_per_block =
        kept == 0 ? 1 : std::clamp<std::int64_t>(block_bytes / std::max<std::int64_t>(1, line * sizeof(S)), 1,
                                                 std::min<std::int64_t>(lead, 256));
    if (!in_place) {
        try {
            cwork.resize(static_cast<std::size_t>(line * lines_per_block));
        } catch (const std::exception &) {
            failed_allocate(op, "cwork", 1, error);
            return;
        }
    }
    if (kept == 0) {
        S r;
        if (in_place) {
            stat(reinterpret_cast<const S *>(in), line, r);
        } else {
            for (std::int64_t m = 0; m < line; ++m) cwork[static_cast<std::size_t>(m)] = static_cast<S>(in[m]);
            stat(cwork.data(), line, r);
        }
        out[0] = static_cast<Out>(r);
        return;
    }
    for (std::int64_t first = 0; first < lead; first += lines_per_block) {
        const std::int64_t count = std::min(lines_per_block, lead - first);
        S *w = cwork.data();
        // Tiled transposition: reads run along the kept index, writes along the line.
        constexpr std::int64_t tile = 16;
        for (std::int64_t m0 = 0; m0 < line; m0 += tile) {
            const std::int64_t m1 = std::min(line, m0 + tile);
            for (std::int64_t b = 0; b < count; ++b) {
                const In *src = in + first + b;
                S *dst = w + b * line;
                for (std::int64_t m = m0; m < m1; ++m) dst[m] = static_cast<S>(src[m * lead]);
            }
        }
        for (std::int64_t b = 0; b < count; ++b) {
            S r;
            stat(w + b * line, line, r);
            out[first + b] = static_cast<Out>(r);
        }
    }
}

}  // namespace

void reduce(std::string_view line, std::string_view operation, bool &error) {
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPUTE", out, error)) return;
    if (out.readonly) return compute_error("COMPUTE", "Output variable cannot be written", error);
    if (out.type != zib_type_real && out.type != zib_type_dble)
        return compute_error("COMPUTE", "Output variable must be Real", error);
    const int ri = input.given.ndim, ro = out.ndim;
    if (ri > 0 && ro > ri) return compute_error("COMPUTE", "OUT dim must be less than IN dim", error);
    std::int64_t in_dims[zib_maxdims], out_dims[zib_maxdims];
    for (int i = 0; i < zib_maxdims; ++i) {
        in_dims[i] = std::max<std::int64_t>(1, i < ri ? input.given.dims[i] : 1);
        out_dims[i] = std::max<std::int64_t>(1, i < ro ? out.dims[i] : 1);
    }
    for (int i = 0; i < ro; ++i)
        if (out_dims[i] != in_dims[i]) return compute_error("COMPUTE", "Common dimensions do not match", error);
    const int kept = (ro <= 1 && out_dims[0] <= 1) ? 0 : ro;
    const int t = input.given.type;
    if (t == zib_type_inte || t == zib_type_long) {
        if (!input.incarnate(out.type, error)) return;
    } else if (t != zib_type_real && t != zib_type_dble) {
        return compute_error("COMPUTE", "Input variable must be Real or Integer", error);
    }
    error = false;
    const bool in8 = input.used.type == zib_type_dble, out8 = out.type == zib_type_dble;
    if (!in8 && !out8)
        reduce_all<float, float, float>(kept, operation, "COMP_R4TOR4_ALL", static_cast<const float *>(input.used.addr),
                                        in_dims, static_cast<float *>(out.addr), pick<float>(operation), error);
    else if (!in8)
        reduce_all<float, float, double>(kept, operation, "COMP_R4TOR8_ALL",
                                         static_cast<const float *>(input.used.addr), in_dims,
                                         static_cast<double *>(out.addr), pick<float>(operation), error);
    else if (!out8)
        reduce_all<double, float, float>(kept, operation, "COMP_R8TOR4_ALL",
                                         static_cast<const double *>(input.used.addr), in_dims,
                                         static_cast<float *>(out.addr), pick<float>(operation), error);
    else
        reduce_all<double, double, double>(kept, operation, "COMP_R8TOR8_ALL",
                                           static_cast<const double *>(input.used.addr), in_dims,
                                           static_cast<double *>(out.addr), pick<double>(operation), error);
}
