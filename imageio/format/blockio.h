#pragma once
// Raw block input and output on a logical unit, and the guess of a file's
// kind from its first bytes.
#include <cstdint>
#include <string_view>

// One record of a direct-access unit of 512-byte records, moved as a single
// item of 4 x count bytes; 0 or the I/O status code of the failure.
int qio_riox(int unit, std::int64_t record, std::int32_t *buffer, std::int32_t count);
int qio_wiox(int unit, std::int64_t record, const std::int32_t *buffer, std::int32_t count);

// The same for records of record_words 4-byte words (the blocking factor of
// data transfers times 128).
int qio_read_record(int unit, std::int64_t record, std::int32_t record_words, std::int32_t *buffer,
                    std::int32_t count);
int qio_write_record(int unit, std::int64_t record, std::int32_t record_words,
                     const std::int32_t *buffer, std::int32_t count);

// Kind of a file: 1 this image format, 2 FITS, 0 anything else.
void zun_file_guess_fromname(std::string_view caller, std::string_view name, int &kind, bool &error);
void zun_file_guess_fromlun(std::string_view caller, int unit, int &kind, bool &error);
