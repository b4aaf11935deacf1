#pragma once
// Unweighted least-squares straight lines y = a + b x and the distance of a
// sample, along the horizontal offset axis, from a line through a centre at
// a position angle. Sums are taken in element order, each partial sum
// rounded to 8 bytes; a denominator of magnitude 1.0e-35 or less counts as 0.
#include <cstdint>
#include <span>

// a and b; a vanishing denominator prints "linRegr1: DENOMIN = 0 !" and gives a = 0, b = 1.
void milinregr1(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b);
// a, b, their standard errors and the correlation coefficient r (1 for a
// constant y). The flag is reset to 0 and set to 1 with "linRegr3: DENOMINC
// = 0 !" when the correlation denominator vanishes. Fewer than three points
// or equal x give errors that are not numbers.
void milinregr3(std::span<const double> x, std::span<const double> y, std::int64_t n, double &a, double &b,
                double &siga, double &sigb, double &r, int &flag);
// a and b over the points whose x and y both pass the blanking window. Flag
// 1 no point, 2 one point ("linRegr5: Only blanked data !", "linRegr5: Only 1
// not blanked data point !" when verbose), 3 vanishing denominator
// ("linRegr5: DENOMIN = 0 !", a and b unchanged), 0 otherwise.
void milinregr5(std::span<const double> x, std::span<const double> y, std::int64_t n, double lo, double hi,
                bool verbose, double &a, double &b, int &flag);

// Terms of the distance routine, filled by its callers: with delta the
// second coordinate of the centre and phi the latitude of the telescope
// (radians).
struct karven_ang2_t {
    double sindelta{};
    double cosdelta{};
    double sinphi{};
    double cosphi{};
    double sindelta_sinphi{};
    double cosdelta_cosphi{};
    double tandelta{};
};
extern karven_ang2_t ang2;
// Fills ang2 from delta and phi in radians.
void karven_ang2_fill(double delta, double phi);

// Signed distance along the horizontal offset axis of the sample at offsets
// (dx, dy) from the line through the centre (xc, yc) at position angle pa,
// for the projection centre (xp, yp) whose first coordinate is ra0, at the
// sidereal time lst (pa, ra0, lst in radians; the others in one linear
// unit); 1.0e38 when the line runs along the axis.
void miazdist(double xc, double yc, double pa, double ra0, double xp, double yp, double lst, double dx, double dy,
              double &dist);
