// SET keywords whose workers are not in this build yet: each reports itself
// and fails, changing nothing.
#include "karven/core/handlers.h"
#include "karven/core/settings/set_workers.h"

namespace {
void pending(std::string_view routine, int &status) {
    karven_pending(routine);
    status = 1;
}
} // namespace

void misetu(const std::string &, int &status) { pending("misetu", status); }
