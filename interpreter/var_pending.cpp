// Stand-ins for services of the interpreter core and of the system library
// that the variables call and that are not in the tree yet. Each is a weak
// definition: the owner's routine replaces it at link time, and this file
// goes once they are all in.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "interpreter/var_dictionary.h"
#include "interpreter/var_internal.h"

#define VAR_WEAK __attribute__((weak))

VAR_WEAK void zib_message(int kind, std::string_view routine, std::string_view text) {
    static constexpr char letters[] = "?FEWRIDTCU";
    const char letter = (kind >= 1 && kind <= 9) ? letters[kind] : '?';
    std::string line;
    line += letter;
    line += '-';
    for (char c : routine) line += var_upper(c);
    line += ",  ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Logical names are not available yet: every name is undefined.
VAR_WEAK int zib_getlog_i4(std::string_view, std::int32_t &) { return 1; }

VAR_WEAK void sysexi(int code) {
    std::fprintf(stdout, "Exit code %d from call to SYSEXI\n", code);
    std::fflush(stdout);
    std::exit((code % 2 == 0) ? 1 : 0);
}

namespace {

constexpr const char *kind_name(bool eight) { return eight ? "INTEGER*8" : "INTEGER*4"; }

template <class R, class I> void guarded(const R *source, I *target, std::int64_t n, bool &error) {
    constexpr bool eight = sizeof(I) == 8;
    for (std::int64_t i = 0; i < n; ++i) {
        const double v = static_cast<double>(source[i]);
        if (!std::isfinite(v)) {
            zib_message(2, "ZIB", std::string("Cannot convert non-finite value (NaN, +Inf or -Inf) to ") +
                                      kind_name(eight));
            error = true;
            return;
        }
        const double lo = eight ? -9223372036854775808.0 : -2147483648.0;
        const double hi = eight ? 9223372036854775808.0 : 2147483647.0;
        const double r = std::round(v);
        if (v < lo || v > hi || (eight ? r >= hi : r > hi) || r < lo) {
            zib_message(2, "ZIB", std::string("Float value is too large to accomodate in an ") +
                                      kind_name(eight));
            error = true;
            return;
        }
        target[i] = static_cast<I>(r);
    }
}

template <class R> void saturated(const R *source, std::int32_t *target, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
        const double v = static_cast<double>(source[i]);
        if (std::isnan(v) || v > 2147483647.0) target[i] = 2147483647;
        else if (v < -2147483648.0) target[i] = std::numeric_limits<std::int32_t>::min();
        else {
            const double r = std::round(v);
            target[i] = r > 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(r);
        }
    }
}

} // namespace

VAR_WEAK void r4toi4_fini_sl(const float *s, std::int32_t *t, std::int64_t n, bool &error) { guarded(s, t, n, error); }
VAR_WEAK void r8toi4_fini_sl(const double *s, std::int32_t *t, std::int64_t n, bool &error) { guarded(s, t, n, error); }
VAR_WEAK void r4toi8_fini_sl(const float *s, std::int64_t *t, std::int64_t n, bool &error) { guarded(s, t, n, error); }
VAR_WEAK void r8toi8_fini_sl(const double *s, std::int64_t *t, std::int64_t n, bool &error) { guarded(s, t, n, error); }
VAR_WEAK void i8toi4_fini_sl(const std::int64_t *s, std::int32_t *t, std::int64_t n, bool &error) {
    for (std::int64_t i = 0; i < n; ++i) {
        if (s[i] < std::numeric_limits<std::int32_t>::min() || s[i] > std::numeric_limits<std::int32_t>::max()) {
            zib_message(2, "ZIB", "INTEGER*8 value is too large to accomodate in an INTEGER*4");
            error = true;
            return;
        }
        t[i] = static_cast<std::int32_t>(s[i]);
    }
}
VAR_WEAK void r4toi4_sl(const float *s, std::int32_t *t, std::int64_t n) { saturated(s, t, n); }
VAR_WEAK void r8toi4_sl(const double *s, std::int32_t *t, std::int64_t n) { saturated(s, t, n); }
VAR_WEAK void i8toi4_sl(const std::int64_t *s, std::int32_t *t, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
        t[i] = s[i] > 2147483647 ? 2147483647
             : s[i] < std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::min()
                                                               : static_cast<std::int32_t>(s[i]);
}
