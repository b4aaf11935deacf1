#pragma once
// Map axes from the extremes of the positions and the increments.

// Class 2 (systems other than galactic and equatorial): x grows to the
// right (xleft = xmn, positive xincsy); other classes: to the left. y runs
// from ybottom to ytop in the sense of the signed yinc (both stay for an
// increment within 1e-35 of 0). xinc and yinc become their magnitudes; the
// reference pixels are 1 at xleft and ybottom.
void misetsizpar1(int system_class, double xmn, double xmx, double &xinc, double ymn, double ymx, double &yinc,
                  double &xleft, double &xright, double &xincsy, double &ybottom, double &ytop, double &yincsy,
                  double &xref, double &xval, double &yref, double &yval);
