#pragma once
// The six privileged user ids of the installation, blank when not configured.
#include "karven/core/record_types.h"

struct karven_uid_t {
    karven_text<8> mcuid1{};
    karven_text<8> mcuid2{};
    karven_text<8> mcuid3{};
    karven_text<8> mcuid4{};
    karven_text<8> mcuid5{};
    karven_text<8> mcuid6{};
};
extern karven_uid_t karven_uid;
