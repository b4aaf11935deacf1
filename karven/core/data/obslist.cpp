#include "karven/core/data/obslist.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "karven/buffers/list_variables.h"
#include "karven/core/message.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/subdialog.h"
#include "karven/input/readval.h"
#include "karven/input/rec_entryol.h"
#include "system/format.h"

namespace {

using L = karven_obslist_t;

// The list's variables are laid on its arrays: a growth that may move them deletes them first
// and defines them again afterwards.
template <class Grow> bool grow(Grow &&resize) {
    auto &l = karven_obslist;
    const bool defined = l.varoldefined;
    if (defined) midelvarol();
    const bool ok = resize();
    if (defined) {
        int error = 0;
        midefvarol(error);
    }
    return ok;
}

bool within(std::int64_t n) { return n >= 0 && n <= karven_max_obslist; }

// A file name left-adjusted, without trailing blanks, cut to 128 characters.
std::string_view adjusted(std::string_view name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    name.remove_prefix(first);
    return name.substr(0, 128);
}

std::size_t at(std::int32_t entry) { return static_cast<std::size_t>(entry - 1); }

int skydip_count(std::int32_t ndc) { return std::clamp(ndc, 0, 4); }

// The date key of a date text YYYYMMDD; false when the text holds no date.
bool date_key(const karven_text<8> &date, double &key) {
    key = 0;
    if (date.length() < 8 || date == "--------") return false;
    const std::string_view text = date.view();
    int first = 0, last = 0, status = 0;
    migetword(text, first, last, status);
    if (status != 0) return false;
    std::int32_t part[3] = {};
    const int columns[3][2] = {{1, 4}, {5, 6}, {7, 8}};
    for (int k = 0; k < 3; ++k) {
        int i1 = columns[k][0], i2 = columns[k][1], code = 0;
        readival2(text, i1, i2, part[k], false, code);
        if (code != 0) return true;
    }
    key = part[0] + 31.0 * (part[1] - 1) + part[2];
    return true;
}

// Exchanges through a temporary the values of two slots of one array.
template <class V> void swap_slots(V &field, std::size_t a, std::size_t b) { std::swap(field[a], field[b]); }

}  // namespace

bool karven_obslist_room_in(std::int64_t n) {
    if (!within(n)) return false;
    if (static_cast<std::size_t>(n) <= karven_obslist.capacity_in()) return true;
    return grow([n] { return karven_obslist.resize_in(static_cast<std::size_t>(n)); });
}

bool karven_obslist_room_of(std::int64_t n) {
    if (!within(n)) return false;
    return karven_obslist.resize_of(static_cast<std::size_t>(n));
}

bool karven_obslist_room_ou(std::int64_t n) {
    if (!within(n)) return false;
    if (static_cast<std::size_t>(n) <= karven_obslist.olfnou.size()) return true;
    return grow([n] { return karven_obslist.resize_ou(static_cast<std::size_t>(n)); });
}

void milistentry(bool off, std::string_view fname, int &error) {
    auto &l = karven_obslist;
    auto &e = karven_entryol;
    if (off) {
        if (l.nobsof >= karven_max_obslist || !karven_obslist_room_of(l.nobsof + 1)) {
            mimessage3("listEntry: OFF List is full");
            error = 1;
            return;
        }
        const std::int32_t n = ++l.nobsof;
        l.oljdof[at(n)] = e.jdool;
        l.olfninof[at(n)] = adjusted(fname);
        return;
    }
    if (l.nobsin >= karven_max_obslist || !karven_obslist_room_in(l.nobsin + 1)) {
        mimessage3("listEntry: inList is full");
        error = 1;
        return;
    }
    if (e.lambdastrol.blank()) e.lambdastrol = "----------";
    if (e.lensestrol.blank()) e.lensestrol = "----------";
    const std::int32_t n = ++l.nobsin;
    const std::size_t i = at(n);
    l.olnrobj[i] = n;
    l.olprojid[i] = e.projidol.view();
    l.olsourname[i] = e.sournameol.view();
    l.ollambdastr[i] = e.lambdastrol.view();
    l.ollensestr[i] = e.lensestrol.view();
    double key = 0;
    if (date_key(e.datestrol, key)) {
        l.oldatestr[i] = e.datestrol.view();
    } else {
        l.oldatestr[i] = "--------";
    }
    l.oldate[i] = key;
    l.oljd[i] = e.jdool;
    l.olepocho[i] = e.epochool;
    l.ollst[i] = e.lststartol;
    l.olfreq[i] = e.freqghzol;
    l.olhpbwx[i] = e.hpbwxol;
    l.olhpbwy[i] = e.hpbwyol;
    l.olbeamsep[i] = e.beamsepol;
    l.olwobbper[i] = e.wobbperol;
    l.olelev[i] = e.elstartol;
    l.olrotcoord[i] = e.rotcool;
    l.olrotchopd[i] = e.rotchol;
    l.olisyst2[i] = e.isyst2ol;
    l.olepochc[i] = e.epochcol;
    l.olxposcd[i] = e.xprocdol;
    l.olyposcd[i] = e.yprocdol;
    l.olpaposcd[i] = e.paprocdol;
    l.olobsproc[i] = e.obsprocol.view().substr(0, 6);
    l.olnx[i] = e.nxol;
    l.olny[i] = e.nyol;
    l.olnrps[i] = e.nrpsol;
    l.olnrscan[i] = e.nrscanol;
    l.olnronrp[i] = e.nronrpol;
    l.olrms[i] = e.drmsol;
    l.olpressurehpa[i] = static_cast<float>(e.pambienthpaol);
    l.olndcrps[i] = e.nnasrpsol;
    l.oltambientk[i] = static_cast<float>(e.tambientkol);
    l.olhumidity[i] = static_cast<float>(e.hambientol);
    l.olfnin[i] = adjusted(fname);
    if (n % 10000 == 0) mimessage3("listEntry: So far loaded " + std::to_string(n) + " observations");
}

void mireolentry(std::int32_t to, std::int32_t from) {
    if (to == from) return;
    auto &l = karven_obslist;
    const std::size_t t = at(to), f = at(from);
    L::entry_members([&](auto m) { (l.*m)[t] = (l.*m)[f]; });
    const int k = skydip_count(l.olndcrps[f]);
    L::skydip_members([&](auto m) { std::copy_n((l.*m)[f].begin(), k, (l.*m)[t].begin()); });
}

void miexolentry(std::int32_t i, std::int32_t j) {
    if (i == j) return;
    auto &l = karven_obslist;
    const std::size_t a = at(i), b = at(j);
    const int ka = skydip_count(l.olndcrps[a]), kb = skydip_count(l.olndcrps[b]);
    L::entry_members([&](auto m) { swap_slots(l.*m, a, b); });
    // Slot a takes b's columns 1..kb and keeps its own above; slot b a's columns 1..ka.
    L::skydip_members([&](auto m) {
        auto &field = l.*m;
        const karven_skydip_columns saved = field[a];
        std::copy_n(field[b].begin(), kb, field[a].begin());
        std::copy_n(saved.begin(), ka, field[b].begin());
    });
}

void migetnrobj(std::string_view name, std::int32_t lname, std::int32_t &nrobj, std::int32_t mode, int &error) {
    const auto &l = karven_obslist;
    nrobj = 0;
    if (l.nobsin < 1) return;
    const std::string_view given = name.substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(lname, 0, static_cast<std::int32_t>(name.size()))));
    int matches = 0;
    for (std::int32_t i = 1; i <= l.nobsin; ++i) {
        const std::string_view entry = l.olfnin[at(i)].view();
        int first = 0, last = 0, status = 0;
        migetword(entry, first, last, status);
        if (status != 0) continue;
        const std::string_view word = entry.substr(static_cast<std::size_t>(first - 1),
                                                   static_cast<std::size_t>(std::max(0, last - first + 1)));
        if (word.empty() || word.size() > given.size() || given.substr(given.size() - word.size()) != word) continue;
        ++matches;
        nrobj = i;
        std::string line = "getNrObj: " + std::string(karven_trim(name)) + " has #" +
                           zfmt_string("(I4)", {static_cast<int>(i)}) + " in the input list";
        if (line.size() > 80) line.resize(80);
        mimessage3(line);
    }
    if (matches > 1) {
        mimessage3("getNrObj:" + zfmt_string("(I4)", {matches}) + " objects with given name found in the LIST");
        if (mode == 2) error = 1;
    }
}

void karven_obslist_permute(std::span<const std::int32_t> order) {
    auto &l = karven_obslist;
    const std::size_t n = order.size();
    if (n < 2) return;
    // The skydip columns follow the count each entry had.
    std::vector<int> counts(n);
    for (std::size_t p = 0; p < n; ++p) counts[p] = skydip_count(l.olndcrps[at(order[p])]);
    L::skydip_members([&](auto m) {
        auto &field = l.*m;
        const std::vector<karven_skydip_columns> old(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n));
        for (std::size_t p = 0; p < n; ++p)
            std::copy_n(old[at(order[p])].begin(), counts[p], field[p].begin());
    });
    const auto gather = [&](auto &field) {
        using V = std::remove_reference_t<decltype(field)>;
        const V old(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n));
        for (std::size_t p = 0; p < n; ++p) field[p] = old[at(order[p])];
    };
    l.entry_fields(gather);
    gather(l.olfnin);
}

std::int32_t karven_obslist_compact(std::span<const unsigned char> keep) {
    auto &l = karven_obslist;
    const std::size_t n = keep.size();
    // Skydip columns first: they follow the count each entry has before the move.
    L::skydip_members([&](auto m) {
        auto &field = l.*m;
        std::size_t i = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (!keep[j]) continue;
            if (i != j) std::copy_n(field[j].begin(), skydip_count(l.olndcrps[j]), field[i].begin());
            ++i;
        }
    });
    std::size_t kept = 0;
    const auto compact = [&](auto &field) {
        std::size_t i = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (!keep[j]) continue;
            if (i != j) field[i] = field[j];
            ++i;
        }
        kept = i;
    };
    l.entry_fields(compact);
    compact(l.olfnin);
    return static_cast<std::int32_t>(kept);
}
