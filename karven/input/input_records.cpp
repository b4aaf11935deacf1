#include "karven/input/input_records.h"

#include <memory>
#include <new>

constinit karven_tdhea_t karven_tdhea;
constinit karven_subspar_t karven_subspar;
constinit karven_reaopt_t karven_reaopt;
constinit karven_tova_t karven_tova;
constinit karven_daps_t karven_daps;
constinit karven_sr_t karven_sr;
constinit karven_dlost_t karven_dlost;
constinit karven_teloff_t karven_teloff;
constinit karven_singlesp_t karven_singlesp;
constinit karven_dapsnotset_t karven_dapsnotset;
constinit karven_dapsrepeat_t karven_dapsrepeat;
constinit karven_ndisw_t karven_ndisw;
constinit karven_shifts_t karven_shifts;
constinit karven_terrpar_t karven_terrpar;
constinit karven_trerrstat_t karven_trerrstat;
constinit karven_integtim_t karven_integtim;
constinit karven_loadapspar_t karven_loadapspar;
constinit karven_entryol_t karven_entryol;
constinit karven_lt_t karven_lt;
constinit karven_lt_t karven_ut;

void karven_input_records_clear() {
    karven_record_clear(karven_tdhea);
    karven_record_clear(karven_subspar);
    karven_record_clear(karven_reaopt);
    karven_record_clear(karven_tova);
    karven_record_clear(karven_daps);
    karven_record_clear(karven_sr);
    karven_record_clear(karven_dlost);
    karven_record_clear(karven_teloff);
    karven_record_clear(karven_singlesp);
    karven_record_clear(karven_dapsnotset);
    karven_record_clear(karven_dapsrepeat);
    karven_record_clear(karven_ndisw);
    karven_record_clear(karven_shifts);
    karven_record_clear(karven_terrpar);
    karven_record_clear(karven_trerrstat);
    karven_record_clear(karven_integtim);
    karven_record_clear(karven_loadapspar);
    karven_record_clear(karven_entryol);
    karven_record_clear(karven_lt);
    karven_record_clear(karven_ut);
}
