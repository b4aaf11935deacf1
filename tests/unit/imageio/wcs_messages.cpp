#include "wcs_messages.h"

#include <string_view>

namespace {
std::vector<wcs_message_seen> seen;
}

void wcs_messages_clear()
{
    seen.clear();
}

const std::vector<wcs_message_seen> &wcs_messages()
{
    return seen;
}

// Stands in for the suite's message writer while it is not linked: the
// writer's own definition takes precedence when present.
__attribute__((weak)) void qmessage_write(int, int kind, std::string_view routine,
                                          std::string_view text)
{
    seen.push_back({kind, std::string(routine), std::string(text)});
}
