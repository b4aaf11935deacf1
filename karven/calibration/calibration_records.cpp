#include "karven/calibration/calibration_records.h"

#include <memory>
#include <new>

constinit karven_febe_t karven_febe;
constinit karven_pointing_t karven_pointing;
constinit karven_skydip_t karven_skydip;
constinit karven_nff_t karven_nff;
constinit karven_calibr_t karven_calibr;
constinit karven_scto_t karven_scto;
constinit karven_focus_t karven_focus;
constinit karven_ffc_t karven_ffc;

void karven_calibration_records_clear() {
    karven_record_clear(karven_febe);
    karven_record_clear(karven_pointing);
    karven_record_clear(karven_skydip);
    karven_record_clear(karven_nff);
    karven_record_clear(karven_calibr);
    karven_record_clear(karven_scto);
    karven_record_clear(karven_focus);
    karven_record_clear(karven_ffc);
}
