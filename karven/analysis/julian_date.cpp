#include "karven/analysis/julian_date.h"

#include <cmath>
#include <string>

#include "karven/core/message.h"
#include "karven/core/report.h"
#include "system/format.h"

double miutdtojd(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t hour, std::int32_t minute,
                 double second) {
    std::int32_t m = month, y = year;
    if (m == 1 || m == 2) {
        m += 12;
        y -= 1;
    }
    const double d = day + (hour + minute / 60.0 + second / 3600.0) / 24.0;
    std::int32_t b = 0;
    if (y > 1582 || (y == 1582 && m > 10) || (y == 1582 && m == 10 && d >= 15.0)) {
        // In 4-byte reals, as the calendar rule has always been computed.
        const auto a = static_cast<std::int32_t>(static_cast<float>(y) / 100.0f);
        b = 2 - a + static_cast<std::int32_t>(0.25f * static_cast<float>(a));
    }
    const auto c = static_cast<std::int32_t>(std::trunc(365.25 * y));
    const auto e = static_cast<std::int32_t>(std::trunc(30.6001 * (m + 1)));
    return d + static_cast<double>(c + e + b) + 1720994.5;
}

void midiff2(std::span<const double> x, std::int64_t i0, std::int64_t n, std::span<double> dx, int &ier) {
    const auto size = static_cast<std::int64_t>(x.size());
    if (i0 + n >= size || n > static_cast<std::int64_t>(dx.size()) || i0 < 0) {
        mimessage3("diff2: Dimension ERROR !");
        karven_report_line("*", {"      available", static_cast<std::int32_t>(size), " required",
                                 static_cast<std::int32_t>(i0 + n + 1)});
        ier = 1;
    }
    if (n < 1) {
        std::string count = zfmt_string("*", {static_cast<std::int32_t>(n + 1)});
        count.erase(0, count.find_first_not_of(' '));
        mimessage3("diff2: ERROR ! nDat = " + count);
        ier = 2;
        return;
    }
    if (ier != 0) return;
    for (std::int64_t k = 1; k <= n; ++k)
        dx[static_cast<std::size_t>(k - 1)] =
            x[static_cast<std::size_t>(i0 + k)] - x[static_cast<std::size_t>(i0 + k - 1)];
}
