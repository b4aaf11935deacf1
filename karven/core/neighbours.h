#pragma once
// Routines of the plotting library and of the atmosphere calculations that
// start-up calls. Until those areas provide them, the bodies here report the missing routine and fail; the
// areas' work deletes them.
#include <string>
#include <string_view>

// Executes one KURVO1 command line; an error is remembered for the library's error query.
void gr_exec1(std::string_view text);
// Creates the ATM% variables of the atmosphere calculations.
void atm_init(bool &error);
