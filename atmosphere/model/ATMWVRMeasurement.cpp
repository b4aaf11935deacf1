#include "atmosphere/model/ATMWVRMeasurement.h"

namespace atm {

WVRMeasurement::WVRMeasurement() : retrievedWaterVaporColumn(0.0), sigmaFittedSkyBrightness(0.0, "K") {}

WVRMeasurement::WVRMeasurement(Angle el, const std::vector<Temperature> &measured)
    : elevation(el), measuredSkyBrightness(measured), fittedSkyBrightness(measured.size(), Temperature(-999.0, "K")),
      retrievedWaterVaporColumn(-999.0, "mm"), sigmaFittedSkyBrightness(-999.0, "K") {}

WVRMeasurement::WVRMeasurement(Angle el, const std::vector<Temperature> &measured,
                               const std::vector<Temperature> &fitted, Length water, Temperature sigma)
    : elevation(el), measuredSkyBrightness(measured), fittedSkyBrightness(fitted), retrievedWaterVaporColumn(water),
      sigmaFittedSkyBrightness(sigma) {}

WVRMeasurement::~WVRMeasurement() = default;

} // namespace atm
