#include "karven/core/numerics/mark_box.h"

#include <charconv>
#include <string>

#include "karven/core/neighbours.h"

namespace {

// The shortest text that reads back as the same 8-byte real.
std::string number(double v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

void draw(std::string_view what, double x, double y) {
    gr_exec1("DRAW " + std::string(what) + " " + number(x) + " " + number(y) + " /USER");
    gr_error();
}

}  // namespace

void mimarkbox(double x0, double y0, double dx, double dy, std::int32_t i1, std::int32_t j1, std::int32_t i2,
               std::int32_t j2) {
    const double x1 = x0 + (i1 - 1) * dx, x2 = x0 + (i2 - 1) * dx;
    const double y1 = y0 + (j1 - 1) * dy, y2 = y0 + (j2 - 1) * dy;
    draw("RELO", x1, y1);
    draw("LINE", x1, y2);
    draw("LINE", x2, y2);
    draw("LINE", x2, y1);
    draw("LINE", x1, y1);
}
