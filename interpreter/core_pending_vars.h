#pragma once
// PENDING: the variable dictionary's interfaces the interpreter core calls,
// until the variables library publishes its header.
#include <string>
#include <string_view>

// Scalar character variable: its value and significant length, error clear;
// otherwise the error flag raised without a message.
void zib_get_char(std::string_view name, std::string &text, int &length, bool &error, int width = 0);
