#include "tasks/stakel/stakel.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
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

// Work is cut into slices whose bounds depend on the sizes only, so every
// sum comes out the same whatever the number of threads that run them.
constexpr std::int64_t slice_elements = std::int64_t{1} << 16;

// A fixed set of worker threads that run the slices of one loop with the
// calling thread. Threads that cannot be started leave their share to the
// others.
class slice_pool {
public:
    static slice_pool &get() {
        static slice_pool pool;
        return pool;
    }

    // body(s) for every slice s of 0..n-1.
    template <class Body>
    void run(std::int64_t n, Body &&body) {
        if (n <= 1 || workers_.empty() || limit_ <= 1) {
            for (std::int64_t s = 0; s < n; ++s) body(s);
            return;
        }
        std::function<void(std::int64_t)> job = std::ref(body);
        std::unique_lock run_lock(run_mutex_);
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            count_ = n;
            next_.store(0);
            active_ = static_cast<int>(std::min<std::size_t>(workers_.size(), static_cast<std::size_t>(limit_ - 1)));
            ++generation_;
        }
        wake_.notify_all();
        take(job);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return active_ == 0; });
        job_ = nullptr;
    }

    // At most n threads (the caller included) for the loops that follow.
    void limit(int n) {
        std::lock_guard run_lock(run_mutex_);
        std::lock_guard lock(mutex_);
        limit_ = std::max(1, n);
    }

    slice_pool(const slice_pool &) = delete;
    slice_pool &operator=(const slice_pool &) = delete;

private:
    slice_pool() {
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        const unsigned count = std::min(hardware, 8u) - 1;
        for (unsigned k = 0; k < count; ++k) {
            try {
                workers_.emplace_back([this, k] { work(static_cast<int>(k)); });
            } catch (...) {
                break;
            }
        }
    }
    ~slice_pool() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto &t : workers_) t.join();
    }

    void take(const std::function<void(std::int64_t)> &job) {
        for (std::int64_t s = next_.fetch_add(1); s < count_; s = next_.fetch_add(1)) job(s);
    }

    void work(int index) {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(std::int64_t)> *job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                if (index >= limit_ - 1) continue; // not asked this time
                job = job_;
            }
            take(*job);
            std::lock_guard lock(mutex_);
            if (--active_ == 0) done_.notify_one();
        }
    }

    std::vector<std::thread> workers_;
    std::mutex run_mutex_, mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(std::int64_t)> *job_ = nullptr;
    std::atomic<std::int64_t> next_{0};
    std::int64_t count_ = 0;
    int active_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
    int limit_ = 8;
};

std::int64_t slices_of(std::int64_t n) { return (n + slice_elements - 1) / slice_elements; }

// Elements begin..end-1 of an elementwise loop over n elements cut in slices.
template <class Body>
void for_slices(std::int64_t n, Body &&body) {
    slice_pool::get().run(slices_of(n), [&](std::int64_t s) {
        body(s * slice_elements, std::min(n, (s + 1) * slice_elements));
    });
}

// The hot loops are built for AVX2 too and chosen at run time (no fused
// multiply-add: the results are the same either way).
#define STAKEL_HOT __attribute__((target_clones("avx2", "default")))

// Inner product of one slice: eight partial sums in double precision.
STAKEL_HOT double slice_dot(const float *__restrict a, const float *__restrict b, std::int64_t n) {
    double s[8] = {};
    std::int64_t k = 0;
    for (; k + 8 <= n; k += 8)
        for (int l = 0; l < 8; ++l) s[l] += static_cast<double>(a[k + l]) * static_cast<double>(b[k + l]);
    double t = ((s[0] + s[4]) + (s[1] + s[5])) + ((s[2] + s[6]) + (s[3] + s[7]));
    for (; k < n; ++k) t += static_cast<double>(a[k]) * static_cast<double>(b[k]);
    return t;
}

float sum_in_order(const std::vector<double> &partial) {
    double t = 0.0;
    for (double v : partial) t += v;
    return static_cast<float>(t);
}

// The stencil terms of the centres of one row, at padded index i + 1 for
// pixel i; zero where a row or a pixel is not an interior centre.
STAKEL_HOT void stencil_row(std::int64_t j, std::int64_t mx, std::int64_t my, float p, float q,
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

// Rows j0..j1-1 of y = A x.
STAKEL_HOT void prodtd_rows(const unsigned char *mask, std::int64_t mx, std::int64_t my, float p, const float *x,
                 float *y, std::int64_t j0, std::int64_t j1) {
    // Each pixel gathers the terms of the (up to nine) centres whose stencil
    // covers it, in the order in which a row-by-row sweep over the centres
    // would add them, so the sums are the same to the last bit. The terms
    // of three centre rows are kept in a ring.
    const float q = p * 0.5f * 0.25f;
    const std::int64_t width = mx + 2;
    thread_local std::vector<float> ring;
    ring.resize(static_cast<std::size_t>(9 * width));
    auto row = [&](std::int64_t j, int which) {
        return ring.data() + ((j + 3) % 3) * 3 * width + which * width;
    };
    stencil_row(j0 - 1, mx, my, p, q, x, row(j0 - 1, 0), row(j0 - 1, 1), row(j0 - 1, 2));
    stencil_row(j0, mx, my, p, q, x, row(j0, 0), row(j0, 1), row(j0, 2));
    for (std::int64_t j = j0; j < j1; ++j) {
        stencil_row(j + 1, mx, my, p, q, x, row(j + 1, 0), row(j + 1, 1), row(j + 1, 2));
        const float *__restrict sxc = row(j, 0);
        const float *__restrict syc = row(j, 1);
        const float *__restrict syd = row(j - 1, 1);
        const float *__restrict kd = row(j - 1, 2);
        const float *__restrict syu = row(j + 1, 1);
        const float *__restrict ku = row(j + 1, 2);
        const float *__restrict xr = x + j * mx;
        const unsigned char *__restrict mr = mask + j * mx;
        float *__restrict yr = y + j * mx;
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

// The element loops of the iteration, one slice each.
STAKEL_HOT void subtract_data(float *__restrict g, const float *__restrict v, const unsigned char *__restrict m,
                              std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k)
        if (m[k]) g[k] -= v[k];
}

STAKEL_HOT void first_step(float *__restrict d, float *__restrict x, float *__restrict g,
                           const float *__restrict w, float alpha, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        d[k] = -g[k];
        x[k] -= alpha * g[k];
        g[k] -= alpha * w[k];
    }
}

STAKEL_HOT void new_direction(float *__restrict d, const float *__restrict g, float beta, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) d[k] = beta * d[k] - g[k];
}

STAKEL_HOT void next_step(float *__restrict x, float *__restrict g, const float *__restrict d,
                          const float *__restrict w, float alpha, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        x[k] += alpha * d[k];
        g[k] += alpha * w[k];
    }
}

} // namespace

void stakel_threads(int n) { slice_pool::get().limit(n); }

void prodtd(std::span<const unsigned char> mask, std::int64_t mx, std::int64_t my, float p,
            std::span<const float> x, std::span<float> y) {
    const std::int64_t n = mx * my;
    if (mx < 3 || my < 3) {
        for (std::int64_t k = 0; k < n; ++k) y[k] = mask[k] ? x[k] : 0.0f;
        return;
    }
    // Bands of rows, each started afresh.
    const std::int64_t band = std::max<std::int64_t>(1, slice_elements / mx);
    slice_pool::get().run((my + band - 1) / band, [&](std::int64_t s) {
        prodtd_rows(mask.data(), mx, my, p, x.data(), y.data(), s * band, std::min(my, (s + 1) * band));
    });
}

float dot(std::span<const float> a, std::span<const float> b) {
    const auto n = static_cast<std::int64_t>(a.size());
    std::vector<double> partial(static_cast<std::size_t>(slices_of(n)));
    for_slices(n, [&](std::int64_t begin, std::int64_t end) {
        partial[static_cast<std::size_t>(begin / slice_elements)] = slice_dot(a.data() + begin, b.data() + begin, end - begin);
    });
    return sum_in_order(partial);
}

namespace {
// A step length whose denominator is 0 (or not a number) ends the iteration.
bool usable(float denominator) { return denominator != 0.0f && std::isfinite(denominator); }
} // namespace

stakel_steps dgsm002(std::span<const float> v, std::span<const unsigned char> mask, std::int64_t mx,
                     std::int64_t my, std::span<float> x, std::span<float> direction,
                     std::span<float> gradient, std::span<float> product, float p, int niter) {
    stakel_steps result;
    if (niter < 1) return result;
    const std::int64_t n = mx * my;
    float *__restrict g = gradient.data();
    float *__restrict d = direction.data();
    float *__restrict w = product.data();
    float *__restrict xs = x.data();
    const float *__restrict vs = v.data();
    const unsigned char *__restrict ms = mask.data();
    std::vector<double> partial(static_cast<std::size_t>(slices_of(n)));
    auto slot = [&](std::int64_t begin) -> double & { return partial[static_cast<std::size_t>(begin / slice_elements)]; };

    prodtd(mask, mx, my, p, x, gradient);
    for_slices(n, [&](std::int64_t b, std::int64_t e) {
        subtract_data(g + b, vs + b, ms + b, e - b);
        slot(b) = slice_dot(g + b, g + b, e - b);
    });
    float c = sum_in_order(partial);
    prodtd(mask, mx, my, p, gradient, product);
    const float gw = dot(gradient, product);
    if (!usable(gw)) {
        result.stopped = true;
        return result;
    }
    float alpha = c / gw;
    // The update of g also gives the next step's g.g.
    for_slices(n, [&](std::int64_t b, std::int64_t e) {
        first_step(d + b, xs + b, g + b, w + b, alpha, e - b);
        slot(b) = slice_dot(g + b, g + b, e - b);
    });
    result.steps = 1;
    for (int step = 2; step <= niter; ++step) {
        const float u = sum_in_order(partial);
        if (!usable(u) || !usable(c)) {
            result.stopped = true;
            break; // d is still the direction of the last step run
        }
        const float beta = u / c;
        for_slices(n, [&](std::int64_t b, std::int64_t e) {
            new_direction(d + b, g + b, beta, e - b);
        });
        prodtd(mask, mx, my, p, direction, product);
        const float dw = dot(direction, product);
        if (!usable(dw)) {
            result.stopped = true;
            return result;
        }
        alpha = u / dw;
        for_slices(n, [&](std::int64_t b, std::int64_t e) {
            next_step(xs + b, g + b, d + b, w + b, alpha, e - b);
            slot(b) = slice_dot(g + b, g + b, e - b);
        });
        c = u;
        result.steps = step;
    }
    // The last step moved every pixel by alpha times its direction.
    for_slices(n, [&](std::int64_t b, std::int64_t e) {
        float m = 0.0f;
        for (std::int64_t k = b; k < e; ++k) m = std::max(m, std::abs(d[k]));
        slot(b) = m;
    });
    double largest = 0.0;
    for (double m : partial) largest = std::max(largest, m);
    result.last_change = std::abs(alpha) * static_cast<float>(largest);
    return result;
}

stakel_steps stakel_plane(stakel_work &w, float bval, float eval, int e, float guess, float p, int niter) {
    fill(w.nx, w.ny, w.d, w.f, bval, eval, e, guess, w.mx, w.my, w.v, w.x, w.mask);
    std::fill(w.direction.begin(), w.direction.end(), 0.0f);
    std::fill(w.gradient.begin(), w.gradient.end(), 0.0f);
    std::fill(w.product.begin(), w.product.end(), 0.0f);
    return dgsm002(w.v, w.mask, w.mx, w.my, w.x, w.direction, w.gradient, w.product, p, niter);
}
