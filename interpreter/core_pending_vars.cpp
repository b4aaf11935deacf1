// PENDING: until the variable dictionary exists no name is a variable.
// Removed when the variables library lands.
#include "interpreter/core_pending_vars.h"

void zib_get_char(std::string_view, std::string &, int &, bool &error, int) { error = true; }
