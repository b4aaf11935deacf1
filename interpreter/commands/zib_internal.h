#pragma once
// Shared pieces of the ZIB command's keyword groups.
#include <string>
#include <string_view>

// Keeps "ZIB\" + command as the canonical form of the current ZIB line.
void zibcmd_set_canonical(std::string_view command);

// Keyword groups: true when the keyword belongs to the group (and was run).
bool zibcmd_files(std::string_view keyword, std::string_view line, bool &error);
bool zibcmd_timing(std::string_view keyword, std::string_view line, bool &error);
bool zibcmd_diagnostics(std::string_view keyword, std::string_view line, bool &error);
bool zibcmd_versions(std::string_view keyword, std::string_view line, bool &error);
// The VERSION report, which also ends the summary of ZIB.
void zibcmd_version_report();
bool zibcmd_names(std::string_view keyword, std::string_view line, bool &error);
void zib_modified(std::string_view line, bool &error);
// A time of ZIB CPU VERBOSE in 12 columns: 9 columns with 2 decimals and the unit "hr ", "min" or "sec".
std::string pr_blk(double seconds);
