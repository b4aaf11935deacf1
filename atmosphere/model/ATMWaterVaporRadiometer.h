#pragma once
// A water-vapour radiometer: its channels (spectral windows of the grid), the
// sky coupling and signal-sideband gain of each channel, and the brightness
// seen outside the sky.
#include <vector>

#include "atmosphere/model/ATMPercent.h"
#include "atmosphere/model/ATMTemperature.h"

namespace atm {

class WaterVaporRadiometer {
public:
    WaterVaporRadiometer();
    explicit WaterVaporRadiometer(const std::vector<unsigned int> &idChannels);
    WaterVaporRadiometer(const std::vector<unsigned int> &idChannels, Temperature spilloverTemperature);
    WaterVaporRadiometer(const std::vector<unsigned int> &idChannels, const std::vector<double> &skyCoupling);
    WaterVaporRadiometer(const std::vector<unsigned int> &idChannels, const std::vector<double> &skyCoupling,
                         Temperature spilloverTemperature);
    WaterVaporRadiometer(const std::vector<unsigned int> &idChannels, const std::vector<Percent> &signalGain);
    WaterVaporRadiometer(const std::vector<unsigned int> &idChannels, const std::vector<Percent> &signalGain,
                         Temperature spilloverTemperature);
    WaterVaporRadiometer(const std::vector<unsigned int> &idChannels, const std::vector<double> &skyCoupling,
                         const std::vector<Percent> &signalGain);
    WaterVaporRadiometer(const std::vector<unsigned int> &idChannels, const std::vector<double> &skyCoupling,
                         const std::vector<Percent> &signalGain, Temperature spilloverTemperature);
    WaterVaporRadiometer(const WaterVaporRadiometer &) = default;
    WaterVaporRadiometer &operator=(const WaterVaporRadiometer &) = default;
    virtual ~WaterVaporRadiometer();

    const std::vector<unsigned int> &getIdChannels() const { return idChannels; }
    const std::vector<double> &getSkyCoupling() const { return skyCoupling; }
    const std::vector<Percent> &getSignalGain() const { return signalGain; }
    Temperature getSpilloverTemperature() const { return spilloverTemperature; }
    // Multiplies every sky coupling by factor.
    void multiplySkyCoupling(double factor);

    std::vector<unsigned int> idChannels;
    std::vector<double> skyCoupling;
    std::vector<Percent> signalGain;
    Temperature spilloverTemperature;
};

} // namespace atm
