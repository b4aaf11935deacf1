// Setting, filling and reading variables from code.
#include "interpreter/variables/access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"
#include "system/text.h"

namespace {

void mth(const std::string &text, bool &error) {
    var_message(seve.e, "MTH", text);
    error = true;
}

std::string code4(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", v);
    return buf;
}

// Element count of a numeric or logical descriptor from its size in words.
std::int64_t word_count(const zib_vardesc &desc) {
    if (desc.type > 0) return desc_nelem(desc);
    if (desc.type == zib_type_dble || desc.type == zib_type_long || desc.type == zib_type_cplx)
        return desc.size / 2;
    return desc.size;
}

bool numeric_or_logical(int type) { return zib_type_numeric(type) || type == zib_type_logi; }

// ---- element conversions -------------------------------------------------------

// Stores m values of kind V into m elements of kind T, with the guarded
// conversions where an integer receives a real or a narrower integer.
template <class V, class T> void store(const V *v, T *t, std::int64_t m, bool &error) {
    if constexpr (std::is_same_v<V, T>) {
        std::copy(v, v + m, t);
    } else if constexpr (std::is_same_v<T, zib_complex>) {
        for (std::int64_t i = 0; i < m; ++i) t[i] = zib_complex(static_cast<float>(v[i]), 0.0f);
    } else if constexpr (std::is_same_v<T, std::int32_t> && std::is_same_v<V, float>) {
        r4toi4_fini_sl(v, t, m, error);
    } else if constexpr (std::is_same_v<T, std::int32_t> && std::is_same_v<V, double>) {
        r8toi4_fini_sl(v, t, m, error);
    } else if constexpr (std::is_same_v<T, std::int32_t> && std::is_same_v<V, std::int64_t>) {
        i8toi4_fini_sl(v, t, m, error);
    } else if constexpr (std::is_same_v<T, std::int64_t> && std::is_same_v<V, float>) {
        r4toi8_fini_sl(v, t, m, error);
    } else if constexpr (std::is_same_v<T, std::int64_t> && std::is_same_v<V, double>) {
        r8toi8_fini_sl(v, t, m, error);
    } else {
        for (std::int64_t i = 0; i < m; ++i) t[i] = static_cast<T>(v[i]);
    }
}

// Reads m elements of kind T into m values of kind V; integer results saturate.
template <class T, class V> void load(const T *t, V *v, std::int64_t m) {
    if constexpr (std::is_same_v<V, T>) {
        std::copy(t, t + m, v);
    } else if constexpr (std::is_same_v<V, std::int32_t> && std::is_same_v<T, float>) {
        r4toi4_sl(t, v, m);
    } else if constexpr (std::is_same_v<V, std::int32_t> && std::is_same_v<T, double>) {
        r8toi4_sl(t, v, m);
    } else if constexpr (std::is_same_v<V, std::int32_t> && std::is_same_v<T, std::int64_t>) {
        i8toi4_sl(t, v, m);
    } else {
        for (std::int64_t i = 0; i < m; ++i) v[i] = static_cast<V>(t[i]);
    }
}

// n values into count elements: element by element, or the one value
// converted once into the first element and replicated.
template <class V, class T> void store_n(const V *v, std::int64_t n, void *position, std::int64_t count, bool &error) {
    T *t = static_cast<T *>(position);
    if (count < 1) return;
    if (n == count) {
        store(v, t, n, error);
        return;
    }
    store(v, t, 1, error);
    if (error) return;
    std::fill(t + 1, t + count, t[0]);
}

template <class T, class V> void load_n(const void *position, std::int64_t count, V *v, std::int64_t n) {
    const T *t = static_cast<const T *>(position);
    if (n < 1) return;
    if (n == count) {
        load(t, v, n);
        return;
    }
    load(t, v, 1);
    std::fill(v + 1, v + n, v[0]);
}

const char *complex_to(int type) {
    switch (type) {
    case zib_type_real: return "Cannot convert COMPLEX*4 to REAL*4";
    case zib_type_dble: return "Cannot convert COMPLEX*4 to REAL*8";
    case zib_type_inte: return "Cannot convert COMPLEX*4 to INTEGER*4";
    default: return "Cannot convert COMPLEX*4 to INTEGER*8";
    }
}

// Fills `count` elements at position from n values of kind V by the
// variable's type; mismatch: the text for a LOGICAL variable.
template <class V>
void fill_values(const zib_vardesc &desc, const V *values, std::int64_t n, void *position, std::int64_t count,
                 const char *mismatch, bool &error) {
    switch (desc.type) {
    case zib_type_real: store_n<V, float>(values, n, position, count, error); break;
    case zib_type_dble: store_n<V, double>(values, n, position, count, error); break;
    case zib_type_inte: store_n<V, std::int32_t>(values, n, position, count, error); break;
    case zib_type_long: store_n<V, std::int64_t>(values, n, position, count, error); break;
    case zib_type_cplx: store_n<V, zib_complex>(values, n, position, count, error); break;
    default: mth(mismatch, error); break;
    }
}

template <class V>
void read_values(const zib_vardesc &desc, const void *position, std::int64_t count, V *values, std::int64_t n,
                 const char *logical_mismatch, const char *complex_text, bool &error) {
    switch (desc.type) {
    case zib_type_real: load_n<float, V>(position, count, values, n); break;
    case zib_type_dble: load_n<double, V>(position, count, values, n); break;
    case zib_type_inte: load_n<std::int32_t, V>(position, count, values, n); break;
    case zib_type_long: load_n<std::int64_t, V>(position, count, values, n); break;
    case zib_type_cplx: mth(complex_text, error); break;
    default: mth(logical_mismatch, error); break;
    }
}

bool type_checks(const zib_vardesc &desc, bool write, bool character_unsupported, bool &error) {
    if (write && desc.readonly) {
        mth("Variable is read-only", error);
        return false;
    }
    if (desc.type == 0) {
        mth("Data type is unknown (fmt_un)", error);
        return false;
    }
    if (desc.type > 0) {
        mth(character_unsupported ? "Data type not supported (4)"
                                  : "Can not convert character string to/from numeric or logical",
            error);
        return false;
    }
    if (!numeric_or_logical(desc.type)) {
        mth("Data type not supported (4)", error);
        return false;
    }
    return true;
}

void inconsistent(std::int64_t count, std::int64_t n, bool &error) {
    mth("Mathematics on arrays of inconsistent dimensions " + std::to_string(count) + " " + std::to_string(n),
        error);
}

// A string receiving an element: its own width when it has one, else the element's.
void get_text(std::string &out, const char *field, std::int64_t width) {
    if (out.empty()) {
        out.assign(field, static_cast<std::size_t>(width));
        return;
    }
    const std::size_t w = out.size();
    out.assign(w, ' ');
    std::memcpy(out.data(), field, std::min<std::size_t>(w, static_cast<std::size_t>(width)));
}

} // namespace

// ---- shared steps ----------------------------------------------------------------

void zib_descriptor_getnelem(const zib_vardesc &desc, std::int64_t n, bool write, std::int64_t &count,
                             void *&position, bool &error) {
    if (!type_checks(desc, write, false, error)) return;
    count = word_count(desc);
    const bool ok = count == n || (write && n == 1) || (!write && count == 1);
    if (!ok) return inconsistent(count, n, error);
    position = desc.addr;
}

void zib_descriptor_get_getnelem(const zib_vardesc &desc, std::int64_t n, std::int64_t &count, void *&position,
                                 bool &error) {
    if (!type_checks(desc, false, true, error)) return;
    count = word_count(desc);
    if (count != n && count != 1) return inconsistent(count, n, error);
    position = desc.addr;
}

void zib_descriptor_get1elem(const zib_vardesc &desc, bool write, std::int64_t index, void *&position,
                             bool &error) {
    if (!type_checks(desc, write, false, error)) return;
    const std::int64_t count = word_count(desc);
    if (index < 1 || index > count)
        return mth("Out of bounds " + std::to_string(index) + " " + std::to_string(count), error);
    position = static_cast<char *>(desc.addr) + (index - 1) * zib_type_bytes(desc.type);
}

void i4_fill(std::int64_t count, std::int32_t *target, std::int32_t value) {
    if (count > 0) std::fill(target, target + count, value);
}
void i8_fill(std::int64_t count, std::int64_t *target, std::int64_t value) {
    if (count > 0) std::fill(target, target + count, value);
}
void r4_fill(std::int64_t count, float *target, float value) {
    if (count > 0) std::fill(target, target + count, value);
}
void r8_fill(std::int64_t count, double *target, double value) {
    if (count > 0) std::fill(target, target + count, value);
}
void c4_fill(std::int64_t count, zib_complex *target, zib_complex value) {
    if (count > 0) std::fill(target, target + count, value);
}

// ---- filling through a descriptor ---------------------------------------------------

namespace {

template <class V>
void fill_1d(const zib_vardesc &desc, const V *values, std::int64_t n, const char *mismatch, bool &error) {
    std::int64_t count = 0;
    void *position = nullptr;
    bool err = false;
    zib_descriptor_getnelem(desc, n, true, count, position, err);
    if (err) {
        error = true;
        return;
    }
    if (desc.type == zib_type_logi) return mth(mismatch, error);
    fill_values(desc, values, n, position, count, mismatch, error);
}

} // namespace

void zib_descriptor_fill_i41d(const zib_vardesc &desc, const std::int32_t *values, std::int64_t n, bool &error) {
    fill_1d(desc, values, n, "Result type mismatch (3)", error);
}
void zib_descriptor_fill_i81d(const zib_vardesc &desc, const std::int64_t *values, std::int64_t n, bool &error) {
    fill_1d(desc, values, n, "Result type mismatch (4)", error);
}
void zib_descriptor_fill_r41d(const zib_vardesc &desc, const float *values, std::int64_t n, bool &error) {
    fill_1d(desc, values, n, "Result type mismatch (5)", error);
}
void zib_descriptor_fill_r81d(const zib_vardesc &desc, const double *values, std::int64_t n, bool &error) {
    fill_1d(desc, values, n, "Result type mismatch (6)", error);
}

void zib_descriptor_fill_c41d(const zib_vardesc &desc, const zib_complex *values, std::int64_t n, bool &error) {
    std::int64_t count = 0;
    void *position = nullptr;
    bool err = false;
    zib_descriptor_getnelem(desc, n, true, count, position, err);
    if (err) {
        error = true;
        return;
    }
    if (desc.type == zib_type_logi) return mth("Complex not supported (3)", error);
    if (desc.type != zib_type_cplx) return mth(complex_to(desc.type), error);
    store_n<zib_complex, zib_complex>(values, n, position, count, error);
}

void zib_descriptor_fill_l1d(const zib_vardesc &desc, const zib_logical *values, std::int64_t n, bool &error) {
    std::int64_t count = 0;
    void *position = nullptr;
    bool err = false;
    zib_descriptor_getnelem(desc, n, true, count, position, err);
    if (err) {
        error = true;
        return;
    }
    if (desc.type != zib_type_logi) return mth("Can not convert numeric to logical", error);
    store_n<zib_logical, zib_logical>(values, n, position, count, error);
}

void zib_descriptor_fill_i40d(const zib_vardesc &desc, std::int64_t index, std::int32_t value, bool &error) {
    void *position = nullptr;
    bool err = false;
    zib_descriptor_get1elem(desc, true, index, position, err);
    if (err) {
        error = true;
        return;
    }
    fill_values(desc, &value, 1, position, 1, "Result type mismatch (1)", error);
}

void zib_descriptor_fill_r80d(const zib_vardesc &desc, std::int64_t index, double value, bool &error) {
    void *position = nullptr;
    bool err = false;
    zib_descriptor_get1elem(desc, true, index, position, err);
    if (err) {
        error = true;
        return;
    }
    fill_values(desc, &value, 1, position, 1, "Result type mismatch (2)", error);
}

void zib_descriptor_fill_ch1d(const zib_vardesc &desc, const std::string *values, std::int64_t n, bool &error) {
    const std::int64_t count = word_count(desc);
    if (count != n && n != 1) return inconsistent(count, n, error);
    if (desc.type <= 0) return mth("Can not convert character to numeric/logical", error);
    char *field = static_cast<char *>(desc.addr);
    for (std::int64_t i = 0; i < count; ++i, field += desc.type)
        ctodes(values[n == 1 ? 0 : i], desc.type, field);
}

void zib_descriptor_fill_ch0d(const zib_vardesc &desc, std::int64_t index, std::string_view value, bool &error) {
    const std::int64_t count = word_count(desc);
    if (index < 1 || index > count) return mth("Out of bounds (1)", error);
    if (desc.type <= 0) return mth("Can not convert character to numeric/logical", error);
    ctodes(value, desc.type, static_cast<char *>(desc.addr) + (index - 1) * desc.type);
}

// ---- reading through a descriptor -------------------------------------------------------

namespace {

template <class V>
void getval_1d(const zib_vardesc &desc, V *values, std::int64_t n, const char *logical_mismatch,
               const char *complex_text, bool &error) {
    std::int64_t count = 0;
    void *position = nullptr;
    bool err = false;
    zib_descriptor_getnelem(desc, n, false, count, position, err);
    if (err) {
        error = true;
        return;
    }
    read_values(desc, position, count, values, n, logical_mismatch, complex_text, error);
}

template <class V>
void getr(const zib_vardesc &desc, V *values, std::int64_t n, const char *mismatch, bool &error) {
    std::int64_t count = 0;
    void *position = nullptr;
    bool err = false;
    zib_descriptor_get_getnelem(desc, n, count, position, err);
    if (err) {
        error = true;
        return;
    }
    read_values(desc, position, count, values, n, mismatch, mismatch, error);
}

} // namespace

void zib_descriptor_getval_i41d(const zib_vardesc &desc, std::int32_t *values, std::int64_t n, bool &error) {
    getval_1d(desc, values, n, "Result type mismatch (9)", "Cannot convert COMPLEX*4 to INTEGER*4", error);
}
void zib_descriptor_getval_r41d(const zib_vardesc &desc, float *values, std::int64_t n, bool &error) {
    getval_1d(desc, values, n, "Result type mismatch (10)", "Cannot convert COMPLEX*4 to REAL*4", error);
}
void zib_descriptor_getval_r81d(const zib_vardesc &desc, double *values, std::int64_t n, bool &error) {
    getval_1d(desc, values, n, "Result type mismatch (10)", "Cannot convert COMPLEX*4 to REAL*8", error);
}

void zib_descriptor_getval_i40d(const zib_vardesc &desc, std::int64_t index, std::int32_t &value, bool &error) {
    void *position = nullptr;
    bool err = false;
    zib_descriptor_get1elem(desc, false, index, position, err);
    if (err) {
        error = true;
        return;
    }
    read_values(desc, position, 1, &value, 1, "Result type mismatch (7)", "Cannot convert COMPLEX*4 to INTEGER*4",
                error);
}

void zib_descriptor_getval_r80d(const zib_vardesc &desc, std::int64_t index, double &value, bool &error) {
    void *position = nullptr;
    bool err = false;
    zib_descriptor_get1elem(desc, false, index, position, err);
    if (err) {
        error = true;
        return;
    }
    read_values(desc, position, 1, &value, 1, "Result type mismatch (8)", "Cannot convert COMPLEX*4 to REAL*8",
                error);
}

void zib_descriptor_getr4(const zib_vardesc &desc, float *values, std::int64_t n, bool &error) {
    getr(desc, values, n, "Result type mismatch (3)", error);
}
void zib_descriptor_getr8(const zib_vardesc &desc, double *values, std::int64_t n, bool &error) {
    getr(desc, values, n, "Result type mismatch (4)", error);
}

void zib_descriptor_getval_ch1d(const zib_vardesc &desc, std::string *values, std::int64_t n, bool &error) {
    const std::int64_t count = word_count(desc);
    if (count != n && count != 1) return inconsistent(count, n, error);
    if (desc.type <= 0) return mth("Can not convert numeric/logical to character", error);
    const char *field = static_cast<const char *>(desc.addr);
    for (std::int64_t i = 0; i < n; ++i) get_text(values[i], field + (count == 1 ? 0 : i * desc.type), desc.type);
}

void zib_descriptor_getval_ch0d(const zib_vardesc &desc, std::int64_t index, std::string &value, bool &error) {
    const std::int64_t count = word_count(desc);
    if (index < 1 || index > count) return mth("Out of bounds (4)", error);
    if (desc.type <= 0) return mth("Can not convert numeric/logical to character", error);
    get_text(value, static_cast<const char *>(desc.addr) + (index - 1) * desc.type, desc.type);
}

// ---- by name ------------------------------------------------------------------------------

void zib_variable_getdesc(std::string_view routine, std::string_view name, bool write, zib_vardesc &desc,
                          bool &error) {
    bool found = true;
    zib_descriptor(name, desc, found);
    if (!found) {
        var_message(seve.e, routine, "No such variable " + std::string(name));
        error = true;
        return;
    }
    if (write && desc.readonly) {
        var_message(seve.e, routine, "Readonly variables cannot be modified");
        error = true;
    }
}

namespace {

template <class V, class F>
void named_fill(std::string_view routine, std::string_view name, const V *values, std::int64_t n, F fill,
                bool &error) {
    zib_vardesc desc;
    bool err = false;
    zib_variable_getdesc(routine, name, true, desc, err);
    if (err) {
        error = true;
        return;
    }
    fill(desc, values, n, error);
}

template <class V, class F>
void named_get(std::string_view routine, std::string_view name, V *values, std::int64_t n, F get, bool &error) {
    zib_vardesc desc;
    bool err = false;
    zib_variable_getdesc(routine, name, false, desc, err);
    if (err) {
        error = true;
        return;
    }
    get(desc, values, n, error);
}

} // namespace

void zib_variable_filli4_1d(std::string_view r, std::string_view name, const std::int32_t *v, std::int64_t n,
                            bool &error) {
    named_fill(r, name, v, n, zib_descriptor_fill_i41d, error);
}
void zib_variable_filli4_0d(std::string_view r, std::string_view name, std::int32_t value, bool &error) {
    zib_variable_filli4_1d(r, name, &value, 1, error);
}
void zib_variable_filli8_1d(std::string_view r, std::string_view name, const std::int64_t *v, std::int64_t n,
                            bool &error) {
    named_fill(r, name, v, n, zib_descriptor_fill_i81d, error);
}
void zib_variable_filli8_0d(std::string_view r, std::string_view name, std::int64_t value, bool &error) {
    zib_variable_filli8_1d(r, name, &value, 1, error);
}
void zib_variable_fillr4_1d(std::string_view r, std::string_view name, const float *v, std::int64_t n,
                            bool &error) {
    named_fill(r, name, v, n, zib_descriptor_fill_r41d, error);
}
void zib_variable_fillr4_0d(std::string_view r, std::string_view name, float value, bool &error) {
    zib_variable_fillr4_1d(r, name, &value, 1, error);
}
void zib_variable_fillr8_1d(std::string_view r, std::string_view name, const double *v, std::int64_t n,
                            bool &error) {
    named_fill(r, name, v, n, zib_descriptor_fill_r81d, error);
}
void zib_variable_fillr8_0d(std::string_view r, std::string_view name, double value, bool &error) {
    zib_variable_fillr8_1d(r, name, &value, 1, error);
}
void zib_variable_fillc4_1d(std::string_view r, std::string_view name, const zib_complex *v, std::int64_t n,
                            bool &error) {
    named_fill(r, name, v, n, zib_descriptor_fill_c41d, error);
}
void zib_variable_fillc4_0d(std::string_view r, std::string_view name, zib_complex value, bool &error) {
    zib_variable_fillc4_1d(r, name, &value, 1, error);
}
void zib_variable_filll_1d(std::string_view r, std::string_view name, const zib_logical *v, std::int64_t n,
                           bool &error) {
    named_fill(r, name, v, n, zib_descriptor_fill_l1d, error);
}
void zib_variable_filll_0d(std::string_view r, std::string_view name, zib_logical value, bool &error) {
    zib_variable_filll_1d(r, name, &value, 1, error);
}
void zib_variable_fillch_1d(std::string_view r, std::string_view name, const std::string *v, std::int64_t n,
                            bool &error) {
    named_fill(r, name, v, n, zib_descriptor_fill_ch1d, error);
}
void zib_variable_fillch_0d(std::string_view r, std::string_view name, std::string_view value, bool &error) {
    std::string buffer(512, ' ');
    std::memcpy(buffer.data(), value.data(), std::min<std::size_t>(value.size(), 512));
    zib_variable_fillch_1d(r, name, &buffer, 1, error);
}
void zib_variable_getr4_1d(std::string_view r, std::string_view name, float *v, std::int64_t n, bool &error) {
    named_get(r, name, v, n, zib_descriptor_getr4, error);
}
void zib_variable_getr4_0d(std::string_view r, std::string_view name, float &value, bool &error) {
    zib_variable_getr4_1d(r, name, &value, 1, error);
}
void zib_variable_getr8_1d(std::string_view r, std::string_view name, double *v, std::int64_t n, bool &error) {
    named_get(r, name, v, n, zib_descriptor_getr8, error);
}
void zib_variable_getr8_0d(std::string_view r, std::string_view name, double &value, bool &error) {
    zib_variable_getr8_1d(r, name, &value, 1, error);
}

// ---- setting a scalar by name -------------------------------------------------------

void zib_let_var(std::string_view name, const zib_let_value &value, int value_type, bool &error) {
    error = false;
    auto fail = [&](const std::string &text) {
        var_message(seve.e, "LET", text);
        error = true;
    };
    zib_subscript_spec spec;
    spec.report_invalid_name = true;
    spec.allow_range = true;
    spec.allow_empty = true;
    spec.allow_second_group = true;
    zib_varkey key;
    zib_parse_dim(name, key, spec, true, error);
    if (error) return;
    key.level = 0;
    int slot = 0;
    if (zib_hasfin(zib_vardict, key, slot) != 1) return fail("No such variable " + std::string(name));
    zib_vardesc desc;
    extract_descr(desc, zib_vardict.dicvar[slot].desc, spec.group, key.trimmed(), true, 0, error);
    if (error) return;
    if (desc.readonly) {
        zib_volatile(desc);
        return fail("Readonly variables cannot be modified");
    }
    if (desc.status == zib_status_scratch) {
        zib_volatile(desc);
        return fail("Trying to store in a scratch variable");
    }
    const std::string mismatch = "Variable type does not match declaration";
    if (desc.type == 0) {
        if (value_type > 0) return;
        return fail("Header or Structure cannot be assigned as a whole");
    }
    if (desc.type > 0) {
        if (value_type <= 0)
            return fail(mismatch + " " + code4(value_type) + code4(desc.type) + std::string(name));
        ctodes(value.ch, desc.type, static_cast<char *>(desc.addr));
        return;
    }
    if (desc.ndim != 0) return fail("Cannot assign arrays");
    if (value_type != 0) {
        if (value_type != desc.type) return fail(mismatch + code4(value_type) + code4(desc.type) + std::string(name));
        switch (desc.type) {
        case zib_type_real: *static_cast<float *>(desc.addr) = value.r4; break;
        case zib_type_dble: *static_cast<double *>(desc.addr) = value.r8; break;
        case zib_type_inte: *static_cast<std::int32_t *>(desc.addr) = value.i4; break;
        case zib_type_long: *static_cast<std::int64_t *>(desc.addr) = value.i8; break;
        case zib_type_logi: *static_cast<zib_logical *>(desc.addr) = value.l; break;
        default: return fail(mismatch + code4(value_type) + code4(desc.type) + std::string(name));
        }
        return;
    }
    // The automatic value: an integer variable receives the nearest integer
    // when it has one, and stays as it was otherwise.
    switch (desc.type) {
    case zib_type_real: *static_cast<float *>(desc.addr) = static_cast<float>(value.r8); break;
    case zib_type_dble: *static_cast<double *>(desc.addr) = value.r8; break;
    case zib_type_inte: {
        std::int32_t v = 0;
        r8toi4_fini_sl(&value.r8, &v, 1, error);
        if (!error) *static_cast<std::int32_t *>(desc.addr) = v;
        break;
    }
    case zib_type_long: {
        std::int64_t v = 0;
        r8toi8_fini_sl(&value.r8, &v, 1, error);
        if (!error) *static_cast<std::int64_t *>(desc.addr) = v;
        break;
    }
    default: return fail(mismatch + " " + code4(0) + code4(desc.type) + std::string(name));
    }
}

void zib_let_real(std::string_view name, float value, bool &error) {
    zib_let_value v;
    v.r4 = value;
    zib_let_var(name, v, zib_type_real, error);
}
void zib_let_dble(std::string_view name, double value, bool &error) {
    zib_let_value v;
    v.r8 = value;
    zib_let_var(name, v, zib_type_dble, error);
}
void zib_let_inte(std::string_view name, std::int32_t value, bool &error) {
    zib_let_value v;
    v.i4 = value;
    zib_let_var(name, v, zib_type_inte, error);
}
void zib_let_long(std::string_view name, std::int64_t value, bool &error) {
    zib_let_value v;
    v.i8 = value;
    zib_let_var(name, v, zib_type_long, error);
}
void zib_let_logi(std::string_view name, bool value, bool &error) {
    zib_let_value v;
    v.l = zib_logical(value);
    zib_let_var(name, v, zib_type_logi, error);
}
void zib_let_char(std::string_view name, std::string_view value, bool &error) {
    zib_let_value v;
    v.ch = value;
    zib_let_var(name, v, value.empty() ? 1 : static_cast<int>(value.size()), error);
}
void zib_let_auto(std::string_view name, double value, bool &error) {
    zib_let_value v;
    v.r8 = value;
    zib_let_var(name, v, 0, error);
}

// ---- reading a scalar by name ----------------------------------------------------------

namespace {

// The scalar descriptor of a reference, or false.
bool scalar(std::string_view name, bool verbose, zib_vardesc &desc) {
    bool found = verbose;
    zib_descriptor(name, desc, found);
    return found && desc.ndim == 0 && desc.addr != nullptr;
}

} // namespace

void zib_get_real(std::string_view name, float &value, bool &error) {
    error = true;
    zib_vardesc d;
    if (!scalar(name, true, d)) return;
    switch (d.type) {
    case zib_type_real: value = *static_cast<const float *>(d.addr); break;
    case zib_type_dble: value = static_cast<float>(*static_cast<const double *>(d.addr)); break;
    case zib_type_inte: value = static_cast<float>(*static_cast<const std::int32_t *>(d.addr)); break;
    case zib_type_long: value = static_cast<float>(*static_cast<const std::int64_t *>(d.addr)); break;
    default: return;
    }
    error = false;
}

void zib_get_dble(std::string_view name, double &value, bool &error) {
    error = true;
    zib_vardesc d;
    if (!scalar(name, true, d)) return;
    switch (d.type) {
    case zib_type_real: value = *static_cast<const float *>(d.addr); break;
    case zib_type_dble: value = *static_cast<const double *>(d.addr); break;
    case zib_type_inte: value = *static_cast<const std::int32_t *>(d.addr); break;
    case zib_type_long: value = static_cast<double>(*static_cast<const std::int64_t *>(d.addr)); break;
    default: return;
    }
    error = false;
}

void zib_get_inte(std::string_view name, std::int32_t &value, bool &error) {
    error = true;
    zib_vardesc d;
    if (!scalar(name, true, d)) return;
    bool failed = false;
    std::int32_t v = 0;
    switch (d.type) {
    case zib_type_inte: v = *static_cast<const std::int32_t *>(d.addr); break;
    case zib_type_real: r4toi4_fini_sl(static_cast<const float *>(d.addr), &v, 1, failed); break;
    case zib_type_dble: r8toi4_fini_sl(static_cast<const double *>(d.addr), &v, 1, failed); break;
    case zib_type_long: i8toi4_fini_sl(static_cast<const std::int64_t *>(d.addr), &v, 1, failed); break;
    default: return;
    }
    if (failed) return;
    value = v;
    error = false;
}

void zib_get_long(std::string_view name, std::int64_t &value, bool &error) {
    error = true;
    zib_vardesc d;
    if (!scalar(name, true, d)) return;
    bool failed = false;
    std::int64_t v = 0;
    switch (d.type) {
    case zib_type_long: v = *static_cast<const std::int64_t *>(d.addr); break;
    case zib_type_inte: v = *static_cast<const std::int32_t *>(d.addr); break;
    case zib_type_real: r4toi8_fini_sl(static_cast<const float *>(d.addr), &v, 1, failed); break;
    case zib_type_dble: r8toi8_fini_sl(static_cast<const double *>(d.addr), &v, 1, failed); break;
    default: return;
    }
    if (failed) return;
    value = v;
    error = false;
}

void zib_get_logi(std::string_view name, zib_logical &value, bool &error) {
    error = true;
    zib_vardesc d;
    if (!scalar(name, true, d)) return;
    if (d.type != zib_type_logi && d.type != zib_type_inte) return;
    std::memcpy(&value.value, d.addr, 4);
    error = false;
}

void zib_get_char(std::string_view name, std::string &text, int &length, bool &error, int width) {
    error = true;
    zib_vardesc d;
    bool found = true;
    zib_descriptor(name, d, found);
    if (!found || d.type <= 0 || desc_nelem(d) != 1 || d.addr == nullptr) return;
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : static_cast<std::size_t>(d.type);
    text.assign(w, ' ');
    std::memcpy(text.data(), d.addr, std::min<std::size_t>(w, static_cast<std::size_t>(d.type)));
    length = static_cast<int>(var_trim(text).size());
    error = false;
}

void zib_get_auto(std::string_view name, void *value, int &type, bool &error) {
    zib_vardesc d;
    if (!scalar(name, false, d)) {
        error = true;
        return;
    }
    switch (d.type) {
    case zib_type_real:
    case zib_type_logi: std::memcpy(value, d.addr, 4); break;
    case zib_type_dble:
    case zib_type_long: std::memcpy(value, d.addr, 8); break;
    case zib_type_inte: {
        const std::int64_t v = *static_cast<const std::int32_t *>(d.addr);
        std::memcpy(value, &v, 8);
        type = zib_type_long;
        return;
    }
    default: error = true; return;
    }
    type = d.type;
}
