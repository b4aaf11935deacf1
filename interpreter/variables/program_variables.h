#pragma once
// Program variables: program code publishes its own memory as interpreter
// variables (status 0, level 0). Nothing is copied: the descriptor points at
// the program's data, which must stay valid and unmoved until the program
// deletes the variable (zib_delvariable with user false).
//
// The generic families zib_def_real, zib_def_dble, zib_def_inte,
// zib_def_long, zib_def_cplx, zib_def_login and zib_def_charn take the
// program's data as a scalar, a C array of any rank, a std::array, a
// std::vector or a std::span, and the extents as one 4-byte integer, one
// 8-byte integer (first extent, the others 0: for ndim 0 or 1) or an array
// of 8-byte extents. The rank of the data and ndim are independent.
//
//   double table[3][100];
//   zib_def_dble("MY%TABLE", table, 2, std::array<std::int64_t, 7>{100, 3}, false, error);
//   std::int32_t count;
//   zib_def_inte("MY%COUNT", count, 0, 0, true, error);
//   char names[10][12];                       // 10 strings of 12 characters
//   zib_def_charn("MY%NAMES", names, 1, 10, false, error);
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "interpreter/variables/descriptor.h"

// The common worker: any address, type, size in words, shape and level.
void zib_def_avar(std::string_view name, void *address, int type, std::int64_t size, int ndim,
                  const std::int64_t *dims, bool readonly, int level, bool &error);

// Typed definitions on an address, at level 0 (dims: ndim 8-byte extents).
void zib_def_real_addr(std::string_view name, float *data, int ndim, const std::int64_t *dims,
                       bool readonly, bool &error);
void zib_def_dble_addr(std::string_view name, double *data, int ndim, const std::int64_t *dims,
                       bool readonly, bool &error);
void zib_def_inte_addr(std::string_view name, std::int32_t *data, int ndim,
                       const std::int64_t *dims, bool readonly, bool &error);
void zib_def_long_addr(std::string_view name, std::int64_t *data, int ndim,
                       const std::int64_t *dims, bool readonly, bool &error);
void zib_def_cplx_addr(std::string_view name, zib_complex *data, int ndim,
                       const std::int64_t *dims, bool readonly, bool &error);
void zib_def_login_addr(std::string_view name, zib_logical *data, int ndim,
                        const std::int64_t *dims, bool readonly, bool &error);
// Strings of `length` characters each, the first at `text`.
void zib_def_charn_addr(std::string_view name, char *text, int length, int ndim,
                        const std::int64_t *dims, bool readonly, bool &error);
void zib_def_charpnt(std::string_view name, std::int64_t address, std::int32_t length, int ndim,
                     const std::int64_t *dims, bool readonly, bool &error);
void zib_def_strn(std::string_view name, char *text, std::int32_t length, bool readonly,
                  bool &error);

// ---- shapes of program data -------------------------------------------------

template <class T> struct zib_store_traits {
    using elem = T;
    static T *first(T &d) { return &d; }
    static constexpr int text_length = 0;
};
template <std::size_t L> struct zib_store_traits<char[L]> {
    using elem = char;
    static char *first(char (&d)[L]) { return d; }
    static constexpr int text_length = static_cast<int>(L);
};
template <class T, std::size_t N> struct zib_store_traits<T[N]> {
    using elem = typename zib_store_traits<T>::elem;
    static elem *first(T (&d)[N]) { return zib_store_traits<T>::first(d[0]); }
    static constexpr int text_length = zib_store_traits<T>::text_length;
};
template <std::size_t L> struct zib_store_traits<std::array<char, L>> {
    using elem = char;
    static char *first(std::array<char, L> &d) { return d.data(); }
    static constexpr int text_length = static_cast<int>(L);
};
template <class T, std::size_t N> struct zib_store_traits<std::array<T, N>> {
    using elem = typename zib_store_traits<T>::elem;
    static elem *first(std::array<T, N> &d) {
        return N == 0 ? nullptr : zib_store_traits<T>::first(d[0]);
    }
    static constexpr int text_length = zib_store_traits<T>::text_length;
};
template <class T, class A> struct zib_store_traits<std::vector<T, A>> {
    using elem = typename zib_store_traits<T>::elem;
    static elem *first(std::vector<T, A> &d) {
        return d.empty() ? nullptr : zib_store_traits<T>::first(d[0]);
    }
    static constexpr int text_length = zib_store_traits<T>::text_length;
};
template <class T, std::size_t E> struct zib_store_traits<std::span<T, E>> {
    using elem = typename zib_store_traits<T>::elem;
    static elem *first(std::span<T, E> &d) {
        return d.empty() ? nullptr : zib_store_traits<T>::first(d[0]);
    }
    static constexpr int text_length = zib_store_traits<T>::text_length;
};

// The three kinds of extents, as seven 8-byte extents.
template <std::integral I> std::array<std::int64_t, zib_maxdims> zib_dims_of(I first) {
    return {static_cast<std::int64_t>(first), 0, 0, 0, 0, 0, 0};
}
inline std::array<std::int64_t, zib_maxdims> zib_dims_of(std::span<const std::int64_t> dims) {
    std::array<std::int64_t, zib_maxdims> out{};
    for (std::size_t i = 0; i < dims.size() && i < out.size(); ++i) out[i] = dims[i];
    return out;
}

template <class Elem, class Data, class Dims>
void zib_def_generic(std::string_view name, Data &data, int ndim, const Dims &dims,
                     bool readonly, bool &error) {
    using traits = zib_store_traits<std::remove_cv_t<Data>>;
    static_assert(std::is_same_v<typename traits::elem, Elem>,
                  "program data of another element type than the family's");
    const auto d = zib_dims_of(dims);
    Elem *p = traits::first(data);
    if constexpr (std::is_same_v<Elem, float>) zib_def_real_addr(name, p, ndim, d.data(), readonly, error);
    else if constexpr (std::is_same_v<Elem, double>) zib_def_dble_addr(name, p, ndim, d.data(), readonly, error);
    else if constexpr (std::is_same_v<Elem, std::int32_t>) zib_def_inte_addr(name, p, ndim, d.data(), readonly, error);
    else if constexpr (std::is_same_v<Elem, std::int64_t>) zib_def_long_addr(name, p, ndim, d.data(), readonly, error);
    else if constexpr (std::is_same_v<Elem, zib_complex>) zib_def_cplx_addr(name, p, ndim, d.data(), readonly, error);
    else if constexpr (std::is_same_v<Elem, zib_logical>) zib_def_login_addr(name, p, ndim, d.data(), readonly, error);
    else {
        static_assert(std::is_same_v<Elem, char>);
        static_assert(traits::text_length > 0, "strings are fixed-width character arrays");
        zib_def_charn_addr(name, p, traits::text_length, ndim, d.data(), readonly, error);
    }
}

// The seven generic families.
template <class Data, class Dims>
void zib_def_real(std::string_view name, Data &data, int ndim, const Dims &dims, bool readonly, bool &error) {
    zib_def_generic<float>(name, data, ndim, dims, readonly, error);
}
template <class Data, class Dims>
void zib_def_dble(std::string_view name, Data &data, int ndim, const Dims &dims, bool readonly, bool &error) {
    zib_def_generic<double>(name, data, ndim, dims, readonly, error);
}
template <class Data, class Dims>
void zib_def_inte(std::string_view name, Data &data, int ndim, const Dims &dims, bool readonly, bool &error) {
    zib_def_generic<std::int32_t>(name, data, ndim, dims, readonly, error);
}
template <class Data, class Dims>
void zib_def_long(std::string_view name, Data &data, int ndim, const Dims &dims, bool readonly, bool &error) {
    zib_def_generic<std::int64_t>(name, data, ndim, dims, readonly, error);
}
template <class Data, class Dims>
void zib_def_cplx(std::string_view name, Data &data, int ndim, const Dims &dims, bool readonly, bool &error) {
    zib_def_generic<zib_complex>(name, data, ndim, dims, readonly, error);
}
template <class Data, class Dims>
void zib_def_login(std::string_view name, Data &data, int ndim, const Dims &dims, bool readonly, bool &error) {
    zib_def_generic<zib_logical>(name, data, ndim, dims, readonly, error);
}
template <class Data, class Dims>
void zib_def_charn(std::string_view name, Data &data, int ndim, const Dims &dims, bool readonly, bool &error) {
    zib_def_generic<char>(name, data, ndim, dims, readonly, error);
}

// Scalars.
void zib_def_logi(std::string_view name, zib_logical &data, bool readonly, bool &error);
template <class Text>
void zib_def_char(std::string_view name, Text &text, bool readonly, bool &error) {
    using traits = zib_store_traits<std::remove_cv_t<Text>>;
    static_assert(traits::text_length > 0, "strings are fixed-width character arrays");
    zib_def_strn(name, traits::first(text), traits::text_length, readonly, error);
}

// Named forms used by the interpreter core.
inline void zib_def_inte_0d_1i4(std::string_view name, std::int32_t &data, int ndim, std::int32_t dim,
                                bool readonly, bool &error) {
    zib_def_inte(name, data, ndim, dim, readonly, error);
}
inline void zib_def_dble_0d_1i4(std::string_view name, double &data, int ndim, std::int32_t dim,
                                bool readonly, bool &error) {
    zib_def_dble(name, data, ndim, dim, readonly, error);
}
inline void zib_def_long_0d_1i4(std::string_view name, std::int64_t &data, int ndim, std::int32_t dim,
                                bool readonly, bool &error) {
    zib_def_long(name, data, ndim, dim, readonly, error);
}
template <class Text>
void zib_def_charn_0d_1i4(std::string_view name, Text &text, int ndim, std::int32_t dim, bool readonly,
                          bool &error) {
    zib_def_charn(name, text, ndim, dim, readonly, error);
}
template <class Texts>
void zib_def_charn_1d_1i4(std::string_view name, Texts &texts, int ndim, std::int32_t dim, bool readonly,
                          bool &error) {
    zib_def_charn(name, texts, ndim, dim, readonly, error);
}
