#pragma once
// Tests against the plotting library's current user polygon.

// True when (x, y) lies inside the current polygon, on a side or on a
// vertex; false without a polygon. The polygon is read in place, never
// changed. Callers ask kurvo_poly_isnull first.
bool miinsidepol(double x, double y);
