// SYSTEM: a command line for the shell, or an interactive shell.
#include <cstdlib>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/state.h"
#include "system/logname.h"
#include "system/message.h"
#include "system/os.h"

void zib_dcl(std::string_view line, bool &error) {
    const int nargs = zib_narg(0);
    if (nargs >= 2) {
        zib_message(seve.e, "SYSTEM", "Supported syntax is : SYSTEM");
        zib_message(seve.e, "SYSTEM", "                 or : SYSTEM file");
        zib_message(seve.e, "SYSTEM", "                 or : SYSTEM \"args\" (ex: SYSTEM \"ls -l\")");
        error = true;
        return;
    }
    if (nargs == 0) {
        std::string shell;
        if (zib_getlog_ch("ZUN_PROCESS", shell) != 0) {
            const char *env = std::getenv("SHELL");
            shell = env ? env : "";
            if (shell.find_first_not_of(' ') == std::string::npos) shell = "/bin/sh";
        }
        zib_flush_outputs();
        if (zun_system(shell) != 0 && zib_vars.systemerror) error = true;
        return;
    }
    std::string command;
    int n = 0;
    zib_ch(line, 0, 1, command, 512, n, true, error);
    if (error) return;
    command.resize(static_cast<std::size_t>(n));
    if (!command.empty() && command[0] == '!') command.erase(0, 1);
    zib_flush_outputs();
    if (zun_system(command) == 0) return;
    if (zib_vars.systemerror) {
        zib_message(seve.e, "SYSTEM", "Shell could not execute command: " + command);
        error = true;
    } else {
        zib_message(seve.w, "SYSTEM", "Shell could not execute command: " + command);
    }
}
