#include "karven/core/data/list_sort.h"
#include "karven/core/handlers.h"

void miqsortolist(const std::string & /*line*/, std::int32_t & /*iopt*/, std::int32_t & /*narg*/,
                  std::int32_t & /*iarg*/, int &error) {
    karven_not_built("miqsortolist", error);
}
