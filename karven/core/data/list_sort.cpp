#include "karven/core/data/list_sort.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

#include "interpreter/core/arguments.h"
#include "karven/core/data/obslist.h"
#include "karven/core/data/sort_kernel.h"
#include "karven/core/message.h"
#include "karven/core/rec_obslist.h"

namespace {

// The new order of the input list: order[p - 1] is the entry that goes to place p.
std::vector<std::int32_t> identity_order() {
    std::vector<std::int32_t> order(static_cast<std::size_t>(std::max(karven_obslist.nobsin, 0)));
    std::iota(order.begin(), order.end(), 1);
    return order;
}

// Sorts places first..last (from 1) of order by the key of the entry each holds; the keys are
// those of the entries, read once.
template <class Key> void sort_places(std::vector<std::int32_t> &order, std::int32_t first, std::int32_t last, Key key) {
    if (last - first < 1) return;
    const auto lo = static_cast<std::size_t>(first - 1);
    std::vector<double> keys(static_cast<std::size_t>(last - first + 1));
    for (std::size_t p = 0; p < keys.size(); ++p) keys[p] = key(static_cast<std::size_t>(order[lo + p] - 1));
    karven_data_quicksort(keys.data(), 0, static_cast<std::int64_t>(keys.size()) - 1,
                          [&order, lo](std::int64_t i, std::int64_t j) {
                              std::swap(order[lo + static_cast<std::size_t>(i)], order[lo + static_cast<std::size_t>(j)]);
                          });
}

double jd_key(std::size_t i) { return karven_obslist.oljd[i]; }
double rms_key(std::size_t i) { return karven_obslist.olrms[i]; }
double reso_key(std::size_t i) { return karven_obslist.olhpbwx[i] * karven_obslist.olhpbwy[i]; }
double lst_key(std::size_t i) { return karven_obslist.ollst[i]; }

template <class Key> void sort_list(Key key) {
    const std::int32_t n = karven_obslist.nobsin;
    if (n < 2) return;
    auto order = identity_order();
    sort_places(order, 1, n, key);
    karven_obslist_permute(order);
}

bool begins(std::string_view word, std::string_view head) { return word.substr(0, head.size()) == head; }

// By Julian date, and by sidereal time within each run of neighbours with one date key.
void sort_by_lst() {
    const auto &l = karven_obslist;
    const std::int32_t n = l.nobsin;
    if (n < 2) return;
    auto order = identity_order();
    sort_places(order, 1, n, jd_key);
    const auto date = [&](std::int32_t place) { return l.oldate[static_cast<std::size_t>(order[static_cast<std::size_t>(place - 1)] - 1)]; };
    std::int32_t start = 1, i = 1;
    while (i < n) {
        if (std::abs(date(i) - date(i + 1)) > 1e-35) {
            if (i > start) sort_places(order, start, i, lst_key);
            ++i;
            start = i;
        } else {
            ++i;
            if (i == n) sort_places(order, start, i, lst_key);
        }
    }
    karven_obslist_permute(order);
}

}  // namespace

void miqsortol_djul() { sort_list(jd_key); }
void miqsortol_rms() { sort_list(rms_key); }
void miqsortol_reso() { sort_list(reso_key); }

void miqsortol_lst(std::int32_t first, std::int32_t last) {
    const std::int32_t n = karven_obslist.nobsin;
    if (first < 1 || last > n || last - first < 1) return;
    auto order = identity_order();
    sort_places(order, first, last, lst_key);
    karven_obslist_permute(order);
}

void miqsortolist(const std::string &line, std::int32_t &iopt, std::int32_t &narg, std::int32_t &iarg, int &error) {
    const std::int32_t n = karven_obslist.nobsin;
    if (n <= 0) {
        mimessage3("qSortOlist: List is empty");
        error = 1;
        return;
    }
    if (n == 1) {
        mimessage3("qSortOlist: Only 1 observation in the list");
        return;
    }
    std::string word = "DATE";
    if (iarg < narg) {
        ++iarg;
        int length = 0;
        bool failed = false;
        zib_ke(line, iopt, iarg, word, 128, length, true, failed);
        if (failed) {
            error = 999;
            return;
        }
        word.resize(static_cast<std::size_t>(std::max(length, 0)));
    }
    const std::string_view w = word;
    if (begins(w, "DAT") || begins(w, "JUL") || begins(w, "JD")) {
        miqsortol_djul();
        mimessage3("qSortOlist: List sorted according to Julian Date");
    } else if (begins(w, "LST")) {
        sort_by_lst();
        mimessage3("qSortOlist: List sorted according to LST");
    } else if (begins(w, "HPB") || begins(w, "RES") || begins(w, "SEE")) {
        miqsortol_reso();
        mimessage3("qSortOlist: List sorted according to RESOLUTION");
    } else if (begins(w, "NOI") || begins(w, "RMS")) {
        miqsortol_rms();
        mimessage3("qSortOlist: List sorted according to RMS");
    } else {
        mimessage3("qSortOlist: Can't sort the list according to " + std::string(karven_trim(w)));
        error = 3;
    }
}
