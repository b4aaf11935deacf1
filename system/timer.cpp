#include "system/timer.h"

#include "system/message.h"
#include "system/os.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
qsys_cputime_hook cputime_hook = nullptr;

void read_clocks(double &wall, double &user, double &system) {
    std::array<double, 5> t{};
    if (cputime_hook) cputime_hook(t);
    else zun_c_cputime(t);
    wall = t[0];
    user = t[1] + t[3];
    system = t[2] + t[4];
}

std::string whole(double v) { return std::to_string(std::llround(v)); }

std::string rate_text(double rate) {
    char b[64];
    if (rate < 1.0 / 60.0) std::snprintf(b, sizeof b, "%.1f/hr", rate * 3600.0);
    else if (rate < 1.0) std::snprintf(b, sizeof b, "%.1f/min", rate * 60.0);
    else if (rate < 10.0) std::snprintf(b, sizeof b, "%.1f/sec", rate);
    else std::snprintf(b, sizeof b, "%lld/sec", std::llround(rate));
    return b;
}
} // namespace

void qsys_set_cputime_hook(qsys_cputime_hook clock) { cputime_hook = clock; }

void zun_cputime_init(qsys_cputime_record &r) {
    read_clocks(r.t[0], r.t[1], r.t[2]);
    for (int i = 3; i < 9; ++i) r.t[i] = 0;
}

void zun_cputime_get(qsys_cputime_record &r) {
    double w, u, s;
    read_clocks(w, u, s);
    double now[3] = {w - r.t[0], u - r.t[1], s - r.t[2]};
    for (int i = 0; i < 3; ++i) {
        r.t[6 + i] = now[i] - r.t[3 + i];
        r.t[3 + i] = now[i];
    }
}

void gtime_init8(qsys_progress_timer &timer, int64_t n, bool &error) {
    timer = qsys_progress_timer{};
    qsys_message(seve.t, "TIME/INIT", "Welcome");
    if (n < 0) {
        qsys_message(seve.e, "TIME/INIT", "Less than 0 element in loop");
        error = true;
        return;
    }
    zun_cputime_init(timer.clock);
    timer.count = 0;
    if (n > 10) {
        timer.total = n;
        timer.adaptive = true;
        timer.step = 2;
        timer.reports = 10;
    } else if (n >= 1) {
        timer.total = n;
        timer.adaptive = false;
        timer.step = 1;
        timer.reports = static_cast<int32_t>(n);
    } else {
        timer.total = -1;
        timer.adaptive = false;
        timer.step = 1;
        timer.reports = -1;
    }
    timer.period = 10.0;
    timer.maximum_step = std::max(1.0, static_cast<double>(timer.total) / timer.reports);
}

void gtime_init4(qsys_progress_timer &timer, int32_t n, bool &error) { gtime_init8(timer, n, error); }

void gtime_current(qsys_progress_timer &t) {
    ++t.count;
    if (std::fmod(static_cast<double>(t.count) + 0.5, t.step) >= 1.0) return;
    zun_cputime_get(t.clock);
    double e = t.clock.t[3];
    if (t.adaptive) {
        if (e < t.period) {
            t.step *= 6;
            if (t.step > t.maximum_step) {
                t.step = t.maximum_step;
                t.adaptive = false;
            }
            return;
        }
        double whole_loop = static_cast<double>(t.total) * e / static_cast<double>(t.count);
        if (whole_loop < t.period) {
            t.step = t.maximum_step;
            t.adaptive = false;
            return;
        }
        t.step *= 2;
        if (t.step > t.maximum_step) {
            t.step = t.maximum_step;
            t.adaptive = false;
        }
    } else if (e < (t.period / t.reports) * (static_cast<double>(t.count) / t.step)) {
        return;
    }
    if (e < t.period) return;
    double f = static_cast<double>(t.count) / static_cast<double>(t.total);
    char percent[16];
    if (f >= 0.01) std::snprintf(percent, sizeof percent, "%3lld", std::llround(100 * f));
    else std::snprintf(percent, sizeof percent, "%3.1f", 100 * f);
    double rate = static_cast<double>(t.count) / e;
    std::string text = std::string("Done ") + percent + "% (" + std::to_string(t.count) + ") in " + whole(e) +
                       " sec (rate: " + rate_text(rate) + "). Total: " + whole(e / f) + " sec, " +
                       whole(e / f - e) + " sec to go";
    qsys_message(seve.r, "TIME/CURRENT", text);
}
