// Tolerance tests of reals and the DIFF field printers.
#include "system/compare.h"

#include <cmath>
#include <limits>
#include <string>

#include "system/format.h"
#include "system/math/message.h"
#include "system/message.h"

namespace {

template <class Real>
bool nearly_equal(Real a, Real b, Real tolerance) {
    if (a == b) return true;
    const Real d = std::fabs(a - b);
    const Real tiny = std::numeric_limits<Real>::min();
    if (a == 0 || b == 0 || d < tiny) return d < tolerance * tiny;
    return d / (std::fabs(a) + std::fabs(b)) < tolerance;
}

// One field line: two blanks, the name, the values at columns 32 and 52,
// each written with the value format given (an A, I0 or G descriptor).
template <class T>
void field_line(std::string_view routine, std::string_view section, bool &differ,
                std::string_view name, std::string_view value_format, T a, T b) {
    if (!differ) {
        qmath_message(seve.r, routine, std::string(section) + " sections differ");
        differ = true;
    }
    const std::string format = "(2X,A,T32," + std::string(value_format) + ",T52," + std::string(value_format) + ")";
    std::string line, why;
    if (zfmt_write_text(format, {name, a, b}, line, why) != 0) line = "  " + std::string(name);
    line.erase(line.find_last_not_of(' ') + 1);
    qmath_message(seve.r, routine, line);
}

std::string_view trim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

} // namespace

bool nearly_equal_r4_0d(float a, float b, float tolerance) { return nearly_equal(a, b, tolerance); }

bool nearly_equal_r8_0d(double a, double b, double tolerance) { return nearly_equal(a, b, tolerance); }

bool nearly_equal_r4_1d(const float *a, const float *b, std::int64_t n, float tolerance) {
    // Element by element, no work array needed.
    for (std::int64_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const float d = std::fabs(a[i] - b[i]);
        if (!(d / (std::fabs(a[i]) + std::fabs(b[i])) < tolerance)) return false;
    }
    return true;
}

void zun_diff_char(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, std::string_view a, std::string_view b) {
    if (trim(a) == trim(b)) return;
    field_line(routine, section, differ, name, "A", trim(a), trim(b));
}

void zun_diff_inte(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, std::int32_t a, std::int32_t b) {
    if (a == b) return;
    field_line(routine, section, differ, name, "I0", static_cast<int>(a), static_cast<int>(b));
}

void zun_diff_long(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, std::int64_t a, std::int64_t b) {
    if (a == b) return;
    field_line(routine, section, differ, name, "I0", static_cast<long long>(a), static_cast<long long>(b));
}

void zun_diff_real(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, float a, float b) {
    if (nearly_equal_r4_0d(a, b, 1.0e-6f)) return;
    field_line(routine, section, differ, name, "1PG12.5", a, b);
}

void zun_diff_dble(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, double a, double b) {
    if (nearly_equal_r8_0d(a, b, 1.0e-14)) return;
    field_line(routine, section, differ, name, "1PG19.12", a, b);
}

void zun_diff_datar4(std::string_view routine, const float *a, const float *b, std::int64_t n) {
    constexpr float tolerance = 1.0e-6f;
    if (nearly_equal_r4_1d(a, b, n, tolerance)) return;
    std::string line, why;
    zfmt_write_text("('Data differ by ',1PE7.1,' relative difference at least')", {tolerance}, line, why);
    qmath_message(seve.r, routine, line);
}
