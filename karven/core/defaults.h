#pragma once
// Fixed logical units and start-up defaults of the program.

// Sets the program's fixed logical units.
void misetlun();
// Start-up defaults: the settings file of the data directory, the buffer
// dimensions, the start values of the global records and the program's
// interpreter variables. error is set when a bad settings file stopped the
// defaults (nothing after it was done) or when a variable could not be defined
// (everything else was done).
void misetdef(bool &error);
// The start values of the global records (the step of misetdef between the
// buffer dimensions and the variables).
void misetstart();
// The privileged-user test is karven/core/privileged.h.
#include "karven/core/privileged.h"
