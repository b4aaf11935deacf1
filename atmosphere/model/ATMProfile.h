#pragma once
// The layered atmosphere of the 2009 model: the five model atmospheres with
// their upper-air tables (AtmType), their names (AtmosphereType) and the
// profile of layers built from the ground conditions (AtmProfile).
#include <string>
#include <vector>

#include "atmosphere/model/ATMHumidity.h"
#include "atmosphere/model/ATMLength.h"
#include "atmosphere/model/ATMMassDensity.h"
#include "atmosphere/model/ATMNumberDensity.h"
#include "atmosphere/model/ATMPressure.h"
#include "atmosphere/model/ATMTemperature.h"

namespace atm {

enum Atmospheretype : int {
    tropical = 1,
    midlatSummer = 2,
    midlatWinter = 3,
    subarcticSummer = 4,
    subarcticWinter = 5,
};

class AtmosphereType {
public:
    // Name of entry i of the table (from 0); empty outside 0 to 4.
    static std::string name(int i);
    // Name of type t (from 1).
    static std::string name(Atmospheretype t);

private:
    static const std::vector<std::string> type_;
};

class AtmType {
public:
    AtmType() = default;
    explicit AtmType(Atmospheretype t);

    Atmospheretype getAtmospheretype() const { return atmospheretype; }
    std::string getAtmosphereType() const { return AtmosphereType::name(atmospheretype); }

protected:
    Atmospheretype atmospheretype = static_cast<Atmospheretype>(0);
    double switchPressure = 0.0; // mb
    std::vector<double> tableHeights;      // km
    std::vector<double> tablePressures;    // mb
    std::vector<double> tableTemperatures; // K
};

class AtmProfile : public AtmType {
public:
    AtmProfile();
    explicit AtmProfile(unsigned int n);
    AtmProfile(Length altitude, Pressure groundPressure, Temperature groundTemperature, double lapseRate,
               Humidity relativeHumidity, Length waterScaleHeight, Pressure pressureStep,
               double pressureStepFactor, Length profileTop, Atmospheretype type);
    AtmProfile(Length altitude, Pressure groundPressure, Temperature groundTemperature, double lapseRate,
               Humidity relativeHumidity, Length waterScaleHeight, Atmospheretype type);
    AtmProfile(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
               const std::vector<Temperature> &temperature, const std::vector<MassDensity> &water);
    AtmProfile(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
               const std::vector<Temperature> &temperature, const std::vector<NumberDensity> &water);
    AtmProfile(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
               const std::vector<Temperature> &temperature, const std::vector<MassDensity> &water,
               const std::vector<NumberDensity> &o3);
    AtmProfile(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
               const std::vector<Temperature> &temperature, const std::vector<NumberDensity> &water,
               const std::vector<NumberDensity> &o3);
    AtmProfile(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
               const std::vector<Temperature> &temperature, const std::vector<MassDensity> &water,
               const std::vector<NumberDensity> &o3, const std::vector<NumberDensity> &co,
               const std::vector<NumberDensity> &n2o);
    AtmProfile(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
               const std::vector<Temperature> &temperature, const std::vector<NumberDensity> &water,
               const std::vector<NumberDensity> &o3, const std::vector<NumberDensity> &co,
               const std::vector<NumberDensity> &n2o);
    AtmProfile(const AtmProfile &) = default;
    AtmProfile &operator=(const AtmProfile &) = default;

    // Builds levels and layers from the stored parameters, replaces the
    // seven layer vectors and returns the number of layers.
    unsigned int mkAtmProfile();
    bool updateAtmProfile(Length altitude, Pressure groundPressure, Temperature groundTemperature,
                          double lapseRate, Humidity relativeHumidity, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(Length altitude, Pressure groundPressure,
                                       Temperature groundTemperature, double lapseRate,
                                       Humidity relativeHumidity, Length waterScaleHeight);

    unsigned int getNumLayer() const { return numLayer; }
    Length getGroundWH2O() const;
    bool getLayersRebuilt() const { return layersRebuilt; }

    Temperature getGroundTemperature() const { return groundTemperature; }
    Pressure getGroundPressure() const { return groundPressure; }
    Length getAltitude() const { return altitude; }
    Humidity getRelativeHumidity() const { return relativeHumidity; }
    Length getWaterVaporScaleHeight() const { return waterScaleHeight; }
    double getTropoLapseRate() const { return lapseRate; }
    Length getTopAtmProfile() const { return profileTop; }
    Pressure getPressureStep() const { return pressureStep; }
    double getPressureStepFactor() const { return pressureStepFactor; }
    const std::vector<double> &getLayerThickness() const { return layerThickness; }
    const std::vector<double> &getLayerTemperature() const { return layerTemperature; }
    const std::vector<double> &getLayerPressure() const { return layerPressure; }
    const std::vector<double> &getLayerWaterDensity() const { return layerWaterDensity; }
    const std::vector<double> &getLayerO3Density() const { return layerO3Density; }
    const std::vector<double> &getLayerCODensity() const { return layerCODensity; }
    const std::vector<double> &getLayerN2ODensity() const { return layerN2ODensity; }

    static MassDensity rwat(Temperature t, Humidity h, Pressure p);
    static Humidity rwat_inv(Temperature t, MassDensity rho, Pressure p);
    static double poli2(double x, double x1, double x2, double x3, double y1, double y2, double y3);
    static std::vector<NumberDensity> st76(Length altitude, int type);

protected:
    Temperature groundTemperature;
    double lapseRate = 0.0; // K/km
    Pressure groundPressure;
    Humidity relativeHumidity;
    Length waterScaleHeight;
    Pressure pressureStep;
    double pressureStepFactor = 0.0;
    Length altitude;
    Length profileTop;
    unsigned int numLayer = 0;
    bool layersRebuilt = false;
    std::vector<double> layerThickness;    // m
    std::vector<double> layerTemperature;  // K
    std::vector<double> layerWaterDensity; // kg/m3
    std::vector<double> layerPressure;     // mb
    std::vector<double> layerCODensity;    // m-3
    std::vector<double> layerO3Density;    // m-3
    std::vector<double> layerN2ODensity;   // m-3

private:
    void fill_layers(const std::vector<Length> &thickness, const std::vector<Pressure> &pressure,
                     const std::vector<Temperature> &temperature, const std::vector<double> &water,
                     const std::vector<NumberDensity> *o3, const std::vector<NumberDensity> *co,
                     const std::vector<NumberDensity> *n2o);
};

} // namespace atm
