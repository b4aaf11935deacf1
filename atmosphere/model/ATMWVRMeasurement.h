#pragma once
// One observation of a water-vapour radiometer: the elevation, the measured
// sky brightness of each channel and, after a retrieval, the fitted
// brightnesses, the retrieved water column and the fit sigma.
#include <vector>

#include "atmosphere/model/ATMAngle.h"
#include "atmosphere/model/ATMLength.h"
#include "atmosphere/model/ATMTemperature.h"

namespace atm {

class WVRMeasurement {
public:
    WVRMeasurement();
    WVRMeasurement(Angle elevation, const std::vector<Temperature> &measured);
    WVRMeasurement(Angle elevation, const std::vector<Temperature> &measured,
                   const std::vector<Temperature> &fitted, Length water, Temperature sigma);
    WVRMeasurement(const WVRMeasurement &) = default;
    WVRMeasurement &operator=(const WVRMeasurement &) = default;
    virtual ~WVRMeasurement();

    Angle getElevation() const { return elevation; }
    const std::vector<Temperature> &getmeasuredSkyBrightness() const { return measuredSkyBrightness; }
    const std::vector<Temperature> &getfittedSkyBrightness() const { return fittedSkyBrightness; }
    Length getretrievedWaterVaporColumn() const { return retrievedWaterVaporColumn; }
    Temperature getSigmaFit() const { return sigmaFittedSkyBrightness; }

    Angle elevation;
    std::vector<Temperature> measuredSkyBrightness;
    std::vector<Temperature> fittedSkyBrightness;
    Length retrievedWaterVaporColumn;
    Temperature sigmaFittedSkyBrightness;
};

} // namespace atm
