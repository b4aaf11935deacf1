#pragma once
// The global records of karven/skynoise/.
#include "karven/skynoise/rec_medspos.h"
#include "karven/skynoise/rec_avspos.h"
#include "karven/skynoise/rec_minspos.h"
#include "karven/skynoise/rec_avsrpo.h"
#include "karven/skynoise/rec_cas.h"
#include "karven/skynoise/rec_csfplpar.h"
#include "karven/skynoise/rec_csfwrpar.h"
#include "karven/skynoise/rec_medsrpo.h"
#include "karven/skynoise/rec_cc.h"
#include "karven/skynoise/rec_csfbuf.h"
#include "karven/skynoise/rec_csffstbufs.h"
#include "karven/skynoise/rec_csfpobuf.h"
#include "karven/skynoise/rec_dobuf.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_skynoise_records_clear();
