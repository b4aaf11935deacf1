#pragma once
// The small core of the plotting library's map side that the kernel uses:
// the regular grid, the projection and coordinate-system state, the contour
// level count, runs of unblanked values, polygon clipping to the plot box,
// and the entry points of the map commands (KURVO2\, KURVO3\ and CORNERS).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imageio/wcs/wcs_projection.h"

// The regular grid: nx by ny floats, first index fastest, owned or a view
// of an outside array.
struct kurvo_rg_t {
    std::int32_t status = 1000;   // 1000: no grid loaded
    std::int32_t nx = 0, ny = 0;
    std::vector<float> owned;
    float *data = nullptr;
    // X reference pixel, X value there, X increment, then the same for Y.
    std::array<double, 6> conv{};
    float rgmin = 0, rgmax = 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::array<std::int64_t, 2> dims{};  // the shape the variable RG shows
};
extern kurvo_rg_t kurvo_rg;

struct kurvo_wcs_t {
    qwcs_projection gproj;
    std::int32_t i_system = 1;     // 1 UNKNOWN, 2 EQUATORIAL, 3 GALACTIC, 4 HORIZONTAL, 5 ICRS
    float i_equinox = -1000.0f;    // -1000: unset
    std::int32_t u_angle = 4;      // 1 second, 2 minute, 3 degree, 4 radian
    double ramin = 0, ramax = 0, decmin = 0, decmax = 0;
    std::array<double, 6> axrem{}, ayrem{};
};
extern kurvo_wcs_t kurvo_wcs;

struct kurvo_contours_t {
    std::int32_t ncl = 0;
};
extern kurvo_contours_t kurvo_contours;

// The next run of valid values from index next (1-based; 1 at first):
// first index and length (0 when none is left); next 0 after the last run.
void find_blank8(const double *values, double bval, double eval, std::int64_t n, std::int64_t &first,
                 std::int64_t &count, std::int64_t &next);
void find_blank4(const float *values, float bval, float eval, std::int64_t n, std::int64_t &first,
                 std::int64_t &count, std::int64_t &next);

// Clips a closed polygon of n page points to the plot box into xout, yout
// (capacity `capacity` points); n becomes the output count.
void clip_poly(int &n, const float *x, const float *y, float *xout, float *yout, int capacity);

// The derived constants of the projection, after it or the limits changed.
void setrem();

// The grid owned by the library (nx by ny), a view of an outside array, or none.
void reallocate_rgdata(std::int32_t nx, std::int32_t ny, bool &error);
void reassociate_rgdata(float *array, std::int32_t nx, std::int32_t ny, bool &error);
void deallocate_rgdata(bool &error);

// Command handlers of the map side.
void conmap(const std::string &line, bool &error);
void level(const std::string &line, bool &error);
void kurvo_extrema(const std::string &line, bool &error);
void kurvo_plot(const std::string &line, bool &error);
void kurvo_rgdata(const std::string &line, bool &error);
void threed(const std::string &line, bool &error);
void gridder(const std::string &line, bool &error);
void kurvo_write(const std::string &line, bool &error);
void ellipse(const std::string &line, bool &error);
void meanva(const std::string &line, bool &error);
void maskon(const std::string &line, bool &error);
void setgon(const std::string &line, bool &error);
void kurvo_convert(const std::string &line, bool &error);
void defpro(const std::string &line, bool &error);
void kurvo_grid(const std::string &line, bool &error);
void sampler(const std::string &line, bool &error);
void grwedge(const std::string &line, bool &error);
void kurvo_corners(const std::string &line, bool &error);
void run_kurvo3(const std::string &line, std::string_view command, bool &error);
void kurvo3_close();

void kurvo_maps_reset_for_tests();
