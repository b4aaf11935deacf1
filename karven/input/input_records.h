#pragma once
// The global records of karven/input/.
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_tova.h"
#include "karven/input/rec_daps.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_dlost.h"
#include "karven/input/rec_teloff.h"
#include "karven/input/rec_singlesp.h"
#include "karven/input/rec_dapsnotset.h"
#include "karven/input/rec_dapsrepeat.h"
#include "karven/input/rec_ndisw.h"
#include "karven/input/rec_shifts.h"
#include "karven/input/rec_terrpar.h"
#include "karven/input/rec_trerrstat.h"
#include "karven/input/rec_integtim.h"
#include "karven/input/rec_loadapspar.h"
#include "karven/input/rec_entryol.h"
#include "karven/input/rec_lt.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_input_records_clear();
