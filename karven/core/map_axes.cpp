#include "karven/core/map_axes.h"

#include <cmath>

void misetsizpar1(int system_class, double xmn, double xmx, double &xinc, double ymn, double ymx, double &yinc,
                  double &xleft, double &xright, double &xincsy, double &ybottom, double &ytop, double &yincsy,
                  double &xref, double &xval, double &yref, double &yval) {
    if (system_class == 2) {
        xleft = xmn;
        xright = xmx;
        xincsy = std::fabs(xinc);
    } else {
        xleft = xmx;
        xright = xmn;
        xincsy = -std::fabs(xinc);
    }
    if (yinc > 1e-35) {
        ybottom = ymn;
        ytop = ymx;
    } else if (yinc < -1e-35) {
        ybottom = ymx;
        ytop = ymn;
    }
    yincsy = yinc;
    xinc = std::fabs(xinc);
    yinc = std::fabs(yinc);
    xref = 1.0;
    yref = 1.0;
    xval = xleft;
    yval = ybottom;
}
