#pragma once
// The interrupt flag (^C) that long loops poll, and the trace lines of the
// low-level code, written as trace-kind messages.
#include <atomic>
#include <string_view>

struct qsys_variables_record {
    std::atomic<bool> controlc{false};
};
extern qsys_variables_record qsys_variables;

int trap_ctrlc();
int no_ctrlc();
void ctrlc_handler(int signal_number);
int set_ctrlc();
bool zib_ctrlc();        // returns the flag and clears it in one step
bool zib_ctrlc_status(); // returns the flag, leaves it

void zun_trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
int zun_trace_open(int unused, const char *prefix);
int zun_trace_activate(const char *prefix);
int zun_trace_activate_args(int argc, const char *const *argv);
void zun_trace_close();
void *zun_trace_get_file_pointer();
void zun_trace_set_file_pointer(void *file);

// Clears the flag and the trace prefix: for tests.
void qsys_trace_reset_for_tests();
