#pragma once
// Processor-time records and the progress timer of long loops.
#include <array>
#include <cstdint>

struct qsys_cputime_record {
    // 0..2 at start (wall, user, system); 3..5 since the start; 6..8 since the previous reading
    std::array<double, 9> t{};
};

struct qsys_progress_timer {
    qsys_cputime_record clock;
    bool adaptive = true;
    int64_t count = 0;
    int64_t total = 0;
    int32_t reports = 10;
    double step = 0;
    double maximum_step = 0;
    double period = 10.0;
};

void zun_cputime_init(qsys_cputime_record &record);
void zun_cputime_get(qsys_cputime_record &record);
void gtime_init8(qsys_progress_timer &timer, int64_t n, bool &error);
void gtime_init4(qsys_progress_timer &timer, int32_t n, bool &error);
void gtime_current(qsys_progress_timer &timer);

// The clock read by the timers (wall, user, system, children user, children system);
// tests inject their own. nullptr restores the process clock.
using qsys_cputime_hook = void (*)(std::array<double, 5> &times);
void qsys_set_cputime_hook(qsys_cputime_hook clock);
