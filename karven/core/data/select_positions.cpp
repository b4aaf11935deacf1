// SELECT XY: the time-series positions inside the polygon or within limits, compacted in place.
#include <algorithm>
#include <cmath>

#include "karven/core/data/select.h"
#include "karven/core/message.h"
#include "karven/core/numerics/polygon.h"
#include "karven/core/report.h"

namespace {

// One pass over s+1..e keeping what passes; each kept position copied at most once.
template <class Test>
std::int32_t compact(std::span<double> x, std::span<double> y, std::int32_t s, std::int32_t e, Test &&passes) {
    std::int32_t k = s;
    for (std::int32_t i = s + 1; i <= e; ++i) {
        const auto p = static_cast<std::size_t>(i - 1);
        if (!passes(x[p], y[p])) continue;
        ++k;
        if (k != i) {
            x[static_cast<std::size_t>(k - 1)] = x[p];
            y[static_cast<std::size_t>(k - 1)] = y[p];
        }
    }
    return k;
}

// The end index cut to what both arrays hold.
std::int32_t held(std::span<double> x, std::span<double> y, std::int32_t e) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(e, static_cast<std::int64_t>(std::min(x.size(), y.size()))));
}

}  // namespace

void miselposp(std::span<double> x, std::span<double> y, std::int32_t s, std::int32_t &e, bool inside, int &error) {
    const std::int32_t end = held(x, y, e);
    if (end <= s) {
        mimessage3("selPosP: Don't have any data");
        error = 1;
        return;
    }
    e = compact(x, y, s, end, [inside](double px, double py) { return miinsidepol(px, py) == inside; });
    const char *where = inside ? " positions selected inside the polygon" : " positions selected outside the polygon";
    if (e > s)
        karven_free_message({"selPosP:", static_cast<int>(e - s), where});
    else
        mimessage3(inside ? "selPosP: No positions selected inside the polygon"
                          : "selPosP: No positions selected outside the polygon");
}

void miselposrange(std::span<double> x, std::span<double> y, std::int32_t s, std::int32_t &e, double xmin, double xmax,
                   double ymin, double ymax, int &error) {
    const std::int32_t end = held(x, y, e);
    if (end <= s) {
        mimessage3("selPos: Don't have any data");
        error = 1;
        return;
    }
    long double xlo = 1e38L, xhi = -1e37L, ylo = 1e38L, yhi = -1e37L;
    e = compact(x, y, s, end, [&](double px, double py) {
        xlo = std::min<long double>(xlo, px), xhi = std::max<long double>(xhi, px);
        ylo = std::min<long double>(ylo, py), yhi = std::max<long double>(yhi, py);
        return px >= xmin && px <= xmax && py >= ymin && py <= ymax;
    });
    const auto f = [](auto v) { return static_cast<float>(v); };
    if (e > s) {
        karven_free_message({"selPos:", static_cast<int>(e - s), " positions selected within:"});
        karven_free_message({"      ", f(xmin), f(xmax), f(ymin), f(ymax)});
        return;
    }
    mimessage3("selPos: No positions selected within");
    karven_free_message({"      ", f(xmin), f(xmax), f(ymin), f(ymax)});
    karven_free_message({"       Extremes", f(xlo), f(xhi), f(ylo), f(yhi)});
    error = 1;
}
