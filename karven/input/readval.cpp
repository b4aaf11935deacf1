#include "karven/input/readval.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <type_traits>

#include "interpreter/expressions/text_values.h"
#include "karven/core/message.h"
#include "karven/core/subdialog.h"

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Names of a member in its messages.
struct member {
    const char *tag;  // "readVal81"
    const char *kind; // "real(kind=8)"
};

template <class T> bool store(double v, T &value) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        // Nearest integer, halves away from zero; beyond 4 bytes the word is bad.
        const double r = std::round(v);
        if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
        value = static_cast<std::int32_t>(r);
    } else {
        value = static_cast<T>(v);
    }
    return true;
}

// Columns i1..i2 of the line (1-based, inclusive); empty when i2 < i1.
std::string_view columns(std::string_view line, int i1, int i2) {
    if (i1 < 1) i1 = 1;
    if (i2 > static_cast<int>(line.size())) i2 = static_cast<int>(line.size());
    if (i2 < i1) return {};
    return line.substr(static_cast<std::size_t>(i1 - 1), static_cast<std::size_t>(i2 - i1 + 1));
}

template <class T>
void convert(const member &m, std::string_view line, int &i1, int &i2, T &value, bool report, int &code) {
    if (i1 >= 1 && i1 <= static_cast<int>(line.size()) && line[static_cast<std::size_t>(i1 - 1)] == '\'') {
        ++i1;
        --i2;
    }
    const std::string_view word = columns(line, i1, i2);
    double v = 0.0;
    bool ok = mireadliteral(word, v);
    if (!ok) {
        bool error = false;
        zib_math(word, i2 - i1 + 1, v, error);
        ok = !error;
    }
    if (ok && store(v, value)) return;
    if (report) {
        mimessage3(std::string(m.tag) + ": ERROR ! Expected " + m.kind + " number, found:");
        mimessage3("           " + std::string(word) + " in");
        mimessage3(line);
        char b[40];
        std::snprintf(b, sizeof b, "           i1 i2%4d%4d", i1, i2);
        std::cout << b << '\n';
        std::cout.flush();
    }
    code = 1;
}

template <class T>
void next_word(const member &m, std::string_view line, int &i1, int &i2, T &value, int &code) {
    migetword(line, i1, i2, code);
    if (code == 2) {
        mimessage3(std::string(m.tag) + ": END of line !");
        return;
    }
    if (code != 0) return;
    convert(m, line, i1, i2, value, true, code);
}

constexpr member ival1{"readIval1", "integer(kind=4)"}, ival2{"readIval2", "integer(kind=4)"};
constexpr member val81{"readVal81", "real(kind=8)"}, val82{"readVal82", "real(kind=8)"};
constexpr member val41{"readVal41", "real(kind=4)"}, val42{"readVal42", "real(kind=4)"};

} // namespace

bool mireadliteral(std::string_view w, double &value) {
    // The evaluator reads a number of digits only as it stands, and any other
    // literal (up to 30 characters) at its working precision: the literal
    // path takes only what gives the same 8-byte value. One pass checks the
    // form and copies the word for the conversion (D exponents as E).
    const std::size_t n = w.size();
    if (n == 0 || n > 40) {
        if (n == 0) return false;
        // A long word: only a long run of digits, converted as the evaluator does.
        std::size_t i = (w[0] == '+' || w[0] == '-') ? 1 : 0;
        if (i == n) return false;
        for (; i < n; ++i)
            if (!digit(w[i])) return false;
        const std::string s(w);
        value = std::strtod(s.c_str(), nullptr);
        return true;
    }
    // The common word, a decimal number with E exponents at the default
    // precision, converts in place: the library reads exactly that form.
    const char c0 = w[0];
    const char c1 = n > 1 ? w[1] : '\0';
    if (n <= 30 && zibprecis == -12 &&
        (digit(c0) || c0 == '.' || (c0 == '-' && (digit(c1) || c1 == '.')))) {
        double v = 0.0;
        const auto r = std::from_chars(w.data(), w.data() + n, v, std::chars_format::general);
        if (r.ec == std::errc() && r.ptr == w.data() + n) {
            value = v;
            return true;
        }
    }
    char buf[48];
    std::size_t i = 0, k = 0, digits = 0;
    if (w[0] == '+' || w[0] == '-') {
        if (w[0] == '-') buf[k++] = '-';
        i = 1;
    }
    while (i < n && digit(w[i]))
        buf[k++] = w[i++], ++digits;
    if (i < n) {
        // Not an integer: only at the evaluator's double precision, up to 30 characters.
        if (n > 30 || zibprecis != -12) return false;
        if (w[i] == '.') {
            buf[k++] = w[i++];
            while (i < n && digit(w[i]))
                buf[k++] = w[i++], ++digits;
        }
        if (digits == 0) return false;
        if (i < n) {
            const char e = w[i];
            if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
            buf[k++] = 'e';
            ++i;
            if (i < n && (w[i] == '+' || w[i] == '-')) buf[k++] = w[i++];
            std::size_t ed = 0;
            while (i < n && digit(w[i]))
                buf[k++] = w[i++], ++ed;
            if (ed == 0 || i != n) return false;
        }
    } else if (digits == 0) {
        return false;
    }
    double v = 0.0;
    const auto r = std::from_chars(buf, buf + k, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow and underflow as the evaluator's conversion gives them.
        const std::string s(buf, k);
        v = std::strtod(s.c_str(), nullptr);
    } else if (r.ec != std::errc() || r.ptr != buf + k) {
        return false;
    }
    value = v;
    return true;
}

void readival1(std::string_view line, int &i1, int &i2, std::int32_t &value, int &code) {
    next_word(ival1, line, i1, i2, value, code);
}
void readival2(std::string_view line, int &i1, int &i2, std::int32_t &value, bool report, int &code) {
    convert(ival2, line, i1, i2, value, report, code);
}
void readval81(std::string_view line, int &i1, int &i2, double &value, int &code) {
    next_word(val81, line, i1, i2, value, code);
}
void readval82(std::string_view line, int &i1, int &i2, double &value, bool report, int &code) {
    convert(val82, line, i1, i2, value, report, code);
}
void mireadval41(std::string_view line, int &i1, int &i2, float &value, int &code) {
    next_word(val41, line, i1, i2, value, code);
}
void mireadval42(std::string_view line, int &i1, int &i2, float &value, bool report, int &code) {
    convert(val42, line, i1, i2, value, report, code);
}
