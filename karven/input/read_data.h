#pragma once
// Reading the current input file into the data buffers.

// Reads fnin (on lunin, format nrfin) with the read options of karven_reaopt, replacing the
// current data; status non-zero on failure.
void mireadat(int &status);
