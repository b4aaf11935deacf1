#include "atmosphere/model/ATMWaterVaporRadiometer.h"

#include <algorithm>

namespace atm {

namespace {
// A given list fitted to n entries: copied, its last value repeated, or cut.
// An empty list stays empty.
template <class T> std::vector<T> fitted(const std::vector<T> &given, std::size_t n) {
    std::vector<T> out(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(std::min(n, given.size())));
    while (!out.empty() && out.size() < n) out.push_back(out.back());
    return out;
}
} // namespace

WaterVaporRadiometer::WaterVaporRadiometer() : spilloverTemperature(0.0, "K") {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids)
    : WaterVaporRadiometer(ids, Temperature(-999.0, "K")) {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids, Temperature t)
    : idChannels(ids), skyCoupling(ids.size(), 1.0), signalGain(ids.size(), Percent(50.0, "%")),
      spilloverTemperature(t) {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids, const std::vector<double> &c)
    : WaterVaporRadiometer(ids, c, Temperature(-999.0, "K")) {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids, const std::vector<double> &c,
                                           Temperature t)
    : idChannels(ids), skyCoupling(fitted(c, ids.size())), spilloverTemperature(t) {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids, const std::vector<Percent> &g)
    : WaterVaporRadiometer(ids, g, Temperature(-999.0, "K")) {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids, const std::vector<Percent> &g,
                                           Temperature t)
    : idChannels(ids), signalGain(fitted(g, ids.size())), spilloverTemperature(t) {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids, const std::vector<double> &c,
                                           const std::vector<Percent> &g)
    : WaterVaporRadiometer(ids, c, g, Temperature(-999.0, "K")) {}

WaterVaporRadiometer::WaterVaporRadiometer(const std::vector<unsigned int> &ids, const std::vector<double> &c,
                                           const std::vector<Percent> &g, Temperature t)
    : idChannels(ids), skyCoupling(fitted(c, ids.size())), signalGain(fitted(g, ids.size())),
      spilloverTemperature(t) {}

WaterVaporRadiometer::~WaterVaporRadiometer() = default;

void WaterVaporRadiometer::multiplySkyCoupling(double factor) {
    for (auto &c : skyCoupling) c *= factor;
}

} // namespace atm
