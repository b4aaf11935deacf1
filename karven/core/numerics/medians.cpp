#include "karven/core/numerics/medians.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"
#include "karven/core/numerics/sort.h"
#include "karven/core/numerics/workspace.h"

namespace {

void sort_for_median(std::span<double> x, std::int64_t n) {
    if (n >= 11)
        miqsort(x, n);
    else
        misort(x, n);
}
void sort_for_median(std::span<float> x, std::int64_t n) {
    if (n >= 11)
        miqsort4(x, n);
    else
        misort4(x, n);
}

// Median of the sorted x(1..c).
template <class T> T middle(std::span<const T> x, std::int64_t c) {
    if (c % 2 == 1) return x[static_cast<std::size_t>((c + 1) / 2 - 1)];
    const long double s = static_cast<long double>(x[static_cast<std::size_t>(c / 2 - 1)]) +
                          static_cast<long double>(x[static_cast<std::size_t>(c / 2)]);
    return static_cast<T>(0.5L * s);
}

template <class T> void median_sorting(std::span<T> x, std::int64_t n, std::int64_t m, T &med) {
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(x.size()));
    if (n < 1) return;
    if (n == 1) {
        med = x[0];
        return;
    }
    sort_for_median(x, n);
    const std::int64_t c = std::min(n, m);
    if (c >= 1) med = middle(std::span<const T>(x), c);
}

// Chooses the one-sided rms from the values v of `values` about med.
template <class Values> double one_sided_rms(const Values &values, double med) {
    std::int64_t na = 0, nb = 0;
    double sa = 0.0, sb = 0.0;
    values([&](double v) {
        const double d = v - med;
        if (d < 0.0) {
            ++nb;
            sb += d * d;
        } else if (d > 0.0) {
            ++na;
            sa += d * d;
        }
    });
    const auto side = [](double s, std::int64_t c) { return std::sqrt(s / static_cast<double>(c - 1)); };
    if (nb >= 3 && na >= 3) {
        return sa / static_cast<double>(na) > sb / static_cast<double>(nb) ? side(sb, nb) : side(sa, na);
    }
    if (nb <= 2 && na >= 2) return nb == 2 ? side(sb, nb) : side(sa, na);
    return 0.0;
}

}  // namespace

void mimedian1(std::span<double> x, std::int64_t n, double &med) {
    median_sorting(x, n, n, med);
}

void mimedian12(std::span<double> x, std::int64_t n, std::int64_t m, double &med) {
    median_sorting(x, n, m, med);
}

void mimedian14(std::span<float> x, std::int64_t n, float &med) { median_sorting(x, n, n, med); }

void mimedian2(std::span<const double> x, std::int64_t n, double &med) {
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(x.size()));
    if (n >= 1) med = middle(x, n);
}

void mimedianrms0(std::span<const double> x, std::int64_t k, std::int64_t n, double &med, double &rms, int &flag) {
    const auto r = karven_range(x, k, n);
    if (n == 1) {
        if (!r.empty()) med = r[0];
        rms = 0.0;
        return;
    }
    std::vector<double> work;
    if ((flag = karven_workspace(work, static_cast<std::int64_t>(r.size()))) != 0) {
        mimessage3("medianRMS0: Can't allocate medianV");
        return;
    }
    std::copy(r.begin(), r.end(), work.begin());
    rms = 0.0;
    mimedian1(work, static_cast<std::int64_t>(work.size()), med);
    rms = one_sided_rms([&](auto f) { for (const double v : r) f(v); }, med);
}

void mimedianrms3(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi, double &med,
                  double &rms, int &flag) {
    const auto r = karven_range(x, k, n);
    std::vector<double> work;
    if ((flag = karven_workspace(work, static_cast<std::int64_t>(r.size()))) != 0) {
        mimessage3("medianRMS3: Can't allocate medianV");
        return;
    }
    std::int64_t m = 0;
    for (const double v : r)
        if (karven_counts(v, lo, hi)) work[static_cast<std::size_t>(m++)] = v;
    if (m == 0) {
        mimessage3("medianRMS3: Only blanked data !");
        flag = 1;
        return;
    }
    if (m == 1) {
        med = work[0];
        rms = 0.0;
        return;
    }
    rms = 0.0;
    mimedian1(work, m, med);
    rms = one_sided_rms(
        [&](auto f) {
            for (const double v : r)
                if (karven_counts(v, lo, hi)) f(v);
        },
        med);
}
