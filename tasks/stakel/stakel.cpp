#include "tasks/stakel/stakel.h"

#include <algorithm>
#include <bit>
#include <new>
#include <stdexcept>

bool stakel_work::allocate(std::int64_t nx_, std::int64_t ny_, int e) {
    nx = nx_;
    ny = ny_;
    mx = nx * e;
    my = ny * e;
    try {
        auto n = static_cast<std::size_t>(nx * ny);
        auto m = static_cast<std::size_t>(mx * my);
        d.assign(n, 0.0f);
        f.assign(n, 0.0f);
        v.assign(m, 0.0f);
        x.assign(m, 0.0f);
        direction.assign(m, 0.0f);
        gradient.assign(m, 0.0f);
        product.assign(m, 0.0f);
        mask.assign(m, 0);
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    return true;
}

void fill(std::int64_t nx, std::int64_t ny, std::span<const float> d, std::span<float> f, float bval,
          float eval, int e, float guess, std::int64_t mx, std::int64_t my, std::span<float> v,
          std::span<float> x, std::span<unsigned char> mask) {
    (void)my;
    auto valid = [&](float value) { return stakel_valid(value, bval, eval); };
    // Patching from the four neighbours as read; a neighbour outside the
    // plane is the pixel itself, which is blank and never counts.
    for (std::int64_t j = 0; j < ny; ++j) {
        for (std::int64_t i = 0; i < nx; ++i) {
            const std::int64_t c = j * nx + i;
            if (valid(d[c])) {
                f[c] = d[c];
                continue;
            }
            const float around[4] = {i > 0 ? d[c - 1] : d[c], i < nx - 1 ? d[c + 1] : d[c],
                                     j > 0 ? d[c - nx] : d[c], j < ny - 1 ? d[c + nx] : d[c]};
            float sum = 0.0f;
            int count = 0;
            for (float a : around) {
                if (valid(a)) {
                    sum += a;
                    ++count;
                }
            }
            f[c] = count > 0 ? sum / static_cast<float>(count) : bval;
        }
    }
    // Expansion onto the output grid.
    float h = guess;
    for (std::int64_t j = 0; j < ny; ++j) {
        const std::int64_t b = j * e;
        float *xrow = x.data() + b * mx;
        float *vrow = v.data() + b * mx;
        unsigned char *mrow = mask.data() + b * mx;
        for (std::int64_t i = 0; i < nx; ++i) {
            const std::int64_t a = i * e;
            const std::int64_t c = j * nx + i;
            vrow[a] = d[c];
            mrow[a] = valid(d[c]) ? 1 : 0;
            if (valid(f[c])) {
                h = f[c];
                xrow[a] = f[c];
            } else {
                xrow[a] = h; // a blank area starts from the carried value
            }
            for (int k = 1; k < e; ++k) {
                vrow[a + k] = bval;
                mrow[a + k] = 0;
                xrow[a + k] = h;
            }
        }
        for (int k = 1; k < e; ++k) {
            std::fill_n(v.data() + (b + k) * mx, mx, bval);
            std::fill_n(mask.data() + (b + k) * mx, mx, static_cast<unsigned char>(0));
            std::copy_n(xrow, mx, x.data() + (b + k) * mx);
        }
    }
}

namespace {

// The stencil terms of the centres of one row, at padded index i + 1 for
// pixel i; zero where a row or a pixel is not an interior centre.
void stencil_row(std::int64_t j, std::int64_t mx, std::int64_t my, float p, float q,
                 const float *x, float *__restrict sx, float *__restrict sy, float *__restrict kk) {
    const std::int64_t width = mx + 2;
    if (j < 1 || j > my - 2) {
        std::fill_n(sx, width, 0.0f);
        std::fill_n(sy, width, 0.0f);
        std::fill_n(kk, width, 0.0f);
        return;
    }
    for (float *r : {sx, sy, kk}) r[0] = r[1] = r[mx] = r[mx + 1] = 0.0f;
    const float *__restrict xc = x + j * mx;
    const float *__restrict xd = xc - mx;
    const float *__restrict xu = xc + mx;
    for (std::int64_t i = 1; i < mx - 1; ++i) {
        sx[i + 1] = p * (2.0f * xc[i] - xc[i - 1] - xc[i + 1]);
        sy[i + 1] = p * (2.0f * xc[i] - xd[i] - xu[i]);
        kk[i + 1] = q * (xd[i - 1] + xu[i + 1] - xd[i + 1] - xu[i - 1]);
    }
}

} // namespace

void prodtd(std::span<const unsigned char> mask, std::int64_t mx, std::int64_t my, float p,
            std::span<const float> x, std::span<float> y) {
    const std::int64_t n = mx * my;
    if (mx < 3 || my < 3) {
        for (std::int64_t k = 0; k < n; ++k) y[k] = mask[k] ? x[k] : 0.0f;
        return;
    }
    // Each pixel gathers the terms of the (up to nine) centres whose stencil
    // covers it, in the order in which a row-by-row sweep over the centres
    // would add them, so the sums are the same to the last bit. The terms
    // of three centre rows are kept in a ring.
    const float q = p * 0.5f * 0.25f;
    const std::int64_t width = mx + 2;
    thread_local std::vector<float> ring;
    ring.resize(static_cast<std::size_t>(9 * width));
    auto row = [&](std::int64_t j, int which) { return ring.data() + ((j + 3) % 3) * 3 * width + which * width; };
    stencil_row(-1, mx, my, p, q, x.data(), row(-1, 0), row(-1, 1), row(-1, 2));
    stencil_row(0, mx, my, p, q, x.data(), row(0, 0), row(0, 1), row(0, 2));
    for (std::int64_t j = 0; j < my; ++j) {
        stencil_row(j + 1, mx, my, p, q, x.data(), row(j + 1, 0), row(j + 1, 1), row(j + 1, 2));
        const float *__restrict sxc = row(j, 0);
        const float *__restrict syc = row(j, 1);
        const float *__restrict syd = row(j - 1, 1);
        const float *__restrict kd = row(j - 1, 2);
        const float *__restrict syu = row(j + 1, 1);
        const float *__restrict ku = row(j + 1, 2);
        const float *__restrict xr = x.data() + j * mx;
        const unsigned char *__restrict mr = mask.data() + j * mx;
        float *__restrict yr = y.data() + j * mx;
        for (std::int64_t i = 0; i < mx; ++i) {
            const std::int64_t c = i + 1;
            // x on data pixels, 0 elsewhere (the mask holds 0 or 1)
            float v = std::bit_cast<float>(std::bit_cast<std::uint32_t>(xr[i]) & (0u - std::uint32_t{mr[i]}));
            v += kd[c - 1];
            v -= syd[c];
            v -= kd[c + 1];
            v -= sxc[c - 1];
            v += 2.0f * sxc[c] + 2.0f * syc[c];
            v -= sxc[c + 1];
            v -= ku[c - 1];
            v -= syu[c];
            v += ku[c + 1];
            yr[i] = v;
        }
    }
}

float dot(std::span<const float> a, std::span<const float> b) {
    // Eight partial sums in double precision.
    double s[8] = {};
    const std::size_t n = a.size();
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8)
        for (int l = 0; l < 8; ++l) s[l] += static_cast<double>(a[k + l]) * static_cast<double>(b[k + l]);
    double t = ((s[0] + s[4]) + (s[1] + s[5])) + ((s[2] + s[6]) + (s[3] + s[7]));
    for (; k < n; ++k) t += static_cast<double>(a[k]) * static_cast<double>(b[k]);
    return static_cast<float>(t);
}

namespace {
// A step length whose denominator is 0 (or not a number) ends the iteration.
bool usable(float denominator) { return denominator != 0.0f && std::isfinite(denominator); }
} // namespace

void dgsm002(std::span<const float> v, std::span<const unsigned char> mask, std::int64_t mx,
             std::int64_t my, std::span<float> x, std::span<float> direction,
             std::span<float> gradient, std::span<float> product, float p, int niter) {
    if (niter < 1) return;
    const std::int64_t n = mx * my;
    float *g = gradient.data();
    float *d = direction.data();
    float *w = product.data();
    float *xs = x.data();
    prodtd(mask, mx, my, p, x, gradient);
    for (std::int64_t k = 0; k < n; ++k)
        if (mask[k]) g[k] -= v[k];
    float c = dot(gradient, gradient);
    prodtd(mask, mx, my, p, gradient, product);
    const float gw = dot(gradient, product);
    if (!usable(gw)) return;
    float alpha = c / gw;
    for (std::int64_t k = 0; k < n; ++k) {
        d[k] = -g[k];
        xs[k] -= alpha * g[k];
        g[k] -= alpha * w[k];
    }
    for (int step = 2; step <= niter; ++step) {
        const float u = dot(gradient, gradient);
        if (!usable(u) || !usable(c)) return;
        const float beta = u / c;
        for (std::int64_t k = 0; k < n; ++k) d[k] = beta * d[k] - g[k];
        prodtd(mask, mx, my, p, direction, product);
        const float dw = dot(direction, product);
        if (!usable(dw)) return;
        alpha = u / dw;
        for (std::int64_t k = 0; k < n; ++k) {
            xs[k] += alpha * d[k];
            g[k] += alpha * w[k];
        }
        c = u;
    }
}

void stakel_plane(stakel_work &w, float bval, float eval, int e, float guess, float p, int niter) {
    fill(w.nx, w.ny, w.d, w.f, bval, eval, e, guess, w.mx, w.my, w.v, w.x, w.mask);
    std::fill(w.direction.begin(), w.direction.end(), 0.0f);
    std::fill(w.gradient.begin(), w.gradient.end(), 0.0f);
    std::fill(w.product.begin(), w.product.end(), 0.0f);
    dgsm002(w.v, w.mask, w.mx, w.my, w.x, w.direction, w.gradient, w.product, p, niter);
}
