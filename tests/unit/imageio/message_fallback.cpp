// Until the system library's message writer is linked in, the image library's
// messages are shown here in the writer's screen layout (severity letter,
// "-", routine, ",", two blanks, text), all severities included. The writer's
// own definition takes precedence as soon as it is present.
#include <cstdio>
#include <string>
#include <string_view>

#include "system/message.h"

__attribute__((weak)) void qmessage_write(int, int kind, std::string_view routine, std::string_view text) {
    const char letter = (kind >= 1 && kind <= 9) ? seve_levels[kind - 1] : 'U';
    std::string r(routine);
    for (auto &c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::printf("%c-%s,  %.*s\n", letter, r.c_str(), static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}
