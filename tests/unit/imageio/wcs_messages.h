#pragma once
// Messages written by the world-coordinate library during a test.
#include <string>
#include <vector>

struct wcs_message_seen {
    int kind;
    std::string routine;
    std::string text;
};

// Starts recording afresh.
void wcs_messages_clear();
// What was written since the last clear.
const std::vector<wcs_message_seen> &wcs_messages();
