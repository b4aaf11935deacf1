#pragma once
// Recomputes every time-dependent field of the package state for the
// instant jutc (Julian date, UTC) with the offsets UT1-UTC and TDT-UTC (s).
void do_stelo_time(double jutc, double dut1, double dtdt, bool &error);
