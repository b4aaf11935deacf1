#include "atmosphere/model/ATMProfile.h"

#include <cmath>

#include "atmosphere/atm_data_tables.h"

namespace atm {

namespace {

// Upper-air table: heights (km, all types), then per type temperatures (K)
// and pressures (mb), level 0 to 19.
constexpr double hx[20] = {9.225, 10.225, 11.225, 12.85, 14.85, 16.85, 18.85, 22.6, 26.6, 30.6,
                           34.85, 40.85, 46.85, 52.85, 58.85, 65.1,  73.1,  81.1, 89.1, 95.6};
constexpr double tx[5][20] = {
    {242.1, 235.4, 228.6, 218, 204.6, 195.1, 202.1, 216, 225, 233.6, 242.8, 255.8, 268.6, 266.7, 256,
     235.7, 208.3, 182.6, 176.7, 184.1},
    {240.3, 233.8, 227.3, 216.7, 215.7, 215.7, 217.7, 222.3, 227.1, 234.9, 244.8, 259.6, 274, 272.7,
     260.3, 239.4, 204.5, 171.5, 164.4, 178.5},
    {223.9, 219.6, 219.1, 218.3, 217.3, 216.3, 215.3, 215.2, 215.2, 217.8, 227.5, 245.8, 263.7, 263.3,
     253.1, 240.7, 224.3, 207.2, 199.1, 209.1},
    {230.1, 225.2, 225.2, 225.2, 225.2, 225.2, 225.2, 225.2, 229.8, 236.1, 246.8, 264.8, 275.6, 276.3,
     266.2, 239.2, 202.3, 168.1, 160.9, 177},
    {217.2, 217.2, 217.2, 217.2, 217.2, 216.1, 214.9, 212.6, 212.7, 216.5, 222.2, 236.8, 251.6, 260.1,
     252.3, 248.6, 238.8, 221.5, 203.3, 211.3}};
constexpr double px[5][20] = {
    {319, 276.8, 239.1, 186.4, 135.4, 96.13, 68.33, 37.26, 20.23, 11.21, 6.142, 2.732, 1.26, 0.6042,
     0.2798, 0.1202, 0.036, 0.009162, 0.002076, 0.0006374},
    {313.9, 272.1, 235, 183.3, 133.2, 97.26, 71.15, 39.92, 21.85, 12.16, 6.68, 2.985, 1.4, 0.678,
     0.3178, 0.138, 0.04163, 0.009881, 0.00201, 0.0005804},
    {289.2, 248, 212.4, 164.9, 120.6, 88.16, 64.33, 35.58, 19.01, 10.14, 5.316, 2.255, 1.022, 0.4814,
     0.2206, 0.09455, 0.03, 0.008729, 0.002332, 0.0008164},
    {300.6, 258.7, 222.3, 173.9, 128.8, 94.95, 70.18, 39.83, 21.99, 12.32, 6.771, 3.056, 1.452, 0.7051,
     0.3353, 0.1459, 0.04431, 0.01024, 0.001985, 0.0005627},
    {273.1, 233.5, 199.5, 154.6, 113, 82.52, 60.17, 33.14, 17.51, 9.306, 4.826, 1.988, 0.8645, 0.4,
     0.1819, 0.07866, 0.02639, 0.008264, 0.002364, 0.0008439}};
constexpr double switch_pressure[5] = {230.0, 198.0, 300.0, 311.0, 332.0};

bool valid_type(int t) { return t >= 1 && t <= 5; }

} // namespace

const std::vector<std::string> AtmosphereType::type_ = {"tropical", "midlatSummer", "midlatWinter",
                                                        "subarcticSummer", "subarcticWinter"};

std::string AtmosphereType::name(int i) {
    if (i < 0 || i >= static_cast<int>(type_.size())) return {};
    return type_[static_cast<std::size_t>(i)];
}

std::string AtmosphereType::name(Atmospheretype t) { return name(static_cast<int>(t) - 1); }

AtmType::AtmType(Atmospheretype t) : atmospheretype(t) {
    if (!valid_type(t)) return;
    const auto k = static_cast<std::size_t>(t - 1);
    switchPressure = switch_pressure[k];
    tableHeights.assign(hx, hx + 20);
    tablePressures.assign(px[k], px[k] + 20);
    tableTemperatures.assign(tx[k], tx[k] + 20);
}

AtmProfile::AtmProfile() = default;

AtmProfile::AtmProfile(unsigned int n)
    : numLayer(n), layersRebuilt(true), layerThickness(n, 0.0), layerTemperature(n, 0.0),
      layerWaterDensity(n, 0.0), layerPressure(n, 0.0), layerCODensity(n, 0.0), layerO3Density(n, 0.0),
      layerN2ODensity(n, 0.0) {}

AtmProfile::AtmProfile(Length altitude_, Pressure groundPressure_, Temperature groundTemperature_,
                       double lapseRate_, Humidity relativeHumidity_, Length waterScaleHeight_,
                       Pressure pressureStep_, double pressureStepFactor_, Length profileTop_,
                       Atmospheretype type)
    : AtmType(type), groundTemperature(groundTemperature_), lapseRate(lapseRate_),
      groundPressure(groundPressure_), relativeHumidity(relativeHumidity_),
      waterScaleHeight(waterScaleHeight_), pressureStep(pressureStep_),
      pressureStepFactor(pressureStepFactor_), altitude(altitude_), profileTop(profileTop_) {
    numLayer = mkAtmProfile();
    layersRebuilt = true;
}

AtmProfile::AtmProfile(Length altitude_, Pressure groundPressure_, Temperature groundTemperature_,
                       double lapseRate_, Humidity relativeHumidity_, Length waterScaleHeight_,
                       Atmospheretype type)
    : AtmProfile(altitude_, groundPressure_, groundTemperature_, lapseRate_, relativeHumidity_,
                 waterScaleHeight_, Pressure(10.0, "mb"), 1.2, Length(48.0, "km"), type) {}

void AtmProfile::fill_layers(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
                             const std::vector<Temperature> &temperature, const std::vector<double> &water,
                             const std::vector<NumberDensity> *o3, const std::vector<NumberDensity> *co,
                             const std::vector<NumberDensity> *n2o) {
    layersRebuilt = true;
    const std::size_t n = thickness.size();
    bool same = pressure.size() == n && temperature.size() == n && water.size() == n;
    for (auto *v : {o3, co, n2o})
        if (v && v->size() != n) same = false;
    if (!same) {
        numLayer = 0;
        return;
    }
    numLayer = static_cast<unsigned int>(n);
    auto density = [](const std::vector<NumberDensity> *v, std::size_t i) {
        return v ? (*v)[i].get("m**-3") : 0.0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        layerThickness.push_back(thickness[i].get("m"));
        layerPressure.push_back(pressure[i].get("mb"));
        layerTemperature.push_back(temperature[i].get("K"));
        layerWaterDensity.push_back(water[i]);
        layerO3Density.push_back(density(o3, i));
        layerCODensity.push_back(density(co, i));
        layerN2ODensity.push_back(density(n2o, i));
    }
}

namespace {
std::vector<double> mass_of(const std::vector<MassDensity> &w) {
    std::vector<double> out;
    out.reserve(w.size());
    for (const auto &x : w) out.push_back(x.get("kgm**-3"));
    return out;
}
std::vector<double> mass_of(const std::vector<NumberDensity> &w) {
    std::vector<double> out;
    out.reserve(w.size());
    for (const auto &x : w) out.push_back(x.get("m**-3") * 18.0 / 6.023e26);
    return out;
}
} // namespace

AtmProfile::AtmProfile(const std::vector<Length> &th, const std::vector<Pressure> &p,
                       const std::vector<Temperature> &t, const std::vector<MassDensity> &w) {
    fill_layers(th, p, t, mass_of(w), nullptr, nullptr, nullptr);
}
AtmProfile::AtmProfile(const std::vector<Length> &th, const std::vector<Pressure> &p,
                       const std::vector<Temperature> &t, const std::vector<NumberDensity> &w) {
    fill_layers(th, p, t, mass_of(w), nullptr, nullptr, nullptr);
}
AtmProfile::AtmProfile(const std::vector<Length> &th, const std::vector<Pressure> &p,
                       const std::vector<Temperature> &t, const std::vector<MassDensity> &w,
                       const std::vector<NumberDensity> &o3) {
    fill_layers(th, p, t, mass_of(w), &o3, nullptr, nullptr);
}
AtmProfile::AtmProfile(const std::vector<Length> &th, const std::vector<Pressure> &p,
                       const std::vector<Temperature> &t, const std::vector<NumberDensity> &w,
                       const std::vector<NumberDensity> &o3) {
    fill_layers(th, p, t, mass_of(w), &o3, nullptr, nullptr);
}
AtmProfile::AtmProfile(const std::vector<Length> &th, const std::vector<Pressure> &p,
                       const std::vector<Temperature> &t, const std::vector<MassDensity> &w,
                       const std::vector<NumberDensity> &o3, const std::vector<NumberDensity> &co,
                       const std::vector<NumberDensity> &n2o) {
    fill_layers(th, p, t, mass_of(w), &o3, &co, &n2o);
}
AtmProfile::AtmProfile(const std::vector<Length> &th, const std::vector<Pressure> &p,
                       const std::vector<Temperature> &t, const std::vector<NumberDensity> &w,
                       const std::vector<NumberDensity> &o3, const std::vector<NumberDensity> &co,
                       const std::vector<NumberDensity> &n2o) {
    fill_layers(th, p, t, mass_of(w), &o3, &co, &n2o);
}

MassDensity AtmProfile::rwat(Temperature tt, Humidity hh, Pressure pp) {
    const double t = tt.get("K"), h = hh.get("%"), p = pp.get("mb");
    if (p <= 0.0 || t <= 0.0 || h <= 0.0) return MassDensity(0.0, "gm**-3");
    const double es = 6.105 * std::exp(25.22 * (t - 273.0) / t - 5.31 * std::log(t / 273.0));
    const double r = es * (h / 100.0) / (1.0 - (1.0 - h / 100.0) * es / p) * 216.502 / t;
    return MassDensity(r, "gm**-3");
}

Humidity AtmProfile::rwat_inv(Temperature tt, MassDensity dd, Pressure pp) {
    const double p = pp.get("mb"), t = tt.get("K"), rho = dd.get("gm**-3");
    if (p <= 0.0 || t <= 0.0 || rho <= 0.0) return Humidity(0.0, "%");
    const double es = 6.105 * std::exp(25.22 * (t - 273.0) / t - 5.31 * std::log(t / 273.0));
    const double e = t * rho / 216.502;
    double h = 100.0 * (p - es) * e / (es * (p - e));
    if (h < 0.0 && p < 3.0) h = 0.0;
    return Humidity(h, "%");
}

double AtmProfile::poli2(double x, double x1, double x2, double x3, double y1, double y2, double y3) {
    const double d = x2 * x2 - x1 * x1;
    const double c = ((y3 - y2) * (x2 - x1) - (y2 - y1) * (x3 - x2)) /
                     ((x3 * x3 - x2 * x2) * (x2 - x1) - (x3 - x2) * d);
    const double b = (y2 - y1 - d * c) / (x2 - x1);
    const double a = y1 - c * x1 * x1 - b * x1;
    return a + b * x + c * x * x;
}

std::vector<NumberDensity> AtmProfile::st76(Length h, int type) {
    namespace T = atm_tables;
    const double z = h.get("km");
    std::vector<NumberDensity> out(3, NumberDensity(0.0, "cm**-3"));
    if (z < 0.0 || z > 120.0 || !valid_type(type)) return out;
    int i = 1;
    while (i <= 49 && !(T::st76_alt[i] > z)) ++i;
    if (i > 49) return out;
    const int i0 = i == 49 ? 47 : i - 1;
    const int c = type - 1;
    auto at = [&](const double (&tab)[50][5]) {
        return poli2(z, T::st76_alt[i0], T::st76_alt[i0 + 1], T::st76_alt[i0 + 2], tab[i0][c], tab[i0 + 1][c],
                     tab[i0 + 2][c]);
    };
    const double rho = at(T::st76_density) * 28.964 * 1e6 / 6.022045e23;
    auto gas = [&](const double (&tab)[50][5]) {
        return NumberDensity(at(tab) * 1e-12 * rho * 6.022045e23 / 28.964, "cm**-3");
    };
    out[0] = gas(T::st76_o3);
    out[1] = gas(T::st76_n2o);
    out[2] = gas(T::st76_co);
    return out;
}

unsigned int AtmProfile::mkAtmProfile() {
    std::vector<double> p, z, t, w;
    layerThickness.clear();
    layerTemperature.clear();
    layerWaterDensity.clear();
    layerPressure.clear();
    layerCODensity.clear();
    layerO3Density.clear();
    layerN2ODensity.clear();
    // Without a model atmosphere there is no upper-air table to build from.
    if (!valid_type(atmospheretype) || tablePressures.size() < 20) return 0;

    const double T0 = groundTemperature.get("K"), P0 = groundPressure.get("mb");
    const double H = waterScaleHeight.get("km"), dp = pressureStep.get("mb");
    const double z0 = altitude.get("km"), ztop = profileTop.get("km");
    const double L = lapseRate, f = pressureStepFactor, Ps = switchPressure;

    p.push_back(P0);
    z.push_back(1000.0 * z0);
    t.push_back(T0);
    w.push_back(rwat(groundTemperature, relativeHumidity, groundPressure).get("gm**-3"));
    const double C = w[0] * std::exp(z0 / H);

    std::size_t j = 0, b = 0, n = 0;
    for (std::size_t k = 0;; ++k) {
        const double q = p[k] - dp * std::pow(f, static_cast<double>(k));
        if (q > Ps) {
            const double g = std::pow(1.0 + (z[k] / 1000.0) / 6371.2, -2.0);
            const double dz = std::log(p[k] / q) * 288.6948 * t[k] * (1.0 + 0.61 * w[k] / 1e6) / (9.80665 * g);
            p.push_back(q);
            z.push_back(z[k] + dz);
            t.push_back(t[k] + dz * L / 1000.0);
        } else {
            if (b == 0) b = k;
            ++j;
            // The upper-air table ends at its level 19: the profile stops there.
            if (j >= tablePressures.size()) {
                n = k;
                break;
            }
            p.push_back(tablePressures[j]);
            t.push_back(t[b] + tableTemperatures[j] - tableTemperatures[0]);
            z.push_back(z[b] + 1000.0 * (tableHeights[j] - tableHeights[0]));
        }
        w.push_back(C * std::exp(-z[k + 1] / (1000.0 * H)));
        // A level that does not rise (a pressure step of zero or less) would
        // never reach the top: the profile ends below it.
        if (!(z[k + 1] <= 1000.0 * ztop) || !(z[k + 1] > z[k])) {
            n = k;
            break;
        }
    }

    double zb = z0;
    for (std::size_t i = 0; i < n; ++i) {
        const double th = z[i + 1] - z[i];
        const double zm = zb + th / 2000.0;
        zb = zm + th / 2000.0;
        layerThickness.push_back(th);
        layerTemperature.push_back((t[i] + t[i + 1]) / 2.0);
        layerPressure.push_back(std::exp((std::log(p[i]) + std::log(p[i + 1])) / 2.0));
        layerWaterDensity.push_back(std::exp((std::log(w[i]) + std::log(w[i + 1])) / 2.0) * 0.001);
        const auto minor = st76(Length(zm, "km"), atmospheretype);
        layerO3Density.push_back(minor[0].get("cm**-3") * 1e6);
        layerN2ODensity.push_back(minor[1].get("cm**-3") * 1e6);
        layerCODensity.push_back(minor[2].get("cm**-3") * 1e6);
    }
    return static_cast<unsigned int>(n);
}

bool AtmProfile::updateAtmProfile(Length altitude_, Pressure groundPressure_, Temperature groundTemperature_,
                                  double lapseRate_, Humidity relativeHumidity_, Length waterScaleHeight_) {
    const bool same = altitude_.get() == altitude.get() && groundPressure_.get() == groundPressure.get() &&
                      groundTemperature_.get() == groundTemperature.get() &&
                      waterScaleHeight_.get() == waterScaleHeight.get() && lapseRate_ == lapseRate &&
                      relativeHumidity_.get() == relativeHumidity.get();
    if (same) return false;
    layersRebuilt = true;
    altitude = altitude_;
    groundPressure = groundPressure_;
    groundTemperature = groundTemperature_;
    lapseRate = lapseRate_;
    relativeHumidity = relativeHumidity_;
    waterScaleHeight = waterScaleHeight_;
    numLayer = mkAtmProfile();
    return true;
}

bool AtmProfile::setBasicAtmosphericParameters(Length altitude_, Pressure groundPressure_,
                                               Temperature groundTemperature_, double lapseRate_,
                                               Humidity relativeHumidity_, Length waterScaleHeight_) {
    return updateAtmProfile(altitude_, groundPressure_, groundTemperature_, lapseRate_, relativeHumidity_,
                            waterScaleHeight_);
}

Length AtmProfile::getGroundWH2O() const {
    double s = 0.0;
    for (unsigned int j = 0; j < numLayer; ++j) s += layerWaterDensity[j] * layerThickness[j];
    return Length(s * 0.001);
}

} // namespace atm
