// IF blocks and the free-syntax assignments turned into LET.
#include "interpreter/control/if_blocks.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "interpreter/control/begin_areas.h"
#include "interpreter/control/errors.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/state.h"
#include "interpreter/core/symbols.h"
#include "interpreter/internal.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/message.h"

namespace {

zib_structures_t &S = zib_structures;

void invalid_here(std::string_view routine, std::string_view name, bool &error) {
    zib_message(seve.e, routine, "Command " + std::string(core_trim(name)) + " is invalid in this context");
    error = true;
}

void logical_argument(std::string &line, int k, bool &value, bool &error) {
    zib_l4(line, 0, k, value, true, error);
}

}  // namespace

// ---- IF blocks ---------------------------------------------------------------

void zib_if(bool flag) { S.ignore_if = flag; }

void zib_ifconstruct(std::string_view name, std::string &line, int argument, bool one_line_allowed, bool &then_found,
                     bool &error) {
    then_found = core_upper(zib_arg_raw(line, 0, argument)).substr(0, 5) == "THEN";
    if (then_found) {
        if (zib_narg(0) != argument) {
            zib_message(seve.e, name, "Trailing arguments after THEN");
            error = true;
        }
        return;
    }
    if (!one_line_allowed || !zib_present(0, argument)) {
        zib_message(seve.e, name, "Invalid syntax");
        error = true;
        return;
    }
    // The command after the condition must be a valid command line; the
    // current command record still describes the IF line afterwards.
    std::string rest = line.substr(at(zib_start(0, argument) - 1));
    int len = static_cast<int>(rest.size());
    replace_symbol(rest, len, error);
    if (error) return;
    const zib_command_record saved = ccomm;
    std::string cmd;
    zib_find(cmd, rest, len, error);
    ccomm = saved;
}

void zib_if_command(std::string &line, int &length, int &follow, bool &error) {
    follow = 0;
    if (S.ignore_if) return;
    if (S.if_current >= zib_max_if) {
        zib_message(seve.e, "IF", "Too many IF blocks");
        error = true;
        return;
    }
    if (S.lire == 0) {
        invalid_here("ZIB", "IF", error);
        return;
    }
    bool then = false;
    zib_ifconstruct("IF", line, 2, true, then, error);
    if (error) return;
    bool value = false;
    logical_argument(line, 1, value, error);
    if (error) return;
    if (then) {
        const std::size_t c = at(++S.if_current);
        S.if_last = S.if_current;
        S.if_active[c] = value;
        S.if_elsefound[c] = false;
        S.if_finished[c] = false;
        if (!value) S.zib_quiet = true;
        return;
    }
    if (!value) return;
    const int f = zib_start(0, 2), l = zib_end(0, zib_narg(0));
    line = line.substr(at(f - 1), at(l - f + 1));
    length = static_cast<int>(line.size());
    follow = 1;
}

void zib_ifblock_elseend(std::string &line, int & /*length*/, std::string_view command, bool &handled, bool &error) {
    handled = false;
    const std::size_t c = at(S.if_current);
    if (command == "END") {
        handled = true;
        S.zib_quiet = false;
        S.if_active[c] = false;
        S.if_elsefound[c] = false;
        S.if_finished[c] = true;
        --S.if_current;
        S.if_last = S.if_current;
    } else if (command == "ELSE") {
        handled = true;
        const std::string a = core_upper(zib_arg_raw(line, 0, 1));
        if (!zib_present(0, 1)) {
            if (S.if_elsefound[c]) {
                zib_message(seve.e, "ELSE", "Duplicate ELSE statements in IF-ENDIF block");
                error = true;
                return;
            }
            S.if_elsefound[c] = true;
            if (S.if_active[c]) {
                S.zib_quiet = true;
                S.if_finished[c] = true;
            } else {
                S.if_active[c] = true;
                S.zib_quiet = false;
                S.if_finished[c] = false;
            }
        } else if (a == "IF") {
            if (S.if_elsefound[c]) {
                zib_message(seve.e, "ELSE", "ELSE IF statement cannot follow ELSE statement");
                error = true;
                return;
            }
            bool then = false;
            zib_ifconstruct("ELSEIF", line, 3, false, then, error);
            if (error && then) return;
            if (!then) {
                zib_message(seve.e, "ELSEIF", "Invalid IF statement for an ELSEIF");
                error = true;
                return;
            }
            if (S.if_active[c]) {
                S.zib_quiet = true;
                S.if_finished[c] = true;
                return;
            }
            bool value = false;
            logical_argument(line, 2, value, error);
            if (error) return;
            if (value) {
                S.zib_quiet = false;
                S.if_finished[c] = false;
                S.if_active[c] = true;
            }
        } else {
            zib_message(seve.e, "ELSE", "Invalid argument " + a.substr(0, 12));
            error = true;
        }
    }
}

void zib_ifblock(std::string &line, int &length, std::string_view command, int &code, bool &error) {
    code = 0;
    if (command == "BEGIN") {
        invalid_here("ZIB", "BEGIN", error);
        code = 10;
        return;
    }
    if (command == "END" && zib_present(0, 1) && core_upper(zib_arg_raw(line, 0, 1)) != "IF") {
        invalid_here("END", "END", error);
        code = 10;
        return;
    }
    const std::size_t c = at(S.if_current);
    bool handled = false;
    if (!S.if_active[c] || S.if_finished[c]) {
        code = 20;
        if (command == "IF") {
            bool then = false, skipped_error = false;
            zib_ifconstruct("IF", line, 2, true, then, skipped_error);
            if (then) ++S.if_last;
        } else if (S.if_last != S.if_current) {
            if (command == "END") --S.if_last;
        } else {
            zib_ifblock_elseend(line, length, command, handled, error);
            if (handled) code = 50;
        }
        return;
    }
    zib_ifblock_elseend(line, length, command, handled, error);
    if (handled) code = 50;
}

void reset_if(bool &error) {
    const int first = S.if_depth[at(S.nlire + 1)];
    if (S.if_current >= first && first >= 1) {
        error = true;
        for (int l = first; l <= S.if_current; ++l) {
            S.if_active[at(l)] = false;
            S.if_elsefound[at(l)] = false;
            S.if_finished[at(l)] = true;
        }
        S.if_current = first - 1;
        S.if_last = S.if_current;
    } else {
        error = false;
    }
    S.zib_quiet = false;
}

// ---- assignments -------------------------------------------------------------

void setlet(std::string &line, int &length, bool &freelet, bool &error) {
    const std::string_view l(line.data(), at(std::min<int>(length, static_cast<int>(line.size()))));
    const std::size_t p = l.find(' ');
    if (p == std::string_view::npos || static_cast<int>(p) + 2 >= length) return;
    if (l.substr(p, 3) != " = ") return;
    if (l.substr(0, p).find('\\') != std::string_view::npos) return;
    if (S.proced || S.compil) {
        freelet = true;
        return;
    }
    std::string_view name = l.substr(0, p);
    name = name.substr(0, name.find('['));
    if (name.empty() || !zib_varexist(name)) return;
    if (name.size() < 16) {
        const std::string up = core_upper(name);
        for (int k = 1; k <= zib_dictionaries.nlang; ++k) {
            const zib_language &L = zib_dictionaries.languages[at(k)];
            if (L.disabled || L.library_only) continue;
            for (int v : zib_dictionaries.commands[at(k)]) {
                const auto &e = zib_dictionaries.vocab[at(v)];
                if (core_trim(std::string_view(e.data() + 1, e.size() - 1)) == up) {
                    zib_message(seve.e, "INTER", std::string(name) + " is ambiguous: command or variable ?");
                    error = true;
                    return;
                }
            }
        }
    }
    line = "ZIB\\LET " + std::string(l);
    length = std::min(length + 8, zib_line_width);
    line.resize(at(length));
}
