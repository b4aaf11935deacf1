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

void misetsizpar6(double &xleft, double &xright, double &xinc, double &ybottom, double &ytop, double &yinc, double x1,
                  double x2, double xincsy, double y1, double y2, double yincsy) {
    xleft = xincsy > 0.0 ? x1 : x2;
    xright = xincsy > 0.0 ? x2 : x1;
    ybottom = yincsy > 0.0 ? y1 : y2;
    ytop = yincsy > 0.0 ? y2 : y1;
    xinc = std::fabs(xincsy);
    yinc = std::fabs(yincsy);
}

void misetsizpar2(double &xleft, double &xright, double &xinc, double &ybottom, double &ytop, double &yinc, double x1,
                  double x2, double xincsy, double y1, double y2, double yincsy, double &xref, double &xval,
                  double &yref, double &yval) {
    misetsizpar6(xleft, xright, xinc, ybottom, ytop, yinc, x1, x2, xincsy, y1, y2, yincsy);
    xref = 1.0;
    xval = xleft;
    yref = 1.0;
    yval = ybottom;
}

void misetsizpar3(int system_class, int nx, int ny, double &xmn, double &xmx, double &xinc, double &ymn, double &ymx,
                  double &yinc, double &xleft, double &xright, double xincsy, double &ybottom, double &ytop,
                  double yincsy, double xref, double xval, double yref, double yval) {
    xleft = xval + (1.0 - xref) * xincsy;
    xright = xval + (nx - xref) * xincsy;
    ybottom = yval + (1.0 - yref) * yincsy;
    ytop = yval + (ny - yref) * yincsy;
    if (system_class == 2) {
        xmn = xleft;
        xmx = xright;
    } else {
        xmn = xright;
        xmx = xleft;
    }
    if (yincsy > 1e-35) {
        ymn = ybottom;
        ymx = ytop;
    } else if (yincsy < -1e-35) {
        ymn = ytop;
        ymx = ybottom;
    }
    xinc = std::fabs(xincsy);
    yinc = std::fabs(yincsy);
}
