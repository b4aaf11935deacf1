// The interpreter's main loop: reads, substitutes, parses, runs the control
// words and hands every other command to its language's run routine.
#include <cstdlib>

#include "interpreter/core/main_loop.h"
#include "interpreter/core/dispatch.h"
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
#include "interpreter/core/text.h"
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

std::size_t at(int i) { return static_cast<std::size_t>(i); }

enum class step { read, check, shell, prepare, execute, log, finish };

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
    if (!zib_command_allowed("ZIB", cmd, line)) {
        error = true;
        return;
    }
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
        const std::string a = core_upper(core_trim(zib_present(0, 1) ? line.substr(at(zib_start(0, 1) - 1), at(zib_len(0, 1))) : std::string()));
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
    if (cmd == "ELSE" || cmd == "END") {
        if (S.ignore_if) return;
    }
    if (cmd == "ELSE" || cmd == "END")
        zib_message(seve.e, "ZIB", "Command " + cmd + " is invalid in this context");
    else
        zib_message(seve.e, "ZIB", cmd + ": not available in this build");
    error = true;
}

void zib_run(std::string &line, std::string &language, std::string &command, bool &error, int mode, int &outcome) {
    outcome = 0;
    int &length = LS.length;
    step st = step::read;
    int expansions = 0;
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
        S.nlire = 1;
        S.mlire[1] = 0;
        zib_interpreter.lenter = true;
        st = step::read;
        break;
    case 2:
        S.nlire = 1;
        S.mlire[1] = 0;
        zib_interpreter.lenter = true;
        error = false;
        if (!compact_given(line, length)) error = true;
        st = step::check;
        break;
    case -1:
        error = false;
        if (S.nlire >= zib_max_levels) {
            zib_message(seve.e, "ZIB", "Input level too deep");
            error = true;
            outcome = -1;
            return;
        }
        open_code_level();
        if (!compact_given(line, length)) error = true;
        st = step::check;
        break;
    default:
        st = core_lenc(line) > 0 ? step::log : step::finish;
        break;
    }
    for (;;) {
        switch (st) {
        case step::read: {
            error = false;
            zib_interpreter.library_mode = false;
            S.lire = S.mlire[static_cast<std::size_t>(S.nlire)];
            bldprt(S.nlire);
            getcom(line, length, S.lire, zib_interactions.qprompt, zib_interactions.lqprompt, error);
            st = step::check;
            break;
        }
        case step::check:
            if (error) st = S.zib_quiet ? step::read : step::finish;
            else st = step::shell;
            break;
        case step::shell:
            if (!line.empty() && line[0] == '$' && !S.compil) {
                if (!zib_command_allowed("", "$", line)) {
                    error = true;
                    st = step::finish;
                    break;
                }
                std::fflush(stdout);
                zun_system(std::string_view(line).substr(1));  // its status is not kept
                if (LS.do_log && zib_interactions.logbuf && S.lire == 0 && S.nlire >= 1) insert(line, core_lenc(line));
                st = step::read;
                break;
            }
            if (core_lenc(line) == 0) {
                if (S.compil) {
                    zib_message(seve.e, "ZIB", "Incorrect nesting of loops and macros");
                    loop_forget_recording();  // so that the level can close
                    error = true;
                    st = step::finish;
                    break;
                }
                if (S.lire == -2) {  // the buffer ended before the NEXT: it was skipped by an IF
                    zib_message(seve.e, "ZIB", "Invalid nesting of loop " + std::to_string(zib_loops.cloop) + " and IF blocks");
                    finloo();
                    error = true;
                    st = step::finish;
                    break;
                }
                --S.nlire;
                {
                    bool open_if = false;
                    reset_if(open_if);
                    if (open_if) zib_message(seve.e, "ZIB", "Incorrect nesting of IF blocks");
                }
                if (S.lire > 0) {
                    endmac();
                    st = step::finish;
                    break;
                }
                if (S.lire == -1) {
                    S.lire = S.nlire > 0 ? S.mlire[static_cast<std::size_t>(S.nlire)] : 0;
                    outcome = -1;
                    return;
                }
                st = step::finish;
                break;
            }
            st = step::prepare;
            break;
        case step::prepare: {
            LS.oline = line;
            LS.nolin = length;
            replace_symbol(line, length, error);
            if (!error) replace_logical(line, length, error);
            if (error) {
                st = S.zib_quiet ? step::read : step::finish;
                break;
            }
            if (zib_interpreter.lsynt >= 2) {
                LS.freelet = false;
                setlet(line, length, LS.freelet, error);
                if (error) {
                    st = S.zib_quiet ? step::read : step::finish;
                    break;
                }
            }
            if (line.empty() || line[0] == ' ') {
                st = step::finish;
                break;
            }
            if (S.proced) {  // a procedure definition is being recorded
                LS.liro = S.lire;
                zib_proced(line, length, LS.freelet, error);
                st = step::finish;
                break;
            }
            if (line == "C" || line == "c") {
                line = "CONTINUE";
                length = 8;
            }
            if (S.compil) {  // a loop body is being recorded
                LS.liro = S.lire;
                int code = 10;
                const bool typed = LS.do_log && zib_interactions.logbuf && S.nlire >= 1 && S.lire == 0;
                zib_compil(line, length, LS.freelet, S.lire == 0, typed ? std::string_view(LS.oline) : "", code, error);
                st = code == 20 ? step::read : code == 40 ? step::prepare : step::finish;
                break;
            }
            if (S.lire >= 1 && S.zib_stepin >= 1 && length >= 2 && !S.lverif) zib_step_question(line);
            zib_find(command, line, length, error);
            if (error) {
                st = S.zib_quiet ? step::read : step::finish;
                break;
            }
            language = ccomm.language_name;
            const zib_language &L = zib_dictionaries.languages[static_cast<std::size_t>(ccomm.language)];
            if (L.user_language) {
                LS.liro = S.lire;
                history_if_typed(LS.oline);  // the user command as typed, once
                LS.do_log = false;
                if (++expansions > max_user_expansions) {
                    zib_message(seve.e, "ZIB", "User command " + command + " expands too deeply");
                    error = true;
                    delcom();
                    st = step::finish;
                    break;
                }
                replace_usercom(ccomm.language, command, line, length, error);
                if (!error) putcom(line, length, error);
                st = error ? step::finish : step::prepare;
                break;
            }
            LS.liro = S.lire;
            st = step::execute;
            break;
        }
        case step::execute: {
            if (S.nlire >= 1 && S.if_current >= S.if_depth[at(S.nlire)] && S.if_current > 0) {
                int code = 0;
                zib_ifblock(line, length, ccomm.command, code, error);
                if (code == 10) {
                    st = step::finish;
                    break;
                }
                if (code == 20) {
                    st = step::read;
                    break;
                }
                if (code == 50) {
                    st = step::log;
                    break;
                }
            }
            if (ccomm.command_index > 23) {
                outcome = 0;
                return;
            }
            int follow = 0;
            bool logged = false;
            zib_run_comm(line, length, error, outcome, follow, logged);
            if (outcome != 0) return;
            if (error) {
                st = step::finish;
                break;
            }
            if (follow == 1) st = step::prepare;
            else if (follow == -1) st = step::shell;
            else st = logged ? step::finish : step::log;
            break;
        }
        case step::log:
            if (ccomm.language == 1 && ccomm.command == "ZIB" && !zib_canonical_line.empty()) {
                // A setting changed: the line is kept in its canonical form.
                line = zib_canonical_line;
                LS.oline = line;
                zib_canonical_line.clear();
            }
            if (core_lenc(line) > 0 && !error && ccomm.command_index > 0 && zib_vocab_flag(ccomm.command_index) != '*') {
                zib_log(line, static_cast<int>(line.size()), LS.liro);
                const char flag = zib_vocab_flag(ccomm.command_index);
                if (flag != '#' && flag != '$') history_if_typed(LS.oline);
            }
            LS.do_log = zib_interactions.logbuf;
            st = step::finish;
            break;
        case step::finish: {
            ctrlc_check(error);
            line = LS.oline;
            length = LS.nolin;
            bool execute = false;
            int source = S.lire;
            erreur(error, line, length, source, execute);
            if (execute) {  // the ON ERROR action, or the line edited at the pause
                const std::size_t d = line.find_first_not_of(' ');
                if (!S.compil && d != std::string::npos && line[d] == '$') {
                    line = line.substr(d);
                    length = static_cast<int>(line.size());
                    st = step::shell;
                } else if (compact_given(line, length)) {
                    st = step::prepare;
                } else {
                    error = true;
                    st = step::check;
                }
                break;
            }
            if (S.nlire > 0) {
                if (S.mlire[static_cast<std::size_t>(S.nlire)] != -1) {
                    st = step::read;
                    break;
                }
                if (S.compil) {  // a loop started by a line from code can never get its NEXT
                    zib_message(seve.e, "ZIB", "Incorrect nesting of loops and macros");
                    loop_forget_recording();
                }
                --S.nlire;
                S.lire = S.nlire > 0 ? S.mlire[static_cast<std::size_t>(S.nlire)] : 0;
                {
                    bool ierr = false;
                    reset_if(ierr);
                }
                outcome = -1;
                return;
            }
            {
                bool xerr = false;
                qmaster_on_exit(xerr);
            }
            outcome = 1;
            zib_interpreter.lenter = false;
            return;
        }
        }
    }
}
