#pragma once
// Number lists "a TO b BY c ...": parsing, expansion and stepping.
#include <cstdint>
#include <string_view>
#include <vector>

template <typename T>
struct zib_numlist {
    int count = 0;
    int capacity = 0;
    std::vector<T> r1, r2, r3;  // start, end, increment of each loop (0-based storage)
};
using zib_listr8 = zib_numlist<double>;
using zib_listi8 = zib_numlist<std::int64_t>;
using zib_listi4 = zib_numlist<std::int32_t>;

void zib_allocate_listr8(zib_listr8 &list, int capacity, bool &error);
void zib_allocate_listi8(zib_listi8 &list, int capacity, bool &error);
void zib_allocate_listi4(zib_listi4 &list, int capacity, bool &error);
void zib_parse_listr8(std::string_view routine, std::string_view text, zib_listr8 &list, int capacity, bool &error);
void zib_parse_listi8(std::string_view routine, std::string_view text, zib_listi8 &list, int capacity, bool &error);
void zib_parse_listi4(std::string_view routine, std::string_view text, zib_listi4 &list, int capacity, bool &error);
void zib_build_listr4(std::vector<float> &values, int &count, int maximum, std::string_view text,
                      std::string_view routine, bool &error);
void zib_build_listi4(std::vector<std::int32_t> &values, int &count, int maximum, std::string_view text,
                      std::string_view routine, bool &error);
// Steps through a real list; index 0 before the first value.
void list2(const zib_listr8 &list, int &index, double &value, bool &end);
