// COMPUTE HISTOGRAM: counts of the valid values of a variable in equal
// bins, written with the bin centres into a two-column output.
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "interpreter/compute/compute.h"
#include "interpreter/compute/internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/expressions/text_values.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

// Counts the values of in[0..n) into out, which holds B rows of at least
// two columns: counts in column 1, centres in column 2.
template <typename T, typename Out>
void histo_kernel(const T *in, std::int64_t n, Out *out, std::int64_t bins, T lo, T hi, T bval, T eval,
                  std::vector<std::int64_t> &counts) {
    counts.assign(static_cast<std::size_t>(bins), 0);
    const T step = static_cast<T>((hi - lo) / static_cast<T>(bins - 1));
    const T lower = static_cast<T>(lo - step / 2);
    for (std::int64_t k = 0; k < n; ++k) {
        const T v = in[k];
        if (std::isnan(v) || static_cast<T>(v + 1) == v) continue;
        if (eval >= 0 && static_cast<T>(std::abs(static_cast<T>(v - bval))) <= eval) continue;
        if (v < lo || v > hi) continue;
        const T where = static_cast<T>(static_cast<T>(v - lower) / step);
        if (!(where >= 0 && where < static_cast<T>(bins))) continue;  // rounding at the outer edges
        ++counts[static_cast<std::size_t>(static_cast<std::int64_t>(where))];
    }
    for (std::int64_t i = 0; i < bins; ++i) {
        out[i] = static_cast<Out>(static_cast<T>(counts[static_cast<std::size_t>(i)]));
        out[bins + i] = static_cast<Out>(static_cast<T>(lo + static_cast<T>(i) * step));
    }
}

// Reads an end of the range: "*" or absent gives the automatic end.
template <typename T>
bool histo_end(std::string_view line, int argument, T automatic, T &value, std::string_view what, bool &error) {
    value = automatic;
    if (!zib_present(0, argument)) return true;
    std::string text;
    int length = 0;
    bool failed = false;
    zib_ch(line, 0, argument, text, 20, length, false, failed);
    if (!failed) {
        text.resize(static_cast<std::size_t>(length));
        if (text == "*") return true;
        if constexpr (sizeof(T) == 4)
            zib_math_real(text, length, value, failed);
        else
            zib_math_dble(text, length, value, failed);
    }
    if (failed) compute_error("HISTO", std::string("Impossible to read histogram ") + std::string(what), error);
    return !failed;
}

bool histo_blank(std::string_view line, int argument, bool mandatory, double &value, std::string_view what,
                 bool &error) {
    if (!mandatory && !zib_present(1, argument)) return true;
    std::string text;
    int length = 0;
    bool failed = false;
    zib_ch(line, 1, argument, text, 20, length, mandatory, failed);
    if (!failed) {
        text.resize(static_cast<std::size_t>(length));
        if (text == "*") return true;
        zib_math_dble(text, length, value, failed);
    }
    if (failed) compute_error("HISTO", std::string("Impossible to read histogram ") + std::string(what), error);
    return !failed;
}

template <typename T>
void histo_run(std::string_view line, const zib_vardesc &in, zib_vardesc &out, double bval, double eval,
               bool &error) {
    const std::int64_t n = desc_nelem(in);
    const T *x = static_cast<const T *>(in.addr);
    T lo, hi, amin, amax;
    if constexpr (sizeof(T) == 4) {
        comp_r4_min(x, n, amin);
        comp_r4_max(x, n, amax);
    } else {
        comp_r8_min(x, n, amin);
        comp_r8_max(x, n, amax);
    }
    if (!histo_end<T>(line, 4, amin, lo, "min", error)) return;
    if (!histo_end<T>(line, 5, amax, hi, "max", error)) return;
    if (lo == hi) {
        char text[32];
        std::snprintf(text, sizeof text, sizeof(T) == 4 ? "%12.4f" : "%14.6f", static_cast<double>(lo));
        zib_message(seve.w, "HISTO", std::string("All data values are ") + text);
        const T v = lo;
        if (v != 0) {
            lo = static_cast<T>(v - static_cast<T>(0.05) * std::abs(v));
            hi = static_cast<T>(v + static_cast<T>(0.05) * std::abs(v));
        } else {
            lo = static_cast<T>(-0.05);
            hi = static_cast<T>(0.05);
        }
    }
    // Infinite or undefined ends give no usable bins.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return compute_error("HISTO", "Histogram range must be finite", error);
    std::vector<std::int64_t> counts;
    try {
        counts.reserve(static_cast<std::size_t>(out.dims[0]));
    } catch (const std::exception &) {
        failed_allocate("HISTO", "counts", 1, error);
        return;
    }
    const T b = static_cast<T>(bval), e = static_cast<T>(eval);
    if (out.type == zib_type_real)
        histo_kernel<T, float>(x, n, static_cast<float *>(out.addr), out.dims[0], lo, hi, b, e, counts);
    else
        histo_kernel<T, double>(x, n, static_cast<double *>(out.addr), out.dims[0], lo, hi, b, e, counts);
    error = false;
}

// Puts the blanking pair of the reductions back on every way out.
struct blanks_saver {
    compute_reduce_blanks saved = reduce_blanks;
    ~blanks_saver() { reduce_blanks = saved; }
};

}  // namespace

void compute_histo(std::string_view line, bool &error) {
    if (zib_narg(0) > 5) {
        zib_message(seve.e, "COMPUTE", "Operation HISTO has too many arguments");
        return compute_error("COMPUTE", "To set blanking values, use /BLANKING option", error);
    }
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPUTE", out, error)) return;
    if (out.readonly) return compute_error("COMPUTE", "Output variable cannot be written", error);
    if (out.type != zib_type_real && out.type != zib_type_dble)
        return compute_error("COMPUTE", "Output variable must be Real", error);
    if (out.ndim != 2 || out.dims[0] <= 1 || out.dims[1] <= 1)
        return compute_error("COMPUTE", "Invalid OUTPUT variable dimensions", error);
    const int t = input.given.type;
    if (t == zib_type_inte) {
        if (!input.incarnate(out.type, error)) return;
    } else if (t != zib_type_real && t != zib_type_dble) {
        return compute_error("HISTO", "Input variable must be Real or Integer", error);
    }
    double bval = 0.0, eval = -1.0;
    if (zib_present(1, 0)) {
        if (!histo_blank(line, 1, true, bval, "BVAL", error)) return;
        if (!histo_blank(line, 2, false, eval, "EVAL", error)) return;
    }
    blanks_saver saver;
    if (input.used.type == zib_type_real) {
        reduce_blanks.vblank4 = static_cast<float>(bval);
        reduce_blanks.eblank4 = static_cast<float>(eval);
        histo_run<float>(line, input.used, out, bval, eval, error);
    } else {
        reduce_blanks.vblank8 = bval;
        reduce_blanks.eblank8 = eval;
        histo_run<double>(line, input.used, out, bval, eval, error);
    }
}
