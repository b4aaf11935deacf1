#pragma once
// The built-in table of focus scans of the early raw scans (formats before
// 10.73 carry no observing purpose) and the lookup of a raw file's scan
// identifier in it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One focus scan: its scan identifier (date, "s", scan number), the purpose
// comment "focus <axis> <index> <count>", the index of the scan in its
// sequence, the count of the sequence and the axis letter.
struct karven_focus_scan {
    std::string scanid;
    std::string purposecomm;  // 11 characters
    std::int32_t nrfmap = 0;
    std::int32_t nfmaps = 0;
    char focdir = ' ';
};

// The table, expanded once from its date blocks at first use; constant after.
// Entries stand in the order of the blocks.
const std::vector<karven_focus_scan> &mcfocus_scans();
// The entry whose scan identifier equals scanid (trailing blanks do not
// count), or nullptr.
const karven_focus_scan *mcfind_focus_scan(std::string_view scanid);

// Expands block lines of the form "20160311: 26-30 z5, 123-127 z/x5, 136-138 y5 idx 1-3"
// into entries. Returns false with a description in problem on a malformed line.
bool mcexpand_focus_blocks(std::string_view text, std::vector<karven_focus_scan> &entries,
                           std::string &problem);

// Looks the scan identifier of the raw file name (the text between its last
// two hyphens) up in the table. On a match: purpose "focus", the entry's
// comment, index, axis and count. Without a match only nfmaps becomes 5.
// error: 1 for a name shorter than 3 characters, 2 when the last hyphen
// stands at position 15 or earlier; otherwise never written. The output
// text fields are filled with blanks to their widths.
void mcsetfmpars(std::string_view filename, int lfilename, std::span<char> purpose, std::span<char> purposecomm,
                 std::int32_t &nfmaps, std::int32_t &nrfmap, std::span<char> focdir, std::int32_t &error);
