#pragma once
// Messages written on the screen during a test (by the world-coordinate and
// FITS libraries): wcs_messages_clear() starts recording the standard output,
// wcs_messages() stops it and returns the message lines read from it. Keep
// assertions out of the recording window.
#include <string>
#include <vector>

struct wcs_message_seen {
    int kind; // 1 F ... 9 U
    std::string routine;
    std::string text;
};

void wcs_messages_clear();
const std::vector<wcs_message_seen> &wcs_messages();
