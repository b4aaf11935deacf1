// Errors: ON ERROR actions, the report of where an error happened and who
// called it, pause levels, the end of a non-interactive run when it would
// need a pause and the ^C check between commands.
#include "interpreter/control/errors.h"

#include <algorithm>
#include <array>

#include "interpreter/control/for_loops.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/variables/dictionary.h"
#include "system/format.h"
#include "system/interrupt.h"
#include "system/keyword.h"
#include "system/message.h"

zib_errors_t zib_errors;

namespace {

zib_errors_t &E = zib_errors;
zib_structures_t &S = zib_structures;
const zib_loops_t &LP = zib_loops;

int procedure_level() { return std::clamp(zib_vardict.var_level, 0, zib_max_levels); }

// The loops of the buffer level `level`, innermost first, with the read
// position of that level.
struct level_loops {
    std::vector<int> loops;
    int position = 0;
};

// For every input level, from the top down, the loops it runs.
std::vector<level_loops> loops_by_level() {
    std::vector<level_loops> out(at(S.nlire + 1));
    int position = LP.jloo;
    int upper = zib_max_loops + 1;  // loops of higher buffer levels are above this
    for (int i = S.nlire; i >= 1; --i) {
        if (S.mlire[at(i)] != -2) continue;
        const int base = LP.ifloop[at(i)];
        for (int l = LP.cloop; l > base; l = LP.ploop[at(l)])
            if (l < upper) out[at(i)].loops.push_back(l);
        out[at(i)].position = position;
        position = LP.curlin[at(i)];
        upper = base + 1;
    }
    return out;
}

void loop_lines(std::string_view prefix, const level_loops &ll, bool traceback_layout) {
    for (int l : ll.loops) {
        const int line = ll.position - LP.firllo[at(l)];
        const double index = LP.indice[at(l)];
        if (traceback_layout)
            zib_message(seve.i, "ERROR",
                        zfmt_string("(A,I2,A,1PG11.4,A,T65,A,I4)", {prefix, l, " (#", index, ")", "at line ", line}));
        else
            zib_message(seve.i, "ERROR",
                        zfmt_string("(A,I2,A,1PG11.4,A,A,I4)", {prefix, l, " (#", index, ")", " at Line ", line}));
    }
}

std::string action_text(int code, const std::string &command) {
    switch (code) {
    case 0: return "PAUSE";
    case -1: return "CONTINUE";
    case -2: return "QUIT";
    case -3: return "RETURN";
    default: return command.substr(0, at(std::max(code, 0)));
    }
}

}  // namespace

void core_error_reset_for_tests() { E = zib_errors_t{}; }

void zib_error_enter_procedure(int level) {
    if (level < 1 || level > zib_max_levels) return;
    E.nerr[at(level)] = E.nerr[0];
    E.errcom[at(level)] = E.errcom[0];
}

void zib_error_leave_procedure(int level) {
    if (level < 1 || level > zib_max_levels) return;
    E.nerr[at(level)] = 0;
    E.errcom[at(level)].clear();
}

// ---- ON ERROR ----------------------------------------------------------------------

void zib_on(std::string &line, bool &error) {
    std::string word;
    int n = 0;
    zib_ke(line, 0, 1, word, 16, n, true, error);
    if (error) return;
    word.resize(at(std::max(n, 0)));
    static constexpr std::array<std::string_view, 1> keys = {"ERROR"};
    std::string full;
    int index = 0;
    zib_ambigs("ON", word, full, index, std::span<const std::string_view>(keys), error);
    if (error) return;
    seterr(line, error);
}

void seterr(std::string &line, bool &error) {
    const int level = procedure_level();
    if (!zib_present(0, 2)) {
        E.errcom[at(level)].clear();
        E.nerr[at(level)] = 0;
        return;
    }
    std::string text;
    if (zib_narg(0) == 2) {
        text = std::string(zib_arg_raw(line, 0, 2));
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    } else {
        const int f = zib_start(0, 2), l = zib_end(0, zib_narg(0));
        text = line.substr(at(f - 1), at(l - f + 1));
    }
    int length = static_cast<int>(text.size());
    aroba(text, length, error);
    if (error) return;
    // The parse rewrites the current command: everything of ON was read above.
    std::string command;
    zib_find(command, text, length, error);
    if (error) return;
    text.resize(at(std::clamp(length, 0, static_cast<int>(text.size()))));
    int code = static_cast<int>(text.size());
    if (text == "ZIB\\CONTINUE") {
        code = -1;
    } else if (text == "ZIB\\QUIT") {
        code = -2;
        text = "ZIB\\RETURN ERROR FROM " + core_iw(level, 2);
    } else if (text == "ZIB\\PAUSE") {
        code = 0;
    } else if (text == "ZIB\\RETURN") {
        code = -3;
    }
    E.errcom[at(level)] = text.substr(0, 128);
    E.nerr[at(level)] = std::min(code, 128);
}

// ---- error handling ----------------------------------------------------------------

void erreur(bool &error, std::string &line, int &length, int &source, bool &execute) {
    const int level = procedure_level();
    const int a = E.nerr[at(level)];
    const std::string &action = E.errcom[at(level)];
    zib_vars.error = error;
    execute = false;
    auto hand_back = [&](std::string text) {
        line = std::move(text);
        length = static_cast<int>(line.size());
        execute = true;
    };
    if (E.recovery) {
        E.recovery = false;
        if (!error) return;
        if (a == -2) return hand_back(action);  // passes the error on upward
        if (a == -3) {
            error = false;
            return hand_back("ZIB\\RETURN");
        }
        if (a == 0) return hand_back("ZIB\\PAUSE");  // the error stays set: the pause follows
        error = false;
        zib_message(seve.i, "ERROR", "Occured in Error recovery mode");
        zib_break();
        zib_trap();
        return;
    }
    if (!error) return;
    error = false;
    delcom();
    const int kind = S.nlire >= 1 ? S.mlire[at(S.nlire)] : 0;
    if (S.nlire >= 1 && kind == 0) {
        // At a keyboard level there is no procedure to leave: a QUIT or
        // RETURN action has nothing to do there.
        if (a == -1 || a == -2 || a == -3) return;
        if (a > 0) {
            E.recovery = true;
            hand_back(action.substr(0, at(a)));
            zib_message(seve.w, "ERROR", "Error trapped on user request: ON ERROR " + line);
            return;
        }
        zib_trap();
        return;
    }
    if (S.nlire == 0) {
        zib_message(seve.i, "ERROR", "Occured in Execute mode");
    } else {
        if (kind == -1) {
            zib_message(seve.i, "ERROR", "Occured in Program");
        } else if (kind < -1) {
            loop_lines("Occured in Loop ", loops_by_level()[at(S.nlire)], false);
        } else if (kind <= zib_max_macros && !S.macnam[at(kind)].empty()) {
            zib_message(seve.i, "ERROR",
                        "Occured in " + std::string(core_trim(S.macnam[at(kind)])) + " at Line " +
                            core_iw(S.jmac[at(kind)], 4));
        }
        traceback();
    }
    if (a == -1) return;
    if (a != 0) {
        E.recovery = true;
        if (a == -2) return hand_back(action);
        if (a == -3) return hand_back("ZIB\\RETURN");
        return hand_back(action.substr(0, at(a)));
    }
    const std::string failing = line.substr(0, at(std::clamp(length, 0, static_cast<int>(line.size()))));
    zib_break();
    zib_trap();
    if (zib_interactions.edit_mode && zib_interactions.inter_state) {
        bldprt(S.nlire);
        std::string edited = failing;
        int n = static_cast<int>(edited.size());
        edit_line(edited, n, zib_interactions.qprompt.substr(0, at(std::max(zib_interactions.lqprompt, 0))));
        if (n > 0) {
            hand_back(edited.substr(0, at(std::min<int>(n, static_cast<int>(edited.size())))));
            source = 0;
        }
    }
}

void zib_break() {
    if (S.nlire >= 1 && S.mlire[at(S.nlire)] == 0) {
        traceback();
        return;
    }
    if (S.nlire + 1 > zib_max_levels) {
        zib_message(seve.f, "PAUSE", "Level depth too large");
        core_sysexi(44);
    }
    ++S.nlire;
    S.if_depth[at(S.nlire)] = S.if_current + 1;
    S.mlire[at(S.nlire)] = 0;
    S.lire = 0;
}

void traceback() {
    if (S.nlire < 3) return;
    const std::vector<level_loops> loops = loops_by_level();
    for (int i = S.nlire - 1; i >= 2; --i) {
        const int kind = S.mlire[at(i)];
        if (kind == -1) {
            zib_message(seve.i, "ERROR", "Called by Program");
        } else if (kind < -1) {
            loop_lines("Called by Loop ", loops[at(i)], true);
        } else if (kind > 0) {
            const std::string name = kind <= zib_max_macros ? std::string(core_trim(S.macnam[at(kind)])) : "";
            zib_message(seve.i, "ERROR", "Called by " + name + " at Line " + core_iw(S.jmac[at(kind)], 4));
        } else {
            zib_message(seve.i, "ERROR", "Called by Pause");
        }
    }
}

void zib_trap() {
    if (zib_interactions.inter_state) return;
    zib_message(seve.f, "PAUSE", "Session is not interactive");
    core_sysexi(44);
}

void ctrlc_check(bool &error) {
    if (!zib_ctrlc()) return;
    if (S.nlire > 126) {
        zib_message(seve.w, "PAUSE", "<^C> Ignored, level too deep");
        return;
    }
    zib_message(seve.i, "PAUSE", "Generated by pressing ^C");
    if (error) {
        zib_message(seve.w, "PAUSE", "Error returned by aborted command ignored");
        error = false;
    }
    zib_break();
}

// ---- ZIB ERROR ---------------------------------------------------------------------

void zib_error_command() {
    zib_message(seve.i, "ZIB", "Interactive: ON ERROR " + action_text(E.nerr[0], E.errcom[0]));
    const int level = procedure_level();
    if (level >= 1)
        zib_message(seve.i, "ZIB",
                    "Level " + core_iw(level, 2) + ": ON ERROR " + action_text(E.nerr[at(level)], E.errcom[at(level)]));
}
