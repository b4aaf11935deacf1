#include "karven/core/data/select.h"

#include "karven/core/handlers.h"

void misellist(const std::string &, int &error) {
    karven_pending("misellist");
    error = 1;
}
