#pragma once
// System codes of projections: the system number, plus 10 for offsets about
// a centre, plus 20 for offsets in a projection rotated by a position angle.

// The code of offsets in system with the position angle (degrees); an angle
// below 1e-35 in magnitude is set to 0.
int minrsyst(int system, double &position_angle);
