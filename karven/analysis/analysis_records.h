#pragma once
// The global records of karven/analysis/.
#include "karven/analysis/rec_trerrfiles.h"
#include "karven/analysis/rec_mnmx.h"
#include "karven/analysis/rec_rmspar.h"
#include "karven/analysis/rec_brbuf.h"
#include "karven/analysis/rec_baserange.h"
#include "karven/analysis/rec_basecorrmode.h"
#include "karven/analysis/rec_bintrae.h"
#include "karven/analysis/rec_basecorrstore.h"
#include "karven/analysis/rec_integ.h"
#include "karven/analysis/rec_sliceextr.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_analysis_records_clear();
