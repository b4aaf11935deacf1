#pragma once
// Date, system and user of the run.
#include "karven/core/record_types.h"

struct karven_sysinfo_t {
    karven_text<20> sysdatestart{};  // start date as the interpreter gives it
    karven_text<20> sysdatewr{};  // date text of the last query (variable sysDate)
    karven_text<20> sysinfo{};  // login@host, cut to 20
    karven_text<20> uid{};  // current user (variable userID, read-only)
    karven_text<20> uidcr{};  // user recorded as creator of the data
    karven_text<20> uidd{};  // user who last wrote them
};
extern karven_sysinfo_t karven_sysinfo;
