// The COMPUTE front (operation keyword, /BLANKING rule, dispatch), the
// shared input/output steps, running sums and differences, and the complex
// element operations.
#include "interpreter/compute/compute.h"

#include <array>
#include <cmath>
#include <complex>
#include <string>

#include "interpreter/compute/internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/references.h"
#include "system/keyword.h"
#include "system/message.h"

compute_reduce_blanks reduce_blanks;

void compute_reset_for_tests() { reduce_blanks = compute_reduce_blanks{}; }

// ---------------------------------------------------------------- helpers

compute_input::~compute_input() {
    if (converted) zib_volatile(used);
    zib_volatile(given);
}

bool compute_input::incarnate(int type, bool &error) {
    if (given.type == type) return true;
    bool failed = false;
    zib_incarnate_desc(type, given, used, failed);
    if (failed) {
        error = true;
        return false;
    }
    converted = zib_notsamedesc(used, given);
    return true;
}

void compute_error(std::string_view routine, std::string_view text, bool &error) {
    zib_message(seve.e, routine, text);
    error = true;
}

bool compute_name(std::string_view line, int argument, std::string &name, bool &error) {
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, argument, name, 80, length, true, failed);
    if (failed) {
        error = true;
        return false;
    }
    name.resize(static_cast<std::size_t>(length));
    return true;
}

bool compute_find_input(std::string_view line, int argument, std::string_view routine, std::string_view missing,
                        compute_input &input, bool &error) {
    std::string name;
    if (!compute_name(line, argument, name, error)) return false;
    bool found = true;
    zib_materialize(name, input.given, found);
    if (!found) {
        input.given = zib_vardesc{};
        compute_error(routine, missing, error);
        return false;
    }
    input.used = input.given;
    return true;
}

bool compute_find_output(std::string_view line, int argument, std::string_view routine, zib_vardesc &output,
                         bool &error) {
    std::string name;
    if (!compute_name(line, argument, name, error)) return false;
    bool found = true;
    zib_descriptor(name, output, found);
    if (!found) {
        compute_error(routine, "Output Variable Non Existent", error);
        return false;
    }
    if (output.status == zib_status_scratch) {
        zib_volatile(output);
        compute_error(routine, "Non contiguous sub-array not supported for the output variable", error);
        return false;
    }
    return true;
}

namespace {

// Element count: the size in words, halved for 8-byte types.
std::int64_t words_count(const zib_vardesc &d) {
    return (d.type == zib_type_dble || d.type == zib_type_long || d.type == zib_type_cplx) ? d.size / 2 : d.size;
}

// ------------------------------------------------------------ vocabulary

constexpr std::array<std::string_view, 33> operations = {
    "EXTRACT", "FFT+",   "FFT-",    "DATE",   "ZUN_DATE", "FOURT-",   "FOURT+",    "COMPLEX",   "CMPMUL",
    "CMPDIV",  "CMPADD", "CMPSUB",  "REAL",   "IMAG",     "ABS",      "PHASE",     "DIMOF",     "LOCATION",
    "INTEGRAL", "DERIVATIVE", "RANKORDER", "GATHER", "BTEST", "IS_A_ZIB_VAR", "LINES", "HISTOGRAM", "MAX",
    "MIN",     "MEAN",   "RMS",     "SUM",    "PRODUCT",  "MEDIAN"};

constexpr int op_extract = 1, op_date = 4, op_zundate = 5, op_complex = 8, op_dimof = 17, op_location = 18, op_rankorder = 21, op_gather = 22, op_btest = 23, op_isvar = 24, op_fftp = 2, op_fftm = 3, op_fourtm = 6, op_fourtp = 7, op_cmpmul = 9, op_cmpsub = 12,
              op_real = 13, op_phase = 16, op_integral = 19, op_derivative = 20, op_lines = 25,
              op_histogram = 26, op_max = 27;

std::string padded(std::string_view word) {
    std::string text(word);
    if (text.size() < 12) text.resize(12, ' ');
    return text;
}

// ------------------------------------------------ running sum and difference

template <typename In, typename Out>
void primitive_kernel(bool integral, const In *in, Out *out, std::int64_t n) {
    if (n <= 0) return;
    if (integral) {
        // 8-byte accumulation whenever one side is DOUBLE.
        using Acc = std::conditional_t<sizeof(In) == 8 || sizeof(Out) == 8, double, float>;
        Acc sum = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            sum = static_cast<Acc>(sum + static_cast<Acc>(in[i]));
            out[i] = static_cast<Out>(sum);
        }
        return;
    }
    if (n == 1) {  // no difference to extrapolate from
        out[0] = 0;
        return;
    }
    for (std::int64_t i = 0; i + 1 < n; ++i) out[i] = static_cast<Out>(in[i + 1] - in[i]);
    if (n == 2)
        out[1] = out[0];
    else
        out[n - 1] = static_cast<Out>(2 * out[n - 2] - out[n - 3]);
}

template <typename In>
void primitive_to(bool integral, const zib_vardesc &in, zib_vardesc &out, std::int64_t n) {
    if (out.type == zib_type_real)
        primitive_kernel(integral, static_cast<const In *>(in.addr), static_cast<float *>(out.addr), n);
    else
        primitive_kernel(integral, static_cast<const In *>(in.addr), static_cast<double *>(out.addr), n);
}

bool real_or_double(int type) { return type == zib_type_real || type == zib_type_dble; }

}  // namespace

void compute_primitive(std::string_view line, std::string_view keyword, bool &error) {
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "PRIMITIVE", out, error)) return;
    if (out.readonly) return compute_error("PRIMITIVE", "Variable is Read Only", error);
    if (!real_or_double(input.used.type) || !real_or_double(out.type))
        return compute_error("PRIMITIVE", "Input and output must be Real or Double", error);
    const std::int64_t n = words_count(input.used);
    if (n != words_count(out)) return compute_error("PRIMITIVE", "Size do not match", error);
    const bool integral = keyword == "INTEGRAL";
    if (input.used.type == zib_type_real)
        primitive_to<float>(integral, input.used, out, n);
    else
        primitive_to<double>(integral, input.used, out, n);
}

// ---------------------------------------------------------- complex parts

void cmp_real(std::string_view line, std::string_view keyword, bool &error) {
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPUTE", out, error)) return;
    if (out.readonly) return compute_error("COMPUTE", "Variable is Read Only", error);
    if (out.type != zib_type_real) return compute_error("COMPUTE", "Output must be Real*4", error);
    if (input.used.type != zib_type_cplx) return compute_error("COMPUTE", "Input must be Complex", error);
    const std::int64_t n = input.used.size / 2;
    if (n != out.size) return compute_error("COMPUTE", "Sizes do not match", error);
    const float *z = static_cast<const float *>(input.used.addr);
    float *o = static_cast<float *>(out.addr);
    for (std::int64_t k = 0; k < n; ++k) {
        const float x = z[2 * k], y = z[2 * k + 1];
        if (keyword == "REAL")
            o[k] = x;
        else if (keyword == "IMAG")
            o[k] = y;
        else if (keyword == "ABS")
            o[k] = static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
        else
            o[k] = (x == 0 && y == 0) ? 0.0f : std::atan2(y, x);
    }
}

void cmp_operation(std::string_view line, std::string_view keyword, bool &error) {
    compute_input b, a;
    if (!compute_find_input(line, 4, "COMPLEX", "Imaginary Input Variable Non Existent", b, error)) return;
    if (!compute_find_input(line, 3, "COMPLEX", "Real Input Variable Non Existent", a, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "COMPLEX", out, error)) return;
    if (out.readonly) return compute_error("COMPLEX", "Variable is Read Only", error);
    if (out.type != zib_type_cplx) return compute_error("COMPLEX", "Output must be Complex", error);
    if (a.used.type != zib_type_cplx || b.used.type != zib_type_cplx)
        return compute_error("COMPLEX", "Input must be Complex", error);
    if (a.used.size != b.used.size || a.used.size != out.size)
        return compute_error("COMPLEX", "Size do not match", error);
    const std::int64_t n = out.size / 2;
    const float *pa = static_cast<const float *>(a.used.addr);
    const float *pb = static_cast<const float *>(b.used.addr);
    float *po = static_cast<float *>(out.addr);
    for (std::int64_t k = 0; k < n; ++k) {
        const float ar = pa[2 * k], ai = pa[2 * k + 1], br = pb[2 * k], bi = pb[2 * k + 1];
        float re, im;
        if (keyword == "CMPADD") {
            re = ar + br;
            im = ai + bi;
        } else if (keyword == "CMPSUB") {
            re = ar - br;
            im = ai - bi;
        } else if (keyword == "CMPMUL") {
            re = ar * br - ai * bi;
            im = ar * bi + ai * br;
        } else {
            const double c = br, d = bi, den = c * c + d * d;
            re = static_cast<float>((ar * c + ai * d) / den);
            im = static_cast<float>((ai * c - ar * d) / den);
        }
        po[2 * k] = re;
        po[2 * k + 1] = im;
    }
}

// ------------------------------------------------------------------ front

void zib_compute(std::string_view line, bool &error) {
    std::string word;
    int length = 0;
    zib_ke(line, 0, 2, word, 12, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(length));
    std::string full;
    int index = 0;
    zib_ambigs("COMPUTE", word, full, index, std::span<const std::string_view>(operations), error);
    if (error) return;
    if (index == op_date) return compute_file(line, full, error);
    if (index == op_zundate) return compute_zun_date(line, error);
    if (index == op_lines) return compute_file(line, full, error);
    if (zib_present(1, 0) && index < op_lines)
        return compute_error("COMPUTE", "Option /BLANKING is not allowed for operation " + padded(full), error);

    if (index == op_extract) return extract_string(line, error);
    if (index == op_complex) return cmp_complex(line, error);
    if (index == op_dimof) return compute_dimof(line, error);
    if (index == op_location) return compute_location(line, error);
    if (index == op_rankorder) return compute_rankorder(line, error);
    if (index == op_gather) return compute_gather(line, error);
    if (index == op_btest) return compute_btest(line, error);
    if (index == op_isvar) return compute_is_a_var(line, error);
    if (index == op_fftp || index == op_fftm) return fftsub(line, index == op_fftp ? 1 : -1, error);
    if (index == op_fourtp || index == op_fourtm) return fourts(line, index == op_fourtp ? 1 : -1, error);
    if (index >= op_cmpmul && index <= op_cmpsub) return cmp_operation(line, full, error);
    if (index >= op_real && index <= op_phase) return cmp_real(line, full, error);
    if (index == op_integral || index == op_derivative) return compute_primitive(line, full, error);
    if (index == op_histogram) return compute_histo(line, error);
    if (index >= op_max) {
        if (zib_narg(0) > 3)
            return compute_error("COMPUTE", "Operation " + full + " has too many arguments", error);
        double value = 0.0, tolerance = -1.0;
        if (zib_present(1, 0)) {
            tolerance = 0.0;
            zib_r8(line, 1, 1, value, true, error);
            if (error) return;
            zib_r8(line, 1, 2, tolerance, false, error);
            if (error) return;
        }
        reduce_blanks.vblank8 = value;
        reduce_blanks.eblank8 = tolerance;
        reduce_blanks.vblank4 = static_cast<float>(value);
        reduce_blanks.eblank4 = static_cast<float>(tolerance);
        return reduce(line, full, error);
    }
    compute_error("COMPUTE", "Operation " + full + " is not available in this build", error);
}
