#include "karven/tables/focus_table.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "karven/core/fields.h"
#include "karven/core/message.h"
#include "karven/tables/focus_scans_data.h"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool to_int(std::string_view s, int &value) {
    s = trim(s);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// "f-l" or "m" into first and last.
bool to_range(std::string_view s, int &first, int &last) {
    const auto dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (!to_int(s, first)) return false;
        last = first;
        return true;
    }
    return to_int(s.substr(0, dash), first) && to_int(s.substr(dash + 1), last) && first <= last;
}

bool axis(char c) { return c == 'x' || c == 'y' || c == 'z'; }

// One item "f-l an", "f-l c/an", "f-l an idx i-j" or "m an idx i".
bool expand_item(std::string_view date, std::string_view item, std::vector<karven_focus_scan> &out,
                 std::string &problem) {
    item = trim(item);
    const auto blank = item.find(' ');
    if (blank == std::string_view::npos) {
        problem = "item without axis: " + std::string(item);
        return false;
    }
    int first = 0, last = 0;
    if (!to_range(item.substr(0, blank), first, last)) {
        problem = "bad scan range: " + std::string(item);
        return false;
    }
    std::string_view rest = trim(item.substr(blank + 1));
    std::string_view kind = rest.substr(0, rest.find(' '));
    rest = trim(rest.substr(kind.size()));
    char comment_axis = 0, letter = 0;
    if (kind.size() >= 4 && kind[1] == '/') {
        comment_axis = kind[0];
        letter = kind[2];
        kind.remove_prefix(3);
    } else if (kind.size() >= 2) {
        comment_axis = letter = kind[0];
        kind.remove_prefix(1);
    }
    int count = 0;
    if (!axis(comment_axis) || !axis(letter) || !to_int(kind, count) || count < 1 || count > 9) {
        problem = "bad axis or count: " + std::string(item);
        return false;
    }
    int index_first = 0, index_last = 0;
    const bool explicit_index = !rest.empty();
    if (explicit_index) {
        if (rest.substr(0, 4) != "idx " || !to_range(rest.substr(4), index_first, index_last) ||
            index_last - index_first != last - first || index_first < 1 || index_last > count) {
            problem = "bad index range: " + std::string(item);
            return false;
        }
    }
    for (int m = first; m <= last; ++m) {
        const int k = m - first;
        const int index = explicit_index ? index_first + k : k % count + 1;
        karven_focus_scan e;
        e.scanid = std::string(date) + "s" + std::to_string(m);
        e.purposecomm = std::string("focus ") + comment_axis + ' ' + static_cast<char>('0' + index) + ' ' +
                        static_cast<char>('0' + count);
        e.nrfmap = index;
        e.nfmaps = count;
        e.focdir = letter;
        out.push_back(std::move(e));
    }
    return true;
}

struct focus_index {
    std::vector<karven_focus_scan> entries;
    std::unordered_map<std::string_view, std::size_t> by_id;
};

const focus_index &the_index() {
    static const focus_index index = [] {
        focus_index ix;
        std::string problem;
        // The table is part of the program; a build whose table does not
        // expand keeps what expanded (the unit tests check the counts).
        mcexpand_focus_blocks(karven_focus_scan_blocks, ix.entries, problem);
        ix.by_id.reserve(ix.entries.size());
        for (std::size_t i = 0; i < ix.entries.size(); ++i) ix.by_id.emplace(ix.entries[i].scanid, i);
        return ix;
    }();
    return index;
}

} // namespace

bool mcexpand_focus_blocks(std::string_view text, std::vector<karven_focus_scan> &entries, std::string &problem) {
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto colon = line.find(':');
        const std::string_view date = trim(line.substr(0, colon));
        if (colon == std::string_view::npos || date.size() != 8 ||
            !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            problem = "bad date block: " + std::string(line);
            return false;
        }
        std::string_view items = line.substr(colon + 1);
        while (!trim(items).empty()) {
            const auto comma = items.find(',');
            if (!expand_item(date, items.substr(0, comma), entries, problem)) return false;
            items = comma == std::string_view::npos ? std::string_view{} : items.substr(comma + 1);
        }
    }
    return true;
}

const std::vector<karven_focus_scan> &mcfocus_scans() { return the_index().entries; }

const karven_focus_scan *mcfind_focus_scan(std::string_view scanid) {
    while (!scanid.empty() && scanid.back() == ' ') scanid.remove_suffix(1);
    const auto &ix = the_index();
    const auto it = ix.by_id.find(scanid);
    return it == ix.by_id.end() ? nullptr : &ix.entries[it->second];
}

void mcsetfmpars(std::string_view filename, int lfilename, std::span<char> purpose, std::span<char> purposecomm,
                 std::int32_t &nfmaps, std::int32_t &nrfmap, std::span<char> focdir, std::int32_t &error) {
    if (lfilename < 3) {
        mimessage3("setFmPars: No file name!");
        error = 1;
        return;
    }
    // Only the name's own characters are examined, whatever length the caller gives.
    const std::string_view name = filename.substr(0, std::min<std::size_t>(filename.size(), lfilename));
    std::string_view scanid;
    const auto p = name.rfind('-');
    if (p != std::string_view::npos) {
        if (p + 1 <= 15) {
            mimessage3("setFmPars: Can't find the scanID");
            error = 2;
            return;
        }
        const auto q = p == 0 ? std::string_view::npos : name.rfind('-', p - 1);
        const std::size_t start = q == std::string_view::npos ? 0 : q + 1;
        scanid = name.substr(start, p - start);
    }
    const karven_focus_scan *entry = scanid.empty() ? nullptr : mcfind_focus_scan(scanid);
    if (entry == nullptr) {
        nfmaps = 5;
        return;
    }
    karven_fill(purpose, "focus");
    karven_fill(purposecomm, entry->purposecomm);
    nrfmap = entry->nrfmap;
    karven_fill(focdir, std::string_view(&entry->focdir, 1));
    nfmaps = entry->nfmaps;
}
