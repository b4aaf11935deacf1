#include "karven/core/numerics/linsys.h"

#include <cmath>
#include <utility>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/report.h"

namespace {

// Determinant of a 3 x 3 matrix by cofactor expansion along its first
// row (the same value for a matrix read by rows or by columns).
double determinant3(const double (&m)[9]) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

} // namespace

void mimatrinv(std::span<double> a, int n, std::span<double> b, int m, double &determinant, int &error) {
    std::vector<int> ipivot, index;
    std::vector<double> pivot;
    error = 0;
    try {
        ipivot.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    } catch (...) {
        mimessage3("matrInv: Can't allocate IPIVOT");
        error = 1;
        return;
    }
    try {
        pivot.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0);
    } catch (...) {
        mimessage3("matrInv: Can't allocate PIVOT");
        error = 1;
        return;
    }
    try {
        index.assign(static_cast<std::size_t>(2 * std::max(n, 0)), 0);
    } catch (...) {
        mimessage3("matrInv: Can't allocate INDEX");
        error = 1;
        return;
    }
    const auto A = [&](int i, int j) -> double & { return a[static_cast<std::size_t>((j - 1) * n + i - 1)]; };
    const auto B = [&](int i, int j) -> double & { return b[static_cast<std::size_t>((j - 1) * n + i - 1)]; };
    const auto IP = [&](int j) -> int & { return ipivot[static_cast<std::size_t>(j - 1)]; };
    determinant = 1.0;
    int irow = 0, icolum = 0;
    for (int s = 1; s <= n; ++s) {
        double amax = 0.0;
        bool found = false;
        for (int j = 1; j <= n; ++j) {
            if (IP(j) == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (IP(k) > 1) return;  // a column chosen twice: singular
                if (IP(k) == 0 && std::fabs(A(j, k)) > amax) {
                    irow = j;
                    icolum = k;
                    amax = std::fabs(A(j, k));
                    found = true;
                }
            }
        }
        if (!found) {
            // Nothing but zeros left to pivot on.
            mimessage3("matrInv: Singular matrix !");
            determinant = 0.0;
            error = 1;
            return;
        }
        ++IP(icolum);
        if (irow != icolum) {
            determinant = -determinant;
            for (int l = 1; l <= n; ++l) std::swap(A(irow, l), A(icolum, l));
            for (int l = 1; l <= m; ++l) std::swap(B(irow, l), B(icolum, l));
        }
        index[static_cast<std::size_t>(2 * (s - 1))] = irow;
        index[static_cast<std::size_t>(2 * (s - 1) + 1)] = icolum;
        const double pv = A(icolum, icolum);
        pivot[static_cast<std::size_t>(s - 1)] = pv;
        determinant *= pv;
        A(icolum, icolum) = 1.0;
        for (int l = 1; l <= n; ++l) A(icolum, l) /= pv;
        for (int l = 1; l <= m; ++l) B(icolum, l) /= pv;
        for (int l1 = 1; l1 <= n; ++l1) {
            if (l1 == icolum) continue;
            const double t = A(l1, icolum);
            A(l1, icolum) = 0.0;
            for (int l = 1; l <= n; ++l) A(l1, l) -= A(icolum, l) * t;
            for (int l = 1; l <= m; ++l) B(l1, l) -= B(icolum, l) * t;
        }
    }
    for (int s = n; s >= 1; --s) {
        const int jrow = index[static_cast<std::size_t>(2 * (s - 1))];
        const int jcolum = index[static_cast<std::size_t>(2 * (s - 1) + 1)];
        if (jrow == jcolum) continue;
        for (int k = 1; k <= n; ++k) std::swap(A(k, jrow), A(k, jcolum));
    }
}

void misimq(std::span<double> a, std::span<double> b, int n, int &error) {
    if (n < 2) {
        mimessage3("simQ: Number of equations < 2 !");
        error = 3;
        return;
    }
    error = 0;
    const auto A = [&](int i, int j) -> double & { return a[static_cast<std::size_t>((j - 1) * n + i - 1)]; };
    const auto B = [&](int i) -> double & { return b[static_cast<std::size_t>(i - 1)]; };
    for (int j = 1; j <= n; ++j) {
        double biga = 0.0;
        int imax = j;
        for (int i = j; i <= n; ++i) {
            if (std::fabs(A(i, j)) > std::fabs(biga)) {
                biga = A(i, j);
                imax = i;
            }
        }
        if (std::fabs(biga) < 1.0e-35) {
            mimessage3("simQ: singular set of equations !");
            error = 4;
            return;
        }
        for (int k = j; k <= n; ++k) {
            const double save = A(imax, k);
            A(imax, k) = A(j, k);
            A(j, k) = save / biga;
        }
        const double save = B(imax);
        B(imax) = B(j);
        B(j) = save / biga;
        if (j == n) break;
        for (int r = j + 1; r <= n; ++r) {
            for (int k = j + 1; k <= n; ++k) A(r, k) -= A(r, j) * A(j, k);
            B(r) -= B(j) * A(r, j);
        }
    }
    for (int i = n - 1; i >= 1; --i)
        for (int k = i + 1; k <= n; ++k) B(i) -= A(i, k) * B(k);
}

void misolvele3(std::span<const double, 3> x, std::span<const double, 3> y, double &c2, double &c1, double &c0,
                int &error) {
    double m[9];
    for (int i = 0; i < 3; ++i) {
        m[i] = 1.0;
        m[3 + i] = x[static_cast<std::size_t>(i)];
        m[6 + i] = x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)];
    }
    const double d = determinant3(m);
    if (std::fabs(d) < 1.0e-35) {
        mimessage3("solvEle3: Singular matrix !");
        for (int i = 0; i < 3; ++i) numerics_terminal("*", {m[i], m[3 + i], m[6 + i]});
        error = 1;
        return;
    }
    double r[3];
    for (int col = 0; col < 3; ++col) {
        double t[9];
        for (int k = 0; k < 9; ++k) t[k] = m[k];
        for (int i = 0; i < 3; ++i) t[3 * col + i] = y[static_cast<std::size_t>(i)];
        r[col] = determinant3(t) / d;
    }
    c0 = r[0];
    c1 = r[1];
    c2 = r[2];
}

void mimatrmul(std::span<const double> p, std::span<const double> q, std::span<double> r, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k)
                s += p[static_cast<std::size_t>(i * n + k)] * q[static_cast<std::size_t>(k * n + j)];
            r[static_cast<std::size_t>(i * n + j)] = s;
        }
}
