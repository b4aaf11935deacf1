#include "atmosphere/model/ATMRefractiveIndexProfile.h"

#include <iostream>

#include "atmosphere/model/ATMRefractiveIndex.h"

namespace atm {

RefractiveIndexProfile::RefractiveIndexProfile(Frequency f, const AtmProfile &p)
    : AtmProfile(p), SpectralGrid(f) {
    mkRefractiveIndexProfile();
}

RefractiveIndexProfile::RefractiveIndexProfile(const AtmProfile &p, Frequency f)
    : AtmProfile(p), SpectralGrid(f) {
    mkRefractiveIndexProfile();
}

RefractiveIndexProfile::RefractiveIndexProfile(const SpectralGrid &g, const AtmProfile &p)
    : AtmProfile(p), SpectralGrid(g) {
    mkRefractiveIndexProfile();
}

RefractiveIndexProfile::RefractiveIndexProfile(const AtmProfile &p, const SpectralGrid &g)
    : AtmProfile(p), SpectralGrid(g) {
    mkRefractiveIndexProfile();
}

void RefractiveIndexProfile::mkRefractiveIndexProfile() {
    const RefractiveIndex ri;
    const std::size_t first = layersRebuilt ? 0 : h2oLinesRefractivity.size();
    const std::size_t total = chanFreq.size();
    Table *tables[7] = {&h2oLinesRefractivity, &h2oContRefractivity, &o2LinesRefractivity,
                        &dryContRefractivity,  &o3LinesRefractivity, &coLinesRefractivity,
                        &n2oLinesRefractivity};
    std::vector<std::complex<double>> values[7];
    for (std::size_t c = first; c < total; ++c) {
        const double nu = chanFreq[c] * 1e-9;
        for (auto &v : values) {
            v.clear();
            v.reserve(numLayer);
        }
        for (unsigned int j = 0; j < numLayer; ++j) {
            const double T = layerTemperature[j], P = layerPressure[j];
            const double e = layerWaterDensity[j] * 1000.0 * T / 217.0;
            const std::complex<double> zero{0.0, 0.0};
            values[0].push_back(layerWaterDensity[j] > 0.0 ? ri.getRefractivity_h2o(T, P, e, nu) : zero);
            values[1].push_back(ri.mkSpecificRefractivity_cnth2o(T, P, e, nu));
            values[2].push_back(ri.getRefractivity_o2(T, P, e, nu));
            values[3].push_back(ri.mkSpecificRefractivity_cntdry(T, P, e, nu));
            values[4].push_back(layerO3Density[j] > 0.0
                                    ? ri.getSpecificRefractivity_o3(T, P, nu) * layerO3Density[j]
                                    : zero);
            values[5].push_back(layerCODensity[j] > 0.0 ? ri.mkSpecificRefractivity_co(T, P, nu) * layerCODensity[j]
                                                        : zero);
            values[6].push_back(layerN2ODensity[j] > 0.0
                                    ? ri.mkSpecificRefractivity_n2o(T, P, nu) * layerN2ODensity[j]
                                    : zero);
        }
        for (int t = 0; t < 7; ++t) {
            if (c < tables[t]->size()) (*tables[t])[c] = values[t];
            else tables[t]->push_back(values[t]);
        }
    }
    layersRebuilt = false;
}

void RefractiveIndexProfile::rmRefractiveIndexProfile() {
    for (Table *t : {&h2oLinesRefractivity, &h2oContRefractivity, &o2LinesRefractivity, &dryContRefractivity,
                     &o3LinesRefractivity, &coLinesRefractivity, &n2oLinesRefractivity})
        t->clear();
}

bool RefractiveIndexProfile::updateRefractiveIndexProfile(Length a, Pressure p, Temperature t, double l,
                                                          Humidity h, Length w) {
    const bool changed = updateAtmProfile(a, p, t, l, h, w);
    if (h2oLinesRefractivity.size() < chanFreq.size()) {
        std::cout << " RefractiveIndexProfile: number of spectral windows has increased" << std::endl;
    } else if (!changed) {
        return false;
    }
    if (getNumLayer() == 0) {
        std::cout << " RefractiveIndexProfile: ERROR:  getNumLayer() returns 0" << std::endl;
        return false;
    }
    mkRefractiveIndexProfile();
    return true;
}

bool RefractiveIndexProfile::setBasicAtmosphericParameters(Length a, Pressure p, Temperature t, double l,
                                                           Humidity h, Length w) {
    return updateRefractiveIndexProfile(a, p, t, l, h, w);
}

bool RefractiveIndexProfile::chanIndexIsValid(unsigned int nc) {
    if (nc < h2oLinesRefractivity.size()) return true;
    if (nc < chanFreq.size()) {
        std::cout << " RefractiveIndexProfile: Requested index in a new spectral window ==> update profile"
                  << std::endl;
        mkRefractiveIndexProfile();
        return true;
    }
    std::cout << " RefractiveIndexProfile: ERROR: Invalid channel frequency index" << std::endl;
    return false;
}

bool RefractiveIndexProfile::spwidAndIndexAreValid(unsigned int spwid, unsigned int nc) {
    if (spwid >= getNumSpectralWindow()) {
        std::cout << " RefractiveIndexProfile: ERROR: spectral window identifier out of range " << std::endl;
        return false;
    }
    if (nc >= numChan[spwid]) {
        std::cout << " RefractiveIndexProfile: ERROR: channel index out of range " << std::endl;
        return false;
    }
    return chanIndexIsValid(firstChan[spwid] + nc);
}

double RefractiveIndexProfile::layer_sum(unsigned int nc, std::initializer_list<const Table *> tables,
                                         bool imaginary) const {
    double s = 0.0;
    for (unsigned int j = 0; j < numLayer; ++j) {
        double v = 0.0;
        for (const Table *t : tables) v += imaginary ? (*t)[nc][j].imag() : (*t)[nc][j].real();
        s += v * layerThickness[j];
    }
    return s;
}

Length RefractiveIndexProfile::path_of(Angle delay, unsigned int nc) const {
    return Length(delay.get("deg") * (299792458.0 / chanFreq[nc]) / 360.0, "m");
}

Opacity RefractiveIndexProfile::opacity(unsigned int nc, std::initializer_list<const Table *> tables) {
    if (!chanIndexIsValid(nc)) return Opacity(-999.0);
    return Opacity(layer_sum(nc, tables, true));
}

Opacity RefractiveIndexProfile::opacity(unsigned int spwid, unsigned int nc,
                                        std::initializer_list<const Table *> tables) {
    if (!spwidAndIndexAreValid(spwid, nc)) return Opacity(-999.0);
    return opacity(firstChan[spwid] + nc, tables);
}

Opacity RefractiveIndexProfile::average_opacity(unsigned int spwid, std::initializer_list<const Table *> tables) {
    if (!spwidAndIndexAreValid(spwid, 0)) return Opacity(-999.0);
    const unsigned int n = numChan[spwid];
    Opacity s;
    for (unsigned int i = 0; i < n; ++i) s = s + opacity(spwid, i, tables);
    return s / n;
}

Angle RefractiveIndexProfile::delay(unsigned int nc, const Table &table) {
    if (!chanIndexIsValid(nc)) return Angle(-999.0, "deg");
    return delay_of(layer_sum(nc, {&table}, false));
}

Angle RefractiveIndexProfile::delay(unsigned int spwid, unsigned int nc, const Table &table) {
    if (!spwidAndIndexAreValid(spwid, nc)) return Angle(-999.0, "deg");
    return delay(firstChan[spwid] + nc, table);
}

Angle RefractiveIndexProfile::average_delay(unsigned int spwid, const Table &table) {
    if (!spwidAndIndexAreValid(spwid, 0)) return Angle(-999.0, "deg");
    const unsigned int n = numChan[spwid];
    double s = 0.0;
    for (unsigned int i = 0; i < n; ++i) s += delay(spwid, i, table).get("deg");
    return Angle(s / n, "deg");
}

Length RefractiveIndexProfile::path(unsigned int nc, const Table &table) {
    if (!chanIndexIsValid(nc)) return Length(-999.0, "m");
    return path_of(delay_of(layer_sum(nc, {&table}, false)), nc);
}

Length RefractiveIndexProfile::path(unsigned int spwid, unsigned int nc, const Table &table) {
    if (!spwidAndIndexAreValid(spwid, nc)) return Length(-999.0, "m");
    return path(firstChan[spwid] + nc, table);
}

Length RefractiveIndexProfile::average_path(unsigned int spwid, const Table &table) {
    if (!spwidAndIndexAreValid(spwid, 0)) return Length(-999.0, "m");
    const unsigned int n = numChan[spwid];
    double s = 0.0;
    for (unsigned int i = 0; i < n; ++i) s += path(spwid, i, table).get("mm");
    return Length(s / n, "mm");
}

#define ATM_DRY &o2LinesRefractivity, &dryContRefractivity, &o3LinesRefractivity, &coLinesRefractivity, \
                &n2oLinesRefractivity
#define ATM_WET &h2oLinesRefractivity, &h2oContRefractivity

Opacity RefractiveIndexProfile::getDryOpacity(unsigned int nc) { return opacity(nc, {ATM_DRY}); }
Opacity RefractiveIndexProfile::getDryOpacity(unsigned int s, unsigned int nc) { return opacity(s, nc, {ATM_DRY}); }
Opacity RefractiveIndexProfile::getAverageDryOpacity(unsigned int s) { return average_opacity(s, {ATM_DRY}); }
Opacity RefractiveIndexProfile::getDryContOpacity(unsigned int nc) { return opacity(nc, {&dryContRefractivity}); }
Opacity RefractiveIndexProfile::getO2LinesOpacity(unsigned int nc) { return opacity(nc, {&o2LinesRefractivity}); }
Opacity RefractiveIndexProfile::getO3LinesOpacity(unsigned int nc) { return opacity(nc, {&o3LinesRefractivity}); }
Opacity RefractiveIndexProfile::getCOLinesOpacity(unsigned int nc) { return opacity(nc, {&coLinesRefractivity}); }
Opacity RefractiveIndexProfile::getN2OLinesOpacity(unsigned int nc) { return opacity(nc, {&n2oLinesRefractivity}); }
Opacity RefractiveIndexProfile::getWetOpacity(unsigned int nc) { return opacity(nc, {ATM_WET}); }
Opacity RefractiveIndexProfile::getWetOpacity(unsigned int s, unsigned int nc) { return opacity(s, nc, {ATM_WET}); }
Opacity RefractiveIndexProfile::getAverageWetOpacity(unsigned int s) { return average_opacity(s, {ATM_WET}); }
Opacity RefractiveIndexProfile::getH2OLinesOpacity(unsigned int nc) { return opacity(nc, {&h2oLinesRefractivity}); }
Opacity RefractiveIndexProfile::getH2OLinesOpacity(unsigned int s, unsigned int nc) {
    return opacity(s, nc, {&h2oLinesRefractivity});
}
Opacity RefractiveIndexProfile::getAverageH2OLinesOpacity(unsigned int s) {
    return average_opacity(s, {&h2oLinesRefractivity});
}
Opacity RefractiveIndexProfile::getH2OContOpacity(unsigned int nc) { return opacity(nc, {&h2oContRefractivity}); }
Opacity RefractiveIndexProfile::getH2OContOpacity(unsigned int s, unsigned int nc) {
    return opacity(s, nc, {&h2oContRefractivity});
}
Opacity RefractiveIndexProfile::getAverageH2OContOpacity(unsigned int s) {
    return average_opacity(s, {&h2oContRefractivity});
}

#undef ATM_DRY
#undef ATM_WET

#define ATM_DELAY_GETTERS(Name, table)                                                                          \
    Angle RefractiveIndexProfile::get##Name##PhaseDelay(unsigned int nc) { return delay(nc, table); }          \
    Angle RefractiveIndexProfile::get##Name##PhaseDelay(unsigned int s, unsigned int nc) {                     \
        return delay(s, nc, table);                                                                            \
    }                                                                                                          \
    Angle RefractiveIndexProfile::getAverage##Name##PhaseDelay(unsigned int s) { return average_delay(s, table); } \
    Length RefractiveIndexProfile::get##Name##PathLength(unsigned int nc) { return path(nc, table); }          \
    Length RefractiveIndexProfile::get##Name##PathLength(unsigned int s, unsigned int nc) {                    \
        return path(s, nc, table);                                                                             \
    }                                                                                                          \
    Length RefractiveIndexProfile::getAverage##Name##PathLength(unsigned int s) { return average_path(s, table); }

ATM_DELAY_GETTERS(DispersiveWet, h2oLinesRefractivity)
ATM_DELAY_GETTERS(NonDispersiveWet, h2oContRefractivity)
ATM_DELAY_GETTERS(NonDispersiveDry, dryContRefractivity)
ATM_DELAY_GETTERS(O2Lines, o2LinesRefractivity)
ATM_DELAY_GETTERS(O3Lines, o3LinesRefractivity)
ATM_DELAY_GETTERS(COLines, coLinesRefractivity)
ATM_DELAY_GETTERS(N2OLines, n2oLinesRefractivity)

#undef ATM_DELAY_GETTERS

} // namespace atm
