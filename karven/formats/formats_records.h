#pragma once
// The global records of karven/formats/.
#include "karven/formats/rec_fft8.h"
#include "karven/formats/rec_mbuf.h"
#include "karven/formats/rec_wriopt.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_formats_records_clear();
