#include "karven/mapping/convolution_1d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "karven/core/message.h"

void micv2v(std::span<const double> xin, std::span<const double> yin, std::span<const double> xou,
            std::span<double> sums, std::span<double> weights, std::span<const double> cf, int lhin, int nin,
            int lhou, int nou, double, double lo, double hi, double unit, double, int, double support, int cfbias,
            int npixper, double, int &status) {
    const auto ein = static_cast<std::size_t>(std::max(0, lhin) + std::max(0, nin));
    const auto eou = static_cast<std::size_t>(std::max(0, lhou) + std::max(0, nou));
    if (lhin < 0 || lhou < 0 || xin.size() < ein || yin.size() < ein || xou.size() < eou || sums.size() < eou ||
        weights.size() < eou) {
        mimessage3("cv2v: ERROR ! Buffer too small");
        status = 4;
        return;
    }
    if (!(std::fabs(support) > 1e-35) || !(std::fabs(unit) > 1e-35)) {
        mimessage3("cv2v: ERROR ! Support of the convolution function = 0");
        status = 2;
        return;
    }
    if (cf.empty() || cfbias < 1 || static_cast<std::size_t>(cfbias) > cf.size() || npixper < 1) {
        mimessage3("cv2v: ERROR ! Convolution function not set");
        status = 3;
        return;
    }
    auto blanked = [lo, hi](double v) { return lo <= v && v <= hi; };
    // The usable inputs, in increasing order of position.
    std::vector<double> px, py;
    try {
        px.reserve(static_cast<std::size_t>(std::max(0, nin)));
        py.reserve(px.capacity());
    } catch (...) {
        mimessage3("cv2v: Can't allocate the work buffers");
        status = 5;
        return;
    }
    for (std::size_t i = static_cast<std::size_t>(lhin); i < ein; ++i) {
        if (blanked(xin[i]) || blanked(yin[i])) continue;
        if (!px.empty() && xin[i] <= px.back()) {
            mimessage3("cv2v: ERROR ! Input X not sorted or equal values");
            status = 1;
            return;
        }
        px.push_back(xin[i]);
        py.push_back(yin[i]);
    }
    const double scale = static_cast<double>(npixper) / std::fabs(unit);
    const std::int64_t centre = cfbias - 1, size = static_cast<std::int64_t>(cf.size());
    for (std::size_t j = static_cast<std::size_t>(lhou); j < eou; ++j) {
        const double t = xou[j];
        if (blanked(t)) continue;
        auto k = static_cast<std::size_t>(std::lower_bound(px.begin(), px.end(), t - support) - px.begin());
        double s = 0.0, w = 0.0;
        for (; k < px.size() && px[k] <= t + support; ++k) {
            const std::int64_t idx = centre + std::llround(std::fabs(px[k] - t) * scale);
            if (idx >= size) continue;
            const double c = cf[static_cast<std::size_t>(idx)];
            s += c * py[k];
            w += c;
        }
        sums[j] += s;
        weights[j] += w;
    }
}

void minorm1(std::span<double> sums, std::span<const double> weights, int head, int count, double blank,
             double factor, double limit, int &status) {
    const auto end = static_cast<std::size_t>(std::max(0, head) + std::max(0, count));
    if (sums.size() < end) {
        mimessage3("norm1: SIGNALS buffer is too small");
        status = 1;
        return;
    }
    if (weights.size() < end) {
        mimessage3("norm1: WEIGHTS buffer is too small");
        status = 2;
        return;
    }
    const auto first = static_cast<std::size_t>(std::max(0, head));
    if (!(limit > 1e-35)) {
        double wmax = 0.0;
        for (std::size_t i = first; i < end; ++i)
            wmax = std::max(wmax, weights[i]);
        limit = 0.2 * factor * wmax;
        if (!(limit > 1e-35)) limit = 0.1;
    }
    for (std::size_t i = first; i < end; ++i)
        sums[i] = weights[i] > limit ? sums[i] / weights[i] : blank;
}
