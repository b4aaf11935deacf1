#include "karven/core/numerics/sort.h"

#include <algorithm>
#include <string>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/workspace.h"

namespace {

std::int64_t fit(std::int64_t n, std::size_t size) { return std::min<std::int64_t>(n, static_cast<std::int64_t>(size)); }

template <class T> void sort_alone(std::span<T> x, std::int64_t n) {
    n = fit(n, x.size());
    if (n >= 2) karven_quicksort_values(x.data(), 0, n - 1);
}

// Key and one companion.
void sort_pair(std::span<double> key, std::span<double> other, std::int64_t n) {
    n = fit(fit(n, key.size()), other.size());
    if (n < 2) return;
    double *o = other.data();
    karven_quicksort(key.data(), 0, n - 1, [o](std::int64_t i, std::int64_t j) { std::swap(o[i], o[j]); });
}

template <class T> void insertion_sort(std::span<T> x, std::int64_t n) {
    n = fit(n, x.size());
    T *v = x.data();  // v[p - 1] is element p
    for (std::int64_t i = 2; i <= n; ++i) {
        const T a = v[i - 1];
        if (v[i - 2] <= a) continue;
        std::int64_t lo = 0, len = i - 1, pos = 0;
        for (;;) {
            const std::int64_t h = (len + 1) / 2;
            const std::int64_t m = lo + h;
            const T c = v[m - 1];
            if (c < a) {
                len -= h;
                lo = m;
                if (len > 0) continue;
                pos = m + 1;
            } else if (c == a) {
                pos = m + 1;
            } else {
                len = h - 1;
                if (len > 0) continue;
                pos = m;
            }
            break;
        }
        std::move_backward(v + pos - 1, v + i - 1, v + i);
        v[pos - 1] = a;
    }
}

// The sort with plane columns by key (x or y); other is the second coordinate.
void sort_planes(std::string_view prefix, std::span<double> key, std::span<double> other, std::span<double> pl,
                 std::span<double> w, std::int64_t dimw, std::int64_t n, std::int64_t np, int &flag) {
    n = fit(fit(n, key.size()), other.size());
    if (n < 2) return;
    const std::int64_t width = np >= 2 ? np : 1;
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(pl.size()) / width);
    if (n < 2) return;
    std::vector<double> column;
    std::vector<std::int64_t> stack_lo, stack_hi;
    const std::string what = std::string(prefix) + ": Can't allocate workspace ";
    if ((flag = karven_workspace(column, np)) != 0) {
        mimessage3(what + "1");
        return;
    }
    if ((flag = karven_workspace(stack_lo, karven_sort_stack_size)) != 0) {
        mimessage3(what + "2");
        return;
    }
    if ((flag = karven_workspace(stack_hi, karven_sort_stack_size)) != 0) {
        mimessage3(what + "3");
        return;
    }
    double *o = other.data();
    double *s = pl.data();
    double *t = column.data();
    double *wt = dimw >= n && static_cast<std::int64_t>(w.size()) >= n ? w.data() : nullptr;
    const auto width_n = static_cast<std::size_t>(width);
    if (width == 1) {
        const auto exchange = [&](std::int64_t i, std::int64_t j) {
            std::swap(o[i], o[j]);
            std::swap(s[i], s[j]);
            if (wt != nullptr) std::swap(wt[i], wt[j]);
        };
        karven_quicksort(key.data(), 0, n - 1, exchange, stack_lo.data(), stack_hi.data());
    } else {
        const auto exchange = [&](std::int64_t i, std::int64_t j) {
            std::swap(o[i], o[j]);
            double *a = s + i * width, *b = s + j * width;
            std::copy_n(a, width_n, t);
            std::copy_n(b, width_n, a);
            std::copy_n(t, width_n, b);
            if (wt != nullptr) std::swap(wt[i], wt[j]);
        };
        karven_quicksort(key.data(), 0, n - 1, exchange, stack_lo.data(), stack_hi.data());
    }
}

}  // namespace

void miqsort(std::span<double> x, std::int64_t n) { sort_alone(x, n); }
void miqsort4(std::span<float> x, std::int64_t n) { sort_alone(x, n); }
void miqsortxy_y(std::span<double> x, std::span<double> y, std::int64_t n) { sort_pair(y, x, n); }
void miqsortxy_x(std::span<double> x, std::span<double> y, std::int64_t n) { sort_pair(x, y, n); }

void miqsortxys(std::span<double> a, std::span<double> b, std::span<double> c, std::int64_t n) {
    n = fit(fit(fit(n, a.size()), b.size()), c.size());
    if (n < 2) return;
    double *pa = a.data(), *pc = c.data();
    karven_quicksort(b.data(), 0, n - 1, [pa, pc](std::int64_t i, std::int64_t j) {
        std::swap(pa[i], pa[j]);
        std::swap(pc[i], pc[j]);
    });
}

void miqsortxysw_y(std::span<double> x, std::span<double> y, std::span<double> s, std::span<double> w,
                   std::int64_t n) {
    n = fit(fit(fit(fit(n, x.size()), y.size()), s.size()), w.size());
    if (n < 2) return;
    double *px = x.data(), *ps = s.data(), *pw = w.data();
    karven_quicksort(y.data(), 0, n - 1, [px, ps, pw](std::int64_t i, std::int64_t j) {
        std::swap(px[i], px[j]);
        std::swap(ps[i], ps[j]);
        std::swap(pw[i], pw[j]);
    });
}

void miqsortxypl_x(std::span<double> x, std::span<double> y, std::span<double> pl, std::span<double> w,
                   std::int64_t dimw, std::int64_t n, std::int64_t np, int &flag) {
    sort_planes("qSortXYPl_X", x, y, pl, w, dimw, n, np, flag);
}

void miqsortxypl_y(std::span<double> x, std::span<double> y, std::span<double> pl, std::span<double> w,
                   std::int64_t dimw, std::int64_t n, std::int64_t np, int &flag) {
    sort_planes("qsortXYpl_Y", y, x, pl, w, dimw, n, np, flag);
}

void misort(std::span<double> x, std::int64_t n) { insertion_sort(x, n); }
void misort4(std::span<float> x, std::int64_t n) { insertion_sort(x, n); }
