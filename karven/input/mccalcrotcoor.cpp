// Rotation of the scanning coordinates from the first segment of each
// subscan, its comparison with the wobbler rotation, and the scanning speeds.
#include <cmath>

#include "karven/core/message.h"
#include "karven/core/neighbours.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dev.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_subspar.h"
#include "karven/input/rec_tdhea.h"

namespace {

constexpr double tolerance = 0.05; // degrees

// Direction of the first segment of subscan k (0-based), degrees.
double theta(std::size_t k) {
    const auto &s = karven_subspar;
    return -std::atan2(s.cy2[k] - s.cy1[k], s.cx2[k] - s.cx1[k]) * 57.29577951308232;
}

// Origin and extent of the segment of subscan k in the fields of the offset system.
void origin_extent(std::size_t k) {
    const auto &s = karven_subspar;
    auto &h = karven_tdhea;
    const int sys = karven_coord.isyst2;
    if (sys == 0 || sys == 1) {
        h.olamas = s.cx1[k];
        h.dlamas = std::fabs(s.cx2[k] - s.cx1[k]);
        h.obetas = s.cy1[k];
        h.dbetas = std::fabs(s.cy2[k] - s.cy1[k]);
    } else if (sys == 6) {
        h.oazas = s.cx1[k];
        h.dazas = std::fabs(s.cx2[k] - s.cx1[k]);
        h.oelas = s.cy1[k];
        h.delas = std::fabs(s.cy2[k] - s.cy1[k]);
    }
}

} // namespace

void mccalcrotcoor() {
    auto &h = karven_tdhea;
    auto &s = karven_subspar;
    const bool verbose = karven_verbose.verboselevel >= 10;
    const std::string_view obstype = h.obstype.trimmed();
    const bool pattern = obstype == "DIY" || obstype == "LISSAJOUS";
    if (!pattern) {
        if (h.nrobstype == 3) return;
        if (s.nosubscans >= 1 && s.sutype[0] == "onTheFly") {
            origin_extent(0);
            h.rotcoorod = theta(0);
            if (verbose) mimessage3(ombf::fmt("(A,F10.4)", {"calcrotcoor: DATAN2", h.rotcoorod}));
            if (std::fabs(std::fabs(h.rotcoorod) - 180.0) < tolerance) h.rotcoorod = 0.0;
            h.rotcoord = h.rotcoorod;
            if (verbose)
                mimessage3(ombf::fmt("(A,F10.4,A,F10.4)",
                                     {"calcrotcoor: rotCoorD ", h.rotcoord, " rotChopD ", h.rotchopd}));
            for (int i = 2; i <= s.nosubscans; ++i) {
                s.subscan = i;
                const auto k = static_cast<std::size_t>(i - 1);
                origin_extent(k);
                double a = theta(k);
                if (verbose)
                    mimessage3(ombf::fmt("(A,I4,A,F10.4)", {"calcrotcoor: subScan", i, " DATAN2", a}));
                if (std::fabs(std::fabs(a) - 180.0) < tolerance) a = 0.0;
                // Scanning back along the same line is the same direction.
                if (std::fabs(std::fabs(a - h.rotcoorod) - 180.0) < tolerance) a = h.rotcoorod;
                if (verbose)
                    mimessage3(ombf::fmt("(A,I4,A,F10.5,A,F10.5)", {"calcrotcoor: subScan", i, " rotCoorOD",
                                                                    h.rotcoorod, " current", a}));
                if (std::fabs(a - h.rotcoorod) > tolerance) {
                    mimessage3("calcRotCoor: The rotation of the coordinates changed during the scan !");
                    mimessage3(ombf::fmt("(A,F10.4,A,I4,F10.4)",
                                         {"                  so far:", h.rotcoorod, " in subScan", i, a}));
                    karven_sr.errrotcoor1 = 1;
                }
            }
            s.subscan = s.nosubscans + 1;
        }
    }
    if ((h.nrobstype == 4 || h.nrobstype == 9) && std::fabs(karven_sr.beamsepas) > 1e-35)
        mirotchopcoorerr(h.rotchopd, h.rotcoorod);
}

void mirotchopcoorerr(double c, double m) {
    const char *text = nullptr;
    int code = 0;
    if (std::fabs(c) < tolerance && std::fabs(m) > tolerance) {
        text = "MAP ROTATED BUT WOBBLER NOT !";
        code = 1;
    } else if (std::fabs(c) >= tolerance && std::fabs(m) <= tolerance) {
        text = "WOBBLER ROTATED BUT MAP NOT !";
        code = 2;
    } else if (std::fabs(c) >= tolerance && std::fabs(m) > tolerance && std::fabs(c - m) > tolerance) {
        text = "MAP ROTATION NOT CORRECT !";
        code = 3;
    }
    if (text == nullptr) return;
    mimessage3(std::string("rotChopCoorErr: ") + text);
    karven_sr.errrotcoor2 = code;
    if (karven_dev.idev > 0) {
        for (const char *command :
             {"SET BOX 0 30 0 21", "PEN /DEFAULT", "PEN /COL 6", "PEN /WEIGHT 5", "SET CHARA 1.5"})
            gr_exec1(command);
        gr_exec1(std::string("DRA TEXT 0 -2 \"") + text + "\" 5 0 /BOX 5");
        gr_error();
        gr_exec1("PEN /DEFAULT");
        gr_exec1("SET CHARA 0.6");
    }
}

void mccalcvels(double f, int &status) {
    auto &h = karven_tdhea;
    auto &s = karven_subspar;
    for (int i = 1; i <= s.nosubscans; ++i) {
        s.subscan = i;
        const auto k = static_cast<std::size_t>(i - 1);
        h.vbetass = 0.0;
        h.velass = 0.0;
        if (s.sutype[k] == "onTheFly") {
            h.vavass = f * 0.5 * (s.vstaass[k] + s.vendass[k]);
            const int sys = karven_coord.isyst2;
            if (sys != 0 && sys != 1 && sys != 6) {
                h.vazass = 0.0;
                mimessage3(ombf::fmt("(A,I3)", {"calcVels: Unknown system #", sys}));
                status = 1;
                return;
            }
            // Projection offsets share the speed between longitude and
            // latitude, horizontal ones between azimuth and elevation.
            const bool horizontal = sys == 6;
            double &along = horizontal ? h.vazass : h.vlamass;
            double &across = horizontal ? h.velass : h.vbetass;
            (horizontal ? h.vlamass : h.vazass) = 0.0;
            const double dx = horizontal ? h.dazas : h.dlamas, dy = horizontal ? h.delas : h.dbetas;
            if (std::fabs(dy) < 1e-35) {
                along = h.vavass;
            } else {
                const double a = std::atan(dx / dy);
                along = h.vavass * std::sin(a);
                across = h.vavass * std::cos(a);
            }
        } else {
            h.vazass = 0.0;
            h.vlamass = 0.0;
        }
        s.suvazass[k] = h.vazass;
        s.suvelass[k] = h.velass;
    }
    s.subscan = s.nosubscans + 1;
}
