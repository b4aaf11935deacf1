// COMPUTE operations that look at values or names rather than reduce them:
// rank order, distinct values, bit tests and the variable test. Values are
// compared in the element's own type, so that negative integers and the
// logical true are never taken for NaNs.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "interpreter/compute/compute.h"
#include "interpreter/compute/internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/references.h"
#include "system/math/sort.h"

namespace {

template <typename T>
bool is_nan(const T &v) {
    if constexpr (std::is_floating_point_v<T>)
        return std::isnan(v);
    else if constexpr (std::is_same_v<T, std::complex<float>>)
        return std::isnan(v.real()) || std::isnan(v.imag());
    else
        return false;
}

// Distinct values of x in order of first appearance, NaNs left out.
template <typename T>
std::int64_t gather_values(T *distinct, const T *x, std::int64_t n) {
    std::int64_t count = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        if (is_nan(x[k])) continue;
        if (std::find(distinct, distinct + count, x[k]) == distinct + count) distinct[count++] = x[k];
    }
    return count;
}

template <typename T>
bool rank_in_type(const void *in, std::vector<std::int32_t> &perm, bool &error) {
    const std::int32_t n = static_cast<std::int32_t>(perm.size());
    using Work = std::conditional_t<std::is_floating_point_v<T>, double, T>;
    std::vector<Work> work(static_cast<const T *>(in), static_cast<const T *>(in) + n);
    bool failed = false;
    if constexpr (std::is_same_v<Work, double>)
        gr8_trie(work.data(), perm.data(), n, failed);
    else if constexpr (std::is_same_v<Work, std::int64_t>)
        gi8_trie(work.data(), perm.data(), n, failed);
    else
        gi4_trie(work.data(), perm.data(), n, failed);
    if (failed) error = true;
    return !failed;
}

std::int64_t element_count(const zib_vardesc &d) {
    return (d.type == zib_type_dble || d.type == zib_type_long || d.type == zib_type_cplx) ? d.size / 2 : d.size;
}

bool numeric_type(int type) {
    return type == zib_type_real || type == zib_type_dble || type == zib_type_inte || type == zib_type_long;
}

}  // namespace

void gather_r4(float *distinct, std::int64_t &count, const float *values, std::int64_t n) {
    count = gather_values(distinct, values, n);
}
void gather_r8(double *distinct, std::int64_t &count, const double *values, std::int64_t n) {
    count = gather_values(distinct, values, n);
}

void compute_rankorder(std::string_view line, bool &error) {
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    zib_vardesc out;
    if (!compute_find_output(line, 1, "RANKORDER", out, error)) return;
    if (out.readonly) return compute_error("RANKORDER", "Variable is Read Only", error);
    const int type = input.used.type;
    if (!numeric_type(type) || !numeric_type(out.type))
        return compute_error("RANKORDER", "Input Variable type is not supported", error);
    const std::int64_t n = element_count(input.used);
    if (n != element_count(out)) return compute_error("RANKORDER", "Size do not match", error);
    if (n > INT32_MAX) return compute_error("RANKORDER", "Input array is too large", error);
    try {
        std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
        const bool sorted = type == zib_type_real   ? rank_in_type<float>(input.used.addr, perm, error)
                            : type == zib_type_dble ? rank_in_type<double>(input.used.addr, perm, error)
                            : type == zib_type_inte ? rank_in_type<std::int32_t>(input.used.addr, perm, error)
                                                    : rank_in_type<std::int64_t>(input.used.addr, perm, error);
        if (!sorted) return;
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int32_t p = perm[static_cast<std::size_t>(k)];
            if (out.type == zib_type_real)
                static_cast<float *>(out.addr)[k] = static_cast<float>(p);
            else if (out.type == zib_type_dble)
                static_cast<double *>(out.addr)[k] = p;
            else if (out.type == zib_type_inte)
                static_cast<std::int32_t *>(out.addr)[k] = p;
            else
                static_cast<std::int64_t *>(out.addr)[k] = p;
        }
    } catch (const std::bad_alloc &) {
        compute_error("RANKORDER", "Memory allocation failure", error);
    }
}

namespace {
template <typename T>
void gather_into(const compute_input &input, const std::string &name, bool &error) {
    const std::int64_t n = desc_nelem(input.used);
    const T *x = static_cast<const T *>(input.used.addr);
    std::vector<T> distinct(static_cast<std::size_t>(n));
    const std::int64_t count = gather_values(distinct.data(), x, n);
    if (count == 0) return;
    zib_defvariable(input.used.type, name + "[" + std::to_string(count) + "]", true, error);
    if (error) return;
    zib_vardesc out;
    bool found = false;
    zib_descriptor(name, out, found);
    if (!found) return compute_error("GATHER", "Output Variable Non Existent", error);
    std::memcpy(out.addr, distinct.data(), static_cast<std::size_t>(count) * sizeof(T));
}
}  // namespace

void compute_gather(std::string_view line, bool &error) {
    compute_input input;
    if (!compute_find_input(line, 3, "COMPUTE", "Input Variable Non Existent", input, error)) return;
    std::string name;
    if (!compute_name(line, 1, name, error)) return;
    zib_vardesc existing;
    bool found = false;
    zib_descriptor(name, existing, found);
    if (found) {
        zib_volatile(existing);
        return compute_error("GATHER", "Output Variable Already Exist", error);
    }
    const int type = input.used.type;
    if (type == zib_type_dble)
        reduce_blanks.eblank8 = -1.0;
    else
        reduce_blanks.eblank4 = -1.0f;
    try {
        switch (type) {
            case zib_type_real: return gather_into<float>(input, name, error);
            case zib_type_dble: return gather_into<double>(input, name, error);
            case zib_type_inte:
            case zib_type_logi: return gather_into<std::int32_t>(input, name, error);
            case zib_type_long: return gather_into<std::int64_t>(input, name, error);
            case zib_type_cplx: return gather_into<std::complex<float>>(input, name, error);
            default: return compute_error("GATHER", "Input Variable type is not supported", error);
        }
    } catch (const std::bad_alloc &) {
        compute_error("GATHER", "Memory allocation failure", error);
    }
}

void compute_btest(std::string_view line, bool &error) {
    std::string name;
    if (!compute_name(line, 3, name, error)) return;
    zib_vardesc in;
    bool found = false;
    zib_descriptor(name, in, found);
    if (!found) return compute_error("BTEST", "Input Variable Non Existent", error);
    if (in.status == zib_status_scratch) {
        zib_volatile(in);
        return compute_error("BTEST", "Non contiguous sub-array not supported for the input variable", error);
    }
    int width = 0;
    if (in.type == zib_type_dble || in.type == zib_type_long || in.type == zib_type_cplx)
        width = 8;
    else if (in.type == zib_type_real || in.type == zib_type_inte || in.type == zib_type_logi)
        width = 4;
    else if (in.type > 0)
        width = in.type;
    if (width != 4 && width != 8) return compute_error("BTEST", "Input Variable type is not supported", error);
    const int bits = 8 * width;
    const bool one_bit = zib_narg(0) >= 4;
    std::int32_t bit = 0;
    if (one_bit) {
        zib_i4(line, 0, 4, bit, true, error);
        if (error) return;
        if (bit < 1 || bit > bits) return compute_error("BTEST", "Bit number out of range", error);
    }
    zib_vardesc out;
    if (!compute_find_output(line, 1, "BTEST", out, error)) return;
    if (out.readonly) return compute_error("BTEST", "Output variable is Read Only", error);
    if (out.type != zib_type_logi) return compute_error("BTEST", "Output Variable must be logical", error);
    const int shift = one_bit ? 0 : 1;
    if (out.ndim != in.ndim + shift)
        return compute_error("BTEST", "Output variable must be of rank " + std::to_string(in.ndim + shift), error);
    if (!one_bit && out.dims[0] != bits)
        return compute_error("BTEST", "First dimension of output variable must be " + std::to_string(bits), error);
    for (int k = 0; k < in.ndim; ++k)
        if (out.dims[k + shift] != in.dims[k]) return compute_error("BTEST", "Dimensions mismatch", error);
    const std::int64_t n = desc_nelem(in);
    const unsigned char *bytes = static_cast<const unsigned char *>(in.addr);
    zib_logical *o = static_cast<zib_logical *>(out.addr);
    for (std::int64_t k = 0; k < n; ++k) {
        std::uint64_t pattern = 0;
        if (width == 8) {
            std::memcpy(&pattern, bytes + 8 * k, 8);
        } else {
            std::uint32_t word = 0;
            std::memcpy(&word, bytes + 4 * k, 4);
            pattern = word;
        }
        if (one_bit)
            o[k] = ((pattern >> (bit - 1)) & 1u) != 0;
        else
            for (int j = 0; j < bits; ++j) o[k * bits + j] = ((pattern >> j) & 1u) != 0;
    }
}

void compute_is_a_var(std::string_view line, bool &error) {
    std::string text;
    int length = 0;
    zib_ch(line, 0, 3, text, 512, length, true, error);
    if (error) return;
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string name;
    if (!compute_name(line, 1, name, error)) return;
    zib_vardesc out;
    bool found = false;
    zib_descriptor(name, out, found);
    if (found && out.type != zib_type_logi) {
        zib_volatile(out);
        return compute_error("IS_A_ZIB_VAR", "Existing Output Variable is not Logical", error);
    }
    if (!found) {
        zib_defvariable(zib_type_logi, name, true, error);
        if (error) return;
        zib_descriptor(name, out, found);
        if (!found) return compute_error("IS_A_ZIB_VAR", "Output Variable Non Existent", error);
    }
    zib_vardesc probe;
    bool exists = false;
    zib_materialize(text, probe, exists);
    if (exists) zib_volatile(probe);
    static_cast<zib_logical *>(out.addr)[0] = exists;
    if (out.status == zib_status_scratch) zib_volatile(out);
}
