#pragma once
// The first-order change of equatorial positions between a mean place of
// the coordinate epoch and the apparent place of the observation epoch:
// precession, the principal nutation term and annual aberration, from the
// epoch-pair quantities in setupepoch (misetupep). Angles in radians; an
// offset pair (dx, dy) from a position (a, d) means the point
// a + dx / cos(d + dy), d + dy. The poles are not guarded.

// Change (da, dd) of the coordinates at (a, d).
void miprec_simple(double a, double d, double &da, double &dd);
// Applies the change in two steps (at the position, then at the midpoint).
// mode 1: (a1, d1) with offsets at the observation epoch -> mean (a2, d2);
// mode 2: the same -> offsets (dx, dy) from the mean centre (a2, d2);
// mode 3: mean (a2, d2) with offsets -> (a1, d1) at the observation epoch.
// Another mode: "PREC: Unknown MODE =" on the terminal, nothing changed.
void miprec(int mode, double &a1, double &d1, double &dx, double &dy, double &a2, double &d2);
// miprec in mode 2.
void miprec2(double a1, double d1, double &dx, double &dy, double a2, double d2);
