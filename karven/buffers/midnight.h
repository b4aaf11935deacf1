#pragma once
// Midnight jumps of a series of times of the day in seconds (UT, or local
// sidereal time when lst is set): mcmidnight2 finds and corrects the jump
// in t(off+1 .. off+n), mcmidnight1 carries a found jump over to another
// series of the scan. Status 0 on entry; 1 to 4 on failure, never reset.
#include <span>

void mcmidnight2(std::span<double> t, int off, int n, double blankv, double blankt, bool lst, bool report,
                 bool &jump, int &status);
void mcmidnight1(std::span<double> t, int off, int n, double blankv, double blankt, bool lst, bool jump,
                 int &status);
