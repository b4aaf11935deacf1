#pragma once
// The message channel: the message file's unit and a text composed for mimessage4.
#include "karven/core/record_types.h"

struct karven_message_t {
    std::int32_t lunmes{};  // unit of the message file of the run
    karven_text<512> mtext{};  // shared message text
    std::int32_t lmtext{};  // length of the text already in mtext
};
extern karven_message_t karven_message;
