#include "karven/core/numerics/polyfit.h"

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/extremes.h"
#include "karven/core/numerics/report.h"

namespace {

// ---- one variable ---------------------------------------------------------

// Where the messages of a one-variable fit go and how they read.
struct line_reports {
    const char *prefix;  // "polyFit1" or "polyFit12"
    bool terminal_only;
    const char *data;  // the text before the data count
    void text(const std::string &t) const {
        if (terminal_only) {
            std::cout << t << '\n';
            std::cout.flush();
        } else {
            mimessage3(t);
        }
    }
    void counts(std::initializer_list<zfmt_item> items) const {
        if (terminal_only) numerics_terminal("*", items);
        else numerics_both("*", items);
    }
};

template <class T> bool obtain(std::vector<T> &v, std::size_t n) {
    try {
        v.assign(n, T{});
    } catch (...) {
        return false;
    }
    return true;
}

// Forsythe's orthogonal polynomials: u1 holds p_k(t) sqrt(w) at the points,
// fit the accumulated curve; then the Clenshaw sum at every point. weight(j)
// is the weight of point j (0-based).
template <class Weight>
void poly_line(std::span<const double> x, std::span<const double> y, std::span<double> fit, int n, int degree,
               int &flag, Weight weight, const line_reports &rep) {
    std::vector<double> u1, u2;
    const auto nn = static_cast<std::size_t>(std::max(n, 0));
    if (!obtain(u1, nn)) {
        rep.text(std::string(rep.prefix) + ": Can't allocate U1");
        flag = 1;
        return;
    }
    if (!obtain(u2, nn)) {
        rep.text(std::string(rep.prefix) + ": Can't allocate U2");
        flag = 1;
        return;
    }
    const double x0 = n > 0 ? x[0] : 0.0;
    double sw = 0, swt = 0, swy = 0;
    int usable = 0;
    for (std::size_t j = 0; j < nn; ++j) {
        const double w = weight(j);
        const double t = x[j] - x0;
        u1[j] = std::sqrt(w);
        fit[j] = std::sqrt(w) * y[j];
        sw += w;
        swt += w * t;
        swy += w * y[j];
        if (w > 1.0e-35) ++usable;
    }
    if (usable < 1) {
        rep.text(std::string(rep.prefix) + ": No usable data !");
        rep.counts({rep.data, n});
        flag = 2;
        return;
    }
    if (degree >= usable) {
        rep.text(std::string(rep.prefix) + ": Not sufficient usable data !");
        if (rep.terminal_only) rep.counts({rep.data, n});
        else rep.counts({rep.data, n, " nUdat", usable, " order", degree});
        flag = 3;
        return;
    }
    std::vector<double> alpha, beta, c, g;
    const auto nc = static_cast<std::size_t>(degree + 1);
    const char *names[] = {"A", "B", "C", "G"};
    std::vector<double> *vectors[] = {&alpha, &beta, &c, &g};
    for (int v = 0; v < 4; ++v) {
        if (!obtain(*vectors[v], nc)) {
            rep.text(std::string(rep.prefix) + ": Can't allocate " + names[v]);
            flag = 1;
            return;
        }
    }
    alpha[0] = swt / sw;
    beta[0] = 0.0;
    c[0] = swy / sw;
    g[0] = 1.0 / sw;
    for (int k = 0; k < degree; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        double p = 0, q = 0, t = 0;
        for (std::size_t j = 0; j < nn; ++j) {
            fit[j] = fit[j] + c[kk] * u1[j];
            const double v = (x[j] - x0 - alpha[kk]) * u1[j] - beta[kk] * u2[j];
            u2[j] = u1[j];
            u1[j] = v;
            p += (x[j] - x0) * (v * v);
            q += v * v;
            t += fit[j] * v;
        }
        alpha[kk + 1] = p / q;
        c[kk + 1] = t / q;
        beta[kk + 1] = q * g[kk];
        g[kk + 1] = 1.0 / q;
    }
    for (std::size_t j = 0; j < nn; ++j) {
        const double t = x[j] - x0;
        double b2 = 0.0, b1 = c[static_cast<std::size_t>(degree)];
        for (int k = degree - 1; k >= 0; --k) {
            const auto kk = static_cast<std::size_t>(k);
            const double b0 = c[kk] + (t - alpha[kk]) * b1 - beta[kk + 1] * b2;
            b2 = b1;
            b1 = b0;
        }
        fit[j] = b1;
    }
    flag = 0;
}

// ---- surfaces -------------------------------------------------------------

struct surface_shape {
    int nt;  // terms
    int f;   // terms + 1 (the augmented column)
};

surface_shape shape_of(int degree) {
    const int nt = (degree * degree + 3 * degree + 2) / 2;
    return {nt, nt + 1};
}

// The size checks (codes first, first + 1, first + 2) and the ranges in X
// and Y (4, 5); every check runs, the flag keeps the last failure.
void surface_checks(const std::string &prefix, bool grid, int degree, long asize, long vsize, long csize, int first,
                    double xmin, double xmax, double ymin, double ymax, int &flag) {
    const auto [nt, f] = shape_of(degree);
    const std::string pad = grid ? " " : "";
    const auto size_check = [&](bool bad, const char *condition, long size, int code) {
        if (!bad) return;
        mimessage3(prefix + ": Max. allowed order N must:");
        numerics_terminal("*", {pad + condition, static_cast<int>(size)});
        flag = code;
    };
    size_check(asize < static_cast<long>(nt) * f, "           (N*N+3N+2)/2*[(N*N+3N+2)/2+1] <=", asize, first);
    size_check(static_cast<long>(f) * f >= vsize, "           [(N*N+3N+2)/2+1]^2+1 <=", vsize, first + 1);
    size_check(csize < f, "           (N*N + 3N + 2)/2 + 1 <=", csize, first + 2);
    if (xmax - xmin <= 1.0e-35) {
        mimessage3(prefix + ": No range in X !");
        flag = 4;
    }
    if (ymax - ymin <= 1.0e-35) {
        mimessage3(prefix + ": No range in Y !");
        flag = 5;
    }
}

// Normal equations of the surface: add(point) receives the scaled X, Y, S.
class normal_equations {
public:
    normal_equations(double *a, double *v, int degree) : a_(a), v_(v), degree_(degree), sh_(shape_of(degree)) {
        std::fill(a_, a_ + static_cast<long>(sh_.nt) * sh_.f, 0.0);
    }
    void add(double X, double Y, double S) {
        int r = 0;
        double xp = 1.0;
        for (int p = 0; p <= degree_; ++p) {
            double yq = 1.0;
            for (int q = 0; q <= degree_ - p; ++q) {
                v_[r++] = xp * yq;
                yq *= Y;
            }
            xp *= X;
        }
        v_[sh_.nt] = S;
        for (int i = 0; i < sh_.nt; ++i) {
            double *row = a_ + static_cast<long>(i) * sh_.f;
            const double vi = v_[i];
            for (int q = 0; q < sh_.f; ++q) row[q] += vi * v_[q];
        }
    }
    // Crout's decomposition without pivoting and the back substitution;
    // false on a diagonal element below 1.0e-35.
    bool solve(double *c) {
        const int nt = sh_.nt, F = sh_.f;
        const auto A = [&](int i, int q) -> double & { return a_[static_cast<long>(i - 1) * F + (q - 1)]; };
        for (int i = 1; i <= nt; ++i) {
            for (int q = 1; q <= F; ++q) {
                double s = 0.0;
                for (int p = 1; p < std::min(i, q); ++p) s += A(i, p) * A(p, q);
                if (q <= i) {
                    A(i, q) = A(i, q) - s;
                } else {
                    if (std::fabs(A(i, i)) < 1.0e-35) return false;
                    A(i, q) = (A(i, q) - s) / A(i, i);
                }
            }
        }
        c[nt - 1] = A(nt, F);
        for (int r = nt - 1; r >= 1; --r) {
            double s = A(r, F);
            for (int q = r + 1; q <= nt; ++q) s -= A(r, q) * c[q - 1];
            c[r - 1] = s;
        }
        return true;
    }

private:
    double *a_;
    double *v_;
    int degree_;
    surface_shape sh_;
};

bool counts(double v, double lo, double hi) { return v < lo || v > hi; }

// The grid fits of 8 and 4 bytes: checks, extremes of the grid, the normal
// equations over the window, the solution.
template <class T>
void grid_surface(const std::string &prefix, std::span<const T> s, double *A, long asize, double *V, long vsize,
                  double *c, long csize, int first_check, int k, int nx, int n, int ix1, int iy1, int ix2, int iy2,
                  int degree, T lo, T hi, double x0, double y0, double dx, double dy, double xmin, double xmax,
                  double ymin, double ymax, T &smin, T &smax, int &flag, bool show_range) {
    surface_checks(prefix, true, degree, asize, vsize, csize, first_check, xmin, xmax, ymin, ymax, flag);
    if constexpr (sizeof(T) == 8) mimnmx2r8(s, k, n, lo, hi, smin, smax, flag);
    else mimnmx2r4(s, k, n, lo, hi, smin, smax, flag);
    if (flag != 0) return;
    if (smax - smin <= T(1.0e-35)) {
        mimessage3(prefix + ": No range in RG !");
        if (show_range) numerics_terminal("(2(A,1PE20.12))", {"              RGmn", smin, " RGmx", smax});
        flag = 6;
        return;
    }
    normal_equations eq(A, V, degree);
    const double xr = xmax - xmin, yr = ymax - ymin;
    for (int j = iy1; j <= iy2; ++j) {
        const double y = y0 + dy * (j - 1);
        for (int i = ix1; i <= ix2; ++i) {
            const T v = s[static_cast<std::size_t>(k + static_cast<long>(j - 1) * nx + i - 1)];
            if (!counts(v, lo, hi)) continue;
            const double x = x0 + dx * (i - 1);
            const T S = (v - smin) / (smax - smin);  // in the grid's precision
            eq.add((x - xmin) / xr, (y - ymin) / yr, static_cast<double>(S));
        }
    }
    if (!eq.solve(c)) {
        std::cout << prefix << ": Singular matrix !\n";
        std::cout.flush();
        flag = 7;
    }
}

} // namespace

void mipolyfit1(std::span<const double> x, std::span<const double> y, std::span<double> fit,
                std::span<const double> w, int n, int degree, int &flag) {
    static const line_reports rep{"polyFit1", false, "         # data"};
    poly_line(x, y, fit, n, degree, flag, [&](std::size_t j) { return w[j]; }, rep);
}

void mipolyfit12(std::span<const double> x, std::span<const double> y, std::span<double> fit, int n, int degree,
                 int &flag) {
    static const line_reports rep{"polyFit12", true, "          # data"};
    poly_line(x, y, fit, n, degree, flag, [](std::size_t) { return 1.0; }, rep);
}

void mipolyfit2(std::span<const double> x, std::span<const double> y, std::span<const double> s,
                std::span<double> A, std::span<double> V, std::span<double> c, int degree, int n, double lo,
                double hi, double xmin, double xmax, double ymin, double ymax, double smin, double smax, int &flag) {
    surface_checks("polyFit2", false, degree, static_cast<long>(A.size()), static_cast<long>(V.size()),
                   static_cast<long>(c.size()), 1, xmin, xmax, ymin, ymax, flag);
    if (smax - smin <= 1.0e-35) {
        mimessage3("polyFit2: No range in S !");
        flag = 6;
    }
    if (flag != 0) return;
    normal_equations eq(A.data(), V.data(), degree);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!counts(s[k], lo, hi) || !counts(x[k], lo, hi) || !counts(y[k], lo, hi)) continue;
        eq.add((x[k] - xmin) / (xmax - xmin), (y[k] - ymin) / (ymax - ymin), (s[k] - smin) / (smax - smin));
    }
    if (!eq.solve(c.data())) {
        std::cout << "polyFit2: Singular matrix !\n";
        std::cout.flush();
        flag = 7;
    }
}

void mipolyfit2rg8(std::span<const double> s, std::span<double> A, std::span<double> V, std::span<double> c, int k,
                   int nx, int n, int ix1, int iy1, int ix2, int iy2, int degree, double lo, double hi, double x0,
                   double y0, double dx, double dy, double xmin, double xmax, double ymin, double ymax,
                   double &smin, double &smax, int &flag) {
    grid_surface<double>("polyFit2RG8", s, A.data(), static_cast<long>(A.size()), V.data(), static_cast<long>(V.size()),
                         c.data(), static_cast<long>(c.size()), 1, k, nx, n, ix1, iy1, ix2, iy2, degree, lo, hi, x0,
                         y0, dx, dy, xmin, xmax, ymin, ymax, smin, smax, flag, false);
}

void mipolyfit2rg4(std::span<const float> s, std::span<double> A, std::span<double> V, std::span<double> c, int k,
                   int nx, int n, int ix1, int iy1, int ix2, int iy2, int degree, float lo, float hi, double x0,
                   double y0, double dx, double dy, double xmin, double xmax, double ymin, double ymax, float &smin,
                   float &smax, int &flag) {
    grid_surface<float>("polyFit2RG4", s, A.data(), static_cast<long>(A.size()), V.data(), static_cast<long>(V.size()),
                        c.data(), static_cast<long>(c.size()), 1, k, nx, n, ix1, iy1, ix2, iy2, degree, lo, hi, x0,
                        y0, dx, dy, xmin, xmax, ymin, ymax, smin, smax, flag, false);
}

void mipolyfit2rg24(std::span<const float> s, std::span<double> A, int asize, std::span<double> V, int vsize,
                    std::span<double> c, int csize, int nimg, int img, int k, int nx, int n, int ix1, int iy1,
                    int ix2, int iy2, int degree, float lo, float hi, double x0, double y0, double dx, double dy,
                    double xmin, double xmax, double ymin, double ymax, float &smin, float &smax, int &flag) {
    if (nimg < img || img < 1) {
        numerics_terminal("(2(A,I5))", {"polyFit2RG24: ERROR ! Required image", img, " possible", nimg});
        flag = 1;
    }
    // The image's share of the three arrays (no more than the arrays hold);
    // an image out of range fails before any of them is touched.
    const bool valid = img >= 1 && img <= nimg;
    const long slot = valid ? img - 1 : 0;
    const auto share = [&](std::span<double> v, int size) {
        if (!valid) return static_cast<long>(size);
        const long room = static_cast<long>(v.size()) - slot * size;
        return std::max(0L, std::min<long>(size, room));
    };
    const long as = share(A, asize), vs = share(V, vsize), cs = share(c, csize);
    grid_surface<float>("polyFit2RG24", s, A.data() + (as > 0 ? slot * asize : 0), as,
                        V.data() + (vs > 0 ? slot * vsize : 0), vs, c.data() + (cs > 0 ? slot * csize : 0), cs, 2, k,
                        nx, n, ix1, iy1, ix2, iy2, degree, lo, hi, x0, y0, dx, dy, xmin, xmax, ymin, ymax, smin, smax,
                        flag, true);
}
