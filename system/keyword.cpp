// Keyword abbreviations and the column listing of keywords.
#include "system/keyword.h"

#include <algorithm>

#include "system/message.h"
#include "system/os.h"
#include "system/text.h"

namespace {

int forced_columns = 0;

// Terminal columns from the operating-system layer (76 when it gives none).
int terminal_columns() { return zib_ttyncol(); }

std::vector<std::string_view> views(std::span<const std::string> list) {
    return {list.begin(), list.end()};
}

int list_width(std::span<const std::string_view> list) {
    std::size_t w = 0;
    for (auto k : list) w = std::max(w, k.size());
    return static_cast<int>(w);
}

std::string_view trimmed(std::string_view s) { return s.substr(0, static_cast<std::size_t>(lenc(s))); }

} // namespace

int zib_ambigs_columns() { return forced_columns > 0 ? forced_columns : terminal_columns(); }

void zib_ambigs_set_columns_for_tests(int columns) { forced_columns = columns; }

std::vector<std::string> zib_ambigs_lines(std::span<const std::string_view> list,
                                          std::span<const int> entries, int first, int last,
                                          int columns) {
    std::vector<int> numbers(entries.begin(), entries.end());
    if (entries.empty())
        for (int i = 1; i <= static_cast<int>(list.size()); ++i) numbers.push_back(i);
    std::erase_if(numbers, [&](int i) { return i < 1 || i > static_cast<int>(list.size()); });

    const int s = std::max(first, 1);
    int c = list_width(list);
    if (last > 0 && last < c) c = last;
    int d;
    if (last > 0) {
        d = last - s + 3;
    } else {
        d = 3;
        for (int i : numbers) d = std::max(d, lenc(list[static_cast<std::size_t>(i - 1)]) - s + 3);
    }
    d = std::max(d, 1);
    // At least one entry a line, however narrow the terminal.
    const int g = std::max(1, (columns - 5) / d);

    std::vector<std::string> lines;
    std::string line;
    int on_line = 0;
    for (int i : numbers) {
        if (on_line == 0) line.assign(5, ' ');
        const std::string_view k = list[static_cast<std::size_t>(i - 1)];
        std::string piece;
        if (static_cast<int>(k.size()) >= s) piece = k.substr(static_cast<std::size_t>(s - 1));
        if (static_cast<int>(piece.size()) > c - s + 1) piece.resize(static_cast<std::size_t>(std::max(c - s + 1, 0)));
        piece.resize(static_cast<std::size_t>(d), ' ');
        line += piece;
        if (++on_line == g) {
            lines.push_back(line);
            on_line = 0;
        }
    }
    if (on_line > 0) lines.push_back(line);
    return lines;
}

void zib_ambigs_list(std::string_view routine, int kind, std::string_view header,
                     std::span<const std::string_view> list, std::span<const int> entries,
                     int first, int last) {
    qsys_message(kind, routine, header);
    for (const std::string &line : zib_ambigs_lines(list, entries, first, last, zib_ambigs_columns()))
        qsys_message(seve.r, routine, line);
}

void zib_ambigs_list(std::string_view routine, int kind, std::string_view header,
                     std::span<const std::string> list, std::span<const int> entries, int first,
                     int last) {
    const auto v = views(list);
    zib_ambigs_list(routine, kind, header, std::span<const std::string_view>(v), entries, first, last);
}

void zib_ambigs_sub(std::string_view routine, std::string_view word, std::string &full,
                    int &index, std::span<const std::string_view> list, bool &error) {
    error = false;
    full.clear();
    index = 0;
    const std::size_t L = static_cast<std::size_t>(lenc(word));
    if (static_cast<int>(L) > list_width(list)) return;
    const std::string_view typed = word.substr(0, L);
    std::vector<int> matches;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string_view k = list[i];
        if (k.size() >= L && k.substr(0, L) == typed) matches.push_back(static_cast<int>(i + 1));
    }
    if (matches.empty()) return;
    index = matches.front();
    full = trimmed(list[static_cast<std::size_t>(index - 1)]);
    if (matches.size() > 1) {
        error = true;
        zib_ambigs_list(routine, seve.e, "Ambiguous keyword, choices are:", list, matches);
    }
}

void zib_ambigs_sub(std::string_view routine, std::string_view word, std::string &full,
                    int &index, std::span<const std::string> list, bool &error) {
    const auto v = views(list);
    zib_ambigs_sub(routine, word, full, index, std::span<const std::string_view>(v), error);
}

void zib_ambigs(std::string_view routine, std::string_view word, std::string &full, int &index,
                std::span<const std::string_view> list, bool &error) {
    error = false;
    index = 0;
    const bool silent = lenc(routine) == 0;
    const std::size_t L = static_cast<std::size_t>(lenc(word));
    const std::string typed(word.substr(0, std::min<std::size_t>(L, 80)));
    if (static_cast<int>(L) > list_width(list)) {
        if (!silent) qsys_message(seve.w, routine, "Unknown keyword " + typed);
        error = true;
        return;
    }
    if (typed == "?") {
        zib_ambigs_list(routine, seve.i, "Choices are:", list);
        error = true;
        return;
    }
    zib_ambigs_sub(routine, word, full, index, list, error);
    if (error || index != 0) return;
    if (!silent) qsys_message(seve.e, routine, "Unknown keyword " + typed);
    error = true;
}

void zib_ambigs(std::string_view routine, std::string_view word, std::string &full, int &index,
                std::span<const std::string> list, bool &error) {
    const auto v = views(list);
    zib_ambigs(routine, word, full, index, std::span<const std::string_view>(v), error);
}
