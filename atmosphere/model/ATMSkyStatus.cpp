#include "atmosphere/model/ATMSkyStatus.h"

#include <cmath>

#include "atmosphere/model/ATMInverseLength.h"

namespace atm {

namespace {
const Temperature invalid_temperature(-999.0, "K");
} // namespace

// ---- construction -------------------------------------------------------------

SkyStatus::SkyStatus(const RefractiveIndexProfile &p) : RefractiveIndexProfile(p) { iniSkyStatus(); }
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, double m) : RefractiveIndexProfile(p), airmass(m) {
    iniSkyStatus();
}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Temperature b)
    : RefractiveIndexProfile(p), backgroundTemperature(b) {
    iniSkyStatus();
}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Length w) : RefractiveIndexProfile(p), userWaterColumn(w) {
    iniSkyStatus();
}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Temperature b, double m)
    : RefractiveIndexProfile(p), airmass(m), backgroundTemperature(b) {
    iniSkyStatus();
}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, double m, Temperature b) : SkyStatus(p, b, m) {}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Length w, double m)
    : RefractiveIndexProfile(p), airmass(m), userWaterColumn(w) {
    iniSkyStatus();
}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, double m, Length w) : SkyStatus(p, w, m) {}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Length w, Temperature b)
    : RefractiveIndexProfile(p), backgroundTemperature(b), userWaterColumn(w) {
    iniSkyStatus();
}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Temperature b, Length w) : SkyStatus(p, w, b) {}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Temperature b, double m, Length w)
    : RefractiveIndexProfile(p), airmass(m), backgroundTemperature(b), userWaterColumn(w) {
    iniSkyStatus();
}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Temperature b, Length w, double m) : SkyStatus(p, b, m, w) {}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, double m, Temperature b, Length w) : SkyStatus(p, b, m, w) {}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, double m, Length w, Temperature b) : SkyStatus(p, b, m, w) {}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Length w, Temperature b, double m) : SkyStatus(p, b, m, w) {}
SkyStatus::SkyStatus(const RefractiveIndexProfile &p, Length w, double m, Temperature b) : SkyStatus(p, b, m, w) {}

// A copy takes the atmosphere, the grid, the refractivity and the three sky
// values; its radiometer and fit sigmas are those of a new sky status.
SkyStatus::SkyStatus(const SkyStatus &o)
    : RefractiveIndexProfile(o), airmass(o.airmass), backgroundTemperature(o.backgroundTemperature),
      userWaterColumn(o.userWaterColumn) {}

SkyStatus::~SkyStatus() = default;

void SkyStatus::iniSkyStatus() {
    if (userWaterColumn.get() == 0.0) userWaterColumn = Length(1e-5, "mm");
}

// ---- basic parameters -----------------------------------------------------------

bool SkyStatus::updateProfilesAndRadiance(Length a, Pressure p, Temperature t, double l, Humidity h, Length w) {
    return updateRefractiveIndexProfile(a, p, t, l, h, w);
}

bool SkyStatus::setBasicAtmosphericParameters(Length a, Pressure p, Temperature t, double l, Humidity h, Length w) {
    return updateProfilesAndRadiance(a, p, t, l, h, w);
}

#define ATM_SET(signature, a, p, t, l, h, w)                                                                     \
    bool SkyStatus::setBasicAtmosphericParameters signature {                                                  \
        return updateProfilesAndRadiance(a, p, t, l, h, w);                                                      \
    }
#define A_ altitude
#define P_ groundPressure
#define T_ groundTemperature
#define L_ lapseRate
#define H_ relativeHumidity
#define W_ waterScaleHeight
ATM_SET((Length a), a, P_, T_, L_, H_, W_)
ATM_SET((Temperature t), A_, P_, t, L_, H_, W_)
ATM_SET((Pressure p), A_, p, T_, L_, H_, W_)
ATM_SET((Humidity h), A_, P_, T_, L_, h, W_)
ATM_SET((double l), A_, P_, T_, l, H_, W_)
ATM_SET((Length a, Length w), a, P_, T_, L_, H_, w)
ATM_SET((Length a, Temperature t), a, P_, t, L_, H_, W_)
ATM_SET((Length a, Pressure p), a, p, T_, L_, H_, W_)
ATM_SET((Length a, Humidity h), a, P_, T_, L_, h, W_)
ATM_SET((Length a, double l), a, P_, T_, l, H_, W_)
ATM_SET((Temperature t, Pressure p), A_, p, t, L_, H_, W_)
ATM_SET((Pressure p, Temperature t), A_, p, t, L_, H_, W_)
ATM_SET((Temperature t, Humidity h), A_, P_, t, L_, h, W_)
ATM_SET((Humidity h, Temperature t), A_, P_, t, L_, h, W_)
ATM_SET((Temperature t, double l), A_, P_, t, l, H_, W_)
ATM_SET((double l, Temperature t), A_, P_, t, l, H_, W_)
ATM_SET((Temperature t, Length w), A_, P_, t, L_, H_, w)
ATM_SET((Pressure p, Humidity h), A_, p, T_, L_, h, W_)
ATM_SET((Humidity h, Pressure p), A_, p, T_, L_, h, W_)
ATM_SET((Pressure p, double l), A_, p, T_, l, H_, W_)
ATM_SET((double l, Pressure p), A_, p, T_, l, H_, W_)
ATM_SET((Pressure p, Length w), A_, p, T_, L_, H_, w)
ATM_SET((Humidity h, double l), A_, P_, T_, l, h, W_)
ATM_SET((double l, Humidity h), A_, P_, T_, l, h, W_)
ATM_SET((Humidity h, Length w), A_, P_, T_, L_, h, w)
ATM_SET((double l, Length w), A_, P_, T_, l, H_, w)
#undef ATM_SET
#undef A_
#undef P_
#undef T_
#undef L_
#undef H_
#undef W_

// ---- water-scaled quantities ------------------------------------------------------

double SkyStatus::water_ratio() const {
    const double ground = getGroundWH2O().get();
    return ground > 0.0 ? userWaterColumn.get() / ground : 0.0;
}

double SkyStatus::wet_sum(unsigned int nc, const Table &table, bool imaginary) const {
    double s = 0.0;
    for (unsigned int j = 0; j < numLayer; ++j) {
        const auto &channel = table.at(nc);
        const auto v = channel.at(j);
        s += (imaginary ? v.imag() : v.real()) * layerThickness[j];
    }
    return s * water_ratio();
}

Opacity SkyStatus::getH2OLinesOpacity(unsigned int nc) {
    if (!chanIndexIsValid(nc)) return Opacity(-999.0);
    return Opacity(wet_sum(nc, h2oLinesRefractivity, true));
}

Opacity SkyStatus::getH2OContOpacity(unsigned int nc) {
    if (!chanIndexIsValid(nc)) return Opacity(-999.0);
    return Opacity(wet_sum(nc, h2oContRefractivity, true));
}

Angle SkyStatus::getDispersivePhaseDelay(unsigned int nc) {
    if (!chanIndexIsValid(nc)) return Angle(0.0, "deg");
    return Angle(wet_sum(nc, h2oLinesRefractivity, false) * 57.29578, "deg");
}

Angle SkyStatus::getNonDispersivePhaseDelay(unsigned int nc) {
    if (!chanIndexIsValid(nc)) return Angle(0.0, "deg");
    return Angle(wet_sum(nc, dryContRefractivity, false) * 57.29578, "deg");
}

Length SkyStatus::getDispersivePathLength(unsigned int nc) {
    if (!chanIndexIsValid(nc)) return Length(0.0, "mm");
    return path_of(getDispersivePhaseDelay(nc), nc);
}

Length SkyStatus::getNonDispersivePathLength(unsigned int nc) {
    if (!chanIndexIsValid(nc)) return Length(0.0, "mm");
    return path_of(getNonDispersivePhaseDelay(nc), nc);
}

Angle SkyStatus::getDispersivePhaseDelay(unsigned int s, unsigned int i) {
    if (!spwidAndIndexAreValid(s, i)) return Angle(0.0, "deg");
    return getDispersivePhaseDelay(firstChan[s] + i);
}

Angle SkyStatus::getNonDispersivePhaseDelay(unsigned int s, unsigned int i) {
    if (!spwidAndIndexAreValid(s, i)) return Angle(0.0, "deg");
    return getNonDispersivePhaseDelay(firstChan[s] + i);
}

Length SkyStatus::getDispersivePathLength(unsigned int s, unsigned int i) {
    if (!spwidAndIndexAreValid(s, i)) return Length(0.0, "mm");
    return getDispersivePathLength(firstChan[s] + i);
}

Length SkyStatus::getNonDispersivePathLength(unsigned int s, unsigned int i) {
    if (!spwidAndIndexAreValid(s, i)) return Length(0.0);
    return getNonDispersivePathLength(firstChan[s] + i);
}

template <class Q>
Q SkyStatus::average(unsigned int s, Q (SkyStatus::*per_channel)(unsigned int), const char *unit, double invalid) {
    if (!spwidAndIndexAreValid(s, 0)) return Q(invalid, unit);
    const unsigned int n = getNumChan(s);
    double sum = 0.0;
    for (unsigned int i = 0; i < n; ++i) sum += (this->*per_channel)(firstChan[s] + i).get(unit);
    return Q(sum / n, unit);
}

Angle SkyStatus::getAverageDispersivePhaseDelay(unsigned int s) {
    return average<Angle>(s, &SkyStatus::getDispersivePhaseDelay, "deg", -999.0);
}

Angle SkyStatus::getAverageNonDispersivePhaseDelay(unsigned int s) {
    return average<Angle>(s, &SkyStatus::getNonDispersivePhaseDelay, "deg", 0.0);
}

Length SkyStatus::getAverageDispersivePathLength(unsigned int s) {
    return average<Length>(s, &SkyStatus::getDispersivePathLength, "mm", 0.0);
}

Length SkyStatus::getAverageNonDispersivePathLength(unsigned int s) {
    return average<Length>(s, &SkyStatus::getNonDispersivePathLength, "mm", 0.0);
}

// ---- radiative transfer ---------------------------------------------------------------

double SkyStatus::RT(double f, double eta, double ts, double m, unsigned int spwid, unsigned int i) {
    const double tbg = backgroundTemperature.get("K");
    // The dry opacity validates the pair and brings the tables up to date.
    (void)getDryOpacity(spwid, i);
    // An invalid pair (reported above) has no brightness.
    if (spwid >= getNumSpectralWindow() || i >= numChan[spwid] ||
        firstChan[spwid] + i >= h2oLinesRefractivity.size())
        return -999.0;
    const double nu = getChanFreq(spwid, i).get("GHz");
    const unsigned int k = firstChan[spwid] + i;
    const double x = nu * 0.04799274551;
    double tau_acc = 0.0, s = 0.0;
    const auto entry = [&](const Table &t, unsigned int j) {
        return k < t.size() && j < t[k].size() ? t[k][j].imag() : 0.0;
    };
    for (unsigned int j = 0; j < numLayer; ++j) {
        const double wet = InverseLength(entry(h2oLinesRefractivity, j) + entry(h2oContRefractivity, j), "m-1").get();
        const double dry = InverseLength(entry(o2LinesRefractivity, j) + entry(dryContRefractivity, j) +
                                             entry(o3LinesRefractivity, j) + entry(coLinesRefractivity, j) +
                                             entry(n2oLinesRefractivity, j),
                                         "m-1")
                               .get();
        const double th = j < layerThickness.size() ? layerThickness[j] : -999.0;
        const double tj = j < layerTemperature.size() ? layerTemperature[j] : -999.0;
        const double tau = (f * wet + dry) * th;
        s += (1.0 - std::exp(-m * tau)) * 1.0 / (std::exp(x / tj) - 1.0) * std::exp(-tau_acc * m);
        tau_acc += tau;
    }
    const double jsky = eta * (std::exp(-tau_acc * m) / (std::exp(x / tbg) - 1.0) + s);
    const double j = jsky + (1.0 - eta) / (std::exp(x / ts) - 1.0);
    return x / std::log(1.0 + 1.0 / j);
}

Temperature SkyStatus::getTebbSky(unsigned int spwid, unsigned int i, Length water, double m, double eta,
                                  Temperature spill) {
    if (!spwidAndIndexAreValid(spwid, i)) return invalid_temperature;
    if (eta < 0.0 || eta > 1.0 || m < 1.0) return invalid_temperature;
    const double ts = spill.get("K");
    if (ts < 0.0 || ts > 350.0) return invalid_temperature;
    const double ground = getGroundWH2O().get();
    const double f = ground > 0.0 ? water.get() / ground : 0.0;
    return Temperature(RT(f, eta, ts, m, spwid, i), "K");
}

Temperature SkyStatus::getAverageTebbSky(unsigned int spwid, Length water, double m, double eta, Temperature spill) {
    if (!spwidAndIndexAreValid(spwid, 0)) return invalid_temperature;
    if (water.get() < 0.0 || m < 1.0) return invalid_temperature;
    const double ts = spill.get("K");
    if (ts < 0.0 || ts > 350.0) return invalid_temperature;
    const double ground = getGroundWH2O().get();
    const double f = ground > 0.0 ? water.get() / ground : 0.0;
    const unsigned int n = getNumChan(spwid);
    double sum = 0.0;
    for (unsigned int i = 0; i < n; ++i) sum += RT(f, eta, ts, m, spwid, i) / n;
    return Temperature(sum, "K");
}

Temperature SkyStatus::getSigmaFit(unsigned int spwid, const std::vector<Temperature> &measured, Length water,
                                   double m, double eta, Temperature spill) {
    if (!spwidAndIndexAreValid(spwid, 0)) return invalid_temperature;
    if (measured.size() != getSpectralWindow(spwid).size()) return invalid_temperature;
    const double ts = spill.get("K");
    if (water.get("mm") < 0.0 || eta < 0.0 || eta > 1.0 || m < 1.0 || ts < 0.0 || ts > 350.0)
        return invalid_temperature;
    unsigned int n = 0;
    double s = 0.0;
    for (unsigned int i = 0; i < measured.size(); ++i) {
        if (!(measured[i].get("K") > 0.0)) continue;
        ++n;
        const double d = measured[i].get("K") - getTebbSky(spwid, i, water, m, eta, spill).get("K");
        s += d * d;
    }
    // No usable channel: no fit.
    if (n == 0) return invalid_temperature;
    return Temperature(std::sqrt(s / n), "K");
}

double SkyStatus::getSigmaTransmissionFit(unsigned int spwid, const std::vector<double> &measured, double m,
                                          Frequency low, Frequency high) {
    if (low > high) return -999.0;
    const std::vector<double> freqs = getSpectralWindow(spwid);
    if (measured.size() != freqs.size()) return -999.0;
    const double lo = low.get("GHz"), hi = high.get("GHz");
    unsigned int n = 0;
    double s = 0.0;
    for (unsigned int i = 0; i < freqs.size(); ++i) {
        const double nu = freqs[i] * 1e-9;
        if (!(lo <= nu && nu <= hi)) continue;
        ++n;
        const double dry = getDryOpacity(spwid, i).get();
        double wet = -999.0;
        if (spwidAndIndexAreValid(spwid, i)) {
            const unsigned int k = firstChan[spwid] + i;
            wet = (getH2OContOpacity(k) + getH2OLinesOpacity(k)).get();
        }
        const double d = measured[i] - std::exp(-(dry + wet) * m);
        s += d * d;
    }
    if (n == 0) return -999.0;
    return std::sqrt(s / n);
}

} // namespace atm
