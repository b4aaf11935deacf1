#pragma once
// The global records of karven/coordinates/.
#include "karven/coordinates/rec_toeq.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/coordinates/rec_maopars.h"
#include "karven/coordinates/rec_ang.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_coordinates_records_clear();
