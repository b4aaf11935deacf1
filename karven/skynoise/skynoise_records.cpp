#include "karven/skynoise/skynoise_records.h"

#include <memory>
#include <new>

constinit karven_medspos_t karven_medspos;
constinit karven_avspos_t karven_avspos;
constinit karven_minspos_t karven_minspos;
constinit karven_avsrpo_t karven_avsrpo;
constinit karven_cas_t karven_cas;
constinit karven_csfplpar_t karven_csfplpar;
constinit karven_csfwrpar_t karven_csfwrpar;
constinit karven_medsrpo_t karven_medsrpo;
constinit karven_cc_t karven_cc;
constinit karven_csfbuf_t karven_csfbuf;
constinit karven_csffstbufs_t karven_csffstbufs;
constinit karven_csfpobuf_t karven_csfpobuf;
constinit karven_dobuf_t karven_dobuf;

void karven_skynoise_records_clear() {
    karven_record_clear(karven_medspos);
    karven_record_clear(karven_avspos);
    karven_record_clear(karven_minspos);
    karven_record_clear(karven_avsrpo);
    karven_record_clear(karven_cas);
    karven_record_clear(karven_csfplpar);
    karven_record_clear(karven_csfwrpar);
    karven_record_clear(karven_medsrpo);
    karven_record_clear(karven_cc);
    karven_record_clear(karven_csfbuf);
    karven_record_clear(karven_csffstbufs);
    karven_record_clear(karven_csfpobuf);
    karven_record_clear(karven_dobuf);
}
