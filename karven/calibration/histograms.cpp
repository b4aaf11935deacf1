#include "karven/calibration/histograms.h"

#include "karven/core/message.h"

// The histograms belong to the CALCULATE area, not built yet.
void micalcpsb(std::span<const double>, std::span<double>, std::span<double>, int, int, int, double, double, double,
               double, double, int &error) {
    mimessage3("micalcpsb: not available in this build");
    error = 1;
}

void micalcpsmx8(std::span<const double>, std::span<const double>, int, std::span<double>, std::span<double>,
                 std::span<double>, std::span<double>, std::span<double>, double &, int, int &error) {
    mimessage3("micalcpsmx8: not available in this build");
    error = 1;
}
