#pragma once
// The global records of karven/fits/.
#include "karven/fits/rec_lfexc.h"
#include "karven/fits/rec_glfits.h"
#include "karven/fits/rec_lfbufs.h"
#include "karven/fits/rec_lfset.h"
#include "karven/fits/rec_lfim.h"
#include "karven/fits/rec_lfrea.h"
#include "karven/fits/rec_lflim.h"
#include "karven/fits/rec_pobuf.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_fits_records_clear();
