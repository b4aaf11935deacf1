// The map side's core used by the kernel: grid storage and its variables,
// the projection's derived constants, runs of valid values, polygon clipping.
#include "plotting/maps/maps.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "plotting/kernel/state.h"
#include "plotting/package.h"
#include "system/message.h"
#include "system/sysio.h"

kurvo_rg_t kurvo_rg;
kurvo_wcs_t kurvo_wcs;
kurvo_contours_t kurvo_contours;

namespace {
template <class T>
void find_blank(const T *v, T bval, T eval, std::int64_t n, std::int64_t &first, std::int64_t &count,
                std::int64_t &next) {
    count = 0;
    first = 0;
    if (next < 1) next = 1;
    auto valid = [&](std::int64_t i) {
        const T x = v[i - 1];
        return x == x && std::fabs(x - bval) > eval;
    };
    std::int64_t i = next;
    while (i <= n && !valid(i)) ++i;
    if (i > n) {
        next = 0;
        return;
    }
    first = i;
    while (i <= n && valid(i)) ++i;
    count = i - first;
    while (i <= n && !valid(i)) ++i;
    next = i > n ? 0 : i;
}

void delete_grid_variables(bool with_sizes) {
    bool e = false;
    zib_delvariable("RG", false, e);
    if (with_sizes) {
        e = false;
        zib_delvariable("NXRG", false, e);
        e = false;
        zib_delvariable("NYRG", false, e);
    }
}

void define_grid_variables(bool &error) {
    delete_grid_variables(true);
    zib_def_inte("NXRG", kurvo_rg.nx, 0, 0, true, error);
    if (!error) zib_def_inte("NYRG", kurvo_rg.ny, 0, 0, true, error);
    kurvo_rg.dims = {kurvo_rg.nx, kurvo_rg.ny};
    if (!error && kurvo_rg.data) zib_def_real_addr("RG", kurvo_rg.data, 2, kurvo_rg.dims.data(), false, error);
}

void not_available(std::string_view routine, bool &error) {
    kurvo_message(seve.e, routine, "not available in this build");
    error = true;
}
} // namespace

void find_blank8(const double *values, double bval, double eval, std::int64_t n, std::int64_t &first,
                 std::int64_t &count, std::int64_t &next) {
    find_blank(values, bval, eval, n, first, count, next);
}
void find_blank4(const float *values, float bval, float eval, std::int64_t n, std::int64_t &first,
                 std::int64_t &count, std::int64_t &next) {
    find_blank(values, bval, eval, n, first, count, next);
}

// Sutherland and Hodgman: the polygon is cut by each edge of the box in turn.
void clip_poly(int &n, const float *x, const float *y, float *xout, float *yout, int capacity) {
    const auto &K = kurvo01;
    std::vector<float> ax(x, x + std::max(n, 0)), ay(y, y + std::max(n, 0)), bx, by;
    bool exhausted = false;
    for (int edge = 0; edge < 4 && !ax.empty(); ++edge) {
        auto inside = [&](float px, float py) {
            switch (edge) {
            case 0: return px >= K.box_xmin;
            case 1: return px <= K.box_xmax;
            case 2: return py >= K.box_ymin;
            default: return py <= K.box_ymax;
            }
        };
        auto crossing = [&](float x1, float y1, float x2, float y2, float &cx, float &cy) {
            if (edge < 2) {
                const float e = edge == 0 ? K.box_xmin : K.box_xmax;
                cx = e;
                cy = y1 + (y2 - y1) * (e - x1) / (x2 - x1);
            } else {
                const float e = edge == 2 ? K.box_ymin : K.box_ymax;
                cy = e;
                cx = x1 + (x2 - x1) * (e - y1) / (y2 - y1);
            }
        };
        bx.clear();
        by.clear();
        const std::size_t m = ax.size();
        for (std::size_t i = 0; i < m; ++i) {
            const std::size_t j = (i + m - 1) % m;  // previous point
            const bool in_i = inside(ax[i], ay[i]), in_j = inside(ax[j], ay[j]);
            float cx = 0, cy = 0;
            if (in_i) {
                if (!in_j) {
                    crossing(ax[j], ay[j], ax[i], ay[i], cx, cy);
                    bx.push_back(cx);
                    by.push_back(cy);
                }
                bx.push_back(ax[i]);
                by.push_back(ay[i]);
            } else if (in_j) {
                crossing(ax[j], ay[j], ax[i], ay[i], cx, cy);
                bx.push_back(cx);
                by.push_back(cy);
            }
        }
        ax.swap(bx);
        ay.swap(by);
    }
    int out = static_cast<int>(ax.size());
    if (out > capacity) {
        exhausted = true;
        out = std::max(capacity, 0);
    }
    std::copy_n(ax.begin(), out, xout);
    std::copy_n(ay.begin(), out, yout);
    if (exhausted) kurvo_message(seve.e, "CLIP", "Clipping buffer exhausted");
    n = out;
}

void setrem() {
    auto &W = kurvo_wcs;
    const auto &K = kurvo01;
    const double xs[6] = {std::max(K.user_xmin, K.user_xmax), std::max(K.user_xmin, K.user_xmax), 0, 0,
                          std::min(K.user_xmin, K.user_xmax), std::min(K.user_xmin, K.user_xmax)};
    const double ys[6] = {std::min(K.user_ymin, K.user_ymax), std::max(K.user_ymin, K.user_ymax),
                          std::min(K.user_ymin, K.user_ymax), std::max(K.user_ymin, K.user_ymax),
                          std::min(K.user_ymin, K.user_ymax), std::max(K.user_ymin, K.user_ymax)};
    if (W.gproj.ptyp == qwcs_proj_none) {
        // Without a projection the user coordinates are the absolute ones.
        for (int i = 0; i < 6; ++i) {
            W.axrem[std::size_t(i)] = xs[i];
            W.ayrem[std::size_t(i)] = ys[i];
        }
    } else {
        rel_to_abs_1dn8(W.gproj, xs, ys, W.axrem.data(), W.ayrem.data(), 6);
    }
    W.ramin = *std::min_element(W.axrem.begin(), W.axrem.end());
    W.ramax = *std::max_element(W.axrem.begin(), W.axrem.end());
    W.decmin = *std::min_element(W.ayrem.begin(), W.ayrem.end());
    W.decmax = *std::max_element(W.ayrem.begin(), W.ayrem.end());
}

void reallocate_rgdata(std::int32_t nx, std::int32_t ny, bool &error) {
    auto &G = kurvo_rg;
    const std::size_t need = std::size_t(std::max(nx, 0)) * std::size_t(std::max(ny, 0));
    delete_grid_variables(false);
    try {
        if (G.owned.size() != need) {
            std::vector<float>().swap(G.owned);
            G.owned.resize(need);
        }
    } catch (const std::bad_alloc &) {
        G.data = nullptr;
        G.nx = G.ny = 0;
        failed_allocate("RGDATA", "RG", 1, error);
        return;
    }
    G.data = G.owned.data();
    G.nx = nx;
    G.ny = ny;
    G.status = 0;
    define_grid_variables(error);
}

void reassociate_rgdata(float *array, std::int32_t nx, std::int32_t ny, bool &error) {
    auto &G = kurvo_rg;
    delete_grid_variables(false);
    std::vector<float>().swap(G.owned);
    G.data = array;
    G.nx = nx;
    G.ny = ny;
    G.status = 0;
    define_grid_variables(error);
}

void deallocate_rgdata(bool & /*error*/) {
    auto &G = kurvo_rg;
    delete_grid_variables(true);
    std::vector<float>().swap(G.owned);
    G.data = nullptr;
    G.nx = G.ny = 0;
    G.status = 1000;
}

// The map commands come with the map side of the library.
void conmap(const std::string &, bool &error) { not_available("RGMAP", error); }
void level(const std::string &, bool &error) { not_available("LEVELS", error); }
void kurvo_extrema(const std::string &, bool &error) { not_available("EXTREMA", error); }
void kurvo_plot(const std::string &, bool &error) { not_available("PLOT", error); }
void kurvo_rgdata(const std::string &, bool &error) { not_available("RGDATA", error); }
void threed(const std::string &, bool &error) { not_available("PERSPECTIVE", error); }
void gridder(const std::string &, bool &error) { not_available("RANDOM_MAP", error); }
void kurvo_write(const std::string &, bool &error) { not_available("WRITE", error); }
void ellipse(const std::string &, bool &error) { not_available("ELLIPSE", error); }
void meanva(const std::string &, bool &error) { not_available("MEAN", error); }
void maskon(const std::string &, bool &error) { not_available("MASK", error); }
void setgon(const std::string &, bool &error) { not_available("POLYGON", error); }
void kurvo_convert(const std::string &, bool &error) { not_available("CONVERT", error); }
void defpro(const std::string &, bool &error) { not_available("PROJECTION", error); }
void kurvo_grid(const std::string &, bool &error) { not_available("GRID", error); }
void sampler(const std::string &, bool &error) { not_available("RESAMPLE", error); }
void grwedge(const std::string &, bool &error) { not_available("WEDGE", error); }
void kurvo_corners(const std::string &, bool &error) { not_available("CORNERS", error); }
void run_kurvo3(const std::string &, std::string_view command, bool &error) {
    not_available(command.empty() ? std::string_view("KURVO3") : command, error);
}
void kurvo3_close() {}

void kurvo_maps_reset_for_tests() {
    kurvo_rg = kurvo_rg_t{};
    kurvo_wcs = kurvo_wcs_t{};
    kurvo_contours = kurvo_contours_t{};
}
