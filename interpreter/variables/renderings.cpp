// Renderings of values and types for the listings of variables: the general
// real rendering, the value printers of each element type, and type words.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "interpreter/core/arguments.h"
#include "interpreter/internal.h"
#include "interpreter/variables/commands.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/internal.h"
#include "system/format.h"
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
    w = std::clamp(w, 1, 99);
    d = std::clamp(d, 1, std::min(40, w));
    const std::string t = zfmt_string("(1PG" + std::to_string(w) + "." + std::to_string(d) + ")", {value});
    // A text that does not fit, the 0 before the point of a fixed form
    // included, is a field of stars.
    const std::size_t f = t.find_first_not_of(' ');
    const bool no_zero = f != std::string::npos && (t[f] == '.' || (t[f] == '-' && f + 1 < t.size() && t[f + 1] == '.'));
    if (t.empty() || t.find('*') != std::string::npos || no_zero) return std::string(static_cast<std::size_t>(w), '*');
    return t;
}

std::string varcmd_real_min(double value, int d) {
    d = std::clamp(d, 1, 40);
    return std::string(core_strip(varcmd_real(value, d + 8, d)));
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

std::string var_type_words(const zib_vardesc &d) {
    // Type index 1..7 of the type codes, then (HEADER) and (STRUCTURE).
    static const std::pair<int, const char *> words[] = {
        {zib_type_real, "REAL"}, {zib_type_dble, "DOUBLE"},  {zib_type_inte, "INTEGER"}, {zib_type_long, "LONG"},
        {zib_type_logi, "LOGICAL"}, {zib_type_cplx, "COMPLEX"}};
    std::string text;
    if (d.type == 0) {
        text = d.status > 0 ? "(HEADER)" : "(STRUCTURE)";
    } else {
        text = d.status > 0 ? "(IMAGE)" : "";
        if (d.type > 0) {
            text += "CHARACTER*" + std::to_string(d.type);
        } else {
            const char *word = nullptr;
            for (const auto &[code, w] : words)
                if (code == d.type) word = w;
            text += word ? std::string(word) : "TYPE" + std::to_string(d.type);
        }
    }
    if (d.ndim >= 1) {
        text += '[';
        for (int i = 0; i < d.ndim && i < zib_maxdims; ++i) {
            if (i) text += ',';
            text += std::to_string(d.dims[i]);
        }
        text += ']';
    }
    return text;
}

void zib_examine_strtype_byid(int slot, std::string &text) {
    text = var_type_words(zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc);
}

void zib_examine_strtype_byname(std::string_view name, bool global, bool verbose, std::string &text, bool &error) {
    text.clear();
    zib_varkey key;
    key.set(var_strip(name));
    key.level = global ? 0 : zib_vardict.var_level;
    int slot = 0;
    if (zib_hasfin(zib_vardict, key, slot) != 1 || slot == 0) {
        if (verbose) var_message(seve.e, "EXAMINE", "No such variable " + std::string(var_strip(name)));
        error = true;
        return;
    }
    zib_examine_strtype_byid(slot, text);
}

void l_type_to_string(std::int64_t count, const zib_logical *values, std::string &text) {
    if (count <= 0) return;
    const std::size_t length = text.size();
    std::string words;
    for (std::int64_t i = 0; i < count && words.size() < length; ++i) {
        if (i) words += ' ';
        std::string word;
        zib_logi_to_string(values[i] != 0, word);
        words += word;
    }
    words.resize(length, ' ');
    text = words;
}
