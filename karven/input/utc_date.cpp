#include "karven/input/utc_date.h"

#include "karven/core/message.h"

// The text parsers of dates belong to the READ area, not built yet.
void mireautcdate(std::string_view /*line*/, int /*first*/, int /*last*/, std::int32_t & /*year*/,
                  std::int32_t & /*month*/, std::int32_t & /*day*/, std::int32_t & /*hour*/,
                  std::int32_t & /*minute*/, double & /*second*/, int &flag) {
    mimessage3("mireautcdate: not available in this build");
    flag = 1;
}
