#include "karven/core/numerics/binning.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/search.h"
#include "karven/core/numerics/sort.h"
#include "karven/core/numerics/report.h"
#include "karven/core/subdialog.h"
#include "karven/input/readval.h"

namespace {

// First sample i (1-based) of the ascending v(1..n) with v(i) >= value, n + 1
// when none.
long first_at_or_above(std::span<const double> v, long n, double value) {
    std::int64_t i = 1;
    mifindr(n, v, value, i);
    return static_cast<long>(i);
}

constexpr double tiny = 1.0e-35;

// x between the edges of column c (the lower edge included, the upper one
// excluded, or both included), whatever the sign of dx.
bool in_column(double x, double x1, double dx, long c, bool both) {
    const double e0 = x1 + c * dx, e1 = x1 + (c + 1) * dx;
    if (dx > 0) return e0 <= x && (both ? x <= e1 : x < e1);
    return (both ? e1 <= x : e1 < x) && x <= e0;
}

bool on_far_limit(double x, double x2, double dx) {
    return dx > 0 ? (x2 - tiny <= x && x <= x2) : (x2 <= x && x <= x2 + tiny);
}

} // namespace

void mibin2(std::span<double> x, std::span<double> y, std::span<double> grid, int off, int n, int &nx, int &ny,
            int &nxy, double x1, double x2, double &dx, double y1, double y2, double &dy, std::string_view line,
            int &i1, int &i2, int &error) {
    if (n < 1) {
        mimessage3("bin2: NO X,Y data available !");
        error = 1;
    }
    if (std::fabs(x2 - x1) <= tiny || std::fabs(y2 - y1) <= tiny) {
        mimessage3("bin2: Define the LIMITS first");
        error = 2;
        return;
    }
    if (error != 0) return;
    // The option line: words "p..." followed by the two cell sizes.
    double sx = 0.0, sy = 0.0;
    const auto length = static_cast<int>(line.find_last_not_of(' ') + 1);
    while (i2 < length) {
        int first = i1, last = i2, status = 0;
        migetword(line, first, last, status);
        if (status == 5 || status == 2) break;  // nothing left
        if (status != 0) {
            error = status;
            return;
        }
        const std::string_view word = line.substr(static_cast<std::size_t>(first - 1),
                                                  static_cast<std::size_t>(last - first + 1));
        i1 = first;
        i2 = last;
        if (word.empty() || word.front() != 'p') {
            mimessage3("bin2: Unknown option: " + std::string(word));
            error = 4;
            return;
        }
        int code = 0;
        readval81(line, i1, i2, sx, code);
        if (code != 0) {
            error = code;
            return;
        }
        if (std::fabs(sx) < tiny) {
            mimessage3("bin2: XINC too small");
            error = 2;
            return;
        }
        readval81(line, i1, i2, sy, code);
        if (code != 0) {
            error = code;
            return;
        }
        if (std::fabs(sy) < tiny) {
            mimessage3("bin2: YINC too small");
            error = 3;
            return;
        }
    }
    if (std::fabs(sx) <= tiny || std::fabs(sy) <= tiny) {
        mimessage3("bin2: PIXEL size for binning must be defined");
        error = 5;
        return;
    }
    nx = static_cast<int>(std::lround((x2 - x1) / sx + 0.5)) + 1;
    ny = static_cast<int>(std::lround((y2 - y1) / sy + 0.5)) + 1;
    nxy = nx * ny;
    if (static_cast<long>(grid.size()) < static_cast<long>(nx) * ny) {
        mimessage3("bin2: RG buffer too small");
        numerics_terminal("*", {"     Required", nx, " *", ny, " =", nxy});
        numerics_terminal("*", {"     Available", static_cast<int>(grid.size())});
        error = 6;
        return;
    }
    dx = sx;
    dy = sy;
    miqsortxy_y(x, y, n);
    const long size = static_cast<long>(grid.size());
    const long cells = static_cast<long>(nx) * ny;
    if (off < 0 || off + cells > size) {
        numerics_terminal("*", {"bin2: error 1"});
        error = 1;
        return;
    }
    std::fill(grid.begin() + off, grid.begin() + off + cells, 0.0);
    // Samples i (1-based) with lo <= y < hi: [first, end).
    const auto strip = [&](double lo, double hi, long &first, long &end) {
        first = first_at_or_above(y, n, lo);
        end = first_at_or_above(y, n, hi);
    };
    const auto cell = [&](long c, long r) -> double & { return grid[static_cast<std::size_t>(off + r * nx + c)]; };
    // Interior cells.
    for (long r = 0; r + 1 < ny; ++r) {
        long a = 0, e = 0;
        strip(y1 + r * sy, y1 + (r + 1) * sy, a, e);
        for (long i = a; i < e; ++i) {
            const double xv = x[static_cast<std::size_t>(i - 1)];
            // The column from the division, then the edges decide.
            const double q = (xv - x1) / sx;
            if (!std::isfinite(q)) continue;
            const long guess = static_cast<long>(std::floor(q));
            for (long c = std::max(0L, guess - 1); c <= std::min<long>(nx - 2, guess + 1); ++c) {
                if (in_column(xv, x1, sx, c, false)) {
                    cell(c, r) += 1.0;
                    break;
                }
            }
        }
    }
    // Last column: the samples on the far X limit, row by row.
    for (long r = 0; r < ny; ++r) {
        long a = 0, e = 0;
        strip(y1 + r * sy, y1 + (r + 1) * sy, a, e);
        long count = 0;
        for (long i = a; i < e; ++i)
            if (on_far_limit(x[static_cast<std::size_t>(i - 1)], x2, sx)) ++count;
        cell(nx - 1, r) = static_cast<double>(count);
    }
    // Top row and corner: the band just below y2.
    long a = 0, e = 0;
    strip(y2 - tiny, y2, a, e);
    if (a >= e) return;
    for (long c = 0; c < nx; ++c) {
        long count = 0;
        for (long i = a; i < e; ++i)
            if (in_column(x[static_cast<std::size_t>(i - 1)], x1, sx, c, true)) ++count;
        cell(c, ny - 1) = static_cast<double>(count);
    }
    long corner = 0;
    for (long i = a; i < e; ++i)
        if (on_far_limit(x[static_cast<std::size_t>(i - 1)], x2, sx)) ++corner;
    cell(nx - 1, ny - 1) = static_cast<double>(corner);
}

void mifcfbin(std::span<const double> x1, std::span<const double> y1, std::span<const double> v1,
              std::span<const double> x2, std::span<const double> y2, std::span<const double> v2, int n1, int n2,
              std::span<double> v1out, std::span<double> v2out, int &ncells, double dx, double dy) {
    double mn1 = 0, mx1 = 0, mn2 = 0, mx2 = 0;
    int flag = 0;
    mimnmx1r8(x1, 0, n1, mn1, mx1, flag);
    if (flag != 0) return;
    mimnmx1r8(x2, 0, n2, mn2, mx2, flag);
    if (flag != 0) return;
    const double xmin = std::max(mn1, mn2), xmax = std::min(mx1, mx2);
    const double ymin = std::max(y1[0], y2[0]);
    const double ymax = std::min(y1[static_cast<std::size_t>(n1 - 1)], y2[static_cast<std::size_t>(n2 - 1)]);
    const double xlo = (std::trunc(xmin / dx - 0.5) - 0.5) * dx;
    const double xhi = (std::trunc(xmax / dx + 0.5) + 0.5) * dx;
    const double ylo = (std::trunc(ymin / dy - 0.5) - 0.5) * dy;
    const double yhi = (std::trunc(ymax / dy + 0.5) + 0.5) * dy;
    const long nbx = static_cast<long>((xhi - xlo) / dx + 0.1);
    const long nby = static_cast<long>((yhi - ylo) / dy + 0.1);
    ncells = 0;
    if (nby <= 0) return;
    const long capacity = static_cast<long>(std::min(v1out.size(), v2out.size()));
    for (long i = 1; i <= nby; ++i) {
        const double lo = ylo + (i - 1) * dy, hi = ylo + i * dy;
        const long a1 = first_at_or_above(y1, n1, lo);
        const long e1 = first_at_or_above(y1, n1, hi);
        const long a2 = first_at_or_above(y2, n2, lo);
        const long e2 = first_at_or_above(y2, n2, hi);
        if (a1 >= e1 || a2 >= e2 || nbx <= 0) continue;
        for (long j = 1; j <= nbx; ++j) {
            const double bl = xlo + (j - 1) * dx, bh = xlo + j * dx;
            double s1 = 0.0, s2 = 0.0;
            long c1 = 0, c2 = 0;
            for (long k = a1; k < e1; ++k) {
                const double xv = x1[static_cast<std::size_t>(k - 1)];
                if (bl <= xv && xv < bh) {
                    s1 += v1[static_cast<std::size_t>(k - 1)];
                    ++c1;
                }
            }
            if (c1 == 0) continue;
            for (long k = a2; k < e2; ++k) {
                const double xv = x2[static_cast<std::size_t>(k - 1)];
                if (bl <= xv && xv < bh) {
                    s2 += v2[static_cast<std::size_t>(k - 1)];
                    ++c2;
                }
            }
            if (c2 == 0) continue;
            if (ncells >= capacity) {
                mimessage3("fcfBin: Output buffers too small !");
                return;
            }
            v1out[static_cast<std::size_t>(ncells)] = s1 / static_cast<double>(c1);
            v2out[static_cast<std::size_t>(ncells)] = s2 / static_cast<double>(c2);
            ++ncells;
        }
    }
}
