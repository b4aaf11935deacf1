#include "system/math/fourt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "system/math/extrema.h"
#include "system/math/message.h"
#include "system/math/sort.h"
#include "system/message.h"

// The transform engine: a self-sorting (Stockham) mixed-radix transform
// with radix-4, 2, 3, 5 and generic odd-prime passes. Each pass reads one
// buffer and writes the other, so the result comes out in natural order
// with no bit-reversal pass. A pass works on s interleaved sequences at
// once (element q + s*j): the columns of a multidimensional array are
// transformed a block of columns at a time with unit-stride inner loops.
// Plans (factors and twiddle tables, computed in double precision) are
// cached per size, so repeated transforms of one size rebuild nothing.

qmath_fourt_record qmath_fourt;
qmath_fftw_record qmath_fftw;

namespace {

struct cpx {
    float re, im;
};

struct stage {
    int radix;
    int64_t m;               // sub-length after this pass
    std::vector<cpx> tw;     // exp(-2 pi i j p / (radix m)), [p][j-1]
    std::vector<double> rc;  // generic radix: cos(2 pi t / radix)
    std::vector<double> rs;  // generic radix: sin(2 pi t / radix)
};

struct plan {
    int64_t n = 0;
    std::vector<stage> stages;
};

std::unique_ptr<plan> make_plan(int64_t n) {
    auto pl = std::make_unique<plan>();
    pl->n = n;
    std::vector<int> radices;
    int64_t rest = n;
    while (rest % 4 == 0) {
        radices.push_back(4);
        rest /= 4;
    }
    if (rest % 2 == 0) {
        radices.push_back(2);
        rest /= 2;
    }
    for (int64_t f = 3; rest > 1;) {
        if (rest % f == 0) {
            radices.push_back(int(f));
            rest /= f;
        } else {
            f += 2;
            if (f * f > rest)
                f = rest;
        }
    }
    int64_t ncur = n;
    for (int r : radices) {
        stage st;
        st.radix = r;
        st.m = ncur / r;
        st.tw.resize(size_t(st.m) * size_t(r - 1));
        const double h = -2.0 * M_PI / double(ncur);
        for (int64_t p = 0; p < st.m; ++p)
            for (int j = 1; j < r; ++j) {
                // Reduce the angle exactly in integers before the trigonometry.
                const int64_t t = (int64_t(j) * p) % ncur;
                const double a = h * double(t);
                st.tw[size_t(p) * size_t(r - 1) + size_t(j - 1)] = {float(std::cos(a)),
                                                                     float(std::sin(a))};
            }
        if (r != 2 && r != 3 && r != 4 && r != 5) {
            st.rc.resize(size_t(r));
            st.rs.resize(size_t(r));
            for (int t = 0; t < r; ++t) {
                st.rc[size_t(t)] = std::cos(2.0 * M_PI * t / r);
                st.rs[size_t(t)] = std::sin(2.0 * M_PI * t / r);
            }
        }
        pl->stages.push_back(std::move(st));
        ncur /= r;
    }
    return pl;
}

std::map<int64_t, std::unique_ptr<plan>> plan_cache;

const plan *get_plan(int64_t n) {
    auto it = plan_cache.find(n);
    if (it != plan_cache.end())
        return it->second.get();
    auto pl = make_plan(n);
    const plan *p = pl.get();
    plan_cache.emplace(n, std::move(pl));
    return p;
}

// Multiplication by a twiddle w, conjugated for the positive sign.
template <bool pos>
inline cpx twiddle(cpx a, cpx w) {
    if constexpr (pos)
        return {a.re * w.re + a.im * w.im, a.im * w.re - a.re * w.im};
    else
        return {a.re * w.re - a.im * w.im, a.im * w.re + a.re * w.im};
}

template <bool pos>
void pass4(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    for (int64_t p = 0; p < m; ++p) {
        const cpx w1 = tw[3 * p], w2 = tw[3 * p + 1], w3 = tw[3 * p + 2];
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m),
                  *x3 = x + s * (p + 3 * m);
        cpx *y0 = y + s * 4 * p, *y1 = y0 + s, *y2 = y0 + 2 * s, *y3 = y0 + 3 * s;
        const bool one = p == 0;
        for (int64_t q = 0; q < s; ++q) {
            const cpx a0 = x0[q], a1 = x1[q], a2 = x2[q], a3 = x3[q];
            const float t0r = a0.re + a2.re, t0i = a0.im + a2.im;
            const float t1r = a0.re - a2.re, t1i = a0.im - a2.im;
            const float t2r = a1.re + a3.re, t2i = a1.im + a3.im;
            float t3r, t3i;
            if constexpr (pos) { // (a1 - a3) * i
                t3r = -(a1.im - a3.im);
                t3i = a1.re - a3.re;
            } else { // (a1 - a3) * -i
                t3r = a1.im - a3.im;
                t3i = -(a1.re - a3.re);
            }
            const cpx b0{t0r + t2r, t0i + t2i}, b1{t1r + t3r, t1i + t3i};
            const cpx b2{t0r - t2r, t0i - t2i}, b3{t1r - t3r, t1i - t3i};
            y0[q] = b0;
            if (one) {
                y1[q] = b1;
                y2[q] = b2;
                y3[q] = b3;
            } else {
                y1[q] = twiddle<pos>(b1, w1);
                y2[q] = twiddle<pos>(b2, w2);
                y3[q] = twiddle<pos>(b3, w3);
            }
        }
    }
}

template <bool pos>
void pass2(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    for (int64_t p = 0; p < m; ++p) {
        const cpx w1 = tw[p];
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m);
        cpx *y0 = y + s * 2 * p, *y1 = y0 + s;
        for (int64_t q = 0; q < s; ++q) {
            const cpx a0 = x0[q], a1 = x1[q];
            y0[q] = {a0.re + a1.re, a0.im + a1.im};
            y1[q] = twiddle<pos>({a0.re - a1.re, a0.im - a1.im}, w1);
        }
    }
}

template <bool pos>
void pass3(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    const float c = -0.5f;
    const float sn = pos ? 0.86602540378443864676f : -0.86602540378443864676f;
    for (int64_t p = 0; p < m; ++p) {
        const cpx w1 = tw[2 * p], w2 = tw[2 * p + 1];
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m);
        cpx *y0 = y + s * 3 * p, *y1 = y0 + s, *y2 = y0 + 2 * s;
        for (int64_t q = 0; q < s; ++q) {
            const cpx a0 = x0[q], a1 = x1[q], a2 = x2[q];
            const float tr = a1.re + a2.re, ti = a1.im + a2.im;
            const float dr = a1.re - a2.re, di = a1.im - a2.im;
            const float mr = a0.re + c * tr, mi = a0.im + c * ti;
            // sign i sqrt(3)/2 (a1 - a2)
            const float er = -sn * di, ei = sn * dr;
            y0[q] = {a0.re + tr, a0.im + ti};
            y1[q] = twiddle<pos>({mr + er, mi + ei}, w1);
            y2[q] = twiddle<pos>({mr - er, mi - ei}, w2);
        }
    }
}

template <bool pos>
void pass5(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    const float c1 = 0.30901699437494742410f, c2 = -0.80901699437494742410f;
    const float s1 = pos ? 0.95105651629515357212f : -0.95105651629515357212f;
    const float s2 = pos ? 0.58778525229247312917f : -0.58778525229247312917f;
    for (int64_t p = 0; p < m; ++p) {
        const cpx *w = tw + 4 * p;
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m),
                  *x3 = x + s * (p + 3 * m), *x4 = x + s * (p + 4 * m);
        cpx *y0 = y + s * 5 * p;
        for (int64_t q = 0; q < s; ++q) {
            const cpx a0 = x0[q], a1 = x1[q], a2 = x2[q], a3 = x3[q], a4 = x4[q];
            const float t1r = a1.re + a4.re, t1i = a1.im + a4.im;
            const float t2r = a2.re + a3.re, t2i = a2.im + a3.im;
            const float d1r = a1.re - a4.re, d1i = a1.im - a4.im;
            const float d2r = a2.re - a3.re, d2i = a2.im - a3.im;
            const float m1r = a0.re + c1 * t1r + c2 * t2r, m1i = a0.im + c1 * t1i + c2 * t2i;
            const float m2r = a0.re + c2 * t1r + c1 * t2r, m2i = a0.im + c2 * t1i + c1 * t2i;
            // i (s1 d1 + s2 d2) and i (s2 d1 - s1 d2)
            const float e1r = -(s1 * d1i + s2 * d2i), e1i = s1 * d1r + s2 * d2r;
            const float e2r = -(s2 * d1i - s1 * d2i), e2i = s2 * d1r - s1 * d2r;
            y0[q] = {a0.re + t1r + t2r, a0.im + t1i + t2i};
            y0[s + q] = twiddle<pos>({m1r + e1r, m1i + e1i}, w[0]);
            y0[2 * s + q] = twiddle<pos>({m2r + e2r, m2i + e2i}, w[1]);
            y0[3 * s + q] = twiddle<pos>({m2r - e2r, m2i - e2i}, w[2]);
            y0[4 * s + q] = twiddle<pos>({m1r - e1r, m1i - e1i}, w[3]);
        }
    }
}

// Any odd radix r: pairs (k, r-k) folded, sums formed in double precision.
template <bool pos>
void passg(const stage &st, int64_t s, const cpx *x, cpx *y) {
    const int r = st.radix;
    const int64_t m = st.m;
    const int h = (r - 1) / 2;
    std::vector<double> tr(size_t(h + 1)), ti(size_t(h + 1)), dr(size_t(h + 1)),
        di(size_t(h + 1));
    const double sg = pos ? 1.0 : -1.0;
    for (int64_t p = 0; p < m; ++p) {
        const cpx *w = st.tw.data() + size_t(p) * size_t(r - 1);
        cpx *y0 = y + s * r * p;
        for (int64_t q = 0; q < s; ++q) {
            const cpx a0 = x[s * p + q];
            double sr = a0.re, si = a0.im;
            for (int k = 1; k <= h; ++k) {
                const cpx ak = x[s * (p + k * m) + q], bk = x[s * (p + (r - k) * m) + q];
                tr[size_t(k)] = double(ak.re) + bk.re;
                ti[size_t(k)] = double(ak.im) + bk.im;
                dr[size_t(k)] = double(ak.re) - bk.re;
                di[size_t(k)] = double(ak.im) - bk.im;
                sr += tr[size_t(k)];
                si += ti[size_t(k)];
            }
            y0[q] = {float(sr), float(si)};
            for (int j = 1; j <= h; ++j) {
                double mr = a0.re, mi = a0.im, er = 0, ei = 0;
                int64_t t = j;
                for (int k = 1; k <= h; ++k, t += j) {
                    const int64_t u = t % r;
                    mr += tr[size_t(k)] * st.rc[size_t(u)];
                    mi += ti[size_t(k)] * st.rc[size_t(u)];
                    er += dr[size_t(k)] * st.rs[size_t(u)];
                    ei += di[size_t(k)] * st.rs[size_t(u)];
                }
                // b_j = m + sign i e, b_{r-j} = m - sign i e
                const cpx bj{float(mr - sg * ei), float(mi + sg * er)};
                const cpx bn{float(mr + sg * ei), float(mi - sg * er)};
                y0[s * j + q] = twiddle<pos>(bj, w[j - 1]);
                y0[s * (r - j) + q] = twiddle<pos>(bn, w[r - j - 1]);
            }
        }
    }
}

// Transforms s interleaved sequences x[q + s*j] of the plan's length; y is a
// buffer of the same size. The result is left in x.
template <bool pos>
void run(const plan &pl, cpx *x, cpx *y, int64_t s) {
    cpx *src = x, *dst = y;
    for (const stage &st : pl.stages) {
        switch (st.radix) {
        case 4: pass4<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 2: pass2<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 3: pass3<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 5: pass5<pos>(st.m, s, src, dst, st.tw.data()); break;
        default: passg<pos>(st, s, src, dst); break;
        }
        s *= st.radix;
        std::swap(src, dst);
    }
    if (src != x)
        std::memcpy(x, src, size_t(pl.n) * size_t(s / pl.n) * sizeof(cpx));
}

inline void run_sign(const plan &pl, cpx *x, cpx *y, int64_t s, bool pos) {
    if (pos)
        run<true>(pl, x, y, s);
    else
        run<false>(pl, x, y, s);
}

std::vector<cpx> scratch;

// Grows the shared scratch buffer; false when memory is short.
bool scratch_at_least(size_t n) {
    if (scratch.size() >= n)
        return true;
    try {
        scratch.resize(n);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// Transform along every dimension in turn. line is a buffer of at least
// the largest dimension (complex values), or null to use the scratch.
void transform(float *data, const int32_t *nn, int32_t ndim, bool pos, cpx *line) {
    if (ndim < 1)
        return;
    int64_t total = 1, nmax = 1;
    for (int32_t d = 0; d < ndim; ++d) {
        if (nn[d] < 1)
            return;
        total *= nn[d];
        nmax = std::max<int64_t>(nmax, nn[d]);
    }
    cpx *a = reinterpret_cast<cpx *>(data);
    int64_t nprev = 1;
    for (int32_t d = 0; d < ndim; ++d) {
        const int64_t n = nn[d];
        const int64_t nnext = total / (nprev * n);
        if (n > 1) {
            const plan &pl = *get_plan(n);
            if (nprev == 1) {
                cpx *buf = line;
                if (!buf) {
                    if (!scratch_at_least(size_t(n)))
                        return;
                    buf = scratch.data();
                }
                for (int64_t o = 0; o < nnext; ++o)
                    run_sign(pl, a + o * n, buf, 1, pos);
            } else {
                // Blocks of b columns gathered side by side, transformed together.
                int64_t b = std::clamp<int64_t>(16384 / n, 8, 32);
                b = std::min(b, nprev);
                if (!scratch_at_least(size_t(2 * b * n)))
                    return;
                cpx *g = scratch.data(), *h = g + b * n;
                for (int64_t o = 0; o < nnext; ++o) {
                    cpx *blk = a + o * nprev * n;
                    for (int64_t c0 = 0; c0 < nprev; c0 += b) {
                        const int64_t bw = std::min(b, nprev - c0);
                        for (int64_t j = 0; j < n; ++j)
                            std::memcpy(g + j * bw, blk + c0 + j * nprev, size_t(bw) * sizeof(cpx));
                        run_sign(pl, g, h, bw, pos);
                        for (int64_t j = 0; j < n; ++j)
                            std::memcpy(blk + c0 + j * nprev, g + j * bw, size_t(bw) * sizeof(cpx));
                    }
                }
            }
        }
        nprev *= n;
    }
}

} // namespace

int32_t power_of_two(int32_t n) {
    for (int32_t k = 1; k <= 13; ++k)
        if (n == (int32_t(1) << k))
            return k;
    return -1;
}

void inifft(int32_t *bitrev, int32_t log2n, int32_t n) {
    if (qmath_fourt.idfft == log2n)
        return;
    if (log2n < 1 || log2n > 13 || n != (1 << log2n))
        return;
    const double h = 2.0 * M_PI / double(n);
    const int32_t q = n / 4;
    for (int32_t k = 1; k < q; ++k) {
        qmath_fourt.w1c[k - 1] = float(std::cos(h * k));
        qmath_fourt.w3c[k - 1] = float(std::cos(3.0 * h * k));
    }
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = 0;
        for (int32_t b = 0; b < log2n; ++b)
            if (k & (1 << b))
                r |= 1 << (log2n - 1 - b);
        bitrev[k] = r + 1;
    }
    qmath_fourt.idfft = log2n;
}

void fftcfr(float *re, float *im, int32_t log2n, int32_t n) {
    if (log2n < 1 || log2n > 13 || n != (1 << log2n))
        return;
    inifft(qmath_fourt.bitrev, log2n, n);
    if (!scratch_at_least(size_t(2 * n)))
        return;
    cpx *x = scratch.data(), *y = x + n;
    for (int32_t k = 0; k < n; ++k)
        x[k] = {re[k], im[k]};
    run<false>(*get_plan(n), x, y, 1);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t j = qmath_fourt.bitrev[k] - 1;
        re[j] = x[k].re;
        im[j] = x[k].im;
    }
}

void fft1d(float *data, int32_t n, int32_t isign, int32_t log2n, float *wr, float *wi) {
    if (log2n < 1 || n != (1 << log2n))
        return;
    const int32_t nn[1] = {n};
    // wr and wi are the two halves of one work array: a line of n complex values.
    cpx *line = (wi == wr + n) ? reinterpret_cast<cpx *>(wr) : nullptr;
    transform(data, nn, 1, isign >= 0, line);
}

void fft2d(float *data, int32_t nx, int32_t ny, int32_t isign, int32_t log2nx, int32_t log2ny,
           float *wr, float *wi, int32_t nmax) {
    if (log2nx < 1 || log2ny < 1 || nx != (1 << log2nx) || ny != (1 << log2ny))
        return;
    const int32_t nn[2] = {nx, ny};
    cpx *line = (wi == wr + nmax && nmax >= nx) ? reinterpret_cast<cpx *>(wr) : nullptr;
    transform(data, nn, 2, isign >= 0, line);
}

void fourct(float *data, const int32_t *nn, int32_t ndim, int32_t isign, int32_t /*iform*/,
            float *work) {
    // Real input (iform <= 0) is transformed as complex input with zero
    // imaginary parts: the result is the same.
    transform(data, nn, ndim, isign >= 0, reinterpret_cast<cpx *>(work));
}

void fourt(float *data, const int32_t *nn, int32_t ndim, int32_t isign, int32_t iform,
           float *work) {
    if (ndim == 1) {
        const int32_t k = power_of_two(nn[0]);
        if (k > 0) {
            fft1d(data, nn[0], isign, k, work, work + nn[0]);
            return;
        }
    } else if (ndim == 2) {
        const int32_t kx = power_of_two(nn[0]), ky = power_of_two(nn[1]);
        if (kx > 0 && ky > 0) {
            const int32_t nmax = std::max(nn[0], nn[1]);
            fft2d(data, nn[0], nn[1], isign, kx, ky, work, work + nmax, nmax);
            return;
        }
    }
    fourct(data, nn, ndim, isign, iform, work);
}

void fourt_plan(float *, const int32_t *, int32_t, int32_t, int32_t) {}

void fourt_set_usage(fourt_usage &usage) {
    if (usage.fast)
        qmath_message(seve.w, "FFT", "Not compiled with FFTW, FAST mode not available");
    usage.fast = false;
    usage.debug = false;
}

void fourt_get_usage(fourt_usage &usage) {
    usage.fast = qmath_fftw.fftw_use;
    usage.debug = qmath_fftw.fftw_debug;
}

// Size rounding -------------------------------------------------------------

namespace {
struct round_forfft_record {
    float tolerance = 0.1f;
    int32_t exponent = 0;
    bool built = false;
    int32_t sizes[3][72]{};
    int32_t count[3]{};
};
round_forfft_record round_state;

void build_size_tables() {
    int32_t p2 = 0;
    for (int32_t s = 64; s <= 16384; s *= 2)
        round_state.sizes[0][p2++] = s;
    round_state.count[0] = p2;
    for (int e = 1; e <= 2; ++e) {
        int32_t cnt = 0;
        for (int a = 1; a <= 14; ++a)
            for (int b = 0; b <= e; ++b)
                for (int c = 0; c <= e; ++c) {
                    int64_t s = int64_t(1) << a;
                    for (int i = 0; i < b; ++i)
                        s *= 3;
                    for (int i = 0; i < c; ++i)
                        s *= 5;
                    if (s >= 64 && s <= 20000 && cnt < 72)
                        round_state.sizes[e][cnt++] = int32_t(s);
                }
        std::vector<int32_t> it(static_cast<size_t>(cnt));
        bool err = false;
        gi4_trie(round_state.sizes[e], it.data(), cnt, err);
        round_state.count[e] = cnt;
    }
    round_state.exponent = 0;
    round_state.built = true;
}
} // namespace

void gi4_round_forfft(int32_t size_in, int32_t &size_out, bool &error, const float *tolerance,
                      const int32_t *exponent) {
    static constexpr std::string_view routine = "ROUND_MAPSIZE";
    if (tolerance) {
        if (!(*tolerance > 0.0f && *tolerance <= 0.3f)) {
            qmath_message(seve.e, routine, "Tolerance out of range ]0,0.3]");
            error = true;
            return;
        }
        round_state.tolerance = *tolerance;
    }
    if (!round_state.built)
        build_size_tables();
    if (exponent) {
        if (*exponent < 0 || *exponent > 2) {
            qmath_message(seve.e, routine, "Exponent not 0,1 or 2");
            error = true;
            return;
        }
        round_state.exponent = *exponent;
    }
    const int32_t *tab = round_state.sizes[round_state.exponent];
    const int32_t cnt = round_state.count[round_state.exponent];
    const int32_t s = size_in;
    if (s > tab[cnt - 1]) {
        qmath_message(seve.w, routine, "Size exceeds capability, has been truncated");
        size_out = tab[cnt - 1];
        return;
    }
    if (s < 32) {
        qmath_message(seve.e, routine, "Size below 32 pixels");
        error = true;
        return;
    }
    if (s < 64) {
        qmath_message(seve.d, routine, "Size rounded upwards to 64");
        size_out = 64;
        return;
    }
    int64_t i = 0;
    bool derr = false;
    gi4_dicho(cnt, tab, s, false, i, derr);
    const int32_t b = tab[i - 1];
    if (float(s - b) < round_state.tolerance * float(s))
        size_out = b;
    else
        size_out = tab[std::min<int64_t>(i, cnt - 1)];
}
