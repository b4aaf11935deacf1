#pragma once
// The per-subscan lists of the read checks.

// Releases the lost-sample counters and the tracking-error statistics of
// the current scan when their READ checks are on.
void mcsubspardealloc();
