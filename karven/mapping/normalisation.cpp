#include "karven/mapping/normalisation.h"

#include <string>

#include "karven/core/message.h"
#include "karven/core/numerics/report.h"

void miwmnmx(std::span<const double> weights, int o, int n, double &wmn, double &wmx, bool print) {
    wmn = 1.0e38;
    wmx = -1.0000000000000001e37;
    for (int i = o; i < o + n; ++i) {
        const double w = weights[static_cast<std::size_t>(i)];
        if (!(std::fabs(w) > 1.0e-35)) continue;
        if (w < wmn) wmn = w;
        if (w > wmx) wmx = w;
    }
    if (print) numerics_both("*", {"wMnMx: weightMn =", wmn, ", weightMx =", wmx});
}

void misnorm88(std::span<double> signals, std::span<const double> weights, int o, int n, double blank, double limit,
               bool report) {
    double lim = limit;
    if (lim <= 1.0e-35) {
        double wmn = 0, wmx = 0;
        miwmnmx(weights, o, n, wmn, wmx, false);
        lim = 0.2 * std::fabs(wmn);
        if (lim < 1.0e-35) lim = 0.1;
    }
    // A weight that is not a number is not at most the limit: divided.
    const long low = karven_normalise_cells<double>(signals, weights, o, n, blank,
                                                    [&](double aw) { return !(aw <= lim); });
    if (report) mimessage3("sNorm88: " + std::to_string(low) + " low-weight pixels");
}
