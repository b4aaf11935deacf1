// The interpreter variables of the current data are not in this build yet:
// the bodies report themselves; a definition fails.
#include "karven/buffers/data_variables.h"

#include "karven/core/handlers.h"

void midefvarrg(std::span<double>, std::int32_t &, std::int32_t &, std::int32_t &, std::int32_t &, int &error) {
    karven_pending("midefvarrg");
    error = 1;
}
void midelvardat() { karven_pending("midelvardat"); }
void midelvarrp() { karven_pending("midelvarrp"); }
