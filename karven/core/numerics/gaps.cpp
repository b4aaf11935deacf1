#include "karven/core/numerics/gaps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "karven/analysis/julian_date.h"
#include "karven/buffers/typed_copies.h"
#include "karven/core/message.h"
#include "karven/core/numerics/means.h"
#include "karven/core/numerics/medians.h"
#include "karven/core/numerics/workspace.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_verbose.h"
#include "karven/core/report.h"
#include "karven/input/rec_dlost.h"
#include "karven/input/rec_terrpar.h"

namespace {

constexpr double error_mark = -99999999.5;
constexpr double mark_lo = -100000000.5;  // the blanking window around the mark
constexpr double mark_hi = -99999998.5;

// The increment from the m differences: the median of a work copy, or,
// without the copy, the mean of the unmarked differences. false when it
// cannot be had.
bool derive_increment(std::span<const double> dt, std::int64_t m, std::vector<double> *copy, double &tinc) {
    if (copy != nullptr) {
        micpr8vtor8v(dt, *copy, m);
        mimedian1(*copy, m, tinc);
        return true;
    }
    int flag = 0;
    double mean = 0.0;
    mimean3(dt, 0, m, mark_lo, mark_hi, mean, flag);
    if (flag != 0) {
        mimessage3("tErr3: Can't calculate the time increment");
        return false;
    }
    tinc = mean;
    return true;
}

bool increment_positive(double tinc, int &flag) {
    if (tinc > 0.0) return true;
    mimessage3("tErr3: ERROR !");
    flag = 2;
    return false;
}

}  // namespace

void miterr3(std::span<const double> t, std::span<double> dt, std::span<std::int32_t> gaps, std::int64_t start,
             std::int64_t n, std::int32_t subscan, double &tinc, std::int32_t &ngaps, std::int32_t &nerrors2,
             int &flag) {
    ngaps = 0;
    nerrors2 = 0;
    if (n < 2) {
        karven_report_line("(A,I4,A,I4,A)", {"tErr3: Only", static_cast<std::int32_t>(n), " TIME value in subScan",
                                             subscan, ", won't check for errors"});
        return;
    }
    const std::int64_t m = n - 1;
    const auto capacity = static_cast<std::int64_t>(std::min(dt.size(), gaps.size()));
    if (capacity < m) {
        mimessage3("tErr3: TIME DIFFERENCE and TIME ERROR buffers too small !");
        karven_report_line("*", {"      Available:", static_cast<std::int32_t>(capacity), " required",
                                 static_cast<std::int32_t>(m)});
        flag = 1;
        return;
    }
    if (karven_verbose.verboselevel > 9) karven_report_line("*", {"terr3: tIncS", tinc});
    std::fill_n(gaps.begin(), m, 0);
    int ier = 0;
    midiff2(t, start, m, dt, ier);
    if (ier != 0) {
        flag = ier;
        return;
    }

    // The work copy of a derived increment; without memory for it the mean
    // takes the median's place.
    const bool derived = tinc <= 0.0;
    std::vector<double> work;
    std::vector<double> *copy = nullptr;
    if (derived) {
        if (karven_workspace(work, m) == 0) copy = &work;
        if (!derive_increment(dt, m, copy, tinc)) {
            flag = 2;
            return;
        }
    }
    if (!increment_positive(tinc, flag)) return;

    const double half = 0.5 * std::fabs(tinc);
    for (std::int64_t i = 1; i <= m; ++i) {
        double &d = dt[static_cast<std::size_t>(i - 1)];
        if (!(std::fabs(d - tinc) > half)) continue;
        if (d > 0.0) gaps[static_cast<std::size_t>(ngaps++)] = static_cast<std::int32_t>(i);
        else ++nerrors2;
        d = error_mark;
    }
    if (ngaps + nerrors2 > 0 && derived) {
        if (!derive_increment(dt, m, copy, tinc)) {
            flag = 2;
            return;
        }
        if (!increment_positive(tinc, flag)) return;
    }
    work = {};

    const bool reported = karven_privileged_user(1);
    std::int32_t lost = 0;
    for (std::int32_t g = 0; g < ngaps; ++g) {
        const std::int64_t i = gaps[static_cast<std::size_t>(g)];
        const double gap = t[static_cast<std::size_t>(start + i)] - t[static_cast<std::size_t>(start + i - 1)];
        const auto k = static_cast<std::int32_t>(gap / tinc + 0.5);
        if (k - 1 > 0) {
            karven_dlost.nslost += k - 1;
            lost += k - 1;
        }
        if (reported)
            karven_report_line("(A,I9,A,2(1X,E14.7,A))", {"tErr3: TIME error, records", static_cast<std::int32_t>(i),
                                                          "&+1 gap", gap, ", incr.", tinc, " sec"});
    }
    if (!reported) return;
    if (nerrors2 > 0) karven_report_line("(A,I5,A)", {"tErr3:", nerrors2, " TIME errors of second type !"});
    if (ngaps + nerrors2 > 0) {
        karven_report_line("(A,I4,A,I9,A,I9)", {"       in subScan", subscan, " lost", lost, " records, left",
                                                static_cast<std::int32_t>(n)});
        karven_terrpar.terrbck = true;
    }
}
