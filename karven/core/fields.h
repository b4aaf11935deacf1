#pragma once
// Fixed-width character fields handed to a routine as std::span<char>: a
// text written into a field fills the field's whole width with blanks after
// it (and is cut at the width).
#include <algorithm>
#include <span>
#include <string_view>

inline void karven_fill(std::span<char> field, std::string_view text) {
    const std::size_t n = std::min(field.size(), text.size());
    std::copy_n(text.data(), n, field.data());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

// The field's text without its trailing blanks.
inline std::string_view karven_field_text(std::span<const char> field) {
    std::size_t n = field.size();
    while (n > 0 && field[n - 1] == ' ') --n;
    return {field.data(), n};
}
