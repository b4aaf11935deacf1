#pragma once
// A text field of the global records: exactly N characters, blank-padded, as
// the files, the listings and the interpreter variables mapped onto the field
// see it. Assigning a longer text cuts it at N characters.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N> struct karven_text {
    static_assert(N > 0);
    char c[N];

    constexpr karven_text() { clear(); }
    constexpr karven_text(std::string_view text) { assign(text); }
    constexpr karven_text &operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    // Also from a text field of another width.
    template <std::size_t M> constexpr void assign(const karven_text<M> &other) { assign(other.view()); }
    constexpr void assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), N);
        for (std::size_t i = 0; i < n; ++i) c[i] = text[i];
        for (std::size_t i = n; i < N; ++i) c[i] = ' ';
    }
    constexpr void clear() {
        for (char &ch : c) ch = ' ';
    }

    static constexpr std::size_t size() { return N; }
    constexpr char *data() { return c; }
    constexpr const char *data() const { return c; }
    constexpr char &operator[](std::size_t i) { return c[i]; }
    constexpr const char &operator[](std::size_t i) const { return c[i]; }

    // All N characters.
    constexpr std::string_view view() const { return {c, N}; }
    // Without trailing blanks.
    constexpr std::string_view trimmed() const { return view().substr(0, length()); }
    // Position of the last non-blank character plus one (0 for a blank field).
    constexpr std::size_t length() const {
        std::size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return n;
    }
    constexpr bool blank() const { return length() == 0; }
    std::string str() const { return std::string(view()); }

    // Texts compare as blank-padded fields: trailing blanks do not count.
    constexpr bool operator==(std::string_view text) const {
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return trimmed() == text;
    }
    template <std::size_t M> constexpr bool operator==(const karven_text<M> &other) const {
        return trimmed() == other.trimmed();
    }
};
