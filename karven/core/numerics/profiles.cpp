#include "karven/core/numerics/profiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/report.h"

namespace {

template <class T>
void average(const char *tag, std::span<const T> grid, std::span<T> profile, int k, int nx, int ny, T blank,
             T lower, T upper, bool ymode, bool clip, T clipmin, T clipmax, int &error) {
    const int need = ymode ? ny : nx;
    if (static_cast<long>(profile.size()) < need) {
        mimessage3(std::string(tag) + (ymode ? ": Buffer for averaged columns too small" : ": Buffer for averaged rows too small"));
        numerics_both("*", {"        Required", need, " available", static_cast<int>(profile.size())});
        error = ymode ? 1 : 2;
        return;
    }
    const auto counts = [&](T v) {
        if (!(v < lower || v > upper)) return false;
        return !clip || (clipmin <= v && v <= clipmax);
    };
    const T *g = grid.data() + k;
    if (ymode) {
        for (int j = 0; j < ny; ++j) {
            T sum = 0;
            T n = 0;
            profile[static_cast<std::size_t>(j)] = 0;
            for (int i = 0; i < nx; ++i) {
                const T v = g[static_cast<long>(j) * nx + i];
                if (!counts(v)) continue;
                sum += v;
                n += 1;
            }
            profile[static_cast<std::size_t>(j)] = n > 0 ? sum / n : blank;
        }
        return;
    }
    std::vector<T> sums(static_cast<std::size_t>(std::max(nx, 0)), T(0));
    std::vector<T> ns(static_cast<std::size_t>(std::max(nx, 0)), T(0));
    std::fill(profile.begin(), profile.begin() + std::max(nx, 0), T(0));
    // Row by row, so that the grid is read in storage order; each column's
    // sum still runs over j = 1..ny in order.
    for (int j = 0; j < ny; ++j) {
        const T *row = g + static_cast<long>(j) * nx;
        for (int i = 0; i < nx; ++i) {
            const T v = row[i];
            if (!counts(v)) continue;
            sums[static_cast<std::size_t>(i)] += v;
            ns[static_cast<std::size_t>(i)] += 1;
        }
    }
    for (int i = 0; i < nx; ++i) {
        const T n = ns[static_cast<std::size_t>(i)];
        profile[static_cast<std::size_t>(i)] = n > 0 ? sums[static_cast<std::size_t>(i)] / n : blank;
    }
}

} // namespace

void miavrgxy4(std::span<const float> grid, std::span<float> profile, int k, int nx, int ny, float blank, float lower,
               float upper, bool ymode, bool clip, float clipmin, float clipmax, int &error) {
    average<float>("avRGxy4", grid, profile, k, nx, ny, blank, lower, upper, ymode, clip, clipmin, clipmax, error);
}

void miavrgxy8(std::span<const double> grid, std::span<double> profile, int k, int nx, int ny, double blank,
               double lower, double upper, bool ymode, bool clip, double clipmin, double clipmax, int &error) {
    average<double>("avRGxy8", grid, profile, k, nx, ny, blank, lower, upper, ymode, clip, clipmin, clipmax, error);
}

void miadrgxy8(std::span<double> grid, int k, int nx, int ny, double lower, double upper, double x0, double y0,
               double dx, double dy, bool ymode, double a, double b) {
    const double p0 = ymode ? y0 : x0;
    const double step = ymode ? dy : dx;
    const int n = ymode ? ny : nx;
    const double pn = p0 + (n - 1) * step;
    const double v0 = a + b * p0, vn = a + b * pn;
    numerics_both("*", {ymode ? "        along cols:" : "        along rows:", v0, "@", p0, "\"&", vn, "@", pn, "\"->"});
    double *g = grid.data() + k;
    const auto add = [&](double &v, double line) {
        if (v < lower || v > upper) v += line;
    };
    if (ymode) {
        for (int j = 0; j < ny; ++j) {
            const double y = y0 + j * dy;
            const double line = a + b * y;
            for (int i = 0; i < nx; ++i) add(g[static_cast<long>(j) * nx + i], line);
        }
    } else {
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const double x = x0 + i * dx;
                add(g[static_cast<long>(j) * nx + i], a + b * x);
            }
    }
}
