#include "karven/formats/formats_records.h"

#include <memory>
#include <new>

constinit karven_fft8_t karven_fft8;
constinit karven_mbuf_t karven_mbuf;
constinit karven_wriopt_t karven_wriopt;

void karven_formats_records_clear() {
    karven_record_clear(karven_fft8);
    karven_record_clear(karven_mbuf);
    karven_record_clear(karven_wriopt);
}
