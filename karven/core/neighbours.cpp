#include "karven/core/neighbours.h"

#include "system/message.h"

namespace {
void not_available(std::string_view routine) {
    qmessage_write(0, seve.e, routine, "not available in this build");
}
} // namespace

void orbu_destroy_all(bool &error) {
    not_available("ORBU_DESTROY_ALL");
    error = true;
}

void gtl_device(const std::string & /*line*/, bool &error) {
    not_available("GTL_DEVICE");
    error = true;
}

void gr_exec1(std::string_view /*text*/) { not_available("GR_EXEC1"); }

bool gr_error() {
    not_available("GR_ERROR");
    return true;
}
