// Window sizes and positions as number and unit pairs.
#include "graphics/outputs/coordinates.h"

#include <cmath>
#include <sstream>
#include <string>

#include "graphics/message.h"
#include "graphics/util.h"
#include "system/format.h"
#include "system/logname.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
void decode_one(std::string_view text, float &value, char &unit, bool &error) {
    const std::string t(orbu_trim(text));
    if (t.empty()) return;
    std::string number = t;
    char u = 'p';
    const char last = t.back();
    if (last == '%' || last == 'P' || last == 'R' || last == 'p' || last == 'r') {
        u = last;
        number = t.substr(0, t.size() - 1);
    }
    float v = 0;
    std::string why;
    if (number.empty() || zfmt_read_text("*", number, {&v}, why) != 0 || !std::isfinite(v)) {
        orbu_message(seve.e, "WINDOW", "Error decoding argument '" + t + "'");
        error = true;
        return;
    }
    value = v;
    unit = u;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool unit_ok(char unit, char axis, bool &error) {
    if (unit == ' ') {
        orbu_message(seve.e, "WINDOW", std::string("Internal error: ") + axis + " unit value is unset");
        error = true;
        return false;
    }
    if (unit != 'p' && unit != '%' && unit != 'r') {
        orbu_message(seve.e, "WINDOW", std::string("Unknown ") + axis + " unit '" + unit + "'");
        error = true;
        return false;
    }
    return true;
}
} // namespace

void decode_coordinates(gt_coordinates &pair, std::string_view xtext, std::string_view ytext, bool &error) {
    decode_one(xtext, pair.x, pair.xunit, error);
    if (!error) decode_one(ytext, pair.y, pair.yunit, error);
}

void compute_coordinates_geometry(const gt_coordinates &size, int &width, int &height, bool &error) {
    const char xu = lower(size.xunit), yu = lower(size.yunit);
    if (xu == 'r' && yu == 'r') {
        orbu_message(seve.e, "WINDOW", "Units can not be both 'ratio' with /GEOMETRY");
        error = true;
        return;
    }
    if (!unit_ok(xu, 'X', error) || !unit_ok(yu, 'Y', error)) return;
    int W = 0, H = 0;
    if (xu == '%' || yu == '%') x_screen_size(W, H);
    if (xu == 'p') width = gt_nint(size.x);
    else if (xu == '%') width = gt_nint(static_cast<float>(W) * size.x / 100.0f);
    if (yu == 'p') height = gt_nint(size.y);
    else if (yu == '%') height = gt_nint(static_cast<float>(H) * size.y / 100.0f);
    else height = static_cast<int>(std::trunc(static_cast<float>(width) * size.y));
    if (xu == 'r') width = static_cast<int>(std::trunc(static_cast<float>(height) * size.x));
}

void compute_coordinates_position(const gt_output &o, int &px, int &py, bool &error) {
    const gt_coordinates &p = o.window.position;
    const char xu = lower(p.xunit), yu = lower(p.yunit);
    if (xu == 'r' || yu == 'r') {
        orbu_message(seve.e, "WINDOW", "Units can not be 'ratio' with /POSITION");
        error = true;
        return;
    }
    if (!unit_ok(xu, 'X', error) || !unit_ok(yu, 'Y', error)) return;
    int W = 0, H = 0;
    x_screen_size(W, H);
    const float w = static_cast<float>(o.px2), h = static_cast<float>(o.py1);
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    px = xu == 'p' ? gt_nint(p.x) : gt_nint(fw * p.x / 100.0f - p.x * w / 100.0f);
    py = yu == 'p' ? gt_nint(fh - p.y - h) : gt_nint((100 - p.y) * fh / 100.0f - (100 - p.y) * h / 100.0f);
}

void zib_getlog_coordinates(std::string_view logical, std::string &xtext, std::string &ytext, bool &error) {
    xtext.clear();
    ytext.clear();
    std::string value;
    if (zib_getlog_ch(logical, value) != 0) return;
    std::istringstream in(value);
    std::string a, b, extra;
    if (!(in >> a >> b) || (in >> extra)) {
        orbu_message(seve.e, "ZIB_GETLOG_COORD", "Could not decode user-defined " + std::string(logical) +
                                                     " logical variable: '" + std::string(orbu_trim(value)) + "'");
        error = true;
        return;
    }
    xtext = a;
    ytext = b;
}
