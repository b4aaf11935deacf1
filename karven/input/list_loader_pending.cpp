// The list loader is not in this build yet: it reports itself and fails.
#include "karven/input/list_loader.h"

#include "karven/core/handlers.h"

void miloadlist(int, std::string_view, std::int32_t, double, std::int32_t &, std::int32_t &, const std::string &,
                int &error) {
    karven_pending("miloadlist");
    error = 1;
}
