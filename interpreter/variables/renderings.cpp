// Renderings of values and types for the listings of variables: the general
// real rendering, the value printers of each element type, and type words.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interpreter/variables/commands.h"
#include "interpreter/variables/dictionary.h"
#include "system/interrupt.h"
#include "system/os.h"

namespace {

void put(const std::string &line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string right(const std::string &text, int w) {
    if (static_cast<int>(text.size()) > w) return std::string(static_cast<std::size_t>(std::max(w, 0)), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// The text of a real with d significant digits; fixed tells which notation
// was chosen (fixed texts are followed by 4 blanks in a field).
std::string real_text(double value, int d, bool &fixed) {
    char buf[512];
    fixed = true;
    if (d < 1) d = 1;
    if (d > 40) d = 40;
    if (value != value) return "NaN";
    if (value == 1.0 / 0.0) return "+Inf";
    if (value == -1.0 / 0.0) return "-Inf";
    if (value == 0.0) {
        std::string t = "0.";
        t.append(static_cast<std::size_t>(d - 1), '0');
        return t;
    }
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(value));
    const int x = std::atoi(std::strchr(buf, 'e') + 1);
    if (x >= -1 && x < d) {
        const int k = x >= 0 ? x + 1 : 0;
        std::snprintf(buf, sizeof buf, "%.*f", d - k, value);
        return buf;
    }
    fixed = false;
    std::snprintf(buf, sizeof buf, "%.*E", d, value);
    std::string t = buf;
    const std::size_t e = t.find('E');
    const std::string mant = t.substr(0, e);
    const int ex = std::atoi(t.c_str() + e + 1);
    char tail[16];
    if (ex >= -99 && ex <= 99) std::snprintf(tail, sizeof tail, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
    else std::snprintf(tail, sizeof tail, "%c%03d", ex < 0 ? '-' : '+', std::abs(ex));
    return mant + tail;
}

template <class F> void rows(std::int64_t count, int per_line, F item) {
    if (count <= 0) return;
    std::string line;
    for (std::int64_t i = 0; i < count; ++i) {
        item(line, i);
        if ((i + 1) % per_line == 0) {
            put(line);
            line.clear();
            if (zib_ctrlc()) return;
        }
    }
    if (!line.empty()) put(line);
}

} // namespace

std::string varcmd_real(double value, int w, int d) {
    bool fixed = true;
    const std::string t = real_text(value, d, fixed);
    if (fixed && t != "NaN" && t != "+Inf" && t != "-Inf") {
        if (static_cast<int>(t.size()) > w - 4) return std::string(static_cast<std::size_t>(w), '*');
        return right(t, w - 4) + "    ";
    }
    return right(t, w);
}

std::string varcmd_real_min(double value, int d) {
    bool fixed = true;
    return real_text(value, d, fixed);
}

std::string varcmd_int(std::int64_t value, int w) { return right(std::to_string(value), w); }

void i4_type(std::int64_t count, const std::int32_t *v) {
    rows(count, 6, [v](std::string &l, std::int64_t i) { l += ' ' + varcmd_int(v[i], 12); });
}
void i8_type(std::int64_t count, const std::int64_t *v) {
    rows(count, 3, [v](std::string &l, std::int64_t i) { l += ' ' + varcmd_int(v[i], 21); });
}
void r4_type(std::int64_t count, const float *v) {
    rows(count, 5, [v](std::string &l, std::int64_t i) { l += ' ' + varcmd_real(v[i], 14, 7); });
}
void r8_type(std::int64_t count, const double *v) {
    rows(count, 3, [v](std::string &l, std::int64_t i) { l += ' ' + varcmd_real(v[i], 25, 18); });
}
void c4_type(std::int64_t count, const float *v) {
    rows(count, 2, [v](std::string &l, std::int64_t i) {
        l += " (" + varcmd_real(v[2 * i], 15, 7) + "," + varcmd_real(v[2 * i + 1], 15, 7) + ")";
    });
}
void l_type(std::int64_t count, const std::int32_t *v) {
    rows(count, 24, [v](std::string &l, std::int64_t i) { l += (v[i] & 1) ? " T" : " F"; });
}
void hex_type(std::int64_t count, const unsigned char *b) {
    if (count <= 0) return;
    std::string line;
    char buf[4];
    for (std::int64_t i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", b[i]);
        line += buf;
        if (i % 4 == 3) line += ' ';
        if (i % 32 == 31) {
            put(line);
            line.clear();
            if (zib_ctrlc()) return;
        }
    }
    if (!line.empty()) {
        if (line.back() == ' ') line.pop_back();
        put(line);
    }
}

void ch_type(std::int64_t count, const char *s, int n) {
    if (count <= 0 || n <= 0) return;
    const int c = zib_ttyncol();
    const int g = std::max(1, c / (n + 1));
    const int p = std::max(1, (c - n * g) / g);
    const std::string pad(static_cast<std::size_t>(p), ' ');
    auto row = [&](std::int64_t first, std::int64_t k) {
        std::string line;
        for (std::int64_t j = 0; j < k; ++j) {
            line.append(s + (first + j) * n, static_cast<std::size_t>(n));
            line += pad;
            if ((j + 1) % 40 == 0 && j + 1 < k) {
                put(line);
                line.clear();
            }
        }
        if (!line.empty()) put(line);
    };
    const std::int64_t full = count / g;
    for (std::int64_t r = 0; r < full; ++r) {
        row(r * g, g);
        if (zib_ctrlc()) return;
    }
    if (count % g) row(full * g, count % g);
}

void zib_examine_strtype_byid(int slot, std::string &text) {
    text.clear();
    const zib_vardesc &d = zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc;
    const std::string prefix = d.status > 0 ? "(IMAGE)" : "";
    switch (d.type) {
    case zib_type_real: text = prefix + "REAL"; break;
    case zib_type_dble: text = prefix + "DOUBLE"; break;
    case zib_type_inte: text = prefix + "INTEGER"; break;
    case zib_type_long: text = prefix + "LONG"; break;
    case zib_type_logi: text = prefix + "LOGICAL"; break;
    case zib_type_cplx: text = prefix + "COMPLEX"; break;
    case 0: text = d.status > 0 ? "(HEADER)" : "(STRUCTURE)"; break;
    default:
        if (d.type > 0) text = prefix + "CHARACTER*" + std::to_string(d.type);
        else text = prefix + "TYPE" + std::to_string(d.type);
    }
    if (d.ndim >= 1) {
        text += '[';
        for (int i = 0; i < d.ndim && i < zib_maxdims; ++i) {
            if (i) text += ',';
            text += std::to_string(d.dims[i]);
        }
        text += ']';
    }
}
