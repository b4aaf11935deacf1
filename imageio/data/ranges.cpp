#include "imageio/data/ranges.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <string>

#include "imageio/format/qio_message.h"
#include "imageio/header/vorlan_header.h"
#include "system/message.h"

namespace {

constexpr std::int64_t i4max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t i4min = std::numeric_limits<std::int32_t>::min();

int too_large() {
    qio_message(seve.e, "QDF_RANGE", "Range too large for an Integer(4)");
    return -1;
}

// The one range rule; Arith is the width of the arithmetic, Check32 the
// extra 4-byte tests of the mixed widths.
template <class Arith, class P, class N>
int range_rule(P (&pair)[2], N n_in, bool check_input, bool check_last) {
    if (check_input) {
        for (P x : pair)
            if (static_cast<std::int64_t>(x) < i4min || static_cast<std::int64_t>(x) > i4max)
                return too_large();
    }
    const Arith n = static_cast<Arith>(n_in);
    const Arith first = static_cast<Arith>(pair[0]);
    const Arith last = static_cast<Arith>(pair[1]);
    const Arith f = first < 0 ? first + n : (first == 0 ? Arith{1} : std::min(first, n));
    const Arith l = last <= 0 ? last + n : std::min(last, n);
    if (check_last && static_cast<std::int64_t>(l) > i4max) return too_large();
    if (l < f) {
        qio_message(seve.e, "QDF_RANGE", "Invalid range: Last smaller than First");
        zunout("MC " + std::to_string(f) + " " + std::to_string(l));
        return -2;
    }
    if (f < 1) {
        // A first index that counts back beyond the start of the axis.
        qio_message(seve.e, "QDF_RANGE", "Invalid range: First smaller than 1");
        return -2;
    }
    pair[0] = static_cast<P>(f);
    pair[1] = static_cast<P>(l);
    return 0;
}

} // namespace

int qdf_range_88(std::int64_t (&pair)[2], std::int64_t n) {
    return range_rule<std::int64_t>(pair, n, false, false);
}
int qdf_range_48(std::int32_t (&pair)[2], std::int64_t n) {
    return range_rule<std::int64_t>(pair, n, false, true);
}
int qdf_range_44(std::int32_t (&pair)[2], std::int32_t n) {
    return range_rule<std::int32_t>(pair, n, false, false);
}
int qdf_range_84(std::int64_t (&pair)[2], std::int32_t n) {
    return range_rule<std::int64_t>(pair, n, true, false);
}
int qdf_range(std::int64_t (&pair)[2], std::int64_t n) { return qdf_range_88(pair, n); }
int qdf_range(std::int32_t (&pair)[2], std::int64_t n) { return qdf_range_48(pair, n); }
int qdf_range(std::int32_t (&pair)[2], std::int32_t n) { return qdf_range_44(pair, n); }
int qdf_range(std::int64_t (&pair)[2], std::int32_t n) { return qdf_range_84(pair, n); }

namespace {

template <class T, int R>
bool give(qdf_owned_array<T, R> &a, const std::int64_t *e) {
    std::int64_t total = 1;
    for (int k = 0; k < R; ++k) {
        if (e[k] > 0 && total > std::numeric_limits<std::int64_t>::max() / 8 / e[k]) return false;
        total *= e[k];
    }
    try {
        a.release();
        a.data.assign(static_cast<std::size_t>(total), T{});
        for (int k = 0; k < R; ++k) a.shape[k] = e[k];
    } catch (const std::exception &) {
        a.release();
        return false;
    }
    return true;
}

template <class T>
bool give_rank(int rank, qdf_owned_array<T, 1> &a1, qdf_owned_array<T, 2> &a2,
               qdf_owned_array<T, 3> &a3, qdf_owned_array<T, 4> &a4, const std::int64_t *e) {
    static const std::int64_t one[1] = {1};
    switch (rank) {
    case 0:
        return give(a1, one);
    case 1:
        return give(a1, e);
    case 2:
        return give(a2, e);
    case 3:
        return give(a3, e);
    default:
        return give(a4, e);
    }
}

} // namespace

void qdf_allocate(vorlan_header &h, bool &error) {
    const char *fac = "QDF_ALLOCATE";
    const auto &v = h.vrl;
    std::int64_t e[7];
    const bool subset = std::any_of(h.blc.begin(), h.blc.end(), [](auto x) { return x != 0; }) ||
                        std::any_of(h.trc.begin(), h.trc.end(), [](auto x) { return x != 0; });
    if (subset) {
        qio_message(seve.w, fac, "Subset mode not tested yet");
        std::fill(e, e + 7, 1);
        for (int k = 0; k < std::clamp(v.ndim, 0, 7); ++k) {
            std::int64_t pair[2] = {h.blc[k], h.trc[k]};
            if (qdf_range_88(pair, v.dim[k]) != 0) {
                error = true;
                return;
            }
            e[k] = pair[1] - pair[0] + 1;
        }
    } else {
        for (int k = 0; k < 7; ++k) e[k] = v.dim[k];
    }
    for (auto &x : e) x = std::max<std::int64_t>(x, 0);
    const int f = v.form == 0 ? -11 : v.form;
    bool ok = true;
    if (v.type_qdf == qdf_kind_uvt) {
        if (v.ndim != 0 && v.ndim != 2) {
            qio_message(seve.e, fac,
                        "UV data sets must have 2 dimensions, found " + std::to_string(v.ndim));
            error = true;
            return;
        }
        if (f != -11) {
            qio_message(seve.e, fac, "UV data sets are only Real*4");
            error = true;
            return;
        }
        ok = give(h.r4_2d, e);
    } else {
        if (v.ndim < 0 || v.ndim > 4) {
            qio_message(seve.e, fac, "Rank " + std::to_string(v.ndim) + " no yet supported");
            error = true;
            return;
        }
        if (f == -11)
            ok = give_rank(v.ndim, h.r4_1d, h.r4_2d, h.r4_3d, h.r4_4d, e);
        else if (f == -12)
            ok = give_rank(v.ndim, h.r8_1d, h.r8_2d, h.r8_3d, h.r8_4d, e);
        else if (f == -13)
            ok = give_rank(v.ndim, h.i4_1d, h.i4_2d, h.i4_3d, h.i4_4d, e);
    }
    if (!ok) {
        qio_message(seve.e, fac, "Memory allocation failure");
        error = true;
        return;
    }
}
