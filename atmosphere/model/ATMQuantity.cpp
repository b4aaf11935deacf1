#include "atmosphere/model/ATMQuantity.h"

#include <cstdio>

namespace atm {

std::string format_value(double value, std::string_view unit) {
    const std::string u(unit);
    const int n = std::snprintf(nullptr, 0, "%f %s", value, u.c_str());
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) std::snprintf(out.data(), out.size() + 1, "%f %s", value, u.c_str());
    return out;
}

} // namespace atm
