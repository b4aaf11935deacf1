// Keyboard input: lines from standard input, without editing.
#include "terminal/keyboard.h"

#include <cstdio>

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
