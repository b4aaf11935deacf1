#pragma once
// All global records of the program. Each record has its own header in the
// folder of the area that owns it (karven/<area>/rec_<name>.h declares
// karven_<name>_t and karven_<name>); each folder's <area>_records.h includes
// that folder's records. Include only the record headers a file needs; this
// header includes them all. docs/architecture.md lists where each record lives.
#include "karven/analysis/analysis_records.h"
#include "karven/buffers/buffers_records.h"
#include "karven/calibration/calibration_records.h"
#include "karven/combine/combine_records.h"
#include "karven/coordinates/coordinates_records.h"
#include "karven/core/core_records.h"
#include "karven/fits/fits_records.h"
#include "karven/formats/formats_records.h"
#include "karven/input/input_records.h"
#include "karven/mapping/mapping_records.h"
#include "karven/plots/plots_records.h"
#include "karven/skynoise/skynoise_records.h"

// Gives every global record its created state (zero, blank, false, empty).
void karven_records_clear();
// Fresh records for a test: every record cleared, then the fixed units and
// the start values of the start-up defaults (no settings file is read and no
// interpreter variable is defined).
void karven_records_reset_for_tests();
