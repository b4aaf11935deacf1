#pragma once
// The module storage of the contouring library (one copy per process).
#include <array>
#include <cstdint>

struct qcont_contour_t {
    // Contouring.
    std::array<float, 40> clev{};
    std::int32_t ncl = 0;
    float qlev = 1;
    float cv = 0;
    std::int32_t ix = 0, iy = 0, idx = 0, idy = 0, is = 0, iss = 0;
    std::int32_t np2 = 0, nr = 0;
    std::int32_t ioffp = 0;
    float spval = 0, epsval = 0;
    // Gridding.
    std::int32_t ncp = 4, ncpsz = 25;
    bool repeat = false, loaded = false, look = true, pldvls = false;
    std::int32_t irec = 1, nt = 0, nl = 0, itpv = 0, nit = 0;
    std::int32_t ixmax = 0, iymax = 0;
    float xstart = 0, xstep = 1, ystart = 0, ystep = 1;
};
extern qcont_contour_t qcont_contour;

struct qcont_gridder_t {
    bool lextrp = false;
    float rblank = 0;
};
extern qcont_gridder_t qcont_gridder;
