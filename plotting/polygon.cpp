#include "plotting/polygon.h"

#include <algorithm>

namespace kurvo_poly {
constinit kurvo_polygon gpoly{};
}  // namespace kurvo_poly

bool kurvo_poly_isnull() { return kurvo_poly::gpoly.nxy < 3; }

void kurvo_poly_get(kurvo_polygon &poly) { poly = kurvo_poly::gpoly; }

const kurvo_polygon &kurvo_poly_current() { return kurvo_poly::gpoly; }

void kurvo_poly_complete(kurvo_polygon &p) {
    const int n = std::clamp(p.nxy, 0, kurvo_polygon::max_vertices);
    p.x[static_cast<std::size_t>(n)] = p.x[0];
    p.y[static_cast<std::size_t>(n)] = p.y[0];
    p.x_min = p.x_max = p.x[0];
    p.y_min = p.y_max = p.y[0];
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        p.x_min = std::min(p.x_min, p.x[k]);
        p.x_max = std::max(p.x_max, p.x[k]);
        p.y_min = std::min(p.y_min, p.y[k]);
        p.y_max = std::max(p.y_max, p.y[k]);
        p.dx[k] = p.x[k + 1] - p.x[k];
        p.dy[k] = p.y[k + 1] - p.y[k];
    }
    p.x_outside = p.x_min - 0.01 * (p.x_max - p.x_min);
}

void kurvo_poly_set(std::span<const double> x, std::span<const double> y, bool &error) {
    if (x.size() != y.size() || x.size() > static_cast<std::size_t>(kurvo_polygon::max_vertices)) {
        error = true;
        return;
    }
    kurvo_polygon &p = kurvo_poly::gpoly;
    std::copy(x.begin(), x.end(), p.x.begin());
    std::copy(y.begin(), y.end(), p.y.begin());
    p.nxy = static_cast<std::int32_t>(x.size());
    kurvo_poly_complete(p);
}
