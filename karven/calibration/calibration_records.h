#pragma once
// The global records of karven/calibration/.
#include "karven/calibration/rec_febe.h"
#include "karven/calibration/rec_pointing.h"
#include "karven/calibration/rec_skydip.h"
#include "karven/calibration/rec_nff.h"
#include "karven/calibration/rec_calibr.h"
#include "karven/calibration/rec_scto.h"
#include "karven/calibration/rec_focus.h"
#include "karven/calibration/rec_ffc.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_calibration_records_clear();
