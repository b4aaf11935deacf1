#include "karven/core/utils.h"

#include <cstdio>

#include "interpreter/core/arguments.h"
#include "karven/core/message.h"
#include "karven/core/records.h"

namespace {
bool digit(char c) { return c >= '0' && c <= '9'; }
std::string i5(int value) {
    char b[16];
    std::snprintf(b, sizeof b, "%5d", value);
    return b;
}
} // namespace

bool minumber(std::string_view word) {
    const std::size_t n = word.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = word[i];
        if (digit(c) || c == '+' || c == '-' || c == '.') continue;
        const char u = static_cast<char>(c & ~0x20);
        if (u != 'D' && u != 'E' && u != 'Q') return false;
        if (i + 1 == n) return false;
        const char next = word[i + 1];
        if (digit(next)) return true;
        if (next == '+' || next == '-' || next == '.') return i + 2 < n && digit(word[i + 2]);
        return false;
    }
    return true;
}

void miuptolow(std::string &text) {
    const auto end = text.find_last_not_of(' ');
    if (end == std::string::npos) return;
    for (std::size_t i = 0; i <= end; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + ('a' - 'A'));
}

void mifindurp(int &pixel, int &error) {
    const auto &f = karven_febe;
    if (pixel < 1 || pixel > f.nrps) {
        mimessage3("findUrp: RP" + i5(pixel) + " does not exist");
        error = 1;
        return;
    }
    const int used = std::min(f.nurps, karven_max_rps);
    for (int k = 1; k <= used; ++k) {
        if (f.nrrps[static_cast<std::size_t>(k - 1)] == pixel) {
            pixel = k;
            return;
        }
    }
    if (pixel == f.nronrp) mimessage3("findUrp: Can't find the ON RP !");
    else if (pixel == f.nrrefrp) mimessage3("findUrp: Can't find the ref. RP !");
    else mimessage3("findUrp: Can't find the RP #" + i5(pixel) + " !");
    error = 2;
}

void miaddirn(std::string_view directory, int directory_length, std::string_view name, int first, int last,
              std::string &path, int &path_length, int &error) {
    const int dl = std::max(0, std::min(directory_length, static_cast<int>(directory.size())));
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(name.size()));
    const std::string_view part =
        last >= first ? name.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1))
                      : std::string_view();
    const std::string_view dir = directory.substr(0, static_cast<std::size_t>(dl));
    const std::size_t length = dir.size() + part.size();
    // Without a directory the name alone must fit too.
    if (length > path.size()) {
        mimessage3("adDirN: The resulting name is too long");
        mimessage3("        dir. name:");
        mimessage3(dir);
        mimessage3("        file name:");
        mimessage3(part);
        error = 1;
        return;
    }
    const std::size_t capacity = path.size();
    path = std::string(dir) + std::string(part);
    path.resize(capacity, ' ');
    path_length = static_cast<int>(length);
}

bool karven_read_word(const std::string &line, int n, int &status) {
    std::string text;
    int length = 0;
    bool error = false;
    zib_ke(line, 0, n, text, 128, length, true, error);
    if (error) {
        status = 999;
        return false;
    }
    karven_defs.word = text;
    karven_defs.lw = length;
    return true;
}
