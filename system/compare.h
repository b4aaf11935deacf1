#pragma once
// Header comparison: tolerance tests of reals and the field printers of the
// interpreter's DIFF command. Every line goes out as a result message of the
// caller's routine through the maths library's message channel.
#include <cstdint>
#include <string_view>

// True when a and b are equal; otherwise, when either is 0 or |a - b| is
// below the smallest normal number of the type, when |a - b| < tolerance x
// that number; otherwise when |a - b| / (|a| + |b|) < tolerance. A
// not-a-number is never nearly equal, itself included.
bool nearly_equal_r4_0d(float a, float b, float tolerance);
bool nearly_equal_r8_0d(double a, double b, double tolerance);
// True when every element pair of the two arrays is equal or has
// |a - b| / (|a| + |b|) < tolerance (n < 1: true).
bool nearly_equal_r4_1d(const float *a, const float *b, std::int64_t n, float tolerance);

// Field comparison: when the two values differ, the first difference of a
// section reports the section name followed by " sections differ" and sets
// differ; then one line: two blanks, the field name, the first value from
// column 32 and the second from column 52.
void zun_diff_char(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, std::string_view a, std::string_view b);
void zun_diff_inte(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, std::int32_t a, std::int32_t b);
void zun_diff_long(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, std::int64_t a, std::int64_t b);
// Equal within 1.0e-6 (relative); values as 1PG12.5.
void zun_diff_real(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, float a, float b);
// Equal within 1.0e-14 (relative); values as 1PG19.12.
void zun_diff_dble(std::string_view routine, std::string_view section, bool &differ,
                   std::string_view name, double a, double b);
// Data arrays: "Data differ by 1.0E-06 relative difference at least" when
// they differ.
void zun_diff_datar4(std::string_view routine, const float *a, const float *b, std::int64_t n);
