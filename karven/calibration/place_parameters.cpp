// Star-independent place parameters of the current scan.
#include "karven/calibration/place_parameters.h"

#include <star/pal.h>

#include <cmath>

#include "karven/calibration/rec_febe.h"
#include "karven/coordinates/rec_maopars.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/rec_verbose.h"
#include "karven/core/rec_weatherpar.h"
#include "system/format.h"

void mimaopars(double epoch) {
    auto &m = karven_maopars;
    const auto &t = karven_telescopes;
    const auto &w = karven_weatherpar;
    constexpr double d2r = 3.14159265358979323846 / 180.0;
    const double date = karven_coord.jdobs - 2400000.5;
    const double rh = w.hambient / 100.0;
    const double wl = karven_febe.wavemue;
    palMappa(epoch, date, m.amprms.data());
    palAoppa(date, karven_utpar.ut1utcs, t.tellond * d2r, t.tellatd * d2r, t.telaltm, m.polarmotionx,
             m.polarmotiony, w.tambientk, w.pambienthpa, rh, wl, 0.0065, m.aoprms.data());
    m.aoprmsnoref = m.aoprms;
    m.aoprmsnoref[10] = 0.0;
    m.aoprmsnoref[11] = 0.0;
    m.tellatgeor = m.aoprms[0];
    m.calculatemaopars = false;
    if (karven_verbose.verboselevel > 8) {
        mimessage3(zfmt_string("*", {"maoPars: epoch", epoch, " MJD", date, " UT1-UTC", karven_utpar.ut1utcs}));
        mimessage3(zfmt_string("*", {"maoPars: T", w.tambientk, " p", w.pambienthpa, " rh", rh, " wl", wl}));
        mimessage3(zfmt_string("*", {"maoPars: aoprms(13)", m.aoprms[12], " aoprms(1)", m.aoprms[0]}));
    }
}
