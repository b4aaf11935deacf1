// The VECTOR\ language: task runs, image-file conversions and TRANSPOSE.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Its vocabulary, in registration order (21 entries).
const std::vector<std::string> &vector_vocabulary();
// Registers VECTOR\ with the interpreter.
void load_vector();
// Runs one command of the language.
void run_vector(const std::string &line, std::string_view command, bool &error);
// The language's error routine: nothing to clean up.
bool err_vector();
