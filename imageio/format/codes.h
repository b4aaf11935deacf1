#pragma once
// Physical frame of image files: number-format names and title characters,
// conversion codes, data-format codes, raw data conversion, block counts and
// pixel index arithmetic.
#include <cstdint>
#include <string>
#include <string_view>

// Data-format codes (native). Tens digit 0 marks VAX, 2 big-endian.
inline constexpr int fmt_r4 = -11;
inline constexpr int fmt_r8 = -12;
inline constexpr int fmt_i4 = -13;
inline constexpr int fmt_l4 = -14;
inline constexpr int fmt_i2 = -15;
inline constexpr int fmt_by = -6;
inline constexpr int fmt_c4 = -17;
inline constexpr int fmt_c8 = -18;
inline constexpr int fmt_i8 = -19;

// Conversion codes (file data to host data); +10 for version-2 headers.
inline constexpr int conv_none = 0;
inline constexpr int conv_unknown = -20;

// More data blocks than any file can have (2^52 blocks, 2 EiB): a count
// beyond it comes from a damaged header or an overflowing size and is refused
// before block arithmetic can overflow.
inline constexpr std::int64_t qio_max_data_blocks = std::int64_t{1} << 52;

// Size of a block, in bytes and in 4-byte words.
inline constexpr int qio_block_bytes = 512;
inline constexpr int qio_block_words = 128;

void qdf_getcod(std::string &name); // "IEEE"
void qio_syscod(std::string &code); // "-"

// Conversion code of a file from the host's and the file's title characters;
// the file's character is replaced by its version-1 twin for version-2 files.
void convqcod(char host, char &file, int &code, std::string &message, int &severity);
void qdf_convcod(std::string_view source, std::string_view target, int &code);
void qdf_conversion(int code, std::string &name);

// Raw conversion of n 4-byte words between data formats; false when the pair
// is not supported (the output is then untouched).
bool qdf_conv(const void *input, void *output, std::int32_t nwords, int target, int source);

void qio_form(int file_code, int &native_code);
std::int64_t qio_block(int code, std::int64_t nelem);

void qdf_index_to_where(std::int64_t index, int ndim, const std::int64_t *dims, std::int64_t *where);
void qdf_where_to_index(std::int64_t &index, int ndim, const std::int64_t *dims, const std::int64_t *where);
void qdf_fill(std::int64_t count, std::int32_t *array, std::int32_t value);
