// Until the system library's message writer is linked in, the image library's
// messages are shown here in the writer's screen layout (severity letter,
// "-", routine, ",", two blanks, text). The writer's
// own definition takes precedence as soon as it is present. Like the writer's
// default rules, debug, trace and command messages are not shown, and a
// result shows its text alone.
#include <cstdio>
#include <string>
#include <string_view>

#include "system/message.h"

__attribute__((weak)) void qmessage_write(int, int kind, std::string_view routine, std::string_view text) {
    if (kind == seve.d || kind == seve.t || kind == seve.c) return;
    if (kind == seve.r) {
        std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
        return;
    }
    const char letter = (kind >= 1 && kind <= 9) ? seve_levels[kind - 1] : 'U';
    std::string r(routine);
    for (auto &c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::printf("%c-%s,  %.*s\n", letter, r.c_str(), static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}
