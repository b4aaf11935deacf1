#include "karven/input/traces_support.h"

#include <cmath>
#include <cstdio>

#include "interpreter/variables/delete.h"
#include "karven/input/rec_tova.h"
#include "karven/input/traces.h"

namespace {
int fail_at = 0;
int counted = 0;
} // namespace

void karven_traces_fail_allocation_for_tests(int n) {
    fail_at = n;
    counted = 0;
}

bool karven_traces_allocation_fails() {
    if (fail_at <= 0) return false;
    return ++counted == fail_at;
}

void karven_tova_release_tables() {
    auto &t = karven_tova;
    if (!t.rpnames.empty()) {
        karven_free(t.rpnames);
        karven_free(t.tvqnumdet);
        karven_free(t.tvqacqbox);
        karven_free(t.tvqtype);
        karven_free(t.tvqvoie);
        karven_free(t.tvqfrequency);
        karven_free(t.tvqlevel);
        karven_free(t.tvqwidth);
        karven_free(t.tvqflag);
        karven_free(t.tvqtuneangle);
        karven_free(t.tvqkflagmn);
        // No variable is left over released memory.
        for (const char *name : {"tvqAng", "tvqFtone"}) {
            bool error = false;
            zib_delvariable(name, false, error);
        }
        karven_free(t.tvqang);
        karven_free(t.tvqftone);
    }
    if (!t.tvqnamesdark.empty()) {
        karven_free(t.tvqnamesdark);
        karven_free(t.tvqnumdetdark);
    }
}

std::string free_format(std::initializer_list<zfmt_item> items) {
    std::string s = zfmt_string("*", items);
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string free_line(std::initializer_list<zfmt_item> items) {
    std::string s = zfmt_string("*", items);
    if (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

std::string free_real7(float v) {
    const double a = std::fabs(static_cast<double>(v));
    if (a == 0.0) return "0.000000";
    if (a >= 0.1 && a < 1.0e7) {
        const int digits = a < 1.0 ? 0 : static_cast<int>(std::floor(std::log10(a))) + 1;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 7 - digits), static_cast<double>(v));
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6E", static_cast<double>(v));
    return buf;
}
