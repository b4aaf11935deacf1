// PENDING: plain-number evaluation behind the evaluator's interfaces (see
// core_pending_math.h). Removed when the expressions library lands.
#include "interpreter/core_pending_math.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "interpreter/core_state.h"
#include "interpreter/core_text.h"
#include "system/message.h"

namespace {

bool plain_number(std::string_view text, int length, double &v, bool &integer) {
    std::string t(core_trim(text.substr(0, static_cast<std::size_t>(std::max(0, length)))));
    if (t.empty()) return false;
    for (char &c : t)
        if (c == 'd' || c == 'D') c = 'E';
    errno = 0;
    char *end = nullptr;
    v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE) return false;
    integer = t.find_first_of(".eE") == std::string::npos;
    return true;
}

bool logical_word(std::string_view text, int length, bool &v) {
    std::string t = core_upper(core_trim(text.substr(0, static_cast<std::size_t>(std::max(0, length)))));
    if (t == "YES" || t == ".TRUE." || t == "T" || t == "TRUE") v = true;
    else if (t == "NO" || t == ".FALSE." || t == "F" || t == "FALSE") v = false;
    else return false;
    return true;
}

void fail(std::string_view routine, std::string_view text, int length, bool &error) {
    zib_message(seve.e, routine, "Cannot evaluate " + std::string(text.substr(0, static_cast<std::size_t>(std::max(0, length)))));
    error = true;
}

}  // namespace

void zib_math_dble(std::string_view text, int length, double &value, bool &error) {
    if (error) return;
    double v;
    bool integer;
    if (!plain_number(text, length, v, integer)) return fail("MATH", text, length, error);
    value = v;
}

void zib_math_real(std::string_view text, int length, float &value, bool &error) {
    double v = 0;
    zib_math_dble(text, length, v, error);
    if (!error) value = static_cast<float>(v);
}

void zib_math_long(std::string_view text, int length, std::int64_t &value, bool &error) {
    if (error) return;
    double v;
    bool integer;
    if (!plain_number(text, length, v, integer) || std::fabs(v) > 9.2e18) return fail("MATH", text, length, error);
    value = static_cast<std::int64_t>(std::llround(v));
}

void zib_math_inte(std::string_view text, int length, std::int32_t &value, bool &error) {
    if (error) return;
    double v;
    bool integer;
    if (!plain_number(text, length, v, integer) || std::fabs(v) > 2147483647.0) return fail("MATH", text, length, error);
    value = static_cast<std::int32_t>(std::lround(v));
}

int zibprecis = -12;

void zib_math_logi(std::string_view text, int length, std::int32_t &value, bool &error) {
    if (error) return;
    if (core_lenc(text.substr(0, static_cast<std::size_t>(std::max(0, length)))) == 0) {
        zib_message(seve.e, "LOGICAL", "String is empty");
        error = true;
        return;
    }
    bool v;
    if (!logical_word(text, length, v)) {
        zib_message(seve.e, "LOGICAL", "Invalid logical expression " + std::string(text.substr(0, static_cast<std::size_t>(length))));
        error = true;
        return;
    }
    value = v ? -1 : 0;
}

void zib_math_auto(std::string_view text, int length, zib_auto_value &value, int &type, bool &error) {
    if (error) return;
    double v;
    bool integer;
    bool l;
    if (plain_number(text, length, v, integer)) {
        value.r8 = v;
        type = -12;
        return;
    }
    if (logical_word(text, length, l)) {
        value.raw = 0;
        value.l4 = l ? -1 : 0;
        type = -14;
        return;
    }
    fail("MATH", text, length, error);
}
