#include "karven/analysis/analysis_records.h"

#include <memory>
#include <new>

constinit karven_trerrfiles_t karven_trerrfiles;
constinit karven_mnmx_t karven_mnmx;
constinit karven_rmspar_t karven_rmspar;
constinit karven_brbuf_t karven_brbuf;
constinit karven_baserange_t karven_baserange;
constinit karven_basecorrmode_t karven_basecorrmode;
constinit karven_bintrae_t karven_bintrae;
constinit karven_basecorrstore_t karven_basecorrstore;
constinit karven_integ_t karven_integ;
constinit karven_sliceextr_t karven_sliceextr;

void karven_analysis_records_clear() {
    karven_record_clear(karven_trerrfiles);
    karven_record_clear(karven_mnmx);
    karven_record_clear(karven_rmspar);
    karven_record_clear(karven_brbuf);
    karven_record_clear(karven_baserange);
    karven_record_clear(karven_basecorrmode);
    karven_record_clear(karven_bintrae);
    karven_record_clear(karven_basecorrstore);
    karven_record_clear(karven_integ);
    karven_record_clear(karven_sliceextr);
}
