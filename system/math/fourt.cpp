#include "system/math/fourt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <vector>
#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "system/math/extrema.h"
#include "system/math/message.h"
#include "system/math/sort.h"
#include "system/message.h"

// The transform engine: a self-sorting (Stockham) mixed-radix transform
// with radix-4, 2, 3, 5 and generic odd-prime passes (lengths with a prime
// factor above 256 use a chirp convolution instead). Each pass reads one
// buffer and writes the other, so the result comes out in natural order
// with no bit-reversal pass. A pass works on s interleaved sequences at
// once (element q + s*j): the columns of a multidimensional array are
// transformed a block of columns at a time with unit-stride inner loops.
// Plans (factors and twiddle tables, computed in double precision) are
// cached per size, so repeated transforms of one size rebuild nothing.
// Column blocks and chirp convolutions use buffers of this file that grow
// to the largest size met; one line uses the caller's work array.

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
    // Lengths with a large prime factor: a chirp convolution of length m2,
    // a power of two, through the plan sub.
    bool chirp = false;
    int64_t m2 = 0;
    const plan *sub = nullptr;
    std::vector<cpx> w;    // exp(-i pi k^2 / n), k < n
    std::vector<cpx> bhat; // transform of the conjugate chirp, divided by m2
};

// Above this prime factor the chirp convolution is cheaper than the direct
// odd-radix pass.
constexpr int largest_direct_radix = 256;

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
    if (!radices.empty() && *std::max_element(radices.begin(), radices.end()) > largest_direct_radix) {
        pl->chirp = true;
        return pl;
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


// Multiplication by a twiddle w, conjugated for the positive sign.
template <bool pos>
inline cpx twiddle(cpx a, cpx w) {
    if constexpr (pos)
        return {a.re * w.re + a.im * w.im, a.im * w.re - a.re * w.im};
    else
        return {a.re * w.re - a.im * w.im, a.im * w.re + a.re * w.im};
}

template <bool pos>
void pass4(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw, int64_t p0 = 0,
           int64_t q0 = 0) {
    for (int64_t p = p0; p < m; ++p) {
        const cpx w1 = tw[3 * p], w2 = tw[3 * p + 1], w3 = tw[3 * p + 2];
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m),
                  *x3 = x + s * (p + 3 * m);
        cpx *y0 = y + s * 4 * p, *y1 = y0 + s, *y2 = y0 + 2 * s, *y3 = y0 + 3 * s;
        const bool one = p == 0;
        for (int64_t q = q0; q < s; ++q) {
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
void pass2(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw, int64_t p0 = 0,
           int64_t q0 = 0) {
    for (int64_t p = p0; p < m; ++p) {
        const cpx w1 = tw[p];
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m);
        cpx *y0 = y + s * 2 * p, *y1 = y0 + s;
        for (int64_t q = q0; q < s; ++q) {
            const cpx a0 = x0[q], a1 = x1[q];
            y0[q] = {a0.re + a1.re, a0.im + a1.im};
            y1[q] = twiddle<pos>({a0.re - a1.re, a0.im - a1.im}, w1);
        }
    }
}

template <bool pos>
void pass3(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw, int64_t p0 = 0,
           int64_t q0 = 0) {
    const float c = -0.5f;
    const float sn = pos ? 0.86602540378443864676f : -0.86602540378443864676f;
    for (int64_t p = p0; p < m; ++p) {
        const cpx w1 = tw[2 * p], w2 = tw[2 * p + 1];
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m);
        cpx *y0 = y + s * 3 * p, *y1 = y0 + s, *y2 = y0 + 2 * s;
        for (int64_t q = q0; q < s; ++q) {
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
void pass5(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw, int64_t p0 = 0,
           int64_t q0 = 0) {
    const float c1 = 0.30901699437494742410f, c2 = -0.80901699437494742410f;
    const float s1 = pos ? 0.95105651629515357212f : -0.95105651629515357212f;
    const float s2 = pos ? 0.58778525229247312917f : -0.58778525229247312917f;
    for (int64_t p = p0; p < m; ++p) {
        const cpx *w = tw + 4 * p;
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m),
                  *x3 = x + s * (p + 3 * m), *x4 = x + s * (p + 4 * m);
        cpx *y0 = y + s * 5 * p;
        for (int64_t q = q0; q < s; ++q) {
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


#ifdef __SSE2__
// The same passes on two complex values at a time: along q when s >= 2,
// along p (the first pass, s = 1) otherwise.
using v4 = __m128;

inline v4 sign_mask(bool odd) {
    return odd ? _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), 0, int(0x80000000u), 0))
               : _mm_castsi128_ps(_mm_set_epi32(0, int(0x80000000u), 0, int(0x80000000u)));
}
inline v4 swap_ri(v4 a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)); }
// a times i (pos) or -i.
template <bool pos>
inline v4 times_i(v4 a) {
    return _mm_xor_ps(swap_ri(a), sign_mask(!pos));
}
// Twiddle of a pair: wr = (wr, wr, ...), wis = imaginary parts with the signs
// of the product (conjugated for the positive sign).
struct vtw {
    v4 wr, wis;
};
template <bool pos>
inline vtw broadcast(cpx w) {
    return {_mm_set1_ps(w.re), _mm_xor_ps(_mm_set1_ps(w.im), sign_mask(pos))};
}
template <bool pos>
inline vtw pair_of(cpx w0, cpx w1) {
    const v4 v = _mm_set_ps(w1.im, w1.re, w0.im, w0.re);
    return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 0, 0)),
            _mm_xor_ps(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1)), sign_mask(pos))};
}
inline v4 cmul(v4 a, const vtw &w) { return _mm_add_ps(_mm_mul_ps(a, w.wr), _mm_mul_ps(swap_ri(a), w.wis)); }
inline v4 ld(const cpx *p) { return _mm_loadu_ps(reinterpret_cast<const float *>(p)); }
inline void st(cpx *p, v4 v) { _mm_storeu_ps(reinterpret_cast<float *>(p), v); }

template <bool pos>
inline void bfly4(v4 a0, v4 a1, v4 a2, v4 a3, v4 &b0, v4 &b1, v4 &b2, v4 &b3) {
    const v4 t0 = _mm_add_ps(a0, a2), t1 = _mm_sub_ps(a0, a2);
    const v4 t2 = _mm_add_ps(a1, a3), t3 = times_i<pos>(_mm_sub_ps(a1, a3));
    b0 = _mm_add_ps(t0, t2);
    b1 = _mm_add_ps(t1, t3);
    b2 = _mm_sub_ps(t0, t2);
    b3 = _mm_sub_ps(t1, t3);
}

template <bool pos>
void pass4v(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    if (s == 1) {
        int64_t p = 0;
        for (; p + 1 < m; p += 2) {
            v4 b0, b1, b2, b3;
            bfly4<pos>(ld(x + p), ld(x + p + m), ld(x + p + 2 * m), ld(x + p + 3 * m), b0, b1, b2, b3);
            const cpx *w = tw + 3 * p;
            b1 = cmul(b1, pair_of<pos>(w[0], w[3]));
            b2 = cmul(b2, pair_of<pos>(w[1], w[4]));
            b3 = cmul(b3, pair_of<pos>(w[2], w[5]));
            cpx *o = y + 4 * p;
            st(o, _mm_movelh_ps(b0, b1));
            st(o + 2, _mm_movelh_ps(b2, b3));
            st(o + 4, _mm_movehl_ps(b1, b0));
            st(o + 6, _mm_movehl_ps(b3, b2));
        }
        if (p < m)
            pass4<pos>(m, s, x, y, tw, p, 0);
        return;
    }
    const int64_t s2 = s & ~int64_t(1);
    for (int64_t p = 0; p < m; ++p) {
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m),
                  *x3 = x + s * (p + 3 * m);
        cpx *y0 = y + s * 4 * p, *y1 = y0 + s, *y2 = y0 + 2 * s, *y3 = y0 + 3 * s;
        if (p == 0) {
            for (int64_t q = 0; q < s2; q += 2) {
                v4 b0, b1, b2, b3;
                bfly4<pos>(ld(x0 + q), ld(x1 + q), ld(x2 + q), ld(x3 + q), b0, b1, b2, b3);
                st(y0 + q, b0);
                st(y1 + q, b1);
                st(y2 + q, b2);
                st(y3 + q, b3);
            }
            continue;
        }
        const vtw w1 = broadcast<pos>(tw[3 * p]), w2 = broadcast<pos>(tw[3 * p + 1]),
                  w3 = broadcast<pos>(tw[3 * p + 2]);
        for (int64_t q = 0; q < s2; q += 2) {
            v4 b0, b1, b2, b3;
            bfly4<pos>(ld(x0 + q), ld(x1 + q), ld(x2 + q), ld(x3 + q), b0, b1, b2, b3);
            st(y0 + q, b0);
            st(y1 + q, cmul(b1, w1));
            st(y2 + q, cmul(b2, w2));
            st(y3 + q, cmul(b3, w3));
        }
    }
    if (s2 < s)
        pass4<pos>(m, s, x, y, tw, 0, s2);
}

template <bool pos>
void pass2v(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    const int64_t s2 = s & ~int64_t(1);
    for (int64_t p = 0; p < m; ++p) {
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m);
        cpx *y0 = y + s * 2 * p, *y1 = y0 + s;
        const vtw w1 = broadcast<pos>(tw[p]);
        for (int64_t q = 0; q < s2; q += 2) {
            const v4 a0 = ld(x0 + q), a1 = ld(x1 + q);
            st(y0 + q, _mm_add_ps(a0, a1));
            st(y1 + q, cmul(_mm_sub_ps(a0, a1), w1));
        }
    }
    if (s2 < s)
        pass2<pos>(m, s, x, y, tw, 0, s2);
}

template <bool pos>
void pass3v(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    const int64_t s2 = s & ~int64_t(1);
    const v4 c = _mm_set1_ps(-0.5f), sn = _mm_set1_ps(0.86602540378443864676f);
    for (int64_t p = 0; p < m; ++p) {
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m);
        cpx *y0 = y + s * 3 * p, *y1 = y0 + s, *y2 = y0 + 2 * s;
        const vtw w1 = broadcast<pos>(tw[2 * p]), w2 = broadcast<pos>(tw[2 * p + 1]);
        for (int64_t q = 0; q < s2; q += 2) {
            const v4 a0 = ld(x0 + q), a1 = ld(x1 + q), a2 = ld(x2 + q);
            const v4 t = _mm_add_ps(a1, a2);
            const v4 mm = _mm_add_ps(a0, _mm_mul_ps(c, t));
            const v4 e = times_i<pos>(_mm_mul_ps(sn, _mm_sub_ps(a1, a2)));
            st(y0 + q, _mm_add_ps(a0, t));
            st(y1 + q, cmul(_mm_add_ps(mm, e), w1));
            st(y2 + q, cmul(_mm_sub_ps(mm, e), w2));
        }
    }
    if (s2 < s)
        pass3<pos>(m, s, x, y, tw, 0, s2);
}

template <bool pos>
void pass5v(int64_t m, int64_t s, const cpx *x, cpx *y, const cpx *tw) {
    const int64_t s2 = s & ~int64_t(1);
    const v4 c1 = _mm_set1_ps(0.30901699437494742410f), c2 = _mm_set1_ps(-0.80901699437494742410f);
    const v4 s1 = _mm_set1_ps(0.95105651629515357212f), s2v = _mm_set1_ps(0.58778525229247312917f);
    for (int64_t p = 0; p < m; ++p) {
        const cpx *w = tw + 4 * p;
        const vtw w1 = broadcast<pos>(w[0]), w2 = broadcast<pos>(w[1]), w3 = broadcast<pos>(w[2]),
                  w4 = broadcast<pos>(w[3]);
        const cpx *x0 = x + s * p, *x1 = x + s * (p + m), *x2 = x + s * (p + 2 * m),
                  *x3 = x + s * (p + 3 * m), *x4 = x + s * (p + 4 * m);
        cpx *y0 = y + s * 5 * p;
        for (int64_t q = 0; q < s2; q += 2) {
            const v4 a0 = ld(x0 + q), a1 = ld(x1 + q), a2 = ld(x2 + q), a3 = ld(x3 + q), a4 = ld(x4 + q);
            const v4 t1 = _mm_add_ps(a1, a4), t2 = _mm_add_ps(a2, a3);
            const v4 d1 = _mm_sub_ps(a1, a4), d2 = _mm_sub_ps(a2, a3);
            const v4 m1 = _mm_add_ps(a0, _mm_add_ps(_mm_mul_ps(c1, t1), _mm_mul_ps(c2, t2)));
            const v4 m2 = _mm_add_ps(a0, _mm_add_ps(_mm_mul_ps(c2, t1), _mm_mul_ps(c1, t2)));
            const v4 e1 = times_i<pos>(_mm_add_ps(_mm_mul_ps(s1, d1), _mm_mul_ps(s2v, d2)));
            const v4 e2 = times_i<pos>(_mm_sub_ps(_mm_mul_ps(s2v, d1), _mm_mul_ps(s1, d2)));
            st(y0 + q, _mm_add_ps(a0, _mm_add_ps(t1, t2)));
            st(y0 + s + q, cmul(_mm_add_ps(m1, e1), w1));
            st(y0 + 2 * s + q, cmul(_mm_add_ps(m2, e2), w2));
            st(y0 + 3 * s + q, cmul(_mm_sub_ps(m2, e2), w3));
            st(y0 + 4 * s + q, cmul(_mm_sub_ps(m1, e1), w4));
        }
    }
    if (s2 < s)
        pass5<pos>(m, s, x, y, tw, 0, s2);
}
#endif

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

template <bool pos>
void chirp_run(const plan &pl, cpx *x, int64_t s);

// Transforms s interleaved sequences x[q + s*j] of the plan's length; y is a
// buffer of the same size. The result is left in x.
template <bool pos>
void run(const plan &pl, cpx *x, cpx *y, int64_t s) {
    if (pl.chirp) {
        chirp_run<pos>(pl, x, s);
        return;
    }
    cpx *src = x, *dst = y;
    for (const stage &st : pl.stages) {
        switch (st.radix) {
#ifdef __SSE2__
        case 4: pass4v<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 2: pass2v<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 3: pass3v<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 5: pass5v<pos>(st.m, s, src, dst, st.tw.data()); break;
#else
        case 4: pass4<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 2: pass2<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 3: pass3<pos>(st.m, s, src, dst, st.tw.data()); break;
        case 5: pass5<pos>(st.m, s, src, dst, st.tw.data()); break;
#endif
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

std::map<int64_t, std::unique_ptr<plan>> plan_cache;
std::vector<cpx> chirp_scratch;

inline cpx cmulc(cpx a, cpx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// The tables of every size met are kept up to this many complex values in
// all; past it the caches start again empty. Only get_plan empties them, and
// no caller holds a plan across a call of get_plan.
constexpr size_t cache_budget = size_t(8) << 20;
size_t cache_used = 0;
std::map<int64_t, std::vector<cpx>> unfold_cache;

const plan *get_plan(int64_t n) {
    auto it = plan_cache.find(n);
    if (it != plan_cache.end())
        return it->second.get();
    if (cache_used > cache_budget) {
        plan_cache.clear();
        unfold_cache.clear();
        cache_used = 0;
    }
    auto pl = make_plan(n);
    if (pl->chirp) {
        int64_t m2 = 1;
        while (m2 < 2 * n - 1)
            m2 *= 2;
        pl->m2 = m2;
        pl->sub = get_plan(m2);
        pl->w.resize(size_t(n));
        for (int64_t k = 0; k < n; ++k) {
            // k^2 reduced modulo 2n keeps the angle exact.
            const int64_t t = (k * k) % (2 * n);
            const double a = -M_PI * double(t) / double(n);
            pl->w[size_t(k)] = {float(std::cos(a)), float(std::sin(a))};
        }
        std::vector<cpx> b(static_cast<size_t>(m2), cpx{0, 0}), tmp(static_cast<size_t>(m2));
        for (int64_t k = 0; k < n; ++k) {
            const cpx c{pl->w[size_t(k)].re, -pl->w[size_t(k)].im};
            b[size_t(k)] = c;
            if (k > 0)
                b[size_t(m2 - k)] = c;
        }
        run<false>(*pl->sub, b.data(), tmp.data(), 1);
        const float scale = 1.0f / float(m2);
        for (auto &v : b)
            v = {v.re * scale, v.im * scale};
        pl->bhat = std::move(b);
    }
    for (const stage &st : pl->stages)
        cache_used += st.tw.size();
    cache_used += pl->w.size() + pl->bhat.size();
    const plan *p = pl.get();
    plan_cache.emplace(n, std::move(pl));
    return p;
}

// X(k) = w(k) sum_j x(j) w(j) conj w(k - j): a convolution done with
// power-of-two transforms. The positive sign conjugates around it.
template <bool pos>
void chirp_run(const plan &pl, cpx *x, int64_t s) {
    const int64_t n = pl.n, m2 = pl.m2;
    if (chirp_scratch.size() < size_t(2 * m2)) {
        try {
            chirp_scratch.resize(size_t(2 * m2));
        } catch (const std::bad_alloc &) {
            return;
        }
    }
    cpx *a = chirp_scratch.data(), *t = a + m2;
    for (int64_t q = 0; q < s; ++q) {
        for (int64_t j = 0; j < n; ++j) {
            cpx v = x[q + s * j];
            if constexpr (pos)
                v.im = -v.im;
            a[j] = cmulc(v, pl.w[size_t(j)]);
        }
        std::fill(a + n, a + m2, cpx{0, 0});
        run<false>(*pl.sub, a, t, 1);
        for (int64_t k = 0; k < m2; ++k)
            a[k] = cmulc(a[k], pl.bhat[size_t(k)]);
        run<true>(*pl.sub, a, t, 1);
        for (int64_t k = 0; k < n; ++k) {
            cpx v = cmulc(a[k], pl.w[size_t(k)]);
            if constexpr (pos)
                v.im = -v.im;
            x[q + s * k] = v;
        }
    }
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

// Twiddles exp(-2 pi i k / n), k = 0 .. n/2, of the real-input unfolding.

const std::vector<cpx> &unfold_twiddles(int64_t n) {
    auto it = unfold_cache.find(n);
    if (it != unfold_cache.end())
        return it->second;
    std::vector<cpx> w(size_t(n / 2 + 1));
    for (int64_t k = 0; k <= n / 2; ++k) {
        const double a = -2.0 * M_PI * double(k) / double(n);
        w[size_t(k)] = {float(std::cos(a)), float(std::sin(a))};
    }
    cache_used += w.size();
    return unfold_cache.emplace(n, std::move(w)).first->second;
}

// One line of n real values (imaginary parts zero), n even: the n/2 pairs
// are transformed as one complex line and unfolded into the full spectrum.
// buf holds at least n/2 complex values.
void real_line(cpx *a, int64_t n, const plan &half, const std::vector<cpx> &w, bool pos, cpx *buf) {
    const int64_t h = n / 2;
    float *f = reinterpret_cast<float *>(a);
    for (int64_t j = 0; j < h; ++j) {
        const float re = f[4 * j], im = f[4 * j + 2];
        f[2 * j] = re;
        f[2 * j + 1] = im;
    }
    run_sign(half, a, buf, 1, pos);
    std::memcpy(buf, a, size_t(h) * sizeof(cpx));
    const float sg = pos ? 1.0f : -1.0f;
    for (int64_t k = 0; k <= h; ++k) {
        const cpx zk = buf[k == h ? 0 : k], zc = buf[k == 0 ? 0 : h - k];
        // E = (Z(k) + conj Z(h-k)) / 2, O = (Z(k) - conj Z(h-k)) / 2i
        const float er = 0.5f * (zk.re + zc.re), ei = 0.5f * (zk.im - zc.im);
        const float dr = 0.5f * (zk.re - zc.re), di = 0.5f * (zk.im + zc.im);
        const float orr = di, oi = -dr;
        // W^k = exp(sign 2 pi i k / n)
        const float wr = w[size_t(k)].re, wi = -sg * w[size_t(k)].im;
        const float tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;
        a[k] = {er + tr, ei + ti};
    }
    for (int64_t k = 1; k < h; ++k)
        a[n - k] = {a[k].re, -a[k].im};
}

// Transform along every dimension in turn. line is a buffer of at least
// the largest dimension (complex values), or null to use the scratch.
// real: imaginary parts are zero on input.
void transform(float *data, const int32_t *nn, int32_t ndim, bool pos, cpx *line, bool real) {
    if (ndim < 1)
        return;
    int64_t total = 1;
    for (int32_t d = 0; d < ndim; ++d) {
        if (nn[d] < 1)
            return;
        total *= nn[d];
    }
    cpx *a = reinterpret_cast<cpx *>(data);
    const int64_t n1 = nn[0];
    real = real && n1 % 2 == 0;
    // With real input only columns 0 .. n1/2 of the first dimension are
    // carried through the other dimensions; the rest follows by symmetry.
    const int64_t used = real ? n1 / 2 + 1 : n1;
    int64_t nprev = 1;
    for (int32_t d = 0; d < ndim; ++d) {
        const int64_t n = nn[d];
        const int64_t nnext = total / (nprev * n);
        if (n > 1) {
            if (nprev == 1) {
                const plan &pl = *get_plan(real ? n / 2 : n);
                cpx *buf = line;
                if (!buf) {
                    if (!scratch_at_least(size_t(n)))
                        return;
                    buf = scratch.data();
                }
                if (real) {
                    const std::vector<cpx> &w = unfold_twiddles(n);
                    for (int64_t o = 0; o < nnext; ++o)
                        real_line(a + o * n, n, pl, w, pos, buf);
                } else {
                    for (int64_t o = 0; o < nnext; ++o)
                        run_sign(pl, a + o * n, buf, 1, pos);
                }
            } else {
                const plan &pl = *get_plan(n);
                // Blocks of b columns gathered side by side, transformed together.
                int64_t b = std::clamp<int64_t>(16384 / n, 8, 32);
                b = std::min(b, used == n1 ? nprev : used);
                if (!scratch_at_least(size_t(2 * b * n)))
                    return;
                cpx *g = scratch.data(), *h = g + b * n;
                for (int64_t o = 0; o < nnext; ++o) {
                    cpx *blk = a + o * nprev * n;
                    for (int64_t grp = 0; grp < nprev; grp += n1) {
                        const int64_t gend = grp + (used == n1 ? nprev : used);
                        for (int64_t c0 = grp; c0 < gend; c0 += b) {
                            const int64_t bw = std::min(b, gend - c0);
                            for (int64_t j = 0; j < n; ++j)
                                std::memcpy(g + j * bw, blk + c0 + j * nprev, size_t(bw) * sizeof(cpx));
                            run_sign(pl, g, h, bw, pos);
                            for (int64_t j = 0; j < n; ++j)
                                std::memcpy(blk + c0 + j * nprev, g + j * bw, size_t(bw) * sizeof(cpx));
                        }
                        if (used == n1)
                            break; // all columns in one range
                    }
                }
            }
        }
        nprev *= n;
    }
    if (!real || ndim == 1 || total == n1)
        return;
    // X(k1, k2, ...) = conj X(n1 - k1, -k2, ...) for k1 > n1/2.
    std::vector<int64_t> k(size_t(ndim), 0);
    const int64_t nouter = total / n1;
    int64_t mirror = 0; // outer index of (-k2, -k3, ...)
    std::vector<int64_t> stride(size_t(ndim), 1);
    for (int32_t d = 2; d < ndim; ++d)
        stride[size_t(d)] = stride[size_t(d - 1)] * nn[d - 1];
    for (int64_t o = 0; o < nouter; ++o) {
        cpx *row = a + o * n1;
        const cpx *src = a + mirror * n1;
        for (int64_t k1 = n1 / 2 + 1; k1 < n1; ++k1)
            row[k1] = {src[n1 - k1].re, -src[n1 - k1].im};
        // Next outer index and its mirror.
        for (int32_t d = 1; d < ndim; ++d) {
            const int64_t nd = nn[d];
            const int64_t old_m = k[size_t(d)] == 0 ? 0 : nd - k[size_t(d)];
            ++k[size_t(d)];
            if (k[size_t(d)] < nd) {
                const int64_t new_m = nd - k[size_t(d)];
                mirror += (new_m - old_m) * stride[size_t(d)];
                break;
            }
            k[size_t(d)] = 0;
            mirror -= old_m * stride[size_t(d)];
        }
    }
}

} // namespace

int64_t fourt_cached_sizes() { return int64_t(plan_cache.size()); }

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
    transform(data, nn, 1, isign >= 0, line, false);
}

void fft2d(float *data, int32_t nx, int32_t ny, int32_t isign, int32_t log2nx, int32_t log2ny,
           float *wr, float *wi, int32_t nmax) {
    if (log2nx < 1 || log2ny < 1 || nx != (1 << log2nx) || ny != (1 << log2ny))
        return;
    const int32_t nn[2] = {nx, ny};
    cpx *line = (wi == wr + nmax && nmax >= nx) ? reinterpret_cast<cpx *>(wr) : nullptr;
    transform(data, nn, 2, isign >= 0, line, false);
}

void fourct(float *data, const int32_t *nn, int32_t ndim, int32_t isign, int32_t iform,
            float *work) {
    // Real input (iform <= 0) of an even first dimension is packed into half
    // as many complex values; an odd one is transformed as complex input.
    transform(data, nn, ndim, isign >= 0, reinterpret_cast<cpx *>(work), iform <= 0);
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
