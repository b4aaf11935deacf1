#pragma once
// Counters and switches of the data masking.
#include "karven/core/record_types.h"

struct karven_dmask_t {
    std::int32_t ndm{};  // records blanked by the signal masking
    std::int32_t ndmeltr{};
    std::int32_t ndmaztr{};
    std::int32_t ndmtrel{};  // samples masked for elevation and azimuth tracking errors
    std::int32_t ndmtraz{};
    float percdm{};  // percentages
    float percdmtraz{};
    float percdmtrel{};
    zib_logical synchroprobl{};  // a synchronisation problem between traces, backend and time stamps
    zib_logical losttr{};  // the tracking was lost
    zib_logical blxof{};
    zib_logical blyof{};
    zib_logical wrcooerr{};  // append coordinate errors to the coordinate-error file
    zib_logical cooerrwten{};
    zib_logical wrfninerr{};  // enter the input file in the list of files with coordinate errors
    zib_logical fninerrwten{};
    std::int32_t luncooerr{};  // unit of the coordinate-error file (89)
    std::int32_t lunfninerr{};  // unit of the list (90)
};
extern karven_dmask_t karven_dmask;
