#include "karven/core/numerics/nearest_neighbours.h"

#include <algorithm>
#include <cmath>

constinit nei_t nei{};

namespace {

constexpr double tiny = 1.0e-35;
constexpr double far = 1.0e38;

// The search over the points; indices are 1-based as in nei.
struct search {
    std::span<const double> x, y;
    std::int64_t n;
    double x0, y0;
    int k;  // slots in use

    double xs(std::int64_t i) const { return x[static_cast<std::size_t>(i - 1)]; }
    double ys(std::int64_t i) const { return y[static_cast<std::size_t>(i - 1)]; }
    double dist(int slot) const { return nei.distance[static_cast<std::size_t>(slot - 1)]; }

    // One cursor walking away from the seed, with the squared x and y
    // distances of the point it stands on (1e38 once exhausted).
    struct cursor {
        std::int64_t i;
        int step;  // -1 towards index 1, +1 towards n
        double dx2, dy2;
    };

    void look(cursor &c) const {
        if (c.i < 1 || c.i > n) {
            c.dx2 = c.dy2 = far;
            return;
        }
        const double ex = x0 - xs(c.i), ey = y0 - ys(c.i);
        c.dx2 = ex * ex;
        c.dy2 = ey * ey;
    }
    static bool exhausted(const cursor &c) { return c.dx2 >= far; }
    void step(cursor &c) const {
        c.i += c.step;
        look(c);
    }
    // Moves on, over every point whose dy2 is not below t.
    void skip(cursor &c, double t) const {
        for (;;) {
            c.i += c.step;
            if (c.i < 1 || c.i > n) break;
            const double ey = y0 - ys(c.i);
            if (ey * ey < t) break;
        }
        look(c);
    }

    // Puts (i, d) into its sorted place among the slots first..k, the
    // entries farther than d moving one slot towards first.
    void insert(int first, std::int64_t i, double d) const {
        int j = first;
        while (j < k && dist(j + 1) > d) {
            nei.distance[static_cast<std::size_t>(j - 1)] = nei.distance[static_cast<std::size_t>(j)];
            nei.index[static_cast<std::size_t>(j - 1)] = nei.index[static_cast<std::size_t>(j)];
            ++j;
        }
        nei.distance[static_cast<std::size_t>(j - 1)] = d;
        nei.index[static_cast<std::size_t>(j - 1)] = static_cast<std::int32_t>(i);
    }

    // Squared sine of the angle between the directions to (xj, yj), at the
    // squared distance d, and to the nearest neighbour (unit vector u).
    double sine2(double ux, double uy, double xj, double yj, double d) const {
        if (d <= 1.0e-6) return 2.0;
        const double c = ux * (y0 - yj) - uy * (x0 - xj);
        return c * c / d;
    }
};

}  // namespace

void mineighbors(std::span<const double> x, std::span<const double> y, std::int64_t n, int k, int /*m*/, double x0,
                 double y0, std::int64_t s, int mode, std::int64_t &coincident) {
    coincident = 0;
    n = std::min<std::int64_t>({n, static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size())});
    k = std::min(k, nei_t::slots);
    if (n < 1 || k < 1) return;
    s = std::clamp<std::int64_t>(s, 1, n);
    search w{x, y, n, x0, y0, k};
    auto coincides = [&](std::int64_t i) {
        const double ex = x0 - w.xs(i), ey = y0 - w.ys(i);
        return ex * ex + ey * ey < tiny;
    };

    // Seed: the first point from s upwards, else from s - 1 downwards, that
    // does not coincide with the position.
    std::int64_t seed = 0, lower = 0, upper = 0;
    for (std::int64_t i = s; i <= n && seed == 0; ++i) {
        if (coincides(i)) coincident = i;
        else {
            seed = i;
            lower = s - 1;
            upper = i + 1;
        }
    }
    for (std::int64_t i = s - 1; i >= 1 && seed == 0; --i) {
        if (coincides(i)) coincident = i;
        else {
            seed = i;
            lower = i - 1;
            upper = n + 1;
        }
    }
    if (seed == 0) return;
    const double ex = x0 - w.xs(seed), ey = y0 - w.ys(seed);
    nei.index[static_cast<std::size_t>(k - 1)] = static_cast<std::int32_t>(seed);
    nei.distance[static_cast<std::size_t>(k - 1)] = ex * ex + ey * ey;
    double t = ex * ex + ey * ey;
    int held = 1;

    search::cursor lo{lower, -1, 0, 0}, up{upper, +1, 0, 0};
    w.look(lo);
    w.look(up);
    while (!search::exhausted(lo) || !search::exhausted(up)) {
        if (!search::exhausted(up) && up.dx2 < tiny && up.dy2 < tiny) {
            coincident = up.i;
            w.skip(up, t);
            continue;
        }
        if (!search::exhausted(lo) && lo.dx2 < tiny && lo.dy2 < tiny) {
            coincident = lo.i;
            w.skip(lo, t);
            continue;
        }
        const bool upper_side = up.dx2 <= lo.dx2;
        search::cursor &c = upper_side ? up : lo;
        const double d = c.dx2 + c.dy2;
        if (held < k) {
            ++held;
            w.insert(k - held + 1, c.i, d);
            t = w.dist(k - held + 1);
            w.step(c);
            continue;
        }
        if (c.dx2 > t) break;
        if (upper_side ? d < t : d <= t) {
            w.insert(1, c.i, d);
            t = w.dist(1);
        }
        w.skip(c, t);
    }
    // With fewer points than slots the slots are not all this search's.
    if (mode != 1 || held < k) return;

    // Do the neighbours surround the position, or lie on one line through it?
    const std::int64_t nearest = nei.index[static_cast<std::size_t>(k - 1)];
    const double r = std::sqrt(w.dist(k));
    const double ux = (x0 - w.xs(nearest)) / r, uy = (y0 - w.ys(nearest)) / r;
    for (int j = 1; j < k; ++j) {
        const std::int64_t i = nei.index[static_cast<std::size_t>(j - 1)];
        if (w.sine2(ux, uy, w.xs(i), w.ys(i), w.dist(j)) > 0.09) return;
    }
    // They lie on one line: look for the nearest point off it for slot 1.
    const double kept = w.dist(1);
    nei.distance[0] = far;
    bool found = false;
    auto move = [&](search::cursor &c) {
        do c.i += c.step;
        while (c.i >= 1 && c.i <= n && w.xs(c.i) == x0);
        w.look(c);
    };
    lo = {lower, -1, 0, 0};
    up = {upper, +1, 0, 0};
    w.look(lo);
    w.look(up);
    while (!search::exhausted(lo) || !search::exhausted(up)) {
        search::cursor &c = up.dx2 <= lo.dx2 ? up : lo;
        const double d = c.dx2 + c.dy2;
        if (w.sine2(ux, uy, w.xs(c.i), w.ys(c.i), d) > 0.09) {
            if (nei.distance[0] <= c.dx2) break;
            if (d < nei.distance[0]) {
                nei.distance[0] = d;
                nei.index[0] = static_cast<std::int32_t>(c.i);
                found = true;
            }
        }
        move(c);
    }
    if (!found) nei.distance[0] = kept;
}
