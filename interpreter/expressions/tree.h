#pragma once
// Compiled formulas: an operand table of 33 descriptors (slot 0 the
// destination, 1..32 operands) and a tree of 4-byte integers (positions from
// 1; 1,024 entries). A node at position m holds: level, operation code,
// previous node, next node, operand count n, then n operand slots.
#include <array>
#include <cstdint>
#include <string_view>

#include "interpreter/expressions/operand_descriptor.h"

inline constexpr int zib_max_operands = 32;
inline constexpr int zib_tree_size = 1024;
inline constexpr int zib_max_formula = 512;

using zib_operand_table = std::array<zib_vardesc, zib_max_operands + 1>;
using zib_tree = std::array<int, zib_tree_size + 1>; // index 0 unused: positions from 1

// Compiles the upper-cased formula. On success the slots it uses are filled
// and the others free (-999); on failure every slot is released and free.
void build_tree(std::string_view formula, int length, zib_operand_table &operands, zib_tree &tree,
                int &last_node, int &max_level, int &min_level, bool &error);

// Executes a compiled formula into result (type 0: the formula decides).
// result_slot receives the slot that held the final value. Every scratch
// buffer is released and every slot 1..32 emptied on return.
void evaluate_tree(zib_operand_table &operands, zib_tree &tree, int last_node, int max_level, int min_level,
                   zib_vardesc &result, int &result_slot, bool &error);

// Pieces of the compiler, exposed for tests and for the entries.
void get_level(std::string_view formula, int length, int *level, int *commas, bool &error);
void get_logcode(std::string_view word, int &code, std::array<int, 2> &nargs, bool &error);
void find_operator(std::string_view text, int length, int &operand_first, int &operand_last, int &position,
                   int &code, int &klass, std::array<int, 2> &nargs, int &next, bool &error);
void read_operand(std::string_view text, int length, zib_vardesc &descriptor, bool &error);
void read_operand_byfunc(int &pending_function, std::string_view text, int length, zib_vardesc &descriptor,
                         bool &error);

// Releases the memory of every scratch slot and frees all slots 1..32.
void expr_release_operands(zib_operand_table &operands);
