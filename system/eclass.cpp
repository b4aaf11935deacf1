// Equivalence classes of the eight item kinds: one engine, one record type
// per kind.
#include "system/eclass.h"

#include <new>
#include <tuple>

#include "system/math/message.h"
#include "system/message.h"

namespace {

auto items(qmath_eclass_inte &r) { return std::tie(r.item1); }
auto items(qmath_eclass_2inte &r) { return std::tie(r.item1, r.item2); }
auto items(qmath_eclass_2inte1char &r) { return std::tie(r.item1, r.item2, r.item3); }
auto items(qmath_eclass_2inte2char &r) { return std::tie(r.item1, r.item2, r.item3, r.item4); }
auto items(qmath_eclass_dble &r) { return std::tie(r.item1); }
auto items(qmath_eclass_2dble &r) { return std::tie(r.item1, r.item2); }
auto items(qmath_eclass_2dble3inte &r) { return std::tie(r.item1, r.item2, r.item3, r.item4, r.item5); }
auto items(qmath_eclass_char &r) { return std::tie(r.item1); }

std::string_view trim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

template <class R>
void release(R &r) {
    std::apply([](auto &...v) { ((v.clear(), v.shrink_to_fit()), ...); }, items(r));
    r.counts.clear();
    r.counts.shrink_to_fit();
    r.class_of.clear();
    r.class_of.shrink_to_fit();
    r.allocated = false;
}

template <class R>
void free_record(R &r, std::string_view kind) {
    qmath_message(seve.t, "FREE>ECLASS>" + std::string(kind), "Welcome");
    if (!r.allocated) return;
    r.nitems = 0;
    release(r);
}

template <class R>
void reallocate(R &r, std::int32_t n, bool &error, std::string_view kind) {
    const std::string routine = "REALLOCATE>ECLASS>" + std::string(kind);
    qmath_message(seve.t, routine, "Welcome");
    if (n < 0) n = 0;
    if (r.allocated) {
        if (n == r.nitems) {
            qmath_message(seve.d, routine, "Eclass already associated at the right size: " + std::to_string(n));
            return;
        }
        qmath_message(seve.d, routine, "Pointer eclass already associated but with a different size => Freeing it first");
        free_record(r, kind);
        if (error) return;
    }
    try {
        const auto size = static_cast<std::size_t>(n);
        std::apply([size](auto &...v) { (v.resize(size), ...); }, items(r));
        r.counts.resize(size);
        r.class_of.resize(size);
    } catch (const std::bad_alloc &) {
        qmath_message(seve.e, routine, "Could not allocate memory for eclass");
        release(r);
        r.nitems = 0;
        error = true;
        return;
    }
    qmath_message(seve.d, routine, "Allocated ECLASS of size: " + std::to_string(n));
    r.nitems = n;
    r.allocated = true;
}

// Calls eq with the components of items i and j interleaved.
template <class R, class Eq>
bool same(R &r, Eq eq, std::size_t i, std::size_t j) {
    return std::apply(
        [&](auto &...v) { return std::apply(eq, std::tuple_cat(std::forward_as_tuple(v[i], v[j])...)); },
        items(r));
}

template <class R, class Eq>
void classify(R &r, Eq eq) {
    const std::int32_t n = std::min<std::int32_t>(r.nitems, static_cast<std::int32_t>(r.counts.size()));
    if (n < 1) {
        r.nclasses = 0;
        return;
    }
    r.nclasses = 1;
    r.class_of[0] = 1;
    for (std::size_t i = 1; i < static_cast<std::size_t>(n); ++i) {
        std::int32_t found = 0;
        for (std::size_t j = 0; j < static_cast<std::size_t>(r.nclasses); ++j) {
            if (same(r, eq, i, j)) {
                found = static_cast<std::int32_t>(j) + 1;
                break;
            }
        }
        if (found) {
            r.counts[static_cast<std::size_t>(found - 1)] += r.counts[i];
            r.class_of[i] = found;
        } else {
            const auto k = static_cast<std::size_t>(r.nclasses++);
            std::apply([&](auto &...v) { ((v[k] = v[i]), ...); }, items(r));
            r.counts[k] = r.counts[i];
            r.class_of[i] = r.nclasses;
        }
    }
}

bool valid_class(const qmath_eclass_2dble &r, std::int32_t cls, std::string_view routine, bool &error) {
    if (cls >= 1 && cls <= r.nclasses) return true;
    qmath_message(seve.e, routine, "Invalid class number");
    error = true;
    return false;
}

} // namespace

bool eclass_inte_eq(std::int32_t a, std::int32_t b) { return a == b; }
bool eclass_2inte_eq(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2) { return a1 == b1 && a2 == b2; }
bool eclass_2inte1char_eq(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2, std::string_view a3,
                          std::string_view b3) {
    return a1 == b1 && a2 == b2 && trim(a3) == trim(b3);
}
bool eclass_2inte2char_eq(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2, std::string_view a3,
                          std::string_view b3, std::string_view a4, std::string_view b4) {
    return a1 == b1 && a2 == b2 && trim(a3) == trim(b3) && trim(a4) == trim(b4);
}
bool eclass_dble_eq(double a, double b) { return a == b; }
bool eclass_2dble_eq(double a1, double b1, double a2, double b2) { return a1 == b1 && a2 == b2; }
bool eclass_2dble3inte_eq(double a1, double b1, double a2, double b2, std::int32_t a3, std::int32_t b3,
                          std::int32_t a4, std::int32_t b4, std::int32_t a5, std::int32_t b5) {
    return a1 == b1 && a2 == b2 && a3 == b3 && a4 == b4 && a5 == b5;
}
bool eclass_char_eq(std::string_view a, std::string_view b) { return trim(a) == trim(b); }

#define KARVEN_ECLASS_KIND(kind, upper)                                                                     \
    void reallocate_eclass_##kind(qmath_eclass_##kind &r, std::int32_t n, bool &error) {                    \
        reallocate(r, n, error, upper);                                                                     \
    }                                                                                                       \
    void free_eclass_##kind(qmath_eclass_##kind &r, bool &) { free_record(r, upper); }                       \
    void eclass_##kind(eclass_##kind##_eq_fn eq, qmath_eclass_##kind &r) { classify(r, eq); }

KARVEN_ECLASS_KIND(inte, "INTE")
KARVEN_ECLASS_KIND(2inte, "2INTE")
KARVEN_ECLASS_KIND(2inte1char, "2INTE1CHAR")
KARVEN_ECLASS_KIND(2inte2char, "2INTE2CHAR")
KARVEN_ECLASS_KIND(dble, "DBLE")
KARVEN_ECLASS_KIND(2dble, "2DBLE")
KARVEN_ECLASS_KIND(2dble3inte, "2DBLE3INTE")
KARVEN_ECLASS_KIND(char, "CHAR")

#undef KARVEN_ECLASS_KIND

void eclass_2dble_getnext(const qmath_eclass_2dble &r, std::int32_t cls, std::int32_t &position, bool &found,
                          bool &error) {
    found = false;
    if (!valid_class(r, cls, "ECLASS>GET>NEXT", error)) return;
    for (std::int32_t i = std::max(position + 1, 1); i <= r.nitems; ++i) {
        if (r.class_of[static_cast<std::size_t>(i - 1)] == cls) {
            found = true;
            position = i;
            return;
        }
    }
}

void eclass_2dble_getprev(const qmath_eclass_2dble &r, std::int32_t cls, std::int32_t &position, bool &found,
                          bool &error) {
    found = false;
    if (!valid_class(r, cls, "ECLASS>GET>PREV", error)) return;
    for (std::int32_t i = std::min(position - 1, r.nitems); i >= 1; --i) {
        if (r.class_of[static_cast<std::size_t>(i - 1)] == cls) {
            found = true;
            position = i;
            return;
        }
    }
}
