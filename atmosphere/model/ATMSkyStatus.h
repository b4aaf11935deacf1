#pragma once
// The sky seen through the layered atmosphere: a refractive-index profile
// with the airmass of the line of sight, the background brightness, the
// water column assumed for the sky and a water-vapour radiometer. Wet
// quantities are the profile's rescaled to that water column; brightness
// temperatures come from a layer-by-layer radiative transfer. The retrievals
// of the water column and of the sky coupling invert that transfer.
#include <vector>

#include "atmosphere/model/ATMRefractiveIndexProfile.h"
#include "atmosphere/model/ATMWVRMeasurement.h"
#include "atmosphere/model/ATMWaterVaporRadiometer.h"

namespace atm {

class SkyStatus : public RefractiveIndexProfile {
public:
    explicit SkyStatus(const RefractiveIndexProfile &p);
    SkyStatus(const RefractiveIndexProfile &p, double airmass);
    SkyStatus(const RefractiveIndexProfile &p, Temperature background);
    SkyStatus(const RefractiveIndexProfile &p, Length water);
    SkyStatus(const RefractiveIndexProfile &p, Temperature background, double airmass);
    SkyStatus(const RefractiveIndexProfile &p, double airmass, Temperature background);
    SkyStatus(const RefractiveIndexProfile &p, Length water, double airmass);
    SkyStatus(const RefractiveIndexProfile &p, double airmass, Length water);
    SkyStatus(const RefractiveIndexProfile &p, Length water, Temperature background);
    SkyStatus(const RefractiveIndexProfile &p, Temperature background, Length water);
    SkyStatus(const RefractiveIndexProfile &p, Temperature background, double airmass, Length water);
    SkyStatus(const RefractiveIndexProfile &p, Temperature background, Length water, double airmass);
    SkyStatus(const RefractiveIndexProfile &p, double airmass, Temperature background, Length water);
    SkyStatus(const RefractiveIndexProfile &p, double airmass, Length water, Temperature background);
    SkyStatus(const RefractiveIndexProfile &p, Length water, Temperature background, double airmass);
    SkyStatus(const RefractiveIndexProfile &p, Length water, double airmass, Temperature background);
    SkyStatus(const SkyStatus &other);
    SkyStatus &operator=(const SkyStatus &) = default;
    virtual ~SkyStatus();

    void iniSkyStatus();
    void rmSkyStatus() {}

    // Members.
    double getAirMass() const { return airmass; }
    void setAirMass(double m) { airmass = m; }
    Temperature getSkyBackgroundTemperature() const { return backgroundTemperature; }
    void setSkyBackgroundTemperature(Temperature t) { backgroundTemperature = t; }
    Length getUserWH2O() const { return userWaterColumn; }
    void setUserWH2O(Length w) { userWaterColumn = w; }
    WaterVaporRadiometer getWaterVaporRadiometer() const { return radiometer; }
    void setWaterVaporRadiometer(const WaterVaporRadiometer &r) { radiometer = r; }
    double getTransmissionFitSigma() const { return transmissionFitSigma; }
    Temperature getBrightnessFitSigma() const { return brightnessFitSigma; }

    // Basic parameters.
    bool updateProfilesAndRadiance(Length altitude, Pressure groundPressure, Temperature groundTemperature,
                                   double lapseRate, Humidity relativeHumidity, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(Length altitude, Pressure groundPressure, Temperature groundTemperature,
                                       double lapseRate, Humidity relativeHumidity, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(Length altitude);
    bool setBasicAtmosphericParameters(Temperature groundTemperature);
    bool setBasicAtmosphericParameters(Pressure groundPressure);
    bool setBasicAtmosphericParameters(Humidity relativeHumidity);
    bool setBasicAtmosphericParameters(double lapseRate);
    bool setBasicAtmosphericParameters(Length altitude, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(Length altitude, Temperature groundTemperature);
    bool setBasicAtmosphericParameters(Length altitude, Pressure groundPressure);
    bool setBasicAtmosphericParameters(Length altitude, Humidity relativeHumidity);
    bool setBasicAtmosphericParameters(Length altitude, double lapseRate);
    bool setBasicAtmosphericParameters(Temperature groundTemperature, Pressure groundPressure);
    bool setBasicAtmosphericParameters(Pressure groundPressure, Temperature groundTemperature);
    bool setBasicAtmosphericParameters(Temperature groundTemperature, Humidity relativeHumidity);
    bool setBasicAtmosphericParameters(Humidity relativeHumidity, Temperature groundTemperature);
    bool setBasicAtmosphericParameters(Temperature groundTemperature, double lapseRate);
    bool setBasicAtmosphericParameters(double lapseRate, Temperature groundTemperature);
    bool setBasicAtmosphericParameters(Temperature groundTemperature, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(Pressure groundPressure, Humidity relativeHumidity);
    bool setBasicAtmosphericParameters(Humidity relativeHumidity, Pressure groundPressure);
    bool setBasicAtmosphericParameters(Pressure groundPressure, double lapseRate);
    bool setBasicAtmosphericParameters(double lapseRate, Pressure groundPressure);
    bool setBasicAtmosphericParameters(Pressure groundPressure, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(Humidity relativeHumidity, double lapseRate);
    bool setBasicAtmosphericParameters(double lapseRate, Humidity relativeHumidity);
    bool setBasicAtmosphericParameters(Humidity relativeHumidity, Length waterScaleHeight);
    bool setBasicAtmosphericParameters(double lapseRate, Length waterScaleHeight);

    // Water-scaled wet quantities of a grid channel.
    Opacity getH2OLinesOpacity() { return getH2OLinesOpacity(0u); }
    Opacity getH2OLinesOpacity(unsigned int nc);
    Opacity getH2OContOpacity() { return getH2OContOpacity(0u); }
    Opacity getH2OContOpacity(unsigned int nc);
    Angle getDispersivePhaseDelay() { return getDispersivePhaseDelay(0u); }
    Angle getDispersivePhaseDelay(unsigned int nc);
    Angle getDispersivePhaseDelay(unsigned int spwid, unsigned int i);
    Angle getAverageDispersivePhaseDelay(unsigned int spwid);
    Angle getNonDispersivePhaseDelay() { return getNonDispersivePhaseDelay(0u); }
    Angle getNonDispersivePhaseDelay(unsigned int nc);
    Angle getNonDispersivePhaseDelay(unsigned int spwid, unsigned int i);
    Angle getAverageNonDispersivePhaseDelay(unsigned int spwid);
    Length getDispersivePathLength() { return getDispersivePathLength(0u); }
    Length getDispersivePathLength(unsigned int nc);
    Length getDispersivePathLength(unsigned int spwid, unsigned int i);
    Length getAverageDispersivePathLength(unsigned int spwid);
    Length getNonDispersivePathLength() { return getNonDispersivePathLength(0u); }
    Length getNonDispersivePathLength(unsigned int nc);
    Length getNonDispersivePathLength(unsigned int spwid, unsigned int i);
    Length getAverageNonDispersivePathLength(unsigned int spwid);

    // Sky brightness and fits.
    double RT(double wetFactor, double skyCoupling, double spilloverTemperature, double airmass,
              unsigned int spwid, unsigned int i);
    Temperature getTebbSky(unsigned int spwid, unsigned int i, Length water, double airmass, double skyCoupling,
                           Temperature spilloverTemperature);
    Temperature getAverageTebbSky(unsigned int spwid, Length water, double airmass, double skyCoupling,
                                  Temperature spilloverTemperature);
    Temperature getSigmaFit(unsigned int spwid, const std::vector<Temperature> &measured, Length water,
                            double airmass, double skyCoupling, Temperature spilloverTemperature);
    double getSigmaTransmissionFit(unsigned int spwid, const std::vector<double> &measured, double airmass,
                                   Frequency low, Frequency high);

    // ---- retrievals from brightness temperatures ----
    using Windows = std::vector<unsigned int>;
    using Gains = std::vector<Percent>;
    using Temps = std::vector<Temperature>;
    using PerChannel = std::vector<std::vector<Temperature>>;
    using Weights = std::vector<std::vector<double>>;
    using Reals = std::vector<double>;

    Length mkWaterVaporRetrieval_fromTEBB(const Windows &spw, const Gains &gain, const Temps &measured,
                                          double airmass, const Weights &weights, const Reals &coupling,
                                          const Temps &spillover);
    Length mkWaterVaporRetrieval_fromTEBB(const Windows &spw, const Gains &gain, const PerChannel &measured,
                                          double airmass, const Weights &weights, const Reals &coupling,
                                          const Temps &spillover);
    Length mkWaterVaporRetrieval_fromTEBB(unsigned int spw, Percent gain, const Temps &measured, double airmass,
                                          const Reals &weights, double coupling, Temperature spillover);

    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const Temps &, const Weights &,
                                        const Reals &, const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const Temps &, const Weights &, double,
                                        const Reals &, const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, Percent, const Temps &, const Weights &, double, double,
                                        Temperature);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Temps &, const Weights &, double, const Reals &,
                                        const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Temps &, const Weights &, const Reals &,
                                        const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, Percent, const Temps &, double, double, Temperature);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Temps &, double, const Reals &, const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const Temps &, const Reals &,
                                        const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const Temps &, double, const Reals &,
                                        const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const PerChannel &, const Weights &, const Reals &,
                                        const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const PerChannel &, const Weights &,
                                        const Reals &, const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const PerChannel &, const Weights &, double,
                                        const Reals &, const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const PerChannel &, const Weights &,
                                        double, const Reals &, const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const PerChannel &, double,
                                        const Reals &, const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const PerChannel &, double, const Reals &,
                                        const Temps &);
    Length WaterVaporRetrieval_fromTEBB(const Windows &, const Gains &, const PerChannel &, const Reals &,
                                        const Temps &);
    Length WaterVaporRetrieval_fromTEBB(unsigned int, const Temps &, const Reals &, double, Temperature);
    Length WaterVaporRetrieval_fromTEBB(unsigned int, Percent, const Temps &, const Reals &, double, Temperature);
    Length WaterVaporRetrieval_fromTEBB(unsigned int, Percent, const Temps &, double, Temperature);
    Length WaterVaporRetrieval_fromTEBB(unsigned int, const Temps &, const Reals &, double, double, Temperature);
    Length WaterVaporRetrieval_fromTEBB(unsigned int, const Temps &, double, double, Temperature);
    Length WaterVaporRetrieval_fromTEBB(unsigned int, Percent, const Temps &, const Reals &, double, double,
                                        Temperature);
    Length WaterVaporRetrieval_fromTEBB(unsigned int, Percent, const Temps &, double, double, Temperature);

    // ---- retrieval from a transmission spectrum ----
    Length mkWaterVaporRetrieval_fromFTS(unsigned int spwid, const Reals &measured, double airmass, Frequency low,
                                         Frequency high);
    Length WaterVaporRetrieval_fromFTS(unsigned int spwid, const Reals &measured, Frequency low, Frequency high);

    // ---- radiometer retrievals ----
    WVRMeasurement mkWaterVaporRetrieval_fromWVR(const Temps &measured, const Windows &spw, const Reals &coupling,
                                                 const Gains &gain, Temperature spillover, Angle elevation);
    void WaterVaporRetrieval_fromWVR(WVRMeasurement &m);
    void WaterVaporRetrieval_fromWVR(std::vector<WVRMeasurement> &m, unsigned int first, unsigned int end);
    double sigmaSkyCouplingRetrieval_fromWVR(double factor, WaterVaporRadiometer radiometer,
                                             std::vector<WVRMeasurement> &m, unsigned int first, unsigned int end);
    void updateSkyCoupling_fromWVR(std::vector<WVRMeasurement> &m, unsigned int first, unsigned int end);
    Temperature getWVRAverageSigmaTskyFit(std::vector<WVRMeasurement> m, unsigned int first, unsigned int end);

    // ---- sky-coupling retrieval from brightness temperatures ----
    double mkSkyCouplingRetrieval_fromTEBB(unsigned int spwid, Percent gain, const Temps &measured, double airmass,
                                           const Reals &weights, double coupling, Temperature spillover);
    double SkyCouplingRetrieval_fromTEBB(unsigned int spwid, const Temps &measured, const Reals &weights,
                                         double coupling, Temperature spillover);
    double SkyCouplingRetrieval_fromTEBB(unsigned int spwid, const Temps &measured, double coupling,
                                         Temperature spillover);
    double SkyCouplingRetrieval_fromTEBB(unsigned int spwid, const Temps &measured, const Reals &weights,
                                         double airmass, double coupling, Temperature spillover);
    double SkyCouplingRetrieval_fromTEBB(unsigned int spwid, const Temps &measured, double airmass, double coupling,
                                         Temperature spillover);

protected:
    double airmass = 1.0;
    Temperature backgroundTemperature{2.73, "K"};
    Length userWaterColumn;
    WaterVaporRadiometer radiometer;
    double transmissionFitSigma = 0.0;
    Temperature brightnessFitSigma{0.0, "K"};

private:
    // userWaterColumn over the profile's own column (0 for a dry profile).
    double water_ratio() const;
    double wet_sum(unsigned int nc, const Table &table, bool imaginary) const;
    // Brightness of channel i of window s with the image sideband mixed in.
    double channel_tebb(double f, unsigned int s, unsigned int i, double gain, double coupling, double spill,
                        double m);
    // Weighted mean brightness of window s.
    double window_tebb(double f, unsigned int s, const std::vector<double> &weights, double gain,
                       double coupling, double spill, double m);
    Weights unit_weights(const Windows &spw);
    // Mean over the channels of window s of a per-channel quantity, in unit.
    template <class Q>
    Q average(unsigned int s, Q (SkyStatus::*per_channel)(unsigned int), const char *unit, double invalid);
};

} // namespace atm
