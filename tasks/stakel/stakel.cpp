#include "tasks/stakel/stakel.h"

#include <algorithm>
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

void prodtd(std::span<const unsigned char> mask, std::int64_t mx, std::int64_t my, float p,
            std::span<const float> x, std::span<float> y) {
    const std::int64_t n = mx * my;
    for (std::int64_t k = 0; k < n; ++k) y[k] = mask[k] ? x[k] : 0.0f;
    if (mx < 3 || my < 3) return;
    const float q = p * 0.5f * 0.25f;
    for (std::int64_t j = 1; j < my - 1; ++j) {
        const float *xc = x.data() + j * mx;
        const float *xd = xc - mx;
        const float *xu = xc + mx;
        float *yc = y.data() + j * mx;
        float *yd = yc - mx;
        float *yu = yc + mx;
        for (std::int64_t i = 1; i < mx - 1; ++i) {
            const float sx = p * (2.0f * xc[i] - xc[i - 1] - xc[i + 1]);
            const float sy = p * (2.0f * xc[i] - xd[i] - xu[i]);
            const float k = q * (xd[i - 1] + xu[i + 1] - xd[i + 1] - xu[i - 1]);
            yc[i] += 2.0f * sx + 2.0f * sy;
            yc[i - 1] -= sx;
            yc[i + 1] -= sx;
            yd[i] -= sy;
            yu[i] -= sy;
            yd[i - 1] += k;
            yu[i + 1] += k;
            yd[i + 1] -= k;
            yu[i - 1] -= k;
        }
    }
}

float dot(std::span<const float> a, std::span<const float> b) {
    double s = 0.0;
    const std::size_t n = a.size();
    for (std::size_t k = 0; k < n; ++k) s += static_cast<double>(a[k]) * static_cast<double>(b[k]);
    return static_cast<float>(s);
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
