#pragma once
// The plotting library's current user polygon, the region that its MEAN and
// MASK commands and the program's selections work inside or outside of.

// True when there is no usable current polygon (fewer than three vertices).
bool kurvo_poly_isnull();
