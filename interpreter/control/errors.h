#pragma once
// Errors: the ON ERROR action of each procedure level, the report of where
// an error happened with its callers, pause levels, the guard of
// non-interactive runs and the ^C check.
#include <array>
#include <string>
#include <string_view>

#include "interpreter/core/state.h"

// Action codes: 0 pause, -1 continue, -2 quit, -3 return, > 0 the length of a user command.
struct zib_errors_t {
    std::array<int, zib_max_levels + 1> nerr{};
    std::array<std::string, zib_max_levels + 1> errcom = [] {
        std::array<std::string, zib_max_levels + 1> a{};
        a[0] = "ZIB\\PAUSE";
        return a;
    }();
    bool recovery = false;  // the previous command was the action line
};
extern zib_errors_t zib_errors;

void zib_on(std::string &line, bool &error);
void seterr(std::string &line, bool &error);
// Called by the loop after every command. On return with execute set, line
// (length characters) is the next command to run; source may become 0.
void erreur(bool &error, std::string &line, int &length, int &source, bool &execute);
// Opens a pause level (a keyboard level above the current one).
void zib_break();
void traceback();
void zib_trap();
void ctrlc_check(bool &error);
// ZIB ERROR: the actions of the keyboard level and of the current procedure level.
void zib_error_command();
// A procedure level starts with the action of the keyboard level and drops its own at its end.
void zib_error_enter_procedure(int level);
void zib_error_leave_procedure(int level);
void core_error_reset_for_tests();
