#include "karven/plots/plots_records.h"

#include <memory>
#include <new>

constinit karven_plregionpar_t karven_plregionpar;
constinit karven_pllimpar_t karven_pllimpar;
constinit karven_plaacfp_t karven_plaacfp;
constinit karven_plpoint_t karven_plpoint;
constinit karven_plfoc_t karven_plfoc;
constinit karven_plmode_t karven_plmode;
constinit karven_plfrontend_t karven_plfrontend;

void karven_plots_records_clear() {
    karven_record_clear(karven_plregionpar);
    karven_record_clear(karven_pllimpar);
    karven_record_clear(karven_plaacfp);
    karven_record_clear(karven_plpoint);
    karven_record_clear(karven_plfoc);
    karven_record_clear(karven_plmode);
    karven_record_clear(karven_plfrontend);
}
