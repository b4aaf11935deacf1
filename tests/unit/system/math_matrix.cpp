#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_capture.h"
#include "system/math/matrix.h"
#include "system/math/message.h"
#include "system/message.h"

namespace {

const double ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(MathMatrix, EulerRotations) {
    double m[9];
    eulmat(0, 0, 0, m);
    for (int k = 0; k < 9; ++k)
        EXPECT_DOUBLE_EQ(m[k], ident[k]);
    eulmat(M_PI / 2, 0, 0, m);
    EXPECT_NEAR(m[0 + 3 * 1], 1.0, 1e-15);  // m(1,2)
    EXPECT_NEAR(m[1 + 3 * 0], -1.0, 1e-15); // m(2,1)
    // A general rotation: orthogonal, determinant 1, and m(3,1) = sin psi sin theta.
    eulmat(0.3, 1.1, -0.7, m);
    EXPECT_NEAR(m[2], std::sin(0.3) * std::sin(1.1), 1e-15);
    EXPECT_NEAR(m[7], std::sin(1.1) * std::cos(-0.7), 1e-15); // m(2,3)
    double t[9], p[9];
    transp(m, t);
    mulmat(m, t, p);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(p[k], ident[k], 1e-15);
}

TEST(MathMatrix, ProductsTransposeAndInverse) {
    const double a[9] = {2, 1, 0, -1, 3, 4, 5, 0, 1}; // by columns
    const double b[9] = {1, 2, 3, 0, 1, 4, 5, 6, 0};
    double c[9];
    mulmat(ident, b, c);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(c[k], b[k]);
    mulmat(a, ident, c);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(c[k], a[k]);
    // c = b . a, checked element by element.
    mulmat(a, b, c);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += b[i + 3 * k] * a[k + 3 * j];
            EXPECT_EQ(c[i + 3 * j], s);
        }
    double y[3];
    const double x[3] = {1, -2, 0.5};
    matvec(x, a, y);
    EXPECT_EQ(y[0], 2 * 1 + -1 * -2 + 5 * 0.5);
    EXPECT_EQ(y[2], 0 * 1 + 4 * -2 + 1 * 0.5);
    double t[9];
    transp(a, t);
    EXPECT_EQ(t[1], a[3]);
    double inv[9], p[9];
    matinv3(a, inv);
    mulmat(inv, a, p); // a . inv
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(p[k], ident[k], 1e-14);
    double r[9];
    eulmat(0.4, 0.9, 2.0, r);
    matinv3(r, inv);
    transp(r, t);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(inv[k], t[k], 1e-14);
    // In place: the output may be the input.
    double w[9];
    std::copy(a, a + 9, w);
    transp(w, w);
    EXPECT_EQ(w[1], a[3]);
}

TEST(MathMatrix, PointInPolygon) {
    // Unit square: rows x, y, dx, dy, row 5 repeating vertex 1, stored by columns.
    const double xs[5] = {0, 1, 1, 0, 0}, ys[5] = {0, 0, 1, 1, 0};
    std::vector<double> poly(20);
    for (int i = 0; i < 5; ++i) {
        poly[size_t(i)] = xs[i];
        poly[size_t(5 + i)] = ys[i];
        poly[size_t(10 + i)] = i < 4 ? xs[i + 1] - xs[i] : 0;
        poly[size_t(15 + i)] = i < 4 ? ys[i + 1] - ys[i] : 0;
    }
    const double box[5] = {0, 0, 1, 0, 1};
    struct c {
        double x, y;
        bool in;
    };
    for (const c &k : {c{0.5, 0.5, true}, c{1, 0.5, true}, c{1, 1, true}, c{0.5, 0, true},
                       c{0, 0.2, true}, c{2, 0.5, false}, c{0.5, -0.1, false}})
        EXPECT_EQ(gr8_in(k.x, k.y, 4, poly.data(), box), k.in) << k.x << "," << k.y;

    // A concave polygon (an L shape) with a table of more rows than needed.
    const double lx[7] = {0, 2, 2, 1, 1, 0, 0}, ly[7] = {0, 0, 1, 1, 2, 2, 0};
    const int ld = 9;
    std::vector<double> lp(size_t(4 * ld));
    for (int i = 0; i < 7; ++i) {
        lp[size_t(i)] = lx[i];
        lp[size_t(ld + i)] = ly[i];
        lp[size_t(2 * ld + i)] = i < 6 ? lx[i + 1] - lx[i] : 0;
        lp[size_t(3 * ld + i)] = i < 6 ? ly[i + 1] - ly[i] : 0;
    }
    const double lbox[5] = {0, 0, 2, 0, 2};
    EXPECT_TRUE(gr8_in(0.5, 1.5, 6, lp.data(), lbox, ld));
    EXPECT_TRUE(gr8_in(1.5, 0.5, 6, lp.data(), lbox, ld));
    EXPECT_FALSE(gr8_in(1.5, 1.5, 6, lp.data(), lbox, ld));
    EXPECT_TRUE(gr8_in(1.5, 1.0, 6, lp.data(), lbox, ld)); // on the inner edge
}

TEST(MathMessageChannel, SetIdReportsAtDebug) {
    MathMessages msgs;
    qmath_message_set_id(1);
    EXPECT_EQ(qmath_message_private.qmath_message_id, 1);
    EXPECT_EQ(msgs.all(), (std::vector<math_message>{
                              {seve.d, "qmath_message_set_id", "Now use id #  1"}}));
    qmath_message_set_id(0);
}

} // namespace
