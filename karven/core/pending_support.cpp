#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/records.h"

void karven_not_built(std::string_view routine, int &status) {
    mimessage3(std::string(routine) + ": not available in this build (command " + karven_status.command + ")");
    status = 1;
    karven_status.not_built = true;
}

void karven_not_built(std::string_view routine, bool &error) {
    int status = 0;
    karven_not_built(routine, status);
    error = true;
}

void karven_pending(std::string_view routine) {
    mimessage3(std::string(routine) + ": not available in this build");
    karven_status.not_built = true;
}
