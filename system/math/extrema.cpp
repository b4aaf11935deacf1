#include "system/math/extrema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "system/convert.h"
#include "system/math/message.h"
#include "system/message.h"

namespace {

// Extrema: running extrema kept as 4-byte reals; T values compared at full
// precision with them.
template <typename T>
void extrema(int64_t n, const T *x, float bval, float eval, float &amin, float &amax,
             int64_t &imin, int64_t &imax) {
    const bool blanking = eval >= 0;
    const T b = T(bval), e = T(eval);
    auto valid = [&](T v) {
        if (std::isnan(v))
            return false;
        if (!blanking)
            return true;
        const T d = std::abs(T(v - b));
        return !(d <= e); // a NaN difference counts as valid
    };
    int64_t first = 0;
    while (first < n && !valid(x[first]))
        ++first;
    if (first == n) {
        imin = imax = 0;
        if (blanking)
            qmath_message(seve.w, "EXTREMA", "No valid value, extrema not updated");
        return;
    }
    float lo = float(x[first]), hi = lo;
    int64_t ilo = first, ihi = first;
    for (int64_t k = first + 1; k < n; ++k) {
        const T v = x[k];
        if (!valid(v))
            continue;
        if (v < lo) {
            lo = float(v);
            ilo = k;
        } else if (v > hi) {
            hi = float(v);
            ihi = k;
        }
    }
    amin = lo;
    amax = hi;
    imin = ilo + 1;
    imax = ihi + 1;
}

template <typename T>
void minmax(int64_t n, const T *x, T bval, T eval, T &amin, T &amax, int64_t &imin,
            int64_t &imax) {
    amin = amax = bval;
    imin = imax = 1;
    int64_t nnan = 0, ninf = 0, nblank = 0;
    bool found = false;
    T lo = bval, hi = bval;
    int64_t ilo = 0, ihi = 0;
    for (int64_t k = 0; k < n; ++k) {
        const T v = x[k];
        if (std::isnan(v)) {
            ++nnan;
            continue;
        }
        if (std::isinf(v)) {
            ++ninf;
            continue;
        }
        if (!(std::abs(T(v - bval)) > eval)) {
            ++nblank;
            continue;
        }
        if (!found) {
            found = true;
            lo = hi = v;
            ilo = ihi = k;
        } else if (v < lo) {
            lo = v;
            ilo = k;
        } else if (v > hi) {
            hi = v;
            ihi = k;
        }
    }
    if (found) {
        amin = lo;
        amax = hi;
        imin = ilo + 1;
        imax = ihi + 1;
    }
    if (nnan > 0)
        qmath_message(seve.w, "MINMAX", "Array has  " + std::to_string(nnan) + " NaNs");
    if (ninf > 0)
        qmath_message(seve.w, "MINMAX", "Array has  " + std::to_string(ninf) + " INFs");
    if (nblank > 0)
        qmath_message(seve.d, "MINMAX", "Array has  " + std::to_string(nblank) + " blanks");
    if (n > 0 && nnan + ninf + nblank == n)
        qmath_message(seve.w, "MINMAX", "No valid data found");
}

template <typename T>
void load(const T *x, T *work, int64_t n, T bval, T eval, int64_t &nvalid) {
    if (eval < 0) {
        std::copy(x, x + n, work);
        nvalid = n;
        return;
    }
    int64_t m = 0;
    for (int64_t k = 0; k < n; ++k) {
        const T v = x[k];
        work[m] = v;
        m += (eval < std::abs(T(v - bval))) ? 1 : 0;
    }
    nvalid = m;
}

template <typename T>
void median(const T *x, int64_t n, T bval, T eval, T &result, bool &error) {
    if (n <= 0) {
        qmath_message(seve.e, "MEDIAN", "Null or negative array size");
        error = true;
        return;
    }
    // Work array for this call only, left uninitialised: load fills it.
    std::unique_ptr<T[]> work(new (std::nothrow) T[size_t(n)]);
    if (!work) {
        qmath_message(seve.e, "MEDIAN", "Could not allocate working arrays");
        error = true;
        return;
    }
    int64_t nvalid = 0;
    load(x, work.get(), n, bval, eval, nvalid);
    if (nvalid == 0) {
        qmath_message(seve.w, "MEDIAN", "No valid data found");
        return;
    }
    // Only blanking off lets a NaN through; the sort refuses it.
    if (eval < 0) {
        for (int64_t k = 0; k < nvalid; ++k)
            if (std::isnan(work[k])) {
                qmath_message(seve.e, "QSORT", "Array contains NaNQ(s)!");
                error = true;
                return;
            }
    }
    // Selection gives the same elements as the full sort would.
    T *w = work.get();
    const int64_t hi = nvalid / 2; // 0-based index of element nvalid/2 + 1
    std::nth_element(w, w + hi, w + nvalid);
    if (nvalid % 2 == 1) {
        result = w[hi];
    } else {
        const T lo = *std::max_element(w, w + hi);
        result = T((static_cast<long double>(lo) + static_cast<long double>(w[hi])) / 2);
    }
}

template <typename T>
void mean(const T *x, int64_t n, T bval, T eval, T &result) {
    const bool off = eval < 0;
    T sum = 0;
    int64_t count = 0;
    for (int64_t k = 0; k < n; ++k) {
        const T v = x[k];
        if (std::isnan(v))
            continue;
        if (!off && !(eval < std::abs(T(v - bval))))
            continue;
        sum += v;
        ++count;
    }
    if (count == 0) {
        if (eval >= 0)
            result = bval;
        else if constexpr (sizeof(T) == 4)
            zun_notanum4(result); // the system's NaN pattern
        else
            zun_notanum8(result);
    }
    else
        result = sum / T(count);
}

std::string number_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8f", v);
    return buf;
}
std::string number_text(int64_t v) { return std::to_string(v); }
std::string number_text(int32_t v) { return std::to_string(v); }

template <typename T>
void dicho(int64_t n, const T *x, T v, bool ceil, int64_t &i, bool &error) {
    if (n < 1 || v < x[0] || v > x[n - 1]) {
        if (n >= 1)
            qmath_message(seve.e, "DICHO",
                          "Input value (" + number_text(v) + ") out of array range (" +
                              number_text(x[0]) + " to " + number_text(x[n - 1]) + ")");
        else
            qmath_message(seve.e, "DICHO", "Input value is out of range");
        error = true;
        return;
    }
    int64_t lower = 1, upper = n;
    if (n >= 3) {
        while (lower + 1 < upper) {
            const int64_t mid = (lower + upper) / 2;
            if (x[mid - 1] < v)
                lower = mid;
            else
                upper = mid;
        }
    }
    if (x[upper - 1] == v)
        i = upper;
    else if (x[lower - 1] == v)
        i = lower;
    else
        i = ceil ? upper : lower;
}

template <typename I>
void dicho_user(I n, bool ceil, I &i, const std::function<bool(const I &)> &lt,
                const std::function<bool(const I &)> &gt, bool &error) {
    const I one = 1;
    if (n < 1 || gt(one) || lt(n)) {
        qmath_message(seve.e, "DICHO", "Input value is out of range");
        error = true;
        return;
    }
    I lower = 1, upper = n;
    while (lower + 1 < upper) {
        const I mid = (lower + upper) / 2;
        if (lt(mid))
            lower = mid;
        else
            upper = mid;
    }
    const bool below = lt(lower);
    if (below && gt(upper))
        i = ceil ? upper : lower;
    else
        i = below ? upper : lower;
}

} // namespace

void gr4_extrema(int64_t n, const float *x, float bval, float eval, float &amin, float &amax,
                 int64_t &imin, int64_t &imax) {
    extrema(n, x, bval, eval, amin, amax, imin, imax);
}
void gr8_extrema(int64_t n, const double *x, float bval, float eval, float &amin, float &amax,
                 int64_t &imin, int64_t &imax) {
    extrema(n, x, bval, eval, amin, amax, imin, imax);
}
void gr4_minmax(int64_t n, const float *x, float bval, float eval, float &amin, float &amax,
                int64_t &imin, int64_t &imax) {
    minmax(n, x, bval, eval, amin, amax, imin, imax);
}
void gr8_minmax(int64_t n, const double *x, double bval, double eval, double &amin,
                double &amax, int64_t &imin, int64_t &imax) {
    minmax(n, x, bval, eval, amin, amax, imin, imax);
}
void gr4_load(const float *x, float *work, int64_t n, float bval, float eval, int64_t &nvalid) {
    load(x, work, n, bval, eval, nvalid);
}
void gr8_load(const double *x, double *work, int64_t n, double bval, double eval,
              int64_t &nvalid) {
    load(x, work, n, bval, eval, nvalid);
}
void gr4_median(const float *x, int64_t n, float bval, float eval, float &result, bool &error) {
    median(x, n, bval, eval, result, error);
}
void gr8_median(const double *x, int64_t n, double bval, double eval, double &result,
                bool &error) {
    median(x, n, bval, eval, result, error);
}
void gr4_mean(const float *x, int64_t n, float bval, float eval, float &result) {
    mean(x, n, bval, eval, result);
}
void gr8_mean(const double *x, int64_t n, double bval, double eval, double &result) {
    mean(x, n, bval, eval, result);
}

void gr4_dicho(int64_t n, const float *x, float v, int64_t &i) {
    if (n < 1 || v < x[0]) {
        i = 0;
        return;
    }
    if (v == x[0]) {
        i = 1;
        return;
    }
    if (v > x[n - 1]) {
        i = n;
        return;
    }
    int64_t lower = 1, upper = n;
    while (upper > lower + 1) {
        const int64_t mid = (lower + upper) / 2;
        if (v > x[mid - 1])
            lower = mid;
        else
            upper = mid;
    }
    i = upper;
}
void gr8_dicho(int64_t n, const double *x, double v, bool ceil, int64_t &i, bool &error) {
    dicho(n, x, v, ceil, i, error);
}
void gi4_dicho(int64_t n, const int32_t *x, int32_t v, bool ceil, int64_t &i, bool &error) {
    dicho(n, x, v, ceil, i, error);
}
void gi8_dicho(int64_t n, const int64_t *x, int64_t v, bool ceil, int64_t &i, bool &error) {
    dicho(n, x, v, ceil, i, error);
}
void gi4_dicho_with_user_ltgt(int32_t n, bool ceil, int32_t &i, const qmath_i4_test &lt,
                              const qmath_i4_test &gt, bool &error) {
    dicho_user<int32_t>(n, ceil, i, lt, gt, error);
}
void gi8_dicho_with_user_ltgt(int64_t n, bool ceil, int64_t &i, const qmath_i8_test &lt,
                              const qmath_i8_test &gt, bool &error) {
    dicho_user<int64_t>(n, ceil, i, lt, gt, error);
}
