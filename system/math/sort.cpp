#include "system/math/sort.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "system/math/message.h"
#include "system/message.h"

// One quicksort for every member: median-of-three pivot, Hoare partition,
// ranges below 16 elements left to a final straight-insertion pass. The
// larger part of each split is pushed and the smaller one taken next, so
// the table of pending ranges never holds more than log2(n) entries.

namespace {

constexpr int range_table_size = 1000;
constexpr int64_t small_range = 16;

// Element policies. Positions handed to them are 0-based.
template <typename T>
struct numbers {
    T *x;
    int32_t *it;
    T pivot{};
    T held{};
    int32_t held_it = 0;
    bool gt(int64_t a, int64_t b) const { return x[a] > x[b]; }
    void set_pivot(int64_t m) { pivot = x[m]; }
    bool below_pivot(int64_t i) const { return !(x[i] >= pivot); }
    bool above_pivot(int64_t j) const { return !(x[j] <= pivot); }
    void swap(int64_t i, int64_t j) {
        std::swap(x[i], x[j]);
        std::swap(it[i], it[j]);
    }
    void hold(int64_t k) {
        held = x[k];
        held_it = it[k];
    }
    bool ge_held(int64_t q) const { return x[q] >= held; }
    void move(int64_t to, int64_t from) {
        x[to] = x[from];
        it[to] = it[from];
    }
    void put_held(int64_t to) {
        x[to] = held;
        it[to] = held_it;
    }
};

struct strings {
    char *x;
    int32_t *it;
    size_t len;
    std::string pivot, held; // the two temporaries of length characters
    int32_t held_it = 0;
    const char *at(int64_t k) const { return x + size_t(k) * len; }
    char *at(int64_t k) { return x + size_t(k) * len; }
    static int cmp(const char *a, const char *b, size_t n) { return n ? std::memcmp(a, b, n) : 0; }
    bool gt(int64_t a, int64_t b) const { return cmp(at(a), at(b), len) > 0; }
    void set_pivot(int64_t m) { pivot.assign(at(m), len); }
    bool below_pivot(int64_t i) const { return cmp(at(i), pivot.data(), len) < 0; }
    bool above_pivot(int64_t j) const { return cmp(at(j), pivot.data(), len) > 0; }
    void swap(int64_t i, int64_t j) {
        std::swap_ranges(at(i), at(i) + len, at(j));
        std::swap(it[i], it[j]);
    }
    void hold(int64_t k) {
        held.assign(at(k), len);
        held_it = it[k];
    }
    bool ge_held(int64_t q) const { return cmp(at(q), held.data(), len) >= 0; }
    void move(int64_t to, int64_t from) {
        std::memmove(at(to), at(from), len);
        it[to] = it[from];
    }
    void put_held(int64_t to) {
        std::memcpy(at(to), held.data(), len);
        it[to] = held_it;
    }
};

template <typename I>
struct items {
    I *x;
    const std::function<bool(const I &, const I &)> &gtf;
    const std::function<bool(const I &, const I &)> &gef;
    I pivot{};
    I held{};
    bool gt(int64_t a, int64_t b) const { return gtf(x[a], x[b]); }
    void set_pivot(int64_t m) { pivot = x[m]; }
    bool below_pivot(int64_t i) const { return !gef(x[i], pivot); }
    bool above_pivot(int64_t j) const { return !gef(pivot, x[j]); }
    void swap(int64_t i, int64_t j) { std::swap(x[i], x[j]); }
    void hold(int64_t k) { held = x[k]; }
    bool ge_held(int64_t q) const { return gef(x[q], held); }
    void move(int64_t to, int64_t from) { x[to] = x[from]; }
    void put_held(int64_t to) { x[to] = held; }
};

template <typename P>
void quicksort(P &p, int64_t n, bool depth_in_message, bool &error) {
    if (n >= small_range) {
        struct range {
            int64_t l, r;
        };
        range table[range_table_size];
        int depth = 0;
        auto push = [&](int64_t l, int64_t r) {
            if (depth >= range_table_size) {
                std::string text = "Stack overflow ";
                if (depth_in_message)
                    text += std::to_string(depth + 1);
                qmath_message(seve.e, "SORT", text);
                error = true;
                return false;
            }
            table[depth++] = {l, r};
            return true;
        };
        int64_t l = 0, r = n - 1;
        for (;;) {
            // Median of x(m), x(l), x(r).
            const int64_t m = (l + r) / 2;
            const bool ab = p.gt(m, l), ca = p.gt(r, m), bc = p.gt(l, r);
            if (ab == ca)
                p.set_pivot(m);
            else if (ab != bc)
                p.set_pivot(r);
            else
                p.set_pivot(l);
            int64_t i = l, j = r;
            for (;;) {
                while (p.below_pivot(i))
                    ++i;
                while (p.above_pivot(j))
                    --j;
                if (i >= j)
                    break;
                p.swap(i, j);
                ++i;
                --j;
            }
            const int64_t s = j;
            const bool left = s - l >= small_range - 1, right = r - s >= small_range;
            if (left && right) {
                // Larger part waits, smaller part next.
                if (s - l + 1 >= r - s) {
                    if (!push(l, s))
                        return;
                    l = s + 1;
                } else {
                    if (!push(s + 1, r))
                        return;
                    r = s;
                }
            } else if (left) {
                r = s;
            } else if (right) {
                l = s + 1;
            } else {
                if (depth == 0)
                    break;
                --depth;
                l = table[depth].l;
                r = table[depth].r;
            }
        }
    }
    // Straight insertion over the whole array.
    for (int64_t k = n - 2; k >= 0; --k) {
        p.hold(k);
        int64_t q = k + 1;
        while (q < n && !p.ge_held(q)) {
            p.move(q - 1, q);
            ++q;
        }
        p.put_held(q - 1);
    }
}

template <typename T>
void trie_numbers(T *x, int32_t *it, int32_t n, bool real, bool depth_in_message, bool &error) {
    error = false;
    if (n < 1)
        return;
    for (int32_t k = 0; k < n; ++k) {
        it[k] = k + 1;
        if constexpr (std::is_floating_point_v<T>) {
            if (real && std::isnan(x[k])) {
                qmath_message(seve.e, "QSORT", "Array contains NaNQ(s)!");
                error = true;
                return;
            }
        }
    }
    numbers<T> p{x, it};
    quicksort(p, n, depth_in_message, error);
}

template <typename T>
void reorder(T *x, T *work, const int32_t *it, int64_t n) {
    if (n < 2)
        return;
    for (int64_t k = 0; k < n; ++k)
        work[k] = x[it[k] - 1];
    std::copy(work, work + n, x);
}

} // namespace

void gr8_trie(double *x, int32_t *it, int32_t n, bool &error) {
    trie_numbers(x, it, n, true, false, error);
}
void gr4_trie(float *x, int32_t *it, int32_t n, bool &error) {
    trie_numbers(x, it, n, true, true, error);
}
void gi4_trie(int32_t *x, int32_t *it, int32_t n, bool &error) {
    trie_numbers(x, it, n, false, true, error);
}
void gi8_trie(int64_t *x, int32_t *it, int32_t n, bool &error) {
    trie_numbers(x, it, n, false, true, error);
}
void gch_trie(char *x, int32_t *it, int32_t n, int32_t length, bool &error) {
    error = false;
    if (n < 1)
        return;
    for (int32_t k = 0; k < n; ++k)
        it[k] = k + 1;
    try {
        strings p{x, it, size_t(length > 0 ? length : 0), {}, {}};
        p.pivot.reserve(p.len);
        p.held.reserve(p.len);
        quicksort(p, n, true, error);
    } catch (const std::bad_alloc &) {
        qmath_message(seve.e, "SORT", "Could not allocate working strings");
        error = true;
    }
}
void gi4_quicksort_index_with_user_gtge(int32_t *x, int32_t n, const qmath_i4_compare &gt,
                                        const qmath_i4_compare &ge, bool &error) {
    error = false;
    if (n < 1)
        return;
    items<int32_t> p{x, gt, ge};
    quicksort(p, n, true, error);
}
void gi8_quicksort_index_with_user_gtge(int64_t *x, int64_t n, const qmath_i8_compare &gt,
                                        const qmath_i8_compare &ge, bool &error) {
    error = false;
    if (n < 1)
        return;
    items<int64_t> p{x, gt, ge};
    quicksort(p, n, true, error);
}

void gr8_sort(double *x, double *work, const int32_t *it, int32_t n) { reorder(x, work, it, n); }
void gi8_sort(int64_t *x, int64_t *work, const int32_t *it, int32_t n) { reorder(x, work, it, n); }
void gr4_sort(float *x, float *work, const int32_t *it, int32_t n) { reorder(x, work, it, n); }
void gi4_sort(int32_t *x, int32_t *work, const int32_t *it, int32_t n) { reorder(x, work, it, n); }
void gl_sort(int32_t *x, int32_t *work, const int32_t *it, int32_t n) { reorder(x, work, it, n); }
void gch_sort(char *x, char *work, const int32_t *it, int32_t length, int32_t n) {
    if (n < 2 || length <= 0)
        return;
    const size_t len = size_t(length);
    for (int32_t k = 0; k < n; ++k)
        std::memcpy(work + size_t(k) * len, x + size_t(it[k] - 1) * len, len);
    std::memcpy(x, work, size_t(n) * len);
}
void gi4_quicksort_array(int32_t *x, int32_t *work, const int32_t *it, int32_t n, bool &error) {
    if (n < 1) {
        qmath_message(seve.e, "SORT", "Input array dimension < 1");
        error = true;
        return;
    }
    reorder(x, work, it, n);
}
