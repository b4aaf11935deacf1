#pragma once
// Shared steps of the COMPUTE operations: finding the input and output
// variables and releasing the input's scratch copies.
#include <string>
#include <string_view>

#include "interpreter/variables/descriptor.h"

// The input of an operation: the materialised variable and, when a type
// conversion was needed, its incarnated copy. Both scratch copies are
// released when the holder goes.
struct compute_input {
    zib_vardesc given;
    zib_vardesc used;
    bool converted = false;
    compute_input() = default;
    compute_input(const compute_input &) = delete;
    compute_input &operator=(const compute_input &) = delete;
    ~compute_input();
    // Converts the input into type (nothing when it has it already).
    bool incarnate(int type, bool &error);
};

// Reads argument n as a variable name (keyword of at most 80 characters).
bool compute_name(std::string_view line, int argument, std::string &name, bool &error);
// Finds the input of argument n; "Input Variable Non Existent" (routine) when absent.
bool compute_find_input(std::string_view line, int argument, std::string_view routine, std::string_view missing,
                        compute_input &input, bool &error);
// Finds the output of argument n, which must be a variable or a contiguous
// part of one; the messages under routine.
bool compute_find_output(std::string_view line, int argument, std::string_view routine, zib_vardesc &output,
                         bool &error);
void compute_error(std::string_view routine, std::string_view text, bool &error);
