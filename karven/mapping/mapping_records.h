#pragma once
// The global records of karven/mapping/.
#include "karven/mapping/rec_cfpar.h"
#include "karven/mapping/rec_griding.h"
#include "karven/mapping/rec_grsw.h"
#include "karven/mapping/rec_subc.h"
#include "karven/mapping/rec_image.h"
#include "karven/mapping/rec_wf.h"
#include "karven/mapping/rec_rot.h"
#include "karven/mapping/rec_alignpar.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_mapping_records_clear();
