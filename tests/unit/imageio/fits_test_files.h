#pragma once
// Small FITS files made by the tests of the FITS library.
#include <string>
#include <string_view>
#include <vector>

namespace fits_test {

// One card: the text padded with blanks to 80 characters.
inline std::string card(std::string_view text)
{
    std::string c(text.substr(0, 80));
    c.resize(80, ' ');
    return c;
}

// Header records: the cards, padded with blanks to whole 2880-byte records.
inline std::string header(const std::vector<std::string> &cards)
{
    std::string h;
    for (const std::string &c : cards)
        h += card(c);
    h.resize((h.size() + 2879) / 2880 * 2880, ' ');
    return h;
}

// Data records: the bytes padded with zeros to whole records.
inline std::string data(std::string bytes)
{
    bytes.resize((bytes.size() + 2879) / 2880 * 2880, '\0');
    return bytes;
}

} // namespace fits_test
