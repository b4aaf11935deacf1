#pragma once
// TRANSPOSE input output code: the axes of an array reordered by a code of
// digits (213, 312, ...), between two variables or between two image files.
#include <cstdint>
#include <string_view>

#include "interpreter/variables/descriptor.h"

// The command handler of the VECTOR\ language.
void zib_transpose(std::string_view line, bool &error);
// Writes the input's values, transposed, into the output variable, which
// must have the input's type and the permuted shape. Input and output may
// share memory.
void var_transpose(const zib_vardesc &input, const zib_vardesc &output, std::string_view code, bool &error);
// The 7 extents of a descriptor, 0 and 1 both given as 1.
void get_dims(const zib_vardesc &desc, std::int64_t extents[zib_maxdims]);
// The file half: a new image file written from the old one, transposed.
void zib_transpose_files(std::string_view input, std::string_view output, std::string_view code, bool &error);
