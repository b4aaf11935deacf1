#include "karven/calibration/taus.h"

#include "karven/core/message.h"

// The opacity files belong to the extinction area, not built yet.
void mitaus2(double & /*t1*/, double & /*tau1*/, double & /*t2*/, double & /*tau2*/, int &error) {
    mimessage3("mitaus2: not available in this build");
    error = 1;
}
