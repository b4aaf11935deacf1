#include "karven/fits/fits_records.h"

#include <memory>
#include <new>

constinit karven_lfexc_t karven_lfexc;
constinit karven_glfits_t karven_glfits;
constinit karven_lfbufs_t karven_lfbufs;
constinit karven_lfset_t karven_lfset;
constinit karven_lfim_t karven_lfim;
constinit karven_lfrea_t karven_lfrea;
constinit karven_lflim_t karven_lflim;
constinit karven_pobuf_t karven_pobuf;

void karven_fits_records_clear() {
    karven_record_clear(karven_lfexc);
    karven_record_clear(karven_glfits);
    karven_record_clear(karven_lfbufs);
    karven_record_clear(karven_lfset);
    karven_record_clear(karven_lfim);
    karven_record_clear(karven_lfrea);
    karven_record_clear(karven_lflim);
    karven_record_clear(karven_pobuf);
}
