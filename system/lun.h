#pragma once
// Logical units 51..99, the record-I/O runtime behind every unit number, file
// opening by status and the rules that turn a user's file name into a full
// file name (logical-name prefixes, default directory and extension, search
// along a path name).
//
// The runtime also serves the program's own fixed units (any unit number
// other than 0): zib_open/zib_close/zib_read_record/... work on them alike,
// only the pool bookkeeping (reservation, recorded names) is limited to 51..99.
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr int zib_lun_first = 51;
inline constexpr int zib_lun_last = 99;

// I/O status codes of the runtime (0 success, -1 end of file, positive
// failures); their texts come from zun_iostat (system/sysio.h).
namespace zib_iostat {
inline constexpr int ok = 0;
inline constexpr int end_of_file = -1;
inline constexpr int end_of_record = -2;
inline constexpr int permission_denied = 9;
inline constexpr int file_exists = 10;
inline constexpr int record_too_long = 22;
inline constexpr int eof_during_read = 24;
inline constexpr int file_not_found = 29;
inline constexpr int open_failure = 30;
inline constexpr int invalid_unit = 32;
inline constexpr int unit_open = 34;
inline constexpr int write_error = 38;
inline constexpr int read_error = 39;
inline constexpr int no_memory = 41;
inline constexpr int name_error = 43;
inline constexpr int unit_not_open = 44; // no file is open on the unit
inline constexpr int write_readonly = 47;
inline constexpr int conversion_error = 64;
inline constexpr int stat_error = 108;
} // namespace zib_iostat

// Pool of units.
int zib_getlun(int &lun);   // 1 and the unit; 0 and unit 0 when exhausted (reported)
int zib_frelun(int lun);    // same as zun_frelun
int zun_frelun(int lun);    // 0 outside 51..99; else 1 (warns when still open)

// Opening and closing. Status: "NEW" (an existing file is kept under name~),
// "OLD", "UNKNOWN", "APPEND" (an existing file, positioned at its end),
// "REPLACE", "SCRATCH". Returns the I/O status, 0 on success; no message.
int zib_open(int lun, std::string_view file, std::string_view status, bool readonly);
int zib_close(int lun);     // unit 0: every reserved unit; last non-zero status
int zib_close_one(int lun);
int zib_flush(int lun);     // flushes the unit's buffers; returns 0
int zib_purge(std::string_view file, int keep); // does nothing, returns 1

// Records: one text line per record.
// Reads the next line (without its line end); -1 at end of file.
int zib_read_record(int lun, std::string &line);
// Writes text as one line; a sequential write makes this the last record of the file.
int zib_write_record(int lun, std::string_view line);
// Writes text without a line end (the "$" edit descriptor).
int zib_write_text(int lun, std::string_view text);
int zib_rewind(int lun);
// Whether the unit has a file open, and its name.
bool zib_unit_inquire(int lun, std::string &file);
// The stream behind an open unit (nullptr when not open), for callers that
// format into it directly; a write through it must not be mixed with reads.
std::FILE *zib_unit_stream(int lun);
// The stream of a unit used for direct access (records read and written at
// any place, each after a seek): nothing is truncated, unlike the sequential
// stream above.
std::FILE *zib_unit_stream_direct(int lun);

// Status listing.
int zun_stalun(int lun);     // unit 0: every reserved unit, returns 0; else 1
void zun_stalun_print(int lun);

// File names.
void zib_parse_file(std::string_view name, std::string_view default_dir,
                    std::string_view default_ext, std::string &file);
void zib_parse_name(std::string_view name, std::string &bare, std::string *ext = nullptr,
                    std::string *dir = nullptr);
void zib_parsef(std::string &name, std::string &file, std::string_view default_dir,
                std::string_view default_ext);
// Replaces a leading logical name by its translation, repeatedly. A path name
// whose translation starts with itself is stopped after a bounded number of
// substitutions, reported, and the error flag set.
void zib_resolve_log(std::string &text, bool &error);
void zib_resolve_log(std::string &text);
bool zib_findfile(std::string &name, std::string &file, std::string_view path,
                  std::string_view default_ext);
bool zib_query_file(std::string_view name, std::string_view path, std::string_view default_ext,
                    std::string &file);

// Closes every unit and empties the pool: for tests.
void zib_lun_reset_for_tests();
