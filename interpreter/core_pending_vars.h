#pragma once
// PENDING: the variable dictionary's entry the interpreter core calls, as
// declared in var_access.h (declared here because var_desc.h and
// expr_vardesc.h both define zib_vardesc and cannot be included together
// yet). core_pending_vars.cpp answers "no such variable" until the
// dictionary is built; both go then.
#include <string>
#include <string_view>

void zib_get_char(std::string_view name, std::string &text, int &length, bool &error, int width);
