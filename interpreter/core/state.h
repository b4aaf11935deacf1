#pragma once
// Shared state of the interpreter core: build flag, modes, input levels,
// interaction flags and prompt.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/variables/descriptor.h"

inline constexpr int zib_max_levels = 127;
inline constexpr int zib_max_if = 255;
inline constexpr int zib_max_macros = 40;

struct zib_interpreter_t {
    bool loaded = false;        // the interpreter has been built
    bool library_mode = false;  // a line from program code is being parsed
    bool lenter = false;        // the loop is active
    int lsynt = 2;              // 1 fixed syntax, 2 free syntax
};
extern zib_interpreter_t zib_interpreter;

struct zib_structures_t {
    bool zib_quiet = false;
    zib_logical lverif = false;      // ZIB%VERIFY
    std::int32_t zib_stepin = 0;     // ZIB%CHECK_MACRO
    bool proced = false;
    bool compil = false;
    int nlire = 0;
    int lire = 0;
    std::array<int, zib_max_levels + 2> mlire{};   // 1-based
    std::array<int, zib_max_levels + 2> if_depth{};
    int if_current = 0;
    int lunlog = 0;
    // IF blocks (levels 1..255).
    int if_last = 0;
    bool ignore_if = false;
    std::array<bool, zib_max_if + 2> if_active{};
    std::array<bool, zib_max_if + 2> if_elsefound{};
    std::array<bool, zib_max_if + 2> if_finished = [] {
        std::array<bool, zib_max_if + 2> a{};
        a.fill(true);
        return a;
    }();
    // Open procedures (1..40): file name, logical unit, lines read, arguments
    // given; the unit for temporary files (procedure definitions, help and
    // data areas, stack listings).
    int nmacro = 0;
    std::vector<std::string> macnam = std::vector<std::string>(zib_max_levels + 1);
    std::array<int, zib_max_macros + 1> lunmac{};
    int luntem = 0;
    std::array<int, zib_max_levels + 1> jmac{};
    std::array<int, zib_max_levels + 1> manarg{};
};
extern zib_structures_t zib_structures;

struct zib_interactions_t {
    zib_logical inter_state = true;     // ZIB%INTERACTIVE
    bool edit_mode = false;
    bool logbuf = true;
    zib_logical zib_window = true;      // ZIB%WINDOW
    zib_logical zib_initwindow = true;  // ZIB%INITWINDOW
    std::string tt_edit = "AUTO";
    int help_mode = 2;  // 1 scrolling text, 2 the default, 3 HTML
    std::string qprompt_master;
    std::string qprompt_base = "ZIB";
    int lqprompt_base = 3;
    std::string qprompt = "ZIB> ";
    int lqprompt = 5;
    int qprompt_nlire_old = -10;
};
extern zib_interactions_t zib_interactions;

void zib_message(int kind, std::string_view routine, std::string_view text);
void zib_message_set_id(int id);
int zib_message_id();
