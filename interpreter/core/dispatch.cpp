// Command dispatch and execution from program code.
#include "interpreter/core/dispatch.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/help/help_command.h"

#include "interpreter/compute/compute.h"
#include "interpreter/control/begin_areas.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/main_loop.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/gui/gui_language.h"
#include "interpreter/variables/handlers.h"
#include "system/message.h"

const std::vector<std::string> &zib_vocabulary() {
    static const std::vector<std::string> v = {
        "-@", " BEGIN", " BREAK", " CONTINUE", " EDIT", " ELSE", " EXIT", "/NOPROMPT", " END", " FOR", "/IN",
        "/WHILE", "-HELP", "-IF", " NEXT", "-ON", " PAUSE", "-PYTHON", "#QUIT", "#RECALL", " RETURN", " TYPE",
        "/OUTPUT", " ACCEPT", "/ARRAY", "/BINARY", "/COLUMN", "/FORMAT", "/LINE", " COMPUTE", "/BLANKING",
        " DATETIME", "/FROM", "/TO", " DEFINE", "/GLOBAL", "/LIKE", "/TRIM", " DELETE", "/SYMBOL", "/VARIABLE",
        "/FUNCTION", " DIFF", " EXAMINE", "/GLOBAL", "/FUNCTION", "/HEADER", "/ADDRESS", "/ALIAS", "/PAGE", "/SAVE",
        " EXECUTE", " IMPORT", "/DEBUG", " LET", "/CHOICE", "/FILE", "/FORMAT", "/FORMULA", "/INDEX", "/LOWER",
        "/NEW", "/NOQUOTE", "/PROMPT", "/RANGE", "/REPLACE", "/RESIZE", "/SEXAGESIMAL", "/STATUS", "/UPPER",
        "/WHERE", " MESSAGE", "/FORMAT", " MFIT", "/START", "/STEP", "/WEIGHTS", "/EPSILON", "/METHOD",
        "/ITERATIONS", "/QUIET", "/BOUNDS", " MODIFY", "/FREQUENCY", "/VELOCITY", "/SPECUNIT", "-PARSE", " SAY",
        "/FORMAT", "/NOADVANCE", " ZIB", " SORT", " SYMBOL", "/INQUIRE", " SYSTEM"};
    return v;
}

const std::vector<std::string> &gui_vocabulary() {
    static const std::vector<std::string> v = {" BUTTON", " URI", " END", " ERASE", " GO", " PANEL", "/CLOSE", "/DETACH",
                                               "/LOG", " MENU", "/CLOSE", "/CHOICES", " SUBMENU", "/CLOSE", " WAIT"};
    return v;
}

void sub_program(zib_run_routine run, const std::string &line, std::string_view command, bool &error,
                 zib_error_routine err) {
    zib_runs_t &R = zib_runs;
    if (R.debug_mode && R.zib_icall > 0) {
        std::string t = "Nesting " + std::to_string(R.zib_icall) + " " + std::string(command);
        for (int d = std::min(R.zib_icall, 63); d >= 1; --d) t += " " + R.zib_stack[static_cast<std::size_t>(d)];
        zib_message(seve.d, "SUB", t);
    }
    ++R.zib_icall;
    if (R.zib_icall < 64) R.zib_stack[static_cast<std::size_t>(R.zib_icall)] = std::string(command);
    run(line, command, error);
    if (err && err()) error = true;
    --R.zib_icall;
}

namespace {

void command_loop(std::string_view first, int mode, bool adjust, bool &adjust_error) {
    std::string line(first);
    std::string language, command;
    bool error = false;
    int outcome = 0;
    for (;;) {
        zib_run(line, language, command, error, mode, outcome);
        if (outcome != 0) return;
        mode = 0;
        const std::size_t j = static_cast<std::size_t>(ccomm.language);
        if (!zib_runs.run[j]) {
            zib_message(seve.f, "ZIB", ccomm.language_name + "\\ language has not been initialized by ZIB_BEGIN");
            if (!adjust) core_sysexi(44);
            adjust_error = true;
            return;
        }
        zib_canonical_line.clear();
        sub_program(zib_runs.run[j], line, command, error, zib_runs.err[j]);
        if (adjust) {
            if (error) {
                adjust_error = true;
                return;
            }
            if (core_interrupt_pending()) {
                adjust_error = true;
                return;
            }
        }
    }
}

}  // namespace

void enter_program() {
    bool e = false;
    command_loop("", 1, false, e);
}
void play_program(std::string_view line) {
    bool e = false;
    command_loop(line.substr(0, std::min<std::size_t>(line.size(), zib_line_width)), 2, false, e);
}
void exec_program(std::string_view line) {
    bool e = false;
    command_loop(line.substr(0, std::min<std::size_t>(line.size(), zib_line_width)), -1, false, e);
}
void exec_adjust(std::string_view line, bool &error) {
    error = false;
    command_loop(line.substr(0, std::min<std::size_t>(line.size(), zib_line_width)), -1, true, error);
}

void exec_command(std::string_view text, bool &error) {
    std::string line(text.substr(0, std::min<std::size_t>(text.size(), zib_line_width)));
    int n = core_lenc(line);
    core_blanc(line, n);
    for (int depth = 0;; ++depth) {
        std::string command;
        const std::string typed = line;
        zib_analyse(command, line, n, error);
        if (error) {
            zib_message(seve.e, "ZIB", "Error interpreting line:");
            zib_message(seve.e, "ZIB", typed);
            return;
        }
        const std::size_t j = static_cast<std::size_t>(ccomm.language);
        if (zib_dictionaries.languages[j].user_language) {
            if (depth >= zib_max_levels) {
                zib_message(seve.e, "ZIB", "User command " + command + " expands too deeply");
                error = true;
                return;
            }
            replace_usercom(ccomm.language, command, line, n, error);
            if (error) return;
            core_blanc(line, n);
            continue;
        }
        if (!zib_runs.run[j]) {
            zib_message(seve.f, "ZIB", ccomm.language_name + "\\ language has not been initialized by ZIB_BEGIN");
            error = true;
            return;
        }
        sub_program(zib_runs.run[j], line, command, error, zib_runs.err[j]);
        return;
    }
}

void exec_string(std::string_view text, bool &error) { exec_command(text, error); }

void zib_libr(std::string_view text, bool &error) {
    std::string line = "ZIB\\" + std::string(text);
    if (line.size() > zib_line_width) line.resize(zib_line_width);
    int n = core_lenc(line);
    core_blanc(line, n);
    std::string command;
    zib_find(command, line, n, error);
    if (error) return;
    if (command == "DEFINE" || command == "LET" || command == "EXAMINE" || command == "COMPUTE") {
        run_zib(line, command, error);
        return;
    }
    zib_message(seve.e, "ZIB", "Command '" + command + "' not supported in this context");
    error = true;
}

bool zib_error() { return false; }
bool err_gui() { return false; }

void zib_execute(const std::string &line, bool &error) {
    if (zib_narg(0) >= 2) {
        zib_message(seve.e, "EXECUTE", "Trailing arguments. Command expects a single string.");
        error = true;
        return;
    }
    std::string text;
    int len = 0;
    zib_ch(line, 0, 1, text, zib_line_width, len, true, error);
    if (error) return;
    text.resize(static_cast<std::size_t>(len));
    if (!text.empty() && text[0] == '@') {
        exec_program(text);
        return;
    }
    exec_command(text, error);
}

namespace {
void not_available(std::string_view command, bool &error) {
    zib_message(seve.e, "ZIB", std::string(command) + ": not available in this build");
    error = true;
}
}  // namespace

void run_zib(const std::string &line, std::string_view command, bool &error) {
    error = false;
    zib_message(seve.c, "ZIB", line);
    if (command == "SYMBOL") return define_symbol(line, static_cast<int>(line.size()), error);
    if (command == "EXECUTE") return zib_execute(line, error);
    if (command == "ZIB") return zibset(std::string_view(line), 0, error);
    if (command == "LET") {
        // A value typed at LET's prompt completes the line: the loop records
        // the completed line.
        std::string completed;
        zib_let_command(line, error, &completed);
        if (!completed.empty()) zib_canonical_line = completed;
        return;
    }
    if (command == "HELP") return zib_help(line, error);
    if (command == "IMPORT") {
        zib_message(seve.e, "IMPORT", "Command is only available when using shared libraries");
        error = true;
        return;
    }
    using handler = void (*)(std::string_view, bool &);
    static const std::pair<const char *, handler> handlers[] = {
        {"ACCEPT", zib_accept}, {"COMPUTE", zib_compute}, {"DATETIME", zib_datetime}, {"DEFINE", zib_define}, {"DELETE", zib_delete},
        {"DIFF", zib_diff},     {"EXAMINE", examine_variable}, {"MODIFY", zib_modify},
        {"SORT", zibsort}, {"SAY", zibsay}, {"PARSE", macarg_parse}, {"MESSAGE", zib_message_command}, {"SYSTEM", zib_dcl}};
    for (const auto &[name, h] : handlers)
        if (command == name) return h(line, error);
    static const char *const handled[] = {"HELP", "ON", "PYTHON", "COMPUTE", "MESSAGE", "MFIT",
                                          "PARSE", "SAY", "ZIB", "SYSTEM"};
    for (const char *h : handled)
        if (command == h) return not_available(command, error);
    zib_message(seve.e, "ZIB", "Command " + std::string(command) + " is invalid " + "in this context");
    error = true;
}

void run_gui(const std::string &line, std::string_view command, bool &error) {
    zib_message(seve.c, "GUI", line);
    if (!zib_interactions.zib_window) {
        zib_message(seve.e, "GUI", "Command '" + std::string(command) + "' invalid in this context");
        error = true;
        return;
    }
    zib_gui_command(line, command, error);
}
