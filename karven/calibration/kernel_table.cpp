#include "karven/calibration/kernel_table.h"

#include <cmath>
#include <cstdint>

#include "karven/core/message.h"
#include "system/format.h"

void micalccv2cf(int nrcf, std::span<const double> par, int, int npixper, std::span<double> cf, int &cfbias,
                 int &status) {
    const double half = par.empty() ? 0.0 : par[0];
    const std::int64_t n = std::llround(std::max(1.0, half + 0.995));
    const std::int64_t need = static_cast<std::int64_t>(npixper) * 2 * n + 1;
    if (static_cast<std::int64_t>(cf.size()) < need) {
        mimessage3("calcCV2CF: Convolution Function too small");
        mimessage3(zfmt_string("(A,I10,A,I10)", {"           required", static_cast<long>(need), " available",
                                                  static_cast<long>(cf.size())}));
        status = 1;
        return;
    }
    if (nrcf != 1) {
        mimessage3("calcCV2CF: kernel type " + std::to_string(nrcf) + " not available in this build");
        status = 2;
        return;
    }
    const std::int64_t centre = static_cast<std::int64_t>(npixper) * n;
    cfbias = static_cast<int>(centre + 1);
    for (std::int64_t j = 0; j < need; ++j) {
        const double arg = static_cast<double>(std::llabs(j - centre)) / npixper;
        cf[static_cast<std::size_t>(j)] = arg < half ? 1.0 : arg == half ? 0.5 : 0.0;
    }
}
