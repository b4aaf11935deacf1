#pragma once
// The interpreter variables of the input observation list: one vector per list field over the
// first nobsin entries, laid on the list's own arrays. A command that changes the number of
// entries (or moves the arrays) deletes them first and defines them again afterwards.
#include <cstdint>

// Defines the 38 variables (nothing for an empty list); each failure prints "defVarOL: Can't
// define the variable <name>" and sets error 1; varoldefined is set when all succeed.
void midefvarol(int &error);
// Deletes them when varoldefined is set; clears varoldefined.
void midelvarol();
