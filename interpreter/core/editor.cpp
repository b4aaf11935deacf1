// The user's editor: the command of ZIB EDIT or of the logical name ZUN_EDIT,
// started on one file through the shell, in the foreground or, with a
// trailing "&", in the background.
#include "interpreter/core/editor.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "interpreter/core/state.h"
#include "interpreter/internal.h"
#include "system/message.h"

void editor(std::string_view file, bool &error) {
    std::string command(core_trim(zib_interactions.tt_edit));
    if (command.empty()) {
        zib_message(seve.e, "EDIT", "No editor defined");
        error = true;
        return;
    }
    zib_message(seve.i, "EDIT", "Using \"" + command + "\" editor");
    const bool background = command.back() == '&';
    if (background) command = std::string(core_trim(command.substr(0, command.size() - 1)));
    if (command.find_first_not_of(' ') == std::string::npos) {  // "&" alone names no program
        zib_message(seve.e, "EDIT", "No editor defined");
        error = true;
        return;
    }
    if (command.size() + 1 + file.size() + (background ? 2 : 0) > 512) {
        zib_message(seve.e, "EDIT", "Filename too long");
        error = true;
        return;
    }
    // The editor command stays a shell text; the file reaches it as a
    // positional parameter, so its name is never read by the shell.
    const std::string script = command + " \"$1\"" + (background ? " &" : "");
    const std::string name(file);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        zib_message(seve.e, "EDIT", std::string("Cannot start the editor: ") + std::strerror(errno));
        error = true;
        return;
    }
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), "sh", name.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR) {
            error = true;
            return;
        }
    if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) error = true;
}
