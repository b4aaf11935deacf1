#include "karven/core/neighbours.h"

#include "system/message.h"

namespace {
void not_available(std::string_view routine) {
    qmessage_write(0, seve.e, routine, "not available in this build");
}

// A line handed to the missing library is an error waiting for gr_error.
bool pending_error = false;
std::function<void(std::string_view, std::string_view)> listener;

void not_executed(std::string_view routine, std::string_view text) {
    if (listener) listener(routine, text);
    not_available(routine);
    pending_error = true;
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

void gr_exec1(std::string_view text) { not_executed("GR_EXEC1", text); }

void gr_exec(std::string_view text) { not_executed("GR_EXEC", text); }

void gr_execl(std::string_view text) { not_executed("GR_EXECL", text); }

void stelo_exec(std::string_view text, bool &error) {
    if (listener) listener("STELO_EXEC", text);
    not_available("STELO_EXEC");
    error = true;
}

bool gr_error() {
    const bool e = pending_error;
    pending_error = false;
    return e;
}

void gr_exec_set_listener_for_tests(std::function<void(std::string_view, std::string_view)> l) {
    listener = std::move(l);
}
