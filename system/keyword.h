#pragma once
// Keyword abbreviations: a typed keyword may be any prefix that is unique
// among the allowed keywords; "?" lists them. Keywords are compared as given
// (callers keep both sides in upper case). The width of a list is the length
// of its longest entry; entries may be given with or without trailing blanks.
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Resolves word against list with messages (routine blank: silent except
// for the ambiguity listing). "?" lists the choices and sets error. On
// success full is the whole entry (trailing blanks removed) and index its
// 1-based position; no match: index 0 and error; ambiguous: index and full
// keep the first match, error set.
void zib_ambigs(std::string_view routine, std::string_view word, std::string &full, int &index,
                std::span<const std::string_view> list, bool &error);
void zib_ambigs(std::string_view routine, std::string_view word, std::string &full, int &index,
                std::span<const std::string> list, bool &error);

// Matching without messages, except the ambiguity listing (kind E, header
// "Ambiguous keyword, choices are:").
void zib_ambigs_sub(std::string_view routine, std::string_view word, std::string &full,
                    int &index, std::span<const std::string_view> list, bool &error);
void zib_ambigs_sub(std::string_view routine, std::string_view word, std::string &full,
                    int &index, std::span<const std::string> list, bool &error);

// Reports header with the given kind from routine, then the keywords in
// columns fitted to the terminal width, as kind R messages. entries: 1-based
// entry numbers to list (empty: all); first/last: the characters shown of
// each entry (last 0: up to the keyword width).
void zib_ambigs_list(std::string_view routine, int kind, std::string_view header,
                     std::span<const std::string_view> list, std::span<const int> entries = {},
                     int first = 1, int last = 0);
void zib_ambigs_list(std::string_view routine, int kind, std::string_view header,
                     std::span<const std::string> list, std::span<const int> entries = {},
                     int first = 1, int last = 0);

// The lines of a listing without reporting them (each starts with 5 blanks),
// for a terminal of the given number of columns: at least one entry a line.
std::vector<std::string> zib_ambigs_lines(std::span<const std::string_view> list,
                                          std::span<const int> entries, int first, int last,
                                          int columns);

// Terminal columns used by the listings: the terminal's size through the
// operating-system layer, 76 when it gives none. Tests may force a value
// (0 returns to the terminal's).
int zib_ambigs_columns();
void zib_ambigs_set_columns_for_tests(int columns);
