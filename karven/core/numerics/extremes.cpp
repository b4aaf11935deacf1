#include "karven/core/numerics/extremes.h"

#include "karven/core/message.h"

void mifindstartend(std::span<const double> x, std::int64_t offset, std::int64_t count, double low, double high,
                    std::int64_t &first, std::int64_t &last, int &error) {
    const auto blanked = [&](std::int64_t i) {
        const double v = x[static_cast<std::size_t>(i - 1)];
        return low <= v && v <= high;
    };
    const std::int64_t end = offset + count;
    if (count < 1 || end > static_cast<std::int64_t>(x.size()) || offset < 0) {
        mimessage3("findStartEnd: Only blanked data !");
        first = last = end;
        error = 1;
        return;
    }
    std::int64_t i = offset + 1;
    if (count == 1) {
        if (blanked(i)) {
            mimessage3("findStartEnd: Only blanked data !");
            first = last = end;
            error = 1;
            return;
        }
        first = last = i;
        return;
    }
    while (blanked(i)) {
        ++i;
        if (i == end) {  // the last sample is not examined by the start scan
            first = last = end;
            mimessage3("findStartEnd: Only blanked data !");
            error = 1;
            return;
        }
    }
    first = i;
    std::int64_t e = end;
    while (blanked(e)) {
        --e;
        if (e == first) {
            last = first;
            mimessage3("findStartEnd: Only one not blanked pixel !");
            error = 2;
            return;
        }
    }
    last = e;
}
