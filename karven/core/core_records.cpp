#include "karven/core/core_records.h"

#include <memory>
#include <new>

constinit karven_defs_t karven_defs;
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

bool karven_obslist_t::resize_in(std::size_t n) {
    if (n > static_cast<std::size_t>(karven_max_obslist)) return false;
    try {
        olfnin.resize(n);
        olsourname.resize(n);
        olprojid.resize(n);
        oldatestr.resize(n);
        olobsproc.resize(n);
        ollambdastr.resize(n);
        ollensestr.resize(n);
        olnrobj.resize(n);
        olnrscan.resize(n);
        olisyst2.resize(n);
        olnx.resize(n);
        olny.resize(n);
        olnrps.resize(n);
        olnronrp.resize(n);
        olndcrps.resize(n);
        oldate.resize(n);
        oljd.resize(n);
        ollst.resize(n);
        olelev.resize(n);
        olfreq.resize(n);
        olxposcd.resize(n);
        olyposcd.resize(n);
        olpaposcd.resize(n);
        olxcposcd.resize(n);
        olycposcd.resize(n);
        olepochc.resize(n);
        olepocho.resize(n);
        olrotcoord.resize(n);
        olrotchopd.resize(n);
        olhpbwx.resize(n);
        olhpbwy.resize(n);
        olrms.resize(n);
        olwobbper.resize(n);
        olbeamsep.resize(n);
        olpressurehpa.resize(n);
        oltambientk.resize(n);
        olhumidity.resize(n);
        olsktau.resize(n);
        olsktauerr.resize(n);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool karven_obslist_t::resize_of(std::size_t n) {
    if (n > static_cast<std::size_t>(karven_max_obslist)) return false;
    try {
        olfninof.resize(n);
        oljdof.resize(n);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool karven_obslist_t::resize_ou(std::size_t n) {
    if (n > static_cast<std::size_t>(karven_max_obslist)) return false;
    try {
        olfnou.resize(n);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void karven_core_records_clear() {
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
