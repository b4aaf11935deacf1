// The hoToEq sub-dialog is not in this build yet: it reports itself and fails.
#include "karven/coordinates/hotoeq.h"

#include "karven/core/handlers.h"

void mihotoeq(const std::string &, int &status) {
    karven_pending("mihotoeq");
    status = 1;
}
