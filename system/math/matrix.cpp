#include "system/math/matrix.h"

#include <cmath>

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
    if (x < box[1] || x > box[2] || y < box[3] || y > box[4])
        return false;
    const int64_t ld = ldpoly > 0 ? ldpoly : int64_t(n) + 1;
    const double *px = poly, *py = poly + ld, *pdx = poly + 2 * ld, *pdy = poly + 3 * ld;
    int64_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double xi = px[i], yi = py[i], dx = pdx[i], dy = pdy[i];
        if (x == xi && y == yi)
            return true;
        const double ynext = py[i + 1];
        if (!((y >= yi && y <= ynext) || (y >= ynext && y <= yi)))
            continue;
        if (dx == 0) {
            if (xi < x)
                ++count;
            else if (xi == x)
                return true;
            continue;
        }
        const double s = dy / dx;
        if (s == 0) {
            const double xnext = px[i + 1];
            if ((x >= xi && x <= xnext) || (x >= xnext && x <= xi))
                return true;
            continue;
        }
        const double xc = (y - yi) / s + xi;
        if (xc < x)
            ++count;
        else if (xc == x)
            return true;
    }
    return count % 2 == 1;
}
