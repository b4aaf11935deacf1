#pragma once
// Small text helpers of the interpreter core: significant length, ASCII case.
#include <string>
#include <string_view>

// Length without trailing blanks, tabs and control characters.
inline int core_lenc(std::string_view s) {
    int n = static_cast<int>(s.size());
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32) --n;
    return n;
}
inline std::string_view core_trim(std::string_view s) { return s.substr(0, core_lenc(s)); }
inline char core_up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char core_low(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline std::string core_upper(std::string_view s) {
    std::string r(s);
    for (char &c : r) c = core_up(c);
    return r;
}
inline std::string core_lower(std::string_view s) {
    std::string r(s);
    for (char &c : r) c = core_low(c);
    return r;
}
// Blank-padded or cut to exactly n characters.
inline std::string core_pad(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, n));
    r.resize(n, ' ');
    return r;
}
// Integer right-aligned in w columns (asterisks when it does not fit, as a formatted record does).
std::string core_iw(long long v, int w);
