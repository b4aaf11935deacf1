#include "karven/buffers/calc_inc.h"

#include <cmath>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/medians.h"
#include "system/format.h"

void micalcinc(std::span<const double> x, int offset, int n, double &mean_inc, double &median_inc, int &status) {
    const std::int64_t need = static_cast<std::int64_t>(offset) + n;
    if (static_cast<std::int64_t>(x.size()) < need) {
        mimessage3("calcInc: Dimension ERROR !");
        mimessage3(zfmt_string("(A,I10,A,I10)", {"         available", static_cast<long>(x.size()), " required",
                                                  static_cast<long>(need)}));
        status = 1;
        return;
    }
    if (n < 2) {
        mimessage3(zfmt_string("(A,I8)", {"calcInc: ERROR ! nD =", n}));
        status = 2;
        return;
    }
    std::vector<double> d, sorted;
    try {
        d.resize(static_cast<std::size_t>(n - 1));
        sorted.resize(d.size());
    } catch (...) {
        mimessage3("calcInc: Can't allocate working buffer");
        status = 1;
        return;
    }
    const auto o = static_cast<std::size_t>(offset);
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(n); ++i) {
        d[i] = x[o + i + 1] - x[o + i];
        sum += d[i];
    }
    const double plain = sum / static_cast<double>(n - 1);
    // The robust mean before the median sorts the differences.
    double med = 0.0;
    sorted = d;
    mimedian1(sorted, n - 1, med);
    const double half = 0.5 * std::fabs(med);
    double kept = 0.0;
    std::int64_t m = 0;
    for (double v : d)
        if (std::fabs(v - plain) < half) {
            kept += v;
            ++m;
        }
    median_inc = med;
    mean_inc = (m < 2 || m == n - 1) ? plain : kept / static_cast<double>(m);
}
