#include "karven/coordinates/epochs.h"

#include <cmath>
#include <string>

#include "karven/analysis/julian_date.h"
#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/rec_precession.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/core/fields.h"
#include "karven/core/message.h"
#include "karven/core/subdialog.h"
#include "karven/input/mireautcdate.h"

void miepochtojd(double epoch, double &jd) {
    const auto &k = karven_precession;
    if (epoch < 1990.0) jd = (epoch - 1950.0) * k.cctropy + k.b1950;
    else jd = (epoch - 2000.0) * k.cctropy + k.j2000;
}

void mijdtoepoch(double jd, double &epoch) {
    const auto &k = karven_precession;
    double e = 2000.0 + (jd - k.j2000) / k.cctropy;
    if (e < 1990.0) e = 1950.0 + (jd - k.b1950) / k.cctropy;
    epoch = e;
}

void midateobs(std::string_view text, std::span<char> datestr, double &jd, double &epoch, int &status) {
    karven_fill(datestr, text.substr(0, std::min<std::size_t>(8, text.size())));
    int i1 = 0, i2 = 0;
    status = 0;
    migetword(text, i1, i2, status);
    if (status != 0) {
        mimessage3("dateObs: Don't have the DATE-xxx !");
    } else {
        auto &u = karven_utpar;
        mireautcdate(text, i1, i2, u.utyear, u.utmonth, u.utday, u.uthour, u.utminute, u.utsecond, status);
        if (status == 0) {
            // Year, month and day from the text's fixed columns.
            std::string d(text.substr(0, std::min<std::size_t>(10, text.size())));
            d.resize(10, ' ');
            karven_fill(datestr, d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2));
            jd = miutdtojd(u.utday, u.utmonth, u.utyear, u.uthour, u.utminute, u.utsecond);
        }
    }
    misetupprec();
    mijdtoepoch(jd, epoch);
}

void midecompangd(double angle, int &degrees, int &minutes, double &seconds) {
    const double a = std::fabs(angle);
    if (!(a < 2147483647.0)) {
        // Not a number, or beyond the integer fields: the whole angle in the
        // seconds, which print it as it is.
        degrees = minutes = 0;
        seconds = angle;
        return;
    }
    double d = std::trunc(a);
    const double c = (a - d) * 60.0;
    double m = std::trunc(c);
    if (m == 60.0) {
        m = 0.0;
        d += 1.0;
    }
    double s = (c - std::trunc(c)) * 60.0;
    if (std::fabs(s - 60.0) <= 1e-11) {
        s = 0.0;
        m += 1.0;
        if (m == 60.0) {
            m = 0.0;
            d += 1.0;
        }
    }
    int di = static_cast<int>(d), mi = static_cast<int>(m);
    if (angle < 0.0) {
        if (di != 0) di = -di;
        else if (mi != 0) mi = -mi;
        else s = -s;
    }
    degrees = di;
    minutes = mi;
    seconds = s;
}
