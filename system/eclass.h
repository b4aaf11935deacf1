#pragma once
// Equivalence classes: the items of a list grouped into classes of equal
// items with a caller-supplied equality test, the weight of each class and
// the class of each item. Eight kinds of item, one record type per kind.
//
// The record owns its arrays (reallocate_eclass_<kind>, free_eclass_<kind>).
// Callers fill the items and every element of counts (1 for plain counting)
// before classifying; after eclass_<kind>, the first nclasses items hold one
// representative per class, counts[0..nclasses-1] the class weights and
// class_of[i] the class (1..nclasses) of item i. Classes are numbered in the
// order of their first member; an item is compared with the representatives
// only, item first.
//
// An equality function receives the components of item i and of the
// representative j interleaved: (first of i, first of j, second of i, second
// of j, ...). Texts are compared blank-padded by the default functions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct qmath_eclass_inte {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<std::int32_t> item1;
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};
struct qmath_eclass_2inte {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<std::int32_t> item1, item2;
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};
struct qmath_eclass_2inte1char {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<std::int32_t> item1, item2;
    std::vector<std::string> item3; // 16 characters
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};
struct qmath_eclass_2inte2char {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<std::int32_t> item1, item2;
    std::vector<std::string> item3, item4; // 16 characters
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};
struct qmath_eclass_dble {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<double> item1;
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};
struct qmath_eclass_2dble {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<double> item1, item2;
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};
struct qmath_eclass_2dble3inte {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<double> item1, item2;
    std::vector<std::int32_t> item3, item4, item5;
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};
struct qmath_eclass_char {
    std::int32_t nitems = 0, nclasses = 0;
    std::vector<std::string> item1; // 80 characters
    std::vector<std::int32_t> counts, class_of;
    bool allocated = false;
};

using eclass_inte_eq_fn = bool (*)(std::int32_t, std::int32_t);
using eclass_2inte_eq_fn = bool (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using eclass_2inte1char_eq_fn = bool (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                         std::string_view, std::string_view);
using eclass_2inte2char_eq_fn = bool (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                         std::string_view, std::string_view, std::string_view,
                                         std::string_view);
using eclass_dble_eq_fn = bool (*)(double, double);
using eclass_2dble_eq_fn = bool (*)(double, double, double, double);
using eclass_2dble3inte_eq_fn = bool (*)(double, double, double, double, std::int32_t, std::int32_t,
                                         std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using eclass_char_eq_fn = bool (*)(std::string_view, std::string_view);

// Default equality functions.
bool eclass_inte_eq(std::int32_t a, std::int32_t b);
bool eclass_2inte_eq(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2);
bool eclass_2inte1char_eq(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2,
                          std::string_view a3, std::string_view b3);
bool eclass_2inte2char_eq(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2,
                          std::string_view a3, std::string_view b3, std::string_view a4,
                          std::string_view b4);
bool eclass_dble_eq(double a, double b);
bool eclass_2dble_eq(double a1, double b1, double a2, double b2);
bool eclass_2dble3inte_eq(double a1, double b1, double a2, double b2, std::int32_t a3,
                          std::int32_t b3, std::int32_t a4, std::int32_t b4, std::int32_t a5,
                          std::int32_t b5);
bool eclass_char_eq(std::string_view a, std::string_view b);

// Arrays of n items (n < 0 counts as 0); the same size again keeps the
// arrays and their contents. Failure: "Could not allocate memory for eclass",
// error set.
void reallocate_eclass_inte(qmath_eclass_inte &r, std::int32_t n, bool &error);
void reallocate_eclass_2inte(qmath_eclass_2inte &r, std::int32_t n, bool &error);
void reallocate_eclass_2inte1char(qmath_eclass_2inte1char &r, std::int32_t n, bool &error);
void reallocate_eclass_2inte2char(qmath_eclass_2inte2char &r, std::int32_t n, bool &error);
void reallocate_eclass_dble(qmath_eclass_dble &r, std::int32_t n, bool &error);
void reallocate_eclass_2dble(qmath_eclass_2dble &r, std::int32_t n, bool &error);
void reallocate_eclass_2dble3inte(qmath_eclass_2dble3inte &r, std::int32_t n, bool &error);
void reallocate_eclass_char(qmath_eclass_char &r, std::int32_t n, bool &error);

// Releases the arrays; error is not changed.
void free_eclass_inte(qmath_eclass_inte &r, bool &error);
void free_eclass_2inte(qmath_eclass_2inte &r, bool &error);
void free_eclass_2inte1char(qmath_eclass_2inte1char &r, bool &error);
void free_eclass_2inte2char(qmath_eclass_2inte2char &r, bool &error);
void free_eclass_dble(qmath_eclass_dble &r, bool &error);
void free_eclass_2dble(qmath_eclass_2dble &r, bool &error);
void free_eclass_2dble3inte(qmath_eclass_2dble3inte &r, bool &error);
void free_eclass_char(qmath_eclass_char &r, bool &error);

// Classification.
void eclass_inte(eclass_inte_eq_fn eq, qmath_eclass_inte &r);
void eclass_2inte(eclass_2inte_eq_fn eq, qmath_eclass_2inte &r);
void eclass_2inte1char(eclass_2inte1char_eq_fn eq, qmath_eclass_2inte1char &r);
void eclass_2inte2char(eclass_2inte2char_eq_fn eq, qmath_eclass_2inte2char &r);
void eclass_dble(eclass_dble_eq_fn eq, qmath_eclass_dble &r);
void eclass_2dble(eclass_2dble_eq_fn eq, qmath_eclass_2dble &r);
void eclass_2dble3inte(eclass_2dble3inte_eq_fn eq, qmath_eclass_2dble3inte &r);
void eclass_char(eclass_char_eq_fn eq, qmath_eclass_char &r);

// The next (or previous) item of class cls after (or before) position
// (1-based, in/out): found tells whether one was; position 0 starts getnext
// at the first member, nitems + 1 starts getprev at the last. A class outside
// 1..nclasses: "Invalid class number", error set, position unchanged.
void eclass_2dble_getnext(const qmath_eclass_2dble &r, std::int32_t cls, std::int32_t &position,
                          bool &found, bool &error);
void eclass_2dble_getprev(const qmath_eclass_2dble &r, std::int32_t cls, std::int32_t &position,
                          bool &found, bool &error);
