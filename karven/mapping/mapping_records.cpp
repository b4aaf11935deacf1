#include "karven/mapping/mapping_records.h"

#include <memory>
#include <new>

constinit karven_cfpar_t karven_cfpar;
constinit karven_griding_t karven_griding;
constinit karven_grsw_t karven_grsw;
constinit karven_subc_t karven_subc;
constinit karven_image_t karven_image;
constinit karven_wf_t karven_wf;
constinit karven_rot_t karven_rot;
constinit karven_alignpar_t karven_alignpar;

void karven_mapping_records_clear() {
    karven_record_clear(karven_cfpar);
    karven_record_clear(karven_griding);
    karven_record_clear(karven_grsw);
    karven_record_clear(karven_subc);
    karven_record_clear(karven_image);
    karven_record_clear(karven_wf);
    karven_record_clear(karven_rot);
    karven_record_clear(karven_alignpar);
}
