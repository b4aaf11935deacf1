#pragma once
// The global records of karven/buffers/.
#include "karven/buffers/rec_jhk.h"
#include "karven/buffers/rec_subar.h"
#include "karven/buffers/rec_wobuf.h"
#include "karven/buffers/rec_storetake.h"
#include "karven/buffers/rec_user_buffer.h"

// Gives every record of this folder its created state again (zero, blank, false, empty).
void karven_buffers_records_clear();
