#pragma once
// ACCEPT: filling existing variables from data files, in columns (free or
// formatted), as one array (free or formatted) or as raw bytes. The handler
// zib_accept is declared with the other command handlers (handlers.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/format.h"

// One variable of an ACCEPT /COLUMN list. A "*" placeholder has no storage.
struct zib_accept_target {
    int type = -11;
    void *storage = nullptr;
    std::int64_t count = 1;
    std::int64_t cursor = 0;     // element the next value goes to (0-based)
    bool discard = false;        // full: later values are not stored
    bool placeholder() const { return storage == nullptr; }
};

inline constexpr int zib_accept_max_targets = 99;
inline constexpr std::size_t zib_accept_line_length = 8196;

// Argument n of the command as a target of at most maxdim dimensions.
void zib_accept_getvar(std::string_view line, int n, int maxdim, int &type, void *&storage,
                       std::int64_t &count, bool &error);
void zib_accept_column(std::string_view line, int unit, std::int64_t first, std::int64_t count, bool &error);
void zib_accept_column_noformat(std::string_view line, int unit, std::int64_t first, std::int64_t count,
                                std::vector<zib_accept_target> &targets, bool &error);
// Decodes one compacted data line into the targets' current elements.
void zib_accept_oneline(char separator, std::string_view text, std::vector<zib_accept_target> &targets,
                        bool &error);
// One field into a numeric target element: a plain decimal number is read
// directly (to the very value the formula evaluation gives), anything else
// is evaluated as a formula. False after the evaluator's messages.
bool zib_accept_decode(std::string_view field, int type, void *element);

void zib_accept_getformat(std::string_view line, bool &present, std::string &format, int &length, bool &error);
void zib_accept_column_format(std::string_view line, int unit, std::int64_t first,
                              std::vector<zib_accept_target> &targets, bool &error);
// The numeric formatted column read: I/O status, and the failing record.
int read_all_var(int unit, std::string_view format, std::vector<zib_accept_target> &targets,
                 std::int64_t records, std::int64_t &failed);
void zib_accept_array(std::string_view line, int unit, bool &error);
void zib_accept_binary(std::string_view line, int fd, bool &error);

// One read of n elements from a unit, under the format when present, else
// free-format; the I/O status.
int read_one_r4(int unit, bool present, std::string_view format, float *values, std::int64_t n);
int read_one_r8(int unit, bool present, std::string_view format, double *values, std::int64_t n);
int read_one_i4(int unit, bool present, std::string_view format, std::int32_t *values, std::int64_t n);
int read_one_i8(int unit, bool present, std::string_view format, std::int64_t *values, std::int64_t n);
int read_one_i2(int unit, bool present, std::string_view format, std::int16_t *values, std::int64_t n);
int read_one_by(int unit, bool present, std::string_view format, std::int8_t *values, std::int64_t n);
// One character field of length characters into text (blank padded).
int read_one_ch(int unit, bool present, std::string_view format, std::string &text, std::int64_t length);
