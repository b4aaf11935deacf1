#pragma once
// The global records of karven/combine/.
#include "karven/combine/rec_cmbwrpar.h"
#include "karven/combine/rec_cmbcrbufs.h"
#include "karven/combine/rec_cmbgatepar.h"
#include "karven/combine/rec_cmbbspar.h"
#include "karven/combine/rec_sf.h"
#include "karven/combine/rec_cmbgcpar.h"
#include "karven/combine/rec_cmbcalbufs.h"
#include "karven/combine/rec_cmbinbuf.h"
#include "karven/combine/rec_cmbcrpar.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_combine_records_clear();
