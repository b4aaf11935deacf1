#include "karven/buffers/typed_copies.h"

#include <algorithm>

#include "karven/core/message.h"

void micpr8vtor8v(std::span<const double> in, std::span<double> out, std::int64_t n) {
    if (n > static_cast<std::int64_t>(in.size())) {
        mimessage3("cpR8vToR8v: ERROR ! IN buffer < # of data");
        return;
    }
    if (n > static_cast<std::int64_t>(out.size())) {
        mimessage3("cpR8vToR8v: ERROR ! OUT buffer < # of data");
        return;
    }
    if (n > 0) std::copy_n(in.begin(), n, out.begin());
}
