#pragma once
// The per-subscan lists of a scan: the lost-sample counters and the
// tracking-error statistics of the read checks, the interpreter variables of
// the subscans, the subreflector trace and the tracking statistics, and the
// start, end and extreme values of a scan's times and angles.
#include <cstdint>
#include <span>

// Releases the lost-sample counters and the tracking-error statistics; their
// lengths go to 0 with them.
void mcsubspardealloc();
// Lost-sample counters nlostas, nlostaf, nlostsr with nosubscans entries each.
void midlostalloc(int &ier);
void midlostdealloc();
// Tracking-error statistics per subscan: release and interpreter variables.
void mitrerstatdealloc();
void mitrerstatdefvar();
// Interpreter variables of the subreflector trace and of the subscans; their deletion.
void midefsubscvar();
void midelsubscvar();
// Start, end, minimum and maximum of the sidereal times, azimuths and
// elevations (n samples each) of the current data, blanking window bvmn..bvmx.
void mistazelstaend(std::span<const double> st, std::span<const double> az, std::span<const double> el,
                    std::int64_t n, double bvmn, double bvmx);
