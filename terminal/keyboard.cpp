// Keyboard input: lines from standard input, without editing.
#include "terminal/keyboard.h"

#include <cstdio>

namespace {
std::string command_line;
std::string history_file;
}  // namespace

void qprompt_set_command_line(std::string_view text) { command_line = std::string(text.substr(0, 2047)); }
std::string qprompt_get_command_line() { return command_line; }
void qkbd_f_histo_set_filename(std::string_view name) { history_file = std::string(name); }
std::string qkbd_f_histo_get_filename() { return history_file; }

int kbd_line(std::string_view prompt, std::string &line, int &code) {
    if (code >= 0 && !prompt.empty()) {
        std::fwrite(prompt.data(), 1, prompt.size(), stdout);
        std::fflush(stdout);
    }
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(stdin)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) {
        code = 255;
        return 0;
    }
    code = 0;
    return static_cast<int>(line.size());
}
