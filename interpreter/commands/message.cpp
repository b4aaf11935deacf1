// MESSAGE: a message of the user's severity under a routine name of the
// user's, and ZIB MESSAGE: the filter rules of the message system.
#include <algorithm>
#include <cctype>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/master/master.h"
#include "system/message.h"

void zib_message_command(std::string_view line, bool &error) {
    const int nargs = zib_narg(0);
    if (nargs < 3) {
        zib_message(seve.e, "MESSAGE", "Command MESSAGE needs at least 3 arguments");
        error = true;
        return;
    }
    std::string text;
    int n = 0;
    zib_ch(line, 0, 1, text, 1, n, true, error);
    if (error) return;
    int kind = 0;
    qmessage_translate(text.substr(0, static_cast<std::size_t>(n)), kind, error);
    if (error) return;
    std::string routine;
    zib_ch(line, 0, 2, routine, 32, n, true, error);
    if (error) return;
    routine.resize(static_cast<std::size_t>(n));
    for (char &c : routine) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const bool formatted = zib_present(1, 0);
    std::string message;
    for (int i = 3; i <= nargs; ++i) {
        std::string piece;
        if (formatted)
            say_format_arg(line, i, i - 2, piece, n, error);
        else
            zib_ch(line, 0, i, piece, 512, n, true, error);
        if (error) return;
        piece.resize(static_cast<std::size_t>(std::max(n, 0)));
        if (i > 3) message += ' ';
        message += piece;
    }
    if (message.size() > 512) message.resize(512);
    qmessage_write(qmaster_get_id(), kind, routine, message);
}

namespace {
constexpr int all_packages = -1;
constexpr int no_package = -2;

void print_rules(int selected, int kind, bool &error) {
    if (selected == all_packages)
        qmessage_print_all(kind, error);
    else if (selected >= 0)
        qmessage_print_id(selected, kind, error);
}
}  // namespace

void zibset_message(std::string_view line, bool &error) {
    const int nargs = zib_narg(0);
    if (nargs < 2) {
        qmessage_print_active(seve.r, error);
        return;
    }
    int selected = no_package;
    bool expect_package = true;  // after a rule of "*" or a named package
    int kind = seve.r;
    for (int i = 2; i <= nargs; ++i) {
        std::string arg;
        int n = 0;
        zib_ch(line, 0, i, arg, 80, n, true, error);
        if (error) return;
        arg.resize(static_cast<std::size_t>(n));
        bool found = false;
        std::string name = arg;
        if (arg == "*") {
            found = true;
        } else {
            qpack_resolve(name, found, error);
            if (error) return;
        }
        if (found) {
            if (selected != no_package) {
                print_rules(selected, kind, error);
                if (error) return;
                kind = seve.r;
            }
            if (name == "*") {
                selected = all_packages;
            } else {
                selected = name == "global" ? 0 : qpack_get_id(name, false, error);
                if (error) return;
            }
            expect_package = false;
            continue;
        }
        if (selected == no_package || expect_package) {
            zib_message(seve.e, "ZIB MESSAGE", "Unknown package '" + name + "'");
            error = true;
            return;
        }
        if (selected == 0) {
            if (name == "on") {
                zib_message(seve.r, "ZIB MESSAGE", "Turning ON global filtering rules");
                qmessage_use_gbl_rules(true);
                continue;
            }
            if (name.rfind("of", 0) == 0) {
                zib_message(seve.r, "ZIB MESSAGE", "Turning OFF global filtering rules");
                qmessage_use_gbl_rules(false);
                continue;
            }
            qmessage_parse_and_set(0, arg, error);
        } else if (selected == all_packages) {
            qmessage_parse_and_set_all(arg, error);
            expect_package = true;
        } else {
            qmessage_parse_and_set(selected, arg, error);
            expect_package = true;
        }
        if (error) return;
        kind = seve.d;
    }
    print_rules(selected, kind, error);
}
