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
// Edges in order by the signs of the increments (an increment of 0 or below
// swaps its pair); absolute increments out; reference pixel 1 at xleft and
// ybottom.
void misetsizpar2(double &xleft, double &xright, double &xinc, double &ybottom, double &ytop, double &yinc, double x1,
                  double x2, double xincsy, double y1, double y2, double yincsy, double &xref, double &xval,
                  double &yref, double &yval);
// The same without the reference description.
void misetsizpar6(double &xleft, double &xright, double &xinc, double &ybottom, double &ytop, double &yinc, double x1,
                  double x2, double xincsy, double y1, double y2, double yincsy);
// Edges, extremes and absolute increments from reference pixels, values and
// signed increments of an nx by ny map (y extremes stay for yincsy within
// 1e-35 of 0).
void misetsizpar3(int system_class, int nx, int ny, double &xmn, double &xmx, double &xinc, double &ymn, double &ymx,
                  double &yinc, double &xleft, double &xright, double xincsy, double &ybottom, double &ytop,
                  double yincsy, double xref, double xval, double yref, double yval);
