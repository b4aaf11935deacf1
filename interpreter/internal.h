#pragma once
// Helpers shared by the interpreter's own sources (other libraries use the
// public headers): 0-based indexes, texts, the arguments of the current
// command as texts, and text files on units of the pool.
#include <cstddef>
#include <string>
#include <string_view>

// ---- indexes ------------------------------------------------------------------

// A 1-based position or count of the interpreter's records as an index.
inline std::size_t at(int i) { return static_cast<std::size_t>(i); }

// ---- texts --------------------------------------------------------------------

// Length without trailing blanks, tabs and control characters.
inline int core_lenc(std::string_view s) {
    int n = static_cast<int>(s.size());
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32) --n;
    return n;
}
inline std::string_view core_trim(std::string_view s) { return s.substr(0, core_lenc(s)); }
// Without leading blanks and tabs, and without the trailing ones core_trim drops.
inline std::string_view core_strip(std::string_view s) {
    s = core_trim(s);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}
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

// ---- arguments of the current command ---------------------------------------

// The argument exactly as written in line (the very buffer that was parsed):
// empty when it is absent or lies outside the line.
std::string_view zib_arg_raw(std::string_view line, int option, int argument);
// The text readers zib_ch, zib_st and zib_ke returning the argument as a
// string of its length (empty when absent; error as the reader sets it).
std::string arg_ch(std::string_view line, int option, int n, int width, bool mandatory, bool &error);
std::string arg_st(std::string_view line, int option, int n, int width, bool mandatory, bool &error);
std::string arg_ke(std::string_view line, int option, int n, int width, bool mandatory, bool &error);

// ---- text files on units of the pool ---------------------------------------------

// A unit of the pool with the file opened on it by status (system/lun.h);
// 0 when none is free or the file does not open, io_status telling why.
int zib_open_unit(std::string_view file, std::string_view status, bool readonly, int &io_status);
// Closes the file and gives the unit back; unit becomes 0 (nothing for 0).
void zib_close_unit(int &unit);
