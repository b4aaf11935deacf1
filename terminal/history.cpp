// The line editor's command history.
#include "terminal/history.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <new>

namespace {

constexpr int ring_last = 1000;          // slots 0 .. 1,000
constexpr std::size_t entry_max = 2047;  // characters of one entry
constexpr int file_max = 1000;           // lines of the history file

struct history_state {
    std::array<std::string, ring_last + 1> list;
    int end = 0;
    int index = 0;
    int count = 0;
    bool disabled = false;
    bool new_search = false;
    bool do_not_search = false;
    std::string search;
    std::string filename;
};
history_state H;

std::string_view strip_leading_blanks(std::string_view s) {
    std::size_t i = s.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string_view() : s.substr(i);
}

int oldest() { return H.count <= ring_last ? 0 : (H.end == ring_last ? 0 : H.end + 1); }
int step_back(int p) { return p == 0 ? ring_last : p - 1; }
int step_forward(int p) { return p == ring_last ? 0 : p + 1; }

bool begins_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Stores one entry of the file; false once the ring is full.
bool load_entry(std::string_view text, int &stored) {
    H.list[static_cast<std::size_t>(stored)] = std::string(text);
    ++stored;
    return stored <= ring_last;
}

} // namespace

void qkbd_f_histo_set_filename(std::string_view name) {
    H.filename = std::string(name.substr(0, std::min<std::size_t>(name.size(), 1023)));
}

void qkbd_histo_load() {
    if (H.filename.empty()) return;
    try {
        std::ifstream in(H.filename, std::ios::binary);
        if (!in) return;
        int stored = 0;
        bool full = false;
        std::string line;
        while (!full && std::getline(in, line)) {
            // Only the newline ends an entry; a long line is kept whole, in
            // pieces of at most 2,047 characters.
            for (std::size_t at = 0; at < line.size() && !full; at += entry_max)
                full = !load_entry(std::string_view(line).substr(at, entry_max), stored);
        }
        if (full) {
            H.count = ring_last + 1;
            H.end = 0;
        } else {
            H.count = stored;
            H.end = stored;
        }
        H.list[static_cast<std::size_t>(H.end)].clear();
        H.index = H.end;
    } catch (const std::exception &) {
        // an unreadable history is ignored
    }
}

void qkbd_histo_save() {
    if (H.filename.empty()) return;
    try {
        std::ofstream out(H.filename, std::ios::binary | std::ios::trunc);
        if (!out) return;
        auto put = [&](int slot) { out << H.list[static_cast<std::size_t>(slot)] << '\n'; };
        if (H.count > file_max) {
            for (int s = H.end + 1; s <= ring_last; ++s) put(s);
            for (int s = 0; s < H.end; ++s) put(s);
        } else {
            for (int s = 0; s < H.count; ++s) put(s);
        }
    } catch (const std::exception &) {
        // an unwritable history is ignored
    }
}

void qkbd_histo_push(std::string_view line) {
    if (H.disabled) return;
    H.new_search = false;
    std::string_view text = strip_leading_blanks(line);
    if (text.empty()) {
        H.list[static_cast<std::size_t>(H.end)].clear();
        return;
    }
    try {
        H.list[static_cast<std::size_t>(H.end)] = std::string(text.substr(0, std::min(text.size(), entry_max)));
    } catch (const std::bad_alloc &) {
        return;
    }
    if (H.end == ring_last) {
        H.end = 0;
        H.count = ring_last + 1;
    } else {
        ++H.end;
        H.count = std::max(H.count, H.end);
    }
    H.index = H.end;
}

void qkbd_histo_prev(std::string &line) {
    if (H.disabled) return;
    auto &edit = H.list[static_cast<std::size_t>(H.end)];
    std::size_t prefix = 0;
    if (H.index == H.end) {
        edit = std::string(strip_leading_blanks(line));
        if (edit.empty() || (H.new_search && edit == H.search)) {
            H.do_not_search = !edit.empty();
            H.new_search = false;
        } else {
            prefix = edit.size();
            H.do_not_search = false;
            H.new_search = true;
            H.search = edit;
        }
    } else if (edit.empty()) {
        H.do_not_search = false;
        H.new_search = false;
    } else {
        H.new_search = false;
        prefix = H.do_not_search ? 0 : edit.size();
    }
    const int start = H.index;
    const std::string &start_text = H.list[static_cast<std::size_t>(start)];
    const int first = oldest();
    int pos = start;
    for (;;) {
        if (pos == first) {
            if (prefix > 0) pos = start;
            break;
        }
        pos = step_back(pos);
        const std::string &slot = H.list[static_cast<std::size_t>(pos)];
        if (slot == start_text) continue;
        if (prefix > 0 && !begins_with_nocase(slot, std::string_view(edit).substr(0, prefix))) continue;
        break;
    }
    H.index = pos;
    line = H.list[static_cast<std::size_t>(pos)];
}

void qkbd_histo_next(std::string &line) {
    if (H.disabled) return;
    auto &edit = H.list[static_cast<std::size_t>(H.end)];
    const int start = H.index;
    if (H.index == H.end) edit = std::string(strip_leading_blanks(line));
    const std::string start_text = H.list[static_cast<std::size_t>(start)];
    int pos = start;
    while (pos != H.end) {
        pos = step_forward(pos);
        const std::string &slot = H.list[static_cast<std::size_t>(pos)];
        if (slot != start_text && (H.do_not_search || edit.empty() || begins_with_nocase(slot, edit))) break;
    }
    H.index = pos;
    line = H.list[static_cast<std::size_t>(pos)];
}

void qkbd_histo_reset() {
    if (!H.disabled) H.index = H.end;
}

void qkbd_histo_enable() { H.disabled = false; }
void qkbd_histo_disable() { H.disabled = true; }

void qkbd_histo_reset_for_tests() {
    for (auto &s : H.list) s.clear();
    H.end = H.index = H.count = 0;
    H.disabled = H.new_search = H.do_not_search = false;
    H.search.clear();
    H.filename.clear();
}
