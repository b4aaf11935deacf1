// The control words that steer loops and pause levels: FOR, NEXT, BREAK,
// CONTINUE, QUIT, PAUSE and ON (ERROR).
#include "interpreter/control/control_words.h"

#include <algorithm>
#include <cstdio>

#include "interpreter/control/errors.h"
#include "interpreter/control/for_loops.h"
#include "interpreter/control/if_blocks.h"
#include "interpreter/control/procedures.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/history.h"
#include "interpreter/core/prompt.h"
#include "interpreter/internal.h"
#include "system/message.h"

namespace {

zib_structures_t &S = zib_structures;

int kind_of(int level) { return level >= 1 ? S.mlire[at(level)] : 0; }

// Leaves the level on top; its IF blocks go with it, silently.
void drop_level() {
    --S.nlire;
    bool open_if = false;
    reset_if(open_if);
    S.lire = kind_of(S.nlire);
}

void quit(std::string &line, bool &error, int &outcome) {
    if (S.nlire <= 1 || kind_of(S.nlire) != 0) return;
    bool ignored = false;  // an unreadable argument is not ALL
    const bool all = core_upper(core_trim(arg_ch(line, 0, 1, 16, false, ignored))) == "ALL";
    drop_level();
    for (;;) {
        const int kind = kind_of(S.nlire);
        if (kind == 0) break;  // a terminal level: stop there
        error = true;
        if (kind == -2) {
            finloo_level();
        } else if (kind > 0) {
            endmac();
            drop_level();
        } else {
            drop_level();
            outcome = -1;
            zib_message(seve.i, "QUIT", std::string("Quitting with error ") + (error ? " T" : " F"));
            return;
        }
        if (!all || S.nlire <= 1) break;
    }
    S.lire = kind_of(S.nlire);
}

}  // namespace

bool zib_run_flow(std::string &line, int &length, bool &error, int &outcome, bool &logged, int source,
                  std::string_view typed) {
    const auto history = [typed] {
        if (!typed.empty()) insert(typed, core_lenc(typed));
    };
    const std::string &cmd = ccomm.command;
    if (cmd == "FOR") {
        iniloo(line, length, error);
        if (error) return true;
        zib_interactions.qprompt_nlire_old = -10;
        if (S.compil) {
            zib_loops.ifllev[at(zib_loops.cloop)] = S.if_last;
            return true;
        }
        zib_log(line, length, source);
        logged = true;
        return true;
    }
    if (cmd == "NEXT") {
        if (zib_narg(0) > 1) {
            zib_message(seve.e, "NEXT", "Invalid number of arguments");
            error = true;
            return true;
        }
        logged = true;
        if (S.nlire <= 1) return true;
        if (kind_of(S.nlire) == 0 && kind_of(S.nlire - 1) == -2) drop_level();  // NEXT typed at a pause in a loop
        if (kind_of(S.nlire) != -2) return true;
        exeloo(error);
        zib_log(line, length, source);
        return true;
    }
    if (cmd == "BREAK") {
        if (kind_of(S.nlire) == -2) finloo();
        else logged = true;
        return true;
    }
    if (cmd == "CONTINUE") {
        logged = true;
        if (S.nlire > 1 && kind_of(S.nlire) == 0) {
            drop_level();
            zib_log(line, length, source);
        }
        return true;
    }
    if (cmd == "QUIT") {
        logged = true;
        quit(line, error, outcome);
        return true;
    }
    if (cmd == "PAUSE") {
        if (kind_of(S.nlire) != 0 && !S.lverif) {
            const zib_interactions_t &I = zib_interactions;
            std::string text = I.qprompt.substr(0, at(std::clamp(I.lqprompt, 0, static_cast<int>(I.qprompt.size()))));
            bool ignored = false;  // the text is only shown
            text += "PAUSE  " + arg_ch(line, 0, 1, 256, false, ignored);
            text.resize(at(core_lenc(text)));
            std::fputs((text + "\n").c_str(), stdout);
            std::fflush(stdout);
        }
        zib_break();
        history();
        zib_log(line, length, source);
        logged = true;
        return true;
    }
    if (cmd == "ON") {
        zib_on(line, error);
        history();
        zib_log(line, length, source);
        logged = true;
        return true;
    }
    return false;
}
