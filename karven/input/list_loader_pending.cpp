// The list loader and the release of the antenna traces are not in this build yet: the loader
// reports itself and fails; the release reports itself and changes nothing.
#include "karven/input/list_loader.h"

#include "karven/core/handlers.h"

void miloadlist(int, std::string_view, std::int32_t, double, std::int32_t &, std::int32_t &, const std::string &,
                int &error) {
    karven_pending("miloadlist");
    error = 1;
}

void mcdapsdealloc() { karven_pending("mcdapsdealloc"); }
