#pragma once
// The opacity measurements around the current scan.

// Sidereal times (seconds) and zenith opacities of the two opacity
// measurements of karven_weatherpar, t1 before t2 (a midnight wrap corrected);
// with one measurement its opacity twice, the second time one second later.
// error: 1 when no time is known, 3 when a wrap cannot be decided.
void mitaus2(double &t1, double &tau1, double &t2, double &tau2, int &error);
