#include "karven/coordinates/coordinates_records.h"

#include <memory>
#include <new>

constinit karven_toeq_t karven_toeq;
constinit karven_precession_t karven_precession;
constinit karven_utpar_t karven_utpar;
constinit karven_maopars_t karven_maopars;
constinit karven_ang_t karven_ang;

void karven_coordinates_records_clear() {
    karven_record_clear(karven_toeq);
    karven_record_clear(karven_precession);
    karven_record_clear(karven_utpar);
    karven_record_clear(karven_maopars);
    karven_record_clear(karven_ang);
}
