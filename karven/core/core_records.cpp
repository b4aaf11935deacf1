#include "karven/core/core_records.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

constinit karven_defs_t karven_defs;
constinit setupepoch_t setupepoch;
constinit karven_coord_t karven_coord;
constinit karven_lun_t karven_lun;
constinit karven_dasrg_t karven_dasrg;
constinit karven_dasts_t karven_dasts;
constinit karven_dpointers_t karven_dpointers;
constinit karven_bckbuf_t karven_bckbuf;
constinit karven_spbuf_t karven_spbuf;
constinit karven_obslist_t karven_obslist;
constinit karven_dmask_t karven_dmask;
constinit karven_weatherpar_t karven_weatherpar;
constinit karven_sysinfo_t karven_sysinfo;
constinit karven_message_t karven_message;
constinit karven_telescopes_t karven_telescopes;
constinit karven_ltpar_t karven_ltpar;
constinit karven_telazellim_t karven_telazellim;
constinit karven_history_t karven_history;
constinit karven_fnlm_t karven_fnlm;
constinit karven_version_t karven_version;
constinit karven_verbose_t karven_verbose;
constinit karven_uid_t karven_uid;
constinit karven_dev_t karven_dev;
constinit karven_status_t karven_status;
constinit karven_list_t karven_list;
constinit karven_exppar_t karven_exppar;
constinit karven_eqtogal_t karven_eqtogal;
constinit karven_proc_t karven_proc;
constinit karven_iocode_t karven_iocode;

namespace {

// The size a list's arrays take to hold n entries: at least n, twice the present size while
// that stays within the capacity.
std::size_t grown_size(std::size_t present, std::size_t n) {
    const auto cap = static_cast<std::size_t>(karven_max_obslist);
    return std::max(n, std::min(cap, 2 * present));
}

// The cleared values of the slots first .. last - 1 of the input list.
void clear_slots(karven_obslist_t &l, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
        l.olsourname[i] = "------------";
        l.olprojid[i] = "--------";
        l.olobsproc[i] = "------";
        l.ollambdastr[i] = "----------";
        l.ollensestr[i] = "----------";
        l.oldatestr[i] = "--------";
        l.oldate[i] = 0;
        l.oljd[i] = 2399999.5;
        l.olepocho[i] = 0;
        l.ollst[i] = -3600;
        l.olelev[i] = -1;
        l.olfreq[i] = 0;
        l.olhpbwx[i] = 0;
        l.olhpbwy[i] = 0;
        l.olbeamsep[i] = 0;
        l.olwobbper[i] = 0;
        l.olrotcoord[i] = 0;
        l.olrotchopd[i] = 0;
        l.olisyst2[i] = -1;
        l.olepochc[i] = 0;
        l.olxposcd[i] = 0;
        l.olyposcd[i] = 0;
        l.olpaposcd[i] = 0;
        l.olnrscan[i] = 0;
        l.olnrps[i] = 0;
        l.olndcrps[i] = 0;
        l.olnronrp[i] = 0;
        l.olnx[i] = 0;
        l.olny[i] = 0;
        l.olrms[i] = 0;
        l.olpressurehpa[i] = 0;
        l.oltambientk[i] = -1000;
        l.olhumidity[i] = 0;
    }
}

}  // namespace

bool karven_obslist_t::resize_in(std::size_t n) {
    if (n > static_cast<std::size_t>(karven_max_obslist)) return false;
    const std::size_t present = capacity_in();
    if (n <= present) return true;
    const std::size_t size = grown_size(present, n);
    // Room first (a shortage of memory then leaves every size and value as it was, though
    // arrays may have moved), then the new slots.
    try {
        olfnin.reserve(size);
        olfnou.reserve(std::max(size, olfnou.size()));
        entry_fields([size](auto &field) { field.reserve(size); });
        skydip_fields([size](auto &field) { field.reserve(size); });
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    olfnin.resize(size);
    if (olfnou.size() < size) olfnou.resize(size);
    entry_fields([size](auto &field) { field.resize(size); });
    skydip_fields([size](auto &field) { field.resize(size); });
    clear_slots(*this, present, size);
    return true;
}

void karven_obslist_t::clear_in() { clear_slots(*this, 0, capacity_in()); }

bool karven_obslist_t::resize_of(std::size_t n) {
    if (n > static_cast<std::size_t>(karven_max_obslist)) return false;
    if (n <= olfninof.size()) return true;
    const std::size_t size = grown_size(olfninof.size(), n);
    try {
        olfninof.reserve(size);
        oljdof.reserve(size);
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    olfninof.resize(size);
    oljdof.resize(size);
    return true;
}

bool karven_obslist_t::resize_ou(std::size_t n) {
    if (n > static_cast<std::size_t>(karven_max_obslist)) return false;
    if (n <= olfnou.size()) return true;
    try {
        olfnou.resize(grown_size(olfnou.size(), n));
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    return true;
}

void karven_core_records_clear() {
    karven_record_clear(setupepoch);
    karven_record_clear(karven_defs);
    karven_record_clear(karven_coord);
    karven_record_clear(karven_lun);
    karven_record_clear(karven_dasrg);
    karven_record_clear(karven_dasts);
    karven_record_clear(karven_dpointers);
    karven_record_clear(karven_bckbuf);
    karven_record_clear(karven_spbuf);
    karven_record_clear(karven_obslist);
    karven_record_clear(karven_dmask);
    karven_record_clear(karven_weatherpar);
    karven_record_clear(karven_sysinfo);
    karven_record_clear(karven_message);
    karven_record_clear(karven_telescopes);
    karven_record_clear(karven_ltpar);
    karven_record_clear(karven_telazellim);
    karven_record_clear(karven_history);
    karven_record_clear(karven_fnlm);
    karven_record_clear(karven_version);
    karven_record_clear(karven_verbose);
    karven_record_clear(karven_uid);
    karven_record_clear(karven_dev);
    karven_record_clear(karven_status);
    karven_record_clear(karven_list);
    karven_record_clear(karven_exppar);
    karven_record_clear(karven_eqtogal);
    karven_record_clear(karven_proc);
    karven_record_clear(karven_iocode);
}
