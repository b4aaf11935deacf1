#include "karven/core/data/buffers.h"

#include <initializer_list>
#include <limits>
#include <string>

#include "karven/core/message.h"
#include "karven/core/rec_bckbuf.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_spbuf.h"
#include "karven/mapping/rec_grsw.h"

namespace {

using R = karven_dasrg_t;
using rg_quantity = karven_quantity<R, double>;

constexpr rg_quantity rg_s8{&R::dasrgs8, &R::dasrgs8n, &R::rgs8, &R::rgs8n, &R::dimrg, &R::dimrgn};
constexpr karven_quantity<R, float> rg_s4{&R::dasrgs4, &R::dasrgs4n, &R::rgs4, &R::rgs4n, &R::dimrg4, &R::dimrg4n};
constexpr rg_quantity rg_x8{&R::dasrgx8, &R::dasrgx8n, &R::rgx8, &R::rgx8n, &R::dimrgx, &R::dimrgxn};
constexpr rg_quantity rg_y8{&R::dasrgy8, &R::dasrgy8n, &R::rgy8, &R::rgy8n, &R::dimrgy, &R::dimrgyn};
constexpr rg_quantity rg_w8{&R::dasrgw8, &R::dasrgw8n, &R::rgw8, &R::rgw8n, &R::dimrgw, &R::dimrgwn};
constexpr rg_quantity rg_st8{&R::dasrgst8, &R::dasrgst8n, &R::rgst8, &R::rgst8n, &R::dimrgst, &R::dimrgstn};
constexpr rg_quantity rg_az8{&R::dasrgaz8, &R::dasrgaz8n, &R::rgaz8, &R::rgaz8n, &R::dimrgaz, &R::dimrgazn};
constexpr rg_quantity rg_el8{&R::dasrgel8, &R::dasrgel8n, &R::rgel8, &R::rgel8n, &R::dimrgel, &R::dimrgeln};

// The gridded quantities that take turns in their two storages, with the names their messages
// print.
struct turns {
    const rg_quantity &q;
    const char *alloc;  // allocRGs8nOnly
    const char *dealloc;  // deAllocRGs8nOnly
    const char *point;  // pointRGs8
    const char *pointer;  // rgS8
    const char *first;  // dAsRGs8
    const char *second;  // dAsRGs8n
    std::span<double> karven_dpointers_t::*view;
    std::int32_t karven_dpointers_t::*view_length;
    std::int32_t karven_dasts_t::*ts_length;  // nullptr: none
};

const turns turns_s8{rg_s8, "allocRGs8nOnly", "deAllocRGs8nOnly", "pointRGs8", "rgS8", "dAsRGs8", "dAsRGs8n",
                     &karven_dpointers_t::ds8, &karven_dpointers_t::dimds8, nullptr};
const turns turns_st8{rg_st8, "allocRGst8nOnly", "deAllocRGst8nOnly", "pointRGst8", "rgST8", "dAsRGst8", "dAsRGst8n",
                      &karven_dpointers_t::dst8, &karven_dpointers_t::dimdst8, &karven_dasts_t::dimst};
const turns turns_x8{rg_x8, "allocRGx8nOnly", "deAllocRGx8nOnly", "pointRGx8", "rgX8", "dAsRGx8", "dAsRGx8n",
                     &karven_dpointers_t::dx8, &karven_dpointers_t::dimdx8, &karven_dasts_t::dimx};
const turns turns_y8{rg_y8, "allocRGy8nOnly", "deAllocRGy8nOnly", "pointRGy8", "rgY8", "dAsRGy8", "dAsRGy8n",
                     &karven_dpointers_t::dy8, &karven_dpointers_t::dimdy8, &karven_dasts_t::dimy};

std::string s(const char *text) { return text; }

// A new copy in the free storage of the quantity.
void allocate_new_copy(const turns &t, std::int64_t n, int &error) {
    auto &rg = karven_dasrg;
    karven_storage<double> *target = nullptr;
    const char *name = t.first;
    if (!(rg.*t.q.storage).empty()) {
        if (!(rg.*t.q.storage_n).empty()) {
            mimessage3(s(t.alloc) + ": ERROR ! Both " + t.first + " & " + t.second + " are allocated");
            error = 1;
            return;
        }
        target = &(rg.*t.q.storage_n);
        name = t.second;
    } else {
        target = &(rg.*t.q.storage);
    }
    rg.*t.q.pointer_n = {};
    if (n > std::numeric_limits<std::int32_t>::max() || (n > 0 && !karven_allocate(*target, n))) {
        mimessage3(s(t.alloc) + ": Cannot allocate " + name + " !");
        error = karven_allocation_failed;
        return;
    }
    // A length of 0 or less makes an empty copy: nothing reaches the allocator.
    rg.*t.q.pointer_n = std::span<double>(*target);
    rg.*t.q.length_n = static_cast<std::int32_t>(n > 0 ? n : 0);
}

// Releases the storage the n pointer refers to.
void release_new_copy(const turns &t, int &error) {
    auto &rg = karven_dasrg;
    karven_storage<double> *taken = nullptr;
    if (karven_refers(rg.*t.q.pointer_n, rg.*t.q.storage))
        taken = &(rg.*t.q.storage);
    else if (karven_refers(rg.*t.q.pointer_n, rg.*t.q.storage_n))
        taken = &(rg.*t.q.storage_n);
    if (taken == nullptr) {
        mimessage3(s(t.dealloc) + ": ERROR ! " + t.pointer + " is not associated neither with " + t.first +
                   " nor with " + t.second);
        error = 1;
        return;
    }
    rg.*t.q.pointer_n = {};
    karven_release(*taken);
    rg.*t.q.length_n = 0;
}

// Points the quantity and its view at its allocated storage (the first one when both are).
void point(const turns &t, int &error) {
    auto &rg = karven_dasrg;
    auto &v = karven_dpointers;
    rg.*t.q.pointer_n = {};
    karven_storage<double> *taken = nullptr;
    if (!(rg.*t.q.storage).empty())
        taken = &(rg.*t.q.storage);
    else if (!(rg.*t.q.storage_n).empty())
        taken = &(rg.*t.q.storage_n);
    if (taken == nullptr) {
        v.*t.view = {};
        rg.*t.q.pointer = {};
        mimessage3(s(t.point) + ": ERROR ! Neither " + t.first + " nor " + t.second + " are allocated");
        error = 1;
        return;
    }
    rg.*t.q.pointer = std::span<double>(*taken);
    v.*t.view = rg.*t.q.pointer;
    // The length in use is the one of the storage now shown (the new copy's length when the
    // steps of a new copy were followed).
    rg.*t.q.length = static_cast<std::int32_t>(taken->size());
    rg.*t.q.length_n = 0;
    v.*t.view_length = rg.*t.q.length;
    if (t.ts_length != nullptr) karven_dasts.*t.ts_length = rg.*t.q.length;
}

using V = karven_dpointers_t;

// A view release: the view pointer, the time-series quantity, the gridded one, the view length.
void release_view(std::span<double> V::*view, std::int32_t V::*length, const karven_ts_quantity &ts,
                  const rg_quantity &grid) {
    karven_dpointers.*view = {};
    karven_quantity_release(karven_dasts, ts);
    karven_quantity_release(karven_dasrg, grid);
    karven_dpointers.*length = 0;
}

bool release_rgs8_checked(int &error) {
    int e = 0;
    mideallocrgs8(e);
    if (e != 0) error = e;
    return e == 0;
}

}  // namespace

void karven_requested_dimension(int indent, std::int64_t n, bool mes_only) {
    const std::string line = std::string(static_cast<std::size_t>(indent), ' ') + "Requested dimension " + std::to_string(n);
    if (mes_only)
        mimessage_mes(line);
    else
        mimessage3(line);
}

// ---- allocation --------------------------------------------------------------

void miallocrgs8(std::int64_t lhead, std::int64_t ndata, int &error) {
    int e = 0;
    mideallocrgs4(e);
    if (e != 0) {
        error = e;
        return;
    }
    if (karven_quantity_allocate(karven_dasrg, rg_s8, "allocRGs8", 10, "Can't allocate dAsRGs8", false, lhead, ndata,
                                 error, [&error] { return release_rgs8_checked(error); })) {
        auto &v = karven_dpointers;
        v.dimds8 = karven_dasrg.dimrg;
        v.ds8 = karven_dasrg.rgs8;
    }
}

void miallocrgs8nonly(std::int64_t n, int &error) { allocate_new_copy(turns_s8, n, error); }
void miallocrgst8nonly(std::int64_t n, int &error) { allocate_new_copy(turns_st8, n, error); }
void miallocrgx8nonly(std::int64_t n, int &error) { allocate_new_copy(turns_x8, n, error); }
void miallocrgy8nonly(std::int64_t n, int &error) { allocate_new_copy(turns_y8, n, error); }

void miallocbck(std::int64_t lhead, std::int64_t ndata, int &error) {
    auto &b = karven_bckbuf;
    const std::int64_t n = lhead + ndata;
    if (n < 1) {
        mimessage3("allocBck: Can't get negative or 0 memory !");
        karven_requested_dimension(9, n);
        karven_release(b.bckbuf);
        error = 1;
        b.dimbck = 0;
        return;
    }
    if (n == b.dimbck) return;
    karven_release(b.bckbuf);
    b.dimbck = 0;
    if (n > std::numeric_limits<std::int32_t>::max() || !karven_allocate(b.bckbuf, n)) {
        mimessage3("allocBck: Cannot allocate BACKUP");
        error = karven_allocation_failed;
        return;
    }
    b.dimbck = static_cast<std::int32_t>(n);
    mimessage3("allocBck: Allocated BACKUP, dim. " + std::to_string(b.dimbck));
}

void miallocsp(std::int64_t lhead, std::int64_t ndata, int &error) {
    auto &sp = karven_spbuf;
    if (lhead < 0) {
        mimessage3("getSpVM: HEADER length negative !");
        karven_release(sp.spbuf);
        error = 1;
        sp.dimsp = sp.ndtsp = 0;
        return;
    }
    if (ndata <= 0) {
        mimessage3("getSpVM: Can't get negative memory !");
        karven_requested_dimension(8, ndata);
        if (!sp.spbuf.empty()) {
            karven_release(sp.spbuf);
            sp.dimsp = sp.ndtsp = 0;
        }
        error = 2;
        return;
    }
    if (ndata == sp.ndtsp && lhead + ndata == sp.dimsp) return;
    karven_release(sp.spbuf);
    const std::int64_t n = lhead + ndata;
    if (n > std::numeric_limits<std::int32_t>::max() || !karven_allocate(sp.spbuf, n)) {
        mimessage3("getSpVM: Cannot allocate spikePointer");
        error = 3;
        sp.dimsp = sp.ndtsp = 0;
        return;
    }
    sp.dimsp = static_cast<std::int32_t>(n);
}

// ---- releases ----------------------------------------------------------------

void mideallocds8(int &error) {
    karven_dpointers.ds8 = {};
    midealloctss8();
    mideallocrgs8(error);
    karven_dpointers.dimds8 = 0;
}

void mideallocds4(int &error) {
    karven_dpointers.ds4 = {};
    midealloctss4();
    mideallocrgs4(error);
    karven_dpointers.dimds4 = 0;
}

void mideallocdx8() { release_view(&V::dx8, &V::dimdx8, karven_ts_x8, rg_x8); }
void mideallocdy8() { release_view(&V::dy8, &V::dimdy8, karven_ts_y8, rg_y8); }
void mideallocdw8() { release_view(&V::dw8, &V::dimdw8, karven_ts_w8, rg_w8); }
void mideallocdst8() { release_view(&V::dst8, &V::dimdst8, karven_ts_st8, rg_st8); }
void mideallocdaz8() { release_view(&V::daz8, &V::dimdaz8, karven_ts_az8, rg_az8); }
void mideallocdel8() { release_view(&V::del8, &V::dimdel8, karven_ts_el8, rg_el8); }

void mideallocdsyxoff8() {
    karven_dpointers.dsyxoff8 = {};
    std::vector<double>().swap(karven_coord.syxoff8);
    karven_coord.dimsyxoff8 = 0;
}

void mideallocdsyyoff8() {
    karven_dpointers.dsyyoff8 = {};
    std::vector<double>().swap(karven_coord.syyoff8);
    karven_coord.dimsyyoff8 = 0;
}

void mideallocrgx8() { karven_quantity_release(karven_dasrg, rg_x8); }
void mideallocrgy8() { karven_quantity_release(karven_dasrg, rg_y8); }
void mideallocrgw8() { karven_quantity_release(karven_dasrg, rg_w8); }
void mideallocrgst8() { karven_quantity_release(karven_dasrg, rg_st8); }
void mideallocrgaz8() { karven_quantity_release(karven_dasrg, rg_az8); }
void mideallocrgel8() { karven_quantity_release(karven_dasrg, rg_el8); }

void mideallocgrw() {
    auto &g = karven_grsw;
    karven_release(g.grw8);
    karven_release(g.grw4);
    g.dimgrw8 = g.dimgrw4 = 0;
    g.haveweights = false;
}

void mideallocrgs8(int &error) {
    auto &rg = karven_dasrg;
    auto &g = karven_grsw;
    if (rg.pointstogrs) {
        if (karven_refers(rg.rgs8, g.grs8)) {
            rg.rgs8 = {};
            karven_release(g.grs8);
            g.dimgrs8 = 0;
            rg.pointstogrs = false;
        } else if (!karven_refers(rg.rgs4, g.grs4)) {
            mimessage3("deallocRGs8: ERROR ! pointsToGrS=.true. but rgS4 is not associated with grS4");
            error = 1;
            return;
        }
    } else {
        rg.rgs8 = {};
        rg.rgs8n = {};
        karven_release(rg.dasrgs8);
        karven_release(rg.dasrgs8n);
    }
    rg.dimrg = rg.dimrgn = 0;
}

void mideallocrgs4(int &error) {
    auto &rg = karven_dasrg;
    auto &g = karven_grsw;
    if (rg.pointstogrs) {
        if (karven_refers(rg.rgs4, g.grs4)) {
            rg.rgs4 = {};
            karven_release(g.grs4);
            g.dimgrs4 = 0;
            rg.pointstogrs = false;
        } else if (!karven_refers(rg.rgs8, g.grs8)) {
            mimessage3("deAllocRGs4: ERROR ! pointsToGrS=.true. but rgS8 is not associated with grS8");
            error = 1;
            return;
        }
    } else {
        karven_quantity_release(rg, rg_s4);
    }
    rg.dimrg4 = rg.dimrg4n = 0;
}

void mideallocrgs8only(int &error) {
    auto &rg = karven_dasrg;
    auto &g = karven_grsw;
    if (!rg.pointstogrs) {
        karven_storage<double> *taken = nullptr;
        if (karven_refers(rg.rgs8, rg.dasrgs8))
            taken = &rg.dasrgs8;
        else if (karven_refers(rg.rgs8, rg.dasrgs8n))
            taken = &rg.dasrgs8n;
        if (taken == nullptr) {
            mimessage3("deAllocRGs8: ERROR ! rgS8 is not associated neither with dAsRGs8 nor with dAsRGs8n");
            error = 1;
            return;
        }
        rg.rgs8 = {};
        karven_release(*taken);
        rg.dimrg = 0;
        return;
    }
    if (!karven_refers(rg.rgs8, g.grs8)) {
        mimessage3("deAllocRGs8: ERROR ! pointsToGrS=.true. but rgS8 is not associated with grS8");
        error = 1;
        return;
    }
    rg.rgs8 = {};
    karven_release(g.grs8);
    g.dimgrs8 = 0;
    rg.pointstogrs = false;
}

void mideallocrgs8nonly(int &error) { release_new_copy(turns_s8, error); }
void mideallocrgst8nonly(int &error) { release_new_copy(turns_st8, error); }
void mideallocrgx8nonly(int &error) { release_new_copy(turns_x8, error); }
void mideallocrgy8nonly(int &error) { release_new_copy(turns_y8, error); }

void mipointrgs8(int &error) { point(turns_s8, error); }
void mipointrgst8(int &error) { point(turns_st8, error); }
void mipointrgx8(int &error) { point(turns_x8, error); }
void mipointrgy8(int &error) { point(turns_y8, error); }

// ---- report ------------------------------------------------------------------

void michkallocated() {
    const auto &ts = karven_dasts;
    const auto &rg = karven_dasrg;
    const auto &g = karven_grsw;
    const auto line = [](const char *name, bool allocated) {
        mimessage3(s("chkAllocated: Array ") + name + (allocated ? " allocated" : " not allocated"));
    };
    const struct {
        const char *name;
        bool allocated;
    } storages[] = {
        {"dAsTSs8", !ts.dastss8.empty()},   {"dAsTSs8n", !ts.dastss8n.empty()},   {"dAsTSx8", !ts.dastsx8.empty()},
        {"dAsTSx8n", !ts.dastsx8n.empty()}, {"dAsTSy8", !ts.dastsy8.empty()},     {"dAsTSy8n", !ts.dastsy8n.empty()},
        {"dAsTSst8", !ts.dastsst8.empty()}, {"dAsTSst8n", !ts.dastsst8n.empty()}, {"dAsTSaz8", !ts.dastsaz8.empty()},
        {"dAsTSaz8n", !ts.dastsaz8n.empty()}, {"dAsTSel8", !ts.dastsel8.empty()}, {"dAsTSel8n", !ts.dastsel8n.empty()},
        {"dAsRGs8", !rg.dasrgs8.empty()},   {"dAsRGs8n", !rg.dasrgs8n.empty()},   {"dAsRGx8", !rg.dasrgx8.empty()},
        {"dAsRGx8n", !rg.dasrgx8n.empty()}, {"dAsRGy8", !rg.dasrgy8.empty()},     {"dAsRGy8n", !rg.dasrgy8n.empty()},
        {"dAsRGst8", !rg.dasrgst8.empty()}, {"dAsRGst8n", !rg.dasrgst8n.empty()}, {"dAsRGaz8", !rg.dasrgaz8.empty()},
        {"dAsRGaz8n", !rg.dasrgaz8n.empty()}, {"dAsRGel8", !rg.dasrgel8.empty()}, {"dAsRGel8n", !rg.dasrgel8n.empty()},
    };
    for (const auto &st : storages) line(st.name, st.allocated);
    mimessage3(rg.pointstogrs ? "chkAllocated: pointsToGrS is true" : "chkAllocated: pointsToGrS is false");
    line("grS4", !g.grs4.empty());
    line("grW4", !g.grw4.empty());
    line("grS8", !g.grs8.empty());
    line("grW8", !g.grw8.empty());
}

// ---- pointers into released storages -------------------------------------------

namespace {

// Disconnects p (and zeroes its length) when it refers to none of the storages.
template <class T>
void keep_if_live(std::span<T> &p, std::int32_t &length, std::initializer_list<const karven_storage<T> *> live) {
    if (p.empty()) return;
    for (const auto *storage : live)
        if (karven_refers(p, *storage)) return;
    p = {};
    length = 0;
}

template <class T> bool refers_vector(std::span<T> p, const std::vector<T> &v) {
    return !p.empty() && !v.empty() && p.data() == v.data() && p.size() == v.size();
}

}  // namespace

void karven_disconnect_stale() {
    auto &rg = karven_dasrg;
    auto &ts = karven_dasts;
    auto &g = karven_grsw;
    auto &v = karven_dpointers;
    keep_if_live(rg.rgs8, rg.dimrg, {&rg.dasrgs8, &rg.dasrgs8n, &g.grs8});
    keep_if_live(rg.rgs4, rg.dimrg4, {&rg.dasrgs4, &rg.dasrgs4n, &g.grs4});
    if (rg.pointstogrs && !karven_refers(rg.rgs8, g.grs8) && !karven_refers(rg.rgs4, g.grs4)) rg.pointstogrs = false;
    if (g.grw8.empty() && g.grw4.empty()) g.haveweights = false;
    keep_if_live(v.ds8, v.dimds8, {&rg.dasrgs8, &rg.dasrgs8n, &ts.dastss8, &ts.dastss8n, &g.grs8});
    keep_if_live(v.ds4, v.dimds4, {&rg.dasrgs4, &rg.dasrgs4n, &ts.dastss4, &ts.dastss4n, &g.grs4});
    keep_if_live(v.dw8, v.dimdw8, {&rg.dasrgw8, &rg.dasrgw8n, &ts.dastsw8, &ts.dastsw8n, &g.grw8});
    keep_if_live(v.dx8, v.dimdx8, {&rg.dasrgx8, &rg.dasrgx8n, &ts.dastsx8, &ts.dastsx8n});
    keep_if_live(v.dy8, v.dimdy8, {&rg.dasrgy8, &rg.dasrgy8n, &ts.dastsy8, &ts.dastsy8n});
    keep_if_live(v.dst8, v.dimdst8, {&rg.dasrgst8, &rg.dasrgst8n, &ts.dastsst8, &ts.dastsst8n});
    keep_if_live(v.daz8, v.dimdaz8, {&rg.dasrgaz8, &rg.dasrgaz8n, &ts.dastsaz8, &ts.dastsaz8n});
    keep_if_live(v.del8, v.dimdel8, {&rg.dasrgel8, &rg.dasrgel8n, &ts.dastsel8, &ts.dastsel8n});
    keep_if_live(v.dmjd8, v.dimdmjd8, {&rg.dasrgmjd8, &rg.dasrgmjd8n, &ts.dastsmjd8, &ts.dastsmjd8n});
    // The system offsets may also lie in karven_coord's own storages.
    if (!refers_vector(v.dsyxoff8, karven_coord.syxoff8))
        keep_if_live(v.dsyxoff8, v.dimdsyxoff8, {&rg.dasrgx8, &rg.dasrgx8n, &ts.dastsx8, &ts.dastsx8n});
    if (!refers_vector(v.dsyyoff8, karven_coord.syyoff8))
        keep_if_live(v.dsyyoff8, v.dimdsyyoff8, {&rg.dasrgy8, &rg.dasrgy8n, &ts.dastsy8, &ts.dastsy8n});
}
