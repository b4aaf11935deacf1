#pragma once
// The system-library services the interpreter core calls, behind one small
// interface: the terminal width, whether standard input is a terminal, the
// program exit of the suite's odd/even convention, logical-name translation,
// blank compaction of command lines, the next word of a line and keyword
// resolution with its column listing. system_services.cpp forwards to the system
// library's routines.
#include <string>
#include <string_view>
#include <vector>

int core_ttyncol();
bool core_isatty();
// One record of standard input, without its line end; false at its end.
bool core_read_stdin_record(std::string &out);
// Odd code: normal end (status 0); even code: fatal report and status 1.
[[noreturn]] void core_sysexi(int code);
// True when the logical name translates; the value is then set.
bool core_getlog(std::string_view name, std::string &value);
// Defines or redefines a logical name.
void core_setlog(std::string_view name, std::string_view value);
// The suite's release line.
void core_release(std::string &text);
// Compacts a command line (blanks, tabs, "!" comments, quoted strings kept).
void core_blanc(std::string &line, int &n);
// Next blank-separated word from position pos (1-based, in/out); quoted
// words come back without their quotes. False when there is none.
bool core_next(std::string_view text, std::string &word, int &pos);
// Keyword resolution against a list: index 1-based (0 when none); messages
// from the routine when not blank; ambiguity is always listed.
void core_ambigs(std::string_view routine, std::string_view typed, std::string &full, int &index,
                 const std::vector<std::string> &list, bool &error);
void core_ambigs_sub(std::string_view routine, std::string_view typed, std::string &full, int &index,
                     const std::vector<std::string> &list, bool &error);
// Prints a header message and the keywords in columns.
void core_ambigs_list(std::string_view routine, int kind, std::string_view header,
                      const std::vector<std::string> &list, const std::vector<int> *entries = nullptr);
