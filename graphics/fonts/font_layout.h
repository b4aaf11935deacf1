#pragma once
// The layout of the stroke-font file "zun_font": 67 records of 512 bytes
// holding a byte-order code, per character its number of stroke points, its
// left and right edges and the offset of its points, then the point area of
// signed-byte pairs (x, y), y up, where x = -64 lifts the pen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qchar_layout {
inline constexpr int record_bytes = 512;
inline constexpr int records = 67;
inline constexpr std::size_t file_bytes = static_cast<std::size_t>(record_bytes) * records; // 34 304
inline constexpr int first_index = 32;    // character indexes 32 .. 631
inline constexpr int characters = 600;
inline constexpr std::size_t counts_at = 4;
inline constexpr std::size_t left_at = counts_at + 2 * characters;   // 1204
inline constexpr std::size_t right_at = left_at + 2 * characters;    // 2404
inline constexpr std::size_t offsets_at = right_at + 2 * characters; // 3604
inline constexpr std::size_t points_at = offsets_at + 4 * characters; // 6004
inline constexpr std::size_t point_bytes = file_bytes - points_at;   // 28 300
inline constexpr int pen_up = -64;
inline constexpr int font_base[2] = {0, 300};
inline constexpr int set_base[3] = {0, 100, 200}; // R, G, S
} // namespace qchar_layout

// Packs two fonts of three character sets each (.jhf files: roman, Greek,
// symbols of font 1, then of font 2) into the font file's layout, in the
// native ("IEEE", little-endian) byte order. On failure returns false with a
// reason in problem.
bool qchar_pack_jhf(const std::vector<std::string> &files, std::vector<std::uint8_t> &out, std::string &problem);
// The same from the files' texts (one text per set, in the same order).
bool qchar_pack_jhf_texts(const std::vector<std::string> &texts, const std::vector<std::string> &names,
                          std::vector<std::uint8_t> &out, std::string &problem);
