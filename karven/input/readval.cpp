#include "karven/input/readval.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>

#include "interpreter/expressions/text_values.h"
#include "karven/core/message.h"
#include "karven/core/subdialog.h"

namespace {

struct member {
    const char *name;   // as the messages spell it
    const char *kind;   // the expected number
};
constexpr member ival = {"readIval", "integer(kind=4)"};
constexpr member val8 = {"readVal8", "real(kind=8)"};
constexpr member val4 = {"readVal4", "real(kind=4)"};

std::string column(int value) {
    char b[16];
    std::snprintf(b, sizeof b, "%4d", value);
    return b;
}

// Stores the evaluated value in the member's type; false when it does not fit.
bool store(double v, double &value) {
    value = v;
    return true;
}
bool store(double v, float &value) {
    value = static_cast<float>(v);
    return true;
}
bool store(double v, std::int32_t &value) {
    const double r = std::round(v); // halves away from zero
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        return false;
    value = static_cast<std::int32_t>(r);
    return true;
}

template <class T>
void given_word(const member &m, char form, std::string_view line, int &i1, int &i2, T &value, bool report,
                int &code) {
    const int n = static_cast<int>(line.size());
    if (i1 >= 1 && i1 <= n && line[static_cast<std::size_t>(i1 - 1)] == '\'') {
        ++i1;
        --i2;
    }
    std::string_view word;
    if (i1 >= 1 && i2 >= i1 && i2 <= n)
        word = line.substr(static_cast<std::size_t>(i1 - 1), static_cast<std::size_t>(i2 - i1 + 1));
    double v = 0.0;
    bool error = false;
    zib_math(word, static_cast<int>(word.size()), v, error);
    if (!error && store(v, value)) return;
    if (report) {
        mimessage3(std::string(m.name) + form + ": ERROR ! Expected " + m.kind + " number, found:");
        mimessage3("           " + std::string(word) + " in");
        mimessage3(line);
        std::cout << "           i1 i2" << column(i1) << column(i2) << '\n';
        std::cout.flush();
    }
    code = 1;
}

template <class T> void next_word(const member &m, std::string_view line, int &i1, int &i2, T &value, int &code) {
    migetword(line, i1, i2, code);
    if (code == 2) {
        mimessage3(std::string(m.name) + "1: END of line !");
        return;
    }
    if (code != 0) return;
    given_word(m, '1', line, i1, i2, value, true, code);
}

} // namespace

void readival1(std::string_view line, int &i1, int &i2, std::int32_t &value, int &code) {
    next_word(ival, line, i1, i2, value, code);
}
void readival2(std::string_view line, int &i1, int &i2, std::int32_t &value, bool report, int &code) {
    given_word(ival, '2', line, i1, i2, value, report, code);
}
void readval81(std::string_view line, int &i1, int &i2, double &value, int &code) {
    next_word(val8, line, i1, i2, value, code);
}
void readval82(std::string_view line, int &i1, int &i2, double &value, bool report, int &code) {
    given_word(val8, '2', line, i1, i2, value, report, code);
}
void mireadval41(std::string_view line, int &i1, int &i2, float &value, int &code) {
    next_word(val4, line, i1, i2, value, code);
}
void mireadval42(std::string_view line, int &i1, int &i2, float &value, bool report, int &code) {
    given_word(val4, '2', line, i1, i2, value, report, code);
}
