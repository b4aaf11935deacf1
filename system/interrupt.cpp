#include "system/interrupt.h"

#include "system/message.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

qsys_variables_record qsys_variables;

namespace {
std::mutex trace_mutex;
std::string trace_prefix;

long thread_number() { return static_cast<long>(::syscall(SYS_gettid)); }
} // namespace

int trap_ctrlc() {
    struct sigaction sa {};
    sa.sa_handler = ctrlc_handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    return 0;
}

int no_ctrlc() {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    return 0;
}

void ctrlc_handler(int) { set_ctrlc(); }

int set_ctrlc() {
    qsys_variables.controlc.store(true);
    trap_ctrlc();
    return 0;
}

bool zib_ctrlc() { return qsys_variables.controlc.exchange(false); }

bool zib_ctrlc_status() { return qsys_variables.controlc.load(); }

void zun_trace(const char *format, ...) {
    char line[4096];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::string prefix;
    {
        std::lock_guard lock(trace_mutex);
        prefix = trace_prefix;
    }
    if (!prefix.empty())
        qsys_c_message(seve.t, "TRACE", "%s: %s", prefix.c_str(), line);
    else
        qsys_c_message(seve.t, "TRACE", "%ld: %s", thread_number(), line);
}

int zun_trace_open(int, const char *prefix) {
    {
        std::lock_guard lock(trace_mutex);
        trace_prefix = prefix ? std::string(prefix).substr(0, 1023) : std::string();
    }
    time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    static const char *months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char date[256];
    std::snprintf(date, sizeof date, "%02d-%s-%04d %02d:%02d:%02d", t.tm_mday, months[t.tm_mon],
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    zun_trace("<start> #### %s ####", date);
    if (prefix && *prefix) zun_trace("<process_id> %ld", thread_number());
    return 1;
}

int zun_trace_activate(const char *prefix) {
    if (!std::getenv("ZUN_COMM_TRACE")) return 0;
    return zun_trace_open(0, prefix);
}

int zun_trace_activate_args(int argc, const char *const *argv) {
    std::string prefix, joined;
    if (argc >= 1 && argv && argv[0]) {
        prefix = argv[0];
        auto cut = prefix.find_last_of('/');
        if (cut == std::string::npos) cut = prefix.find_last_of('\\');
        if (cut != std::string::npos) prefix.erase(0, cut + 1);
        for (int i = 1; i < argc; ++i) {
            if (i > 1) joined += ' ';
            joined += argv[i] ? argv[i] : "";
        }
        if (joined.size() > 1023) joined.resize(1023);
    }
    if (zun_trace_activate(prefix.c_str()) == 0) return 0;
    zun_trace("<process_args> %s", joined.c_str());
    return 1;
}

void zun_trace_close() {}
void *zun_trace_get_file_pointer() { return nullptr; }
void zun_trace_set_file_pointer(void *) {}

void qsys_trace_reset_for_tests() {
    qsys_variables.controlc.store(false);
    std::lock_guard lock(trace_mutex);
    trace_prefix.clear();
}
