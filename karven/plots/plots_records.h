#pragma once
// The global records of karven/plots/.
#include "karven/plots/rec_plregionpar.h"
#include "karven/plots/rec_pllimpar.h"
#include "karven/plots/rec_plaacfp.h"
#include "karven/plots/rec_plpoint.h"
#include "karven/plots/rec_plfoc.h"
#include "karven/plots/rec_plmode.h"
#include "karven/plots/rec_plfrontend.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_plots_records_clear();
