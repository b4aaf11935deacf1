// The interpreter's main loop: reads, substitutes, parses, runs the control
// words and hands every other command to its language's run routine.
#include <cstdlib>

#include "interpreter/core/main_loop.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/control/begin_areas.h"
#include "interpreter/control/control_words.h"
#include "interpreter/control/errors.h"
#include "interpreter/control/for_loops.h"
#include "interpreter/control/if_blocks.h"
#include "interpreter/control/procedures.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/history.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/state.h"
#include "interpreter/core/symbols.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/help/help_command.h"
#include "interpreter/master/master.h"
#include "system/interrupt.h"
#include "system/message.h"
#include "system/os.h"

namespace {

struct loop_state {
    std::string oline;
    int nolin = 0;
    int liro = 0;
    bool do_log = true;
    bool freelet = false;
    int length = 0;
};
loop_state LS;

constexpr int max_user_expansions = 64;

zib_structures_t &S = zib_structures;


void open_code_level() {
    ++S.nlire;
    S.mlire[static_cast<std::size_t>(S.nlire)] = -1;
    S.lire = -1;
    S.if_depth[static_cast<std::size_t>(S.nlire)] = S.if_current + 1;
}

// Compacts a line given by the caller; false when it is not complete.
bool compact_given(std::string &line, int &length) {
    length = core_lenc(line);
    line.resize(static_cast<std::size_t>(length));
    bool cont = false;
    int status = 1;
    sblanc(line, length, cont, status);
    if (status == 0 || cont) return false;
    if (length < 0) length = 0;
    line.resize(static_cast<std::size_t>(length));
    bool aerr = false;
    aroba(line, length, aerr);
    return !aerr;
}

// A line typed at the terminal goes to the history while recording is on.
void history_if_typed(std::string_view line) {
    if (LS.do_log && zib_interactions.logbuf && S.nlire >= 1 && LS.liro == 0) insert(line, core_lenc(line));
}

// History, BEGIN areas and EDIT; false when the word is not one of them.
bool run_history_word(const std::string &cmd, std::string &line, int &length, bool &error, int &follow, bool &logged) {
    if (cmd == "BEGIN") {
        begin_area(line, error);
        if (!error) history_if_typed(LS.oline);
        zib_log(line, static_cast<int>(line.size()), LS.liro);
        logged = true;
    } else if (cmd == "EDIT") {
        zib_edit_command(line, logged, error);
    } else if (cmd == "TYPE") {
        int code = 10;
        zib_type(line, !S.compil, code, error);
        logged = code == 50;
    } else if (cmd == "RECALL") {
        zib_recall_command(line, length, follow, error);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void core_loop_reset_for_tests() {
    LS = loop_state{};
    core_for_reset_for_tests();
    core_error_reset_for_tests();
}

bool core_interrupt_pending() { return zib_ctrlc(); }

void zib_run_comm(std::string &line, int &length, bool &error, int &outcome, int &follow, bool &logged) {
    follow = 0;
    logged = false;
    const std::string &cmd = ccomm.command;
    const bool typed = LS.do_log && zib_interactions.logbuf && S.nlire >= 1 && LS.liro == 0;
    if (zib_run_flow(line, length, error, outcome, logged, LS.liro, typed ? std::string_view(LS.oline) : "")) return;
    if (cmd == "EXIT") {
        std::int32_t code = 0;
        zib_i4(line, 0, 1, code, false, error);
        if (error) return;
        qmaster_set_exitnoprompt(zib_present(1, 0));
        qmaster_set_exitcode(code);
        int code_level = 0;
        for (int l = S.nlire; l >= 1; --l)
            if (S.mlire[static_cast<std::size_t>(l)] == -1) {
                code_level = l;
                break;
            }
        if (code_level > 0) {
            while (S.nlire >= code_level) {
                if (S.mlire[at(S.nlire)] == -2) {
                    finloo_level();
                    continue;
                }
                if (S.mlire[at(S.nlire)] > 0) endmac();
                --S.nlire;
                bool ierr = false;
                reset_if(ierr);
            }
            S.lire = S.nlire > 0 ? S.mlire[static_cast<std::size_t>(S.nlire)] : 0;
            outcome = -1;
            return;
        }
        bool xerr = false;
        qmaster_on_exit(xerr);
        if (!xerr) {
            zib_interpreter.lenter = false;
            outcome = 1;
        }
        return;
    }
    if (cmd == "IF") {
        zib_if_command(line, length, follow, error);
        return;
    }
    if (cmd == "@") {
        exemac(line, error);
        if (error) return;
        S.if_depth[at(S.nlire)] = S.if_current + 1;
        history_if_typed(LS.oline);
        zib_log(line, static_cast<int>(line.size()), LS.liro);
        logged = true;
        return;
    }
    if (run_history_word(cmd, line, length, error, follow, logged)) return;
    if (cmd == "RETURN") {
        const std::string a = core_upper(core_trim(zib_arg_raw(line, 0, 1)));
        const bool base = a == "BASE";
        error = a == "ERROR";
        if (S.lire == 0) return;
        for (;;) {
            const int kind = S.mlire[at(S.nlire)];
            if (kind == -2) {
                // Loops end first; one run from a pause or the keyboard is left alone.
                if (S.nlire <= 1 || S.mlire[at(S.nlire - 1)] == 0) return;
                finloo_level();
                continue;
            }
            if (kind > 0) {
                endmac();
                --S.nlire;
                bool ierr = false;
                reset_if(ierr);
                S.lire = S.nlire > 0 ? S.mlire[at(S.nlire)] : 0;
                if (!base || S.nlire <= 1 || S.lire == 0) return;
            } else if (kind == -1) {
                --S.nlire;
                S.lire = S.nlire > 0 ? S.mlire[at(S.nlire)] : 0;
                bool ierr = false;
                reset_if(ierr);
                outcome = -1;
                zib_message(seve.i, "RETURN", std::string("Returning with error ") + (error ? " T" : " F"));
                return;
            } else {
                return;
            }
        }
    }
    if (cmd == "HELP") {
        history_if_typed(LS.oline);
        logged = true;
        return zib_help(line, error);
    }
    if (cmd == "PYTHON") {
        // No Python binding in this build: said, and not an error.
        zib_message(seve.e, "PYTHON", "ZIB not compiled with Python binding");
        error = false;
        return;
    }
    if ((cmd == "ELSE" || cmd == "END") && S.ignore_if) return;
    zib_message(seve.e, "ZIB", "Command " + std::string(core_trim(cmd)) + " is invalid in this context");
    error = true;
}

// ---- the steps of zib_run ---------------------------------------------------------
//
// Each step works on the loop's line and tells which step comes next; leave
// returns from zib_run with the outcome set.

namespace {

enum class step { read, check, shell, prepare, execute, log, finish, leave };

struct run_context {
    std::string &line;
    std::string &language;
    std::string &command;
    bool &error;
    int &outcome;
    int &length;
    int expansions = 0;  // user commands expanded for this line
};

// A failed substitution or parse: skipped lines read on, others end the line.
step after_failure() { return S.zib_quiet ? step::read : step::finish; }

// Where the loop starts: mode 1 reads at the keyboard, 2 takes a first line,
// -1 runs one line from code on a level of its own, 0 resumes after a command.
step start(run_context &c, int mode) {
    if (mode != 0) {
        if (!zib_interpreter.loaded) {
            zib_message(seve.f, "ZIB", "ZIB is not loaded");
            core_sysexi(44);
        }
        if ((mode == 1 || mode == 2) && zib_interpreter.lenter) {
            zib_message(seve.f, "ZIB", "Programming error: recursive call to ZIB");
            core_sysexi(44);
        }
    }
    switch (mode) {
    case 1:
    case 2:
        S.nlire = 1;
        S.mlire[1] = 0;
        zib_interpreter.lenter = true;
        if (mode == 1) return step::read;
        c.error = !compact_given(c.line, c.length);
        return step::check;
    case -1:
        c.error = false;
        if (S.nlire >= zib_max_levels) {
            zib_message(seve.e, "ZIB", "Input level too deep");
            c.error = true;
            c.outcome = -1;
            return step::leave;
        }
        open_code_level();
        c.error = !compact_given(c.line, c.length);
        return step::check;
    default:
        return core_lenc(c.line) > 0 ? step::log : step::finish;
    }
}

// The next line of the current input level.
step read_next(run_context &c) {
    c.error = false;
    zib_interpreter.library_mode = false;
    S.lire = S.mlire[at(S.nlire)];
    bldprt(S.nlire);
    getcom(c.line, c.length, S.lire, zib_interactions.qprompt, zib_interactions.lqprompt, c.error);
    return step::check;
}

step check(run_context &c) {
    if (c.error) return after_failure();
    return step::shell;
}

// The end of an input level (an empty line from it): the level closes.
step end_of_level(run_context &c) {
    if (S.compil) {
        zib_message(seve.e, "ZIB", "Incorrect nesting of loops and macros");
        loop_forget_recording();  // so that the level can close
        c.error = true;
        return step::finish;
    }
    if (S.lire == -2) {  // the buffer ended before the NEXT: it was skipped by an IF
        zib_message(seve.e, "ZIB", "Invalid nesting of loop " + std::to_string(zib_loops.cloop) + " and IF blocks");
        finloo();
        c.error = true;
        return step::finish;
    }
    --S.nlire;
    bool open_if = false;
    reset_if(open_if);
    if (open_if) zib_message(seve.e, "ZIB", "Incorrect nesting of IF blocks");
    if (S.lire > 0) {
        endmac();
        return step::finish;
    }
    if (S.lire == -1) {
        S.lire = S.nlire > 0 ? S.mlire[at(S.nlire)] : 0;
        c.outcome = -1;
        return step::leave;
    }
    return step::finish;
}

// A line for the shell ("$..."), the end of a level, or a line to prepare.
step shell_or_end(run_context &c) {
    if (!c.line.empty() && c.line[0] == '$' && !S.compil) {
        std::fflush(stdout);
        zun_system(std::string_view(c.line).substr(1));  // its status is not kept
        if (LS.do_log && zib_interactions.logbuf && S.lire == 0 && S.nlire >= 1) insert(c.line, core_lenc(c.line));
        return step::read;
    }
    if (core_lenc(c.line) == 0) return end_of_level(c);
    return step::prepare;
}

// A command of a user language becomes its translation, prepared again.
step expand_user_command(run_context &c) {
    LS.liro = S.lire;
    history_if_typed(LS.oline);  // the user command as typed, once
    LS.do_log = false;
    if (++c.expansions > max_user_expansions) {
        zib_message(seve.e, "ZIB", "User command " + c.command + " expands too deeply");
        c.error = true;
        delcom();
        return step::finish;
    }
    replace_usercom(ccomm.language, c.command, c.line, c.length, c.error);
    if (!c.error) putcom(c.line, c.length, c.error);
    return c.error ? step::finish : step::prepare;
}

// Substitutions, free assignments, the recording of a procedure definition
// or of a loop body, then the parse of the command.
step prepare(run_context &c) {
    std::string &line = c.line;
    int &length = c.length;
    LS.oline = line;
    LS.nolin = length;
    replace_symbol(line, length, c.error);
    if (!c.error) replace_logical(line, length, c.error);
    if (c.error) return after_failure();
    if (zib_interpreter.lsynt >= 2) {
        LS.freelet = false;
        setlet(line, length, LS.freelet, c.error);
        if (c.error) return after_failure();
    }
    if (line.empty() || line[0] == ' ') return step::finish;
    if (S.proced) {  // a procedure definition is being recorded
        LS.liro = S.lire;
        zib_proced(line, length, LS.freelet, c.error);
        return step::finish;
    }
    if (line == "C" || line == "c") {
        line = "CONTINUE";
        length = 8;
    }
    if (S.compil) {  // a loop body is being recorded
        LS.liro = S.lire;
        int code = 10;
        const bool typed = LS.do_log && zib_interactions.logbuf && S.nlire >= 1 && S.lire == 0;
        zib_compil(line, length, LS.freelet, S.lire == 0, typed ? std::string_view(LS.oline) : "", code, c.error);
        return code == 20 ? step::read : code == 40 ? step::prepare : step::finish;
    }
    if (S.lire >= 1 && S.zib_stepin >= 1 && length >= 2 && !S.lverif) zib_step_question(line);
    zib_find(c.command, line, length, c.error);
    if (c.error) return after_failure();
    c.language = ccomm.language_name;
    if (zib_dictionaries.languages[at(ccomm.language)].user_language) return expand_user_command(c);
    LS.liro = S.lire;
    return step::execute;
}

// IF blocks decide first; a control word runs here, any other command goes
// back to the caller for its language's run routine.
step execute(run_context &c) {
    if (S.nlire >= 1 && S.if_current >= S.if_depth[at(S.nlire)] && S.if_current > 0) {
        int code = 0;
        zib_ifblock(c.line, c.length, ccomm.command, code, c.error);
        if (code == 10) return step::finish;
        if (code == 20) return step::read;
        if (code == 50) return step::log;
    }
    if (ccomm.command_index > 23) {
        zib_canonical_line.clear();
        c.outcome = 0;
        return step::leave;
    }
    int follow = 0;
    bool logged = false;
    zib_run_comm(c.line, c.length, c.error, c.outcome, follow, logged);
    if (c.outcome != 0) return step::leave;
    if (c.error) return step::finish;
    if (follow == 1) return step::prepare;
    if (follow == -1) return step::shell;
    return logged ? step::finish : step::log;
}

// The command log and the history receive the command.
step log_line(run_context &c) {
    if (!zib_canonical_line.empty()) {
        // A ZIB setting changed, LET got its value at a prompt, or a language
        // gave its line a canonical form (the graphics DEVICE): the line
        // is kept in the form the command gave it.
        c.line = zib_canonical_line;
        LS.oline = c.line;
        zib_canonical_line.clear();
    }
    if (core_lenc(c.line) > 0 && !c.error && ccomm.command_index > 0 && zib_vocab_flag(ccomm.command_index) != '*') {
        zib_log(c.line, static_cast<int>(c.line.size()), LS.liro);
        const char flag = zib_vocab_flag(ccomm.command_index);
        if (flag != '#' && flag != '$') history_if_typed(LS.oline);
    }
    LS.do_log = zib_interactions.logbuf;
    return step::finish;
}

// The level of a line from code is done: back to the code.
step close_code_level(run_context &c) {
    if (S.compil) {  // a loop started by a line from code can never get its NEXT
        zib_message(seve.e, "ZIB", "Incorrect nesting of loops and macros");
        loop_forget_recording();
    }
    --S.nlire;
    S.lire = S.nlire > 0 ? S.mlire[at(S.nlire)] : 0;
    bool ierr = false;
    reset_if(ierr);
    c.outcome = -1;
    return step::leave;
}

// After a line: ^C and errors (with their ON ERROR action or pause), then
// the next line, the return to code, or the end of the session.
step finish(run_context &c) {
    ctrlc_check(c.error);
    c.line = LS.oline;
    c.length = LS.nolin;
    bool action = false;
    int source = S.lire;
    erreur(c.error, c.line, c.length, source, action);
    if (action) {  // the ON ERROR action, or the line edited at the pause
        const std::size_t d = c.line.find_first_not_of(' ');
        if (!S.compil && d != std::string::npos && c.line[d] == '$') {
            c.line = c.line.substr(d);
            c.length = static_cast<int>(c.line.size());
            return step::shell;
        }
        if (compact_given(c.line, c.length)) return step::prepare;
        c.error = true;
        return step::check;
    }
    if (S.nlire > 0) {
        if (S.mlire[at(S.nlire)] != -1) return step::read;
        return close_code_level(c);
    }
    bool xerr = false;
    qmaster_on_exit(xerr);
    c.outcome = 1;
    zib_interpreter.lenter = false;
    return step::leave;
}

}  // namespace

void zib_run(std::string &line, std::string &language, std::string &command, bool &error, int mode, int &outcome) {
    outcome = 0;
    run_context c{line, language, command, error, outcome, LS.length};
    step st = start(c, mode);
    while (st != step::leave) {
        switch (st) {
        case step::read: st = read_next(c); break;
        case step::check: st = check(c); break;
        case step::shell: st = shell_or_end(c); break;
        case step::prepare: st = prepare(c); break;
        case step::execute: st = execute(c); break;
        case step::log: st = log_line(c); break;
        case step::finish: st = finish(c); break;
        case step::leave: break;
        }
    }
}
