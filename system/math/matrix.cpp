#include "system/math/matrix.h"

#include <cmath>

#include "system/math/polygon_inside.h"

void eulmat(double psi, double theta, double phi, double m[9]) {
    const double cps = std::cos(psi), sps = std::sin(psi);
    const double cth = std::cos(theta), sth = std::sin(theta);
    const double cph = std::cos(phi), sph = std::sin(phi);
    // m(i,j) at (i-1) + 3(j-1)
    m[0] = cps * cph - sps * cth * sph;
    m[1] = -cps * sph - sps * cth * cph;
    m[2] = sps * sth;
    m[3] = sps * cph + cps * cth * sph;
    m[4] = cps * cth * cph - sps * sph;
    m[5] = -cps * sth;
    m[6] = sth * sph;
    m[7] = sth * cph;
    m[8] = cth;
}

void mulmat(const double a[9], const double b[9], double c[9]) {
    double r[9];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += b[i + 3 * k] * a[k + 3 * j];
            r[i + 3 * j] = s;
        }
    for (int k = 0; k < 9; ++k)
        c[k] = r[k];
}

void matvec(const double x[3], const double m[9], double y[3]) {
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m[i] * x[0] + m[i + 3] * x[1] + m[i + 6] * x[2];
    for (int i = 0; i < 3; ++i)
        y[i] = r[i];
}

void transp(const double a[9], double b[9]) {
    double r[9];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            r[j + 3 * i] = a[i + 3 * j];
    for (int k = 0; k < 9; ++k)
        b[k] = r[k];
}

void matinv3(const double a[9], double b[9]) {
    auto A = [a](int i, int j) { return a[(i - 1) + 3 * (j - 1)]; };
    const double d = A(1, 1) * A(2, 2) * A(3, 3) - A(1, 1) * A(2, 3) * A(3, 2) -
                     A(1, 2) * A(2, 1) * A(3, 3) + A(1, 2) * A(2, 3) * A(3, 1) +
                     A(1, 3) * A(2, 1) * A(3, 2) - A(1, 3) * A(2, 2) * A(3, 1);
    // b(i,j) = cofactor of a(j,i) / d
    double r[9];
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            // cofactor of a(j,i): remove row j, column i
            int r0 = j == 1 ? 2 : 1, r1 = j == 3 ? 2 : 3;
            int c0 = i == 1 ? 2 : 1, c1 = i == 3 ? 2 : 3;
            double minor = A(r0, c0) * A(r1, c1) - A(r0, c1) * A(r1, c0);
            double cof = ((i + j) % 2 == 0) ? minor : -minor;
            r[(i - 1) + 3 * (j - 1)] = cof / d;
        }
    for (int k = 0; k < 9; ++k)
        b[k] = r[k];
}

bool gr8_in(double x, double y, int32_t n, const double *poly, const double box[5],
            int32_t ldpoly) {
    const int64_t ld = ldpoly > 0 ? ldpoly : int64_t(n) + 1;
    return qmath_polygon_inside(x, y, n, poly, poly + ld, poly + 2 * ld, poly + 3 * ld, box[1], box[2], box[3],
                                box[4], [](double v) { return v == 0; });
}
