#include "karven/core/records.h"

karven_version_t karven_version;
karven_fnlm_t karven_fnlm;
karven_sysinfo_t karven_sysinfo;
karven_exppar_t karven_exppar;
karven_dev_t karven_dev;
karven_proc_t karven_proc;
karven_message_t karven_message;
karven_status_t karven_status;
karven_history_t karven_history;
karven_iocode_t karven_iocode;
karven_lun_t karven_lun;
karven_defs_t karven_defs;
karven_tdhea_t karven_tdhea;
karven_dasrg_t karven_dasrg;
karven_dasts_t karven_dasts;
karven_reaopt_t karven_reaopt;
karven_febe_t karven_febe;

void karven_records_reset_for_tests() {
    karven_version = {};
    karven_fnlm = {};
    karven_sysinfo = {};
    karven_exppar = {};
    karven_dev = {};
    karven_proc = {};
    karven_message = {};
    karven_status = {};
    karven_history = {};
    karven_iocode = {};
    karven_lun = {};
    karven_defs = {};
    karven_tdhea = {};
    karven_dasrg = {};
    karven_dasts = {};
    karven_reaopt = {};
    karven_febe = {};
}
