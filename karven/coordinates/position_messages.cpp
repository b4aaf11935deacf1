#include "karven/coordinates/position_messages.h"

#include "karven/core/message.h"

// The position notation belongs to the coordinates area, not built yet.
void micntrmesd(std::string_view /*label*/, int /*label_length*/, int /*system_code*/, double /*longitude*/,
                double /*latitude*/, double /*position_angle*/, int /*label_declared_length*/) {
    mimessage3("micntrmesd: not available in this build");
}
