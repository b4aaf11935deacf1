#include "karven/core/records.h"

#include "karven/core/defaults.h"

void karven_records_clear() {
    karven_analysis_records_clear();
    karven_buffers_records_clear();
    karven_calibration_records_clear();
    karven_combine_records_clear();
    karven_coordinates_records_clear();
    karven_core_records_clear();
    karven_fits_records_clear();
    karven_formats_records_clear();
    karven_input_records_clear();
    karven_mapping_records_clear();
    karven_plots_records_clear();
    karven_skynoise_records_clear();
}

void karven_records_reset_for_tests() {
    karven_records_clear();
    misetlun();
    karven_exppar.exptrppd = 80.0;
    misetstart();
}
