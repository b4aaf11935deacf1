// The sub-field check is not in this build yet: it reports itself and fails.
#include "karven/mapping/subfield.h"

#include "karven/core/handlers.h"

void michksubfdim(int, int, std::int32_t &, std::int32_t &, std::int32_t &, std::int32_t &, std::string_view,
                  int &error) {
    karven_pending("michksubfdim");
    error = 1;
}
