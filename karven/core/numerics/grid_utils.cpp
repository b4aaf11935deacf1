#include "karven/core/numerics/grid_utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "karven/core/message.h"

void mir8tor4v(std::span<const double> a8, std::span<float> a4, int s8, int s4, int n) {
    for (int i = 0; i < n; ++i)
        a4[static_cast<std::size_t>(s4 + i)] = static_cast<float>(a8[static_cast<std::size_t>(s8 + i)]);
}

float mirgvr4(std::span<const float> grid, int offset, int nx, int nxy, int i, int j, int k) {
    return grid[static_cast<std::size_t>(static_cast<long>(offset) + i + static_cast<long>(nx) * (j - 1) +
                                         static_cast<long>(nxy) * (k - 1) - 1)];
}

double mirgvr8(std::span<const double> grid, int offset, int nx, int nxy, int i, int j, int k) {
    return grid[static_cast<std::size_t>(static_cast<long>(offset) + i + static_cast<long>(nx) * (j - 1) +
                                         static_cast<long>(nxy) * (k - 1) - 1)];
}

void misub2(std::span<double> a, std::span<const double> b, int offset, int nx, double lo, double hi, int i1, int j1,
            int i2, int j2) {
    for (int j = j1; j <= j2; ++j) {
        const long row = static_cast<long>(nx) * (j - 1);
        for (int i = i1; i <= i2; ++i) {
            double &v = a[static_cast<std::size_t>(offset + row + i - 1)];
            if ((lo <= v && v <= hi) || std::isnan(v)) continue;
            v -= b[static_cast<std::size_t>(row + i - 1)];
        }
    }
}

void mitranspmap4(std::span<float> map, int offset, int &nx, int &ny, int n, std::span<double, 5> axis1,
                  std::span<double, 5> axis2, int &error) {
    const long count = static_cast<long>(nx) * ny;
    std::vector<float> work;
    try {
        work.resize(static_cast<std::size_t>(std::max<long>(std::max(n, 0), count)));
    } catch (...) {
        mimessage3("transpMap4: Can't allocate workspace");
        error = 1;
        return;
    }
    error = 0;
    if (nx < 0 || ny < 0 || offset < 0 || static_cast<long>(map.size()) < offset + count) {
        error = 1;
        return;
    }
    float *plane = map.data() + offset;
    for (long j = 0; j < ny; ++j)
        for (long i = 0; i < nx; ++i) work[static_cast<std::size_t>(j + ny * i)] = plane[i + nx * j];
    std::copy(work.begin(), work.begin() + count, plane);
    std::swap(nx, ny);
    for (std::size_t k = 0; k < 5; ++k) std::swap(axis1[k], axis2[k]);
}

bool mixyrange(std::span<const double> x, std::span<const double> y, double xmin, double xmax, double ymin,
               double ymax, int index) {
    const double xv = x[static_cast<std::size_t>(index - 1)], yv = y[static_cast<std::size_t>(index - 1)];
    return xmin <= xv && xv <= xmax && ymin <= yv && yv <= ymax;
}
