#include "imageio/header/uv_codes.h"

#include <algorithm>

namespace {
std::string padded(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}
std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
} // namespace

std::string uv_column_name(int code) {
    if (code < 1 || code > 28) return padded("Unknown", 12);
    return padded(qio_params.qio_column_names[code - 1], 12);
}

void uv_column_names(std::span<std::string> names) {
    const std::size_t n = std::min<std::size_t>(names.size(), 28);
    for (std::size_t i = 0; i < n; ++i) names[i] = padded(qio_params.qio_column_names[i], 12);
}

std::string qdf_stokes_name(int code) {
    if (code < -16 || code > 4) return "UNKN";
    return padded(qio_params.qio_stokes_names[code + 16], 4);
}

void qdf_stokes_code(std::string_view name, int &code, bool &error) {
    const std::string_view n = rtrim(name.substr(0, std::min<std::size_t>(name.size(), 4)));
    for (int i = 0; i < 21; ++i) {
        if (qio_params.qio_stokes_names[i] == n) {
            code = i - 16;
            return;
        }
    }
    code = -1000;
    error = true;
}

char qdf_polar_name(int code) {
    if (code < 1 || code > 8) return '?';
    return qio_params.qio_polar_names[code - 1];
}

void qdf_polar_code(char letter, int &code, bool &error) {
    for (int i = 0; i < 8; ++i) {
        if (qio_params.qio_polar_names[i] == letter) {
            code = i + 1;
            return;
        }
    }
    code = -1000;
    error = true;
}
