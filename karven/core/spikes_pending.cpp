// The spike buffers of SET are not in this build yet: the routine reports itself and fails.
#include "karven/core/handlers.h"
#include "karven/core/spikes.h"

void misetsppo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, int &error) {
    karven_pending("misetsppo");
    error = 1;
}
