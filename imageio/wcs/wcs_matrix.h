#pragma once
// 3x3 rotation matrices of the coordinate conversions: nine doubles stored by
// columns, m(i,j) at (i-1) + 3(j-1).
#include <cmath>

// Rotation of Euler angles: Rz(phi) Rx(theta) Rz(psi), mapping the
// coordinates of a vector in the old frame to those in the new frame.
inline void qwcs_eulmat(double psi, double theta, double phi, double m[9])
{
    const double cps = std::cos(psi), sps = std::sin(psi);
    const double cth = std::cos(theta), sth = std::sin(theta);
    const double cph = std::cos(phi), sph = std::sin(phi);
    // Column 1, then 2, then 3.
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

// c = b a (a applied first).
inline void qwcs_mulmat(const double a[9], const double b[9], double c[9])
{
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i + 3 * j] = b[i] * a[3 * j] + b[i + 3] * a[1 + 3 * j] + b[i + 6] * a[2 + 3 * j];
    for (int k = 0; k < 9; ++k)
        c[k] = r[k];
}

// y = m x.
inline void qwcs_matvec(const double x[3], const double m[9], double y[3])
{
    const double r0 = m[0] * x[0] + m[3] * x[1] + m[6] * x[2];
    const double r1 = m[1] * x[0] + m[4] * x[1] + m[7] * x[2];
    const double r2 = m[2] * x[0] + m[5] * x[1] + m[8] * x[2];
    y[0] = r0;
    y[1] = r1;
    y[2] = r2;
}

inline void qwcs_unit_matrix(double m[9])
{
    for (int k = 0; k < 9; ++k)
        m[k] = (k % 4 == 0) ? 1.0 : 0.0;
}
