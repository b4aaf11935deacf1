// Values of texts in a wanted type: the entries through which commands,
// loops and LET evaluate numbers, variables and formulas.
#include "interpreter/expressions/text_values.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "interpreter/expressions/common.h"
#include "interpreter/expressions/function_table.h"
#include "interpreter/expressions/tree.h"

int zibprecis = -12;
std::string zibprecis_name = "DOUBLE";

void expr_functions_reset_for_tests();

namespace {

using i64 = std::int64_t;

std::string_view used(std::string_view text, int length)
{
    if (length < 0) length = 0;
    return text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length)));
}

bool digits_only(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The formula with user functions expanded, upper-cased.
bool expand(std::string_view text, std::string &out, int capacity)
{
    bool err = false;
    int n = 0;
    zib_add_expr(text, static_cast<int>(text.size()), out, n, err, capacity);
    return !err;
}

// A scalar numeric or logical variable, read without a formula. Only a name
// (members allowed): an operator makes a formula, and a subscript is left to
// the formula too, so that a faulty one is reported once, by the compiler.
bool scalar_variable(std::string_view ref, zib_vardesc &d)
{
    if (!expr_variables.materialize) return false;
    if (ref.empty() || static_cast<unsigned char>(ref[0]) < 'A') return false;
    for (char e : ref)
        if (e == '[' || e == ']' || e == '(' || e == '*' || e == '+' || e == '-' || e == '/' || e == '|' ||
            e == '^' || e == ' ' || e == '.' || e == ',' || e == '"')
            return false;
    zib_vardesc v;
    if (!expr_variables.materialize(ref, v)) return false;
    const bool scalar = v.type <= 0 && v.type != 0 && expr_slot_count(v) == 1;
    if (!scalar) {
        if (v.status == -1 && expr_variables.release) expr_variables.release(v);
        return false;
    }
    d = v;
    return true;
}

void release_variable(zib_vardesc &v)
{
    if (v.status == -1 && expr_variables.release) expr_variables.release(v);
}

template <class T> bool read_scalar(const zib_vardesc &v, T &out)
{
    const void *p = v.addr;
    switch (v.type) {
    case -11: out = static_cast<T>(*static_cast<const float *>(p)); return true;
    case -12: out = static_cast<T>(*static_cast<const double *>(p)); return true;
    case -13: out = static_cast<T>(*static_cast<const std::int32_t *>(p)); return true;
    case -19: out = static_cast<T>(*static_cast<const i64 *>(p)); return true;
    default: return false;
    }
}

i64 nearest_i64(double v)
{
    if (!(v == v)) return std::numeric_limits<i64>::max();
    const double r = std::round(v);
    if (r >= 9.2233720368547758e18) return std::numeric_limits<i64>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<i64>::min();
    return static_cast<i64>(r);
}

// Compiles and evaluates a formula into dest; 1 compile failure, 2
// evaluation failure, 0 success.
int compile_and_run(std::string_view formula, zib_vardesc &dest)
{
    zib_operand_table t;
    zib_tree tree{};
    int last = 0, hi = 0, lo = 0;
    bool err = false;
    build_tree(formula, static_cast<int>(formula.size()), t, tree, last, hi, lo, err);
    if (err) return 1;
    int slot = 0;
    evaluate_tree(t, tree, last, hi, lo, dest, slot, err);
    return err ? 2 : 0;
}

// compile_and_run for an arithmetic value written as text, its failures
// reported with the text.
int run_arithmetic(std::string_view formula, std::string_view text, zib_vardesc &dest, bool &error)
{
    const int rc = compile_and_run(formula, dest);
    if (rc == 1) expr_message(2, "DECODE", "Invalid arithmetic expression " + std::string(text));
    else if (rc == 2) expr_message(2, "DECODE", "Error computing " + std::string(text));
    if (rc != 0) error = true;
    return rc;
}

zib_vardesc scalar_dest(int type, void *cell)
{
    zib_vardesc d;
    d.type = type;
    d.ndim = 0;
    d.addr = cell;
    d.size = (type == -12 || type == -19 || type == 0) ? 2 : 1;
    d.status = -5;
    d.readonly = false;
    return d;
}

} // namespace

void zib_math_dble(std::string_view text_in, int length, double &value, bool &error)
{
    if (error) return;
    const std::string_view text = used(text_in, length);
    if (length <= 0) {
        expr_message(2, "DECODE", "String is empty");
        error = true;
        return;
    }
    std::string f;
    if (!expand(text, f, 256)) {
        error = true;
        return;
    }
    if (digits_only(f)) {
        char *end = nullptr;
        const double v = std::strtod(f.c_str(), &end);
        if (end && *end == '\0') {
            value = v;
            return;
        }
    }
    zib_vardesc v;
    if (scalar_variable(f, v)) {
        double r = 0;
        const bool ok = read_scalar(v, r);
        release_variable(v);
        if (ok) {
            value = r;
            return;
        }
    }
    zib_vardesc dest = scalar_dest(-12, &value);
    run_arithmetic(f, text, dest, error);
}

void zib_math(std::string_view text, int length, double &value, bool &error)
{
    zib_math_dble(text, length, value, error);
}

void zib_math_real(std::string_view text, int length, float &value, bool &error)
{
    if (error) return;
    double d = 0;
    zib_math_dble(text, length, d, error);
    if (!error) value = static_cast<float>(d);
}

void zib_math_long(std::string_view text_in, int length, std::int64_t &value, bool &error)
{
    if (error) return;
    const std::string_view text = used(text_in, length);
    if (length <= 0) {
        expr_message(2, "DECODE", "String is empty");
        error = true;
        return;
    }
    std::string f;
    if (!expand(text, f, 256)) {
        error = true;
        return;
    }
    if (digits_only(f) && f.size() <= 20) {
        errno = 0;
        char *end = nullptr;
        const long long v = std::strtoll(f.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0') {
            value = v;
            return;
        }
    }
    zib_vardesc v;
    if (scalar_variable(f, v)) {
        bool ok = true;
        i64 r = 0;
        if (v.type == -19) r = *static_cast<const i64 *>(v.addr);
        else if (v.type == -13) r = *static_cast<const std::int32_t *>(v.addr);
        else if (v.type == -11) r = nearest_i64(*static_cast<const float *>(v.addr));
        else if (v.type == -12) r = nearest_i64(*static_cast<const double *>(v.addr));
        else ok = false;
        release_variable(v);
        if (ok) {
            value = r;
            return;
        }
    }
    zib_vardesc dest = scalar_dest(-19, &value);
    run_arithmetic(f, text, dest, error);
}

void zib_math_inte(std::string_view text, int length, std::int32_t &value, bool &error)
{
    if (error) return;
    i64 v = 0;
    zib_math_long(text, length, v, error);
    if (error) return;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        expr_message(2, "MATH", "Value " + std::to_string(v) + " is too large to accomodate in an INTEGER*4");
        error = true;
        return;
    }
    value = static_cast<std::int32_t>(v);
}

void zib_math_logi(std::string_view text_in, int length, std::int32_t &value, bool &error)
{
    if (error) return;
    const std::string_view text = used(text_in, length);
    if (length <= 0) {
        expr_message(2, "LOGICAL", "String is empty");
        error = true;
        return;
    }
    std::string f;
    if (!expand(text, f, 256)) {
        error = true;
        return;
    }
    zib_vardesc v;
    if (scalar_variable(f, v)) {
        const bool ok = v.type == -14 || v.type == -13;
        if (ok) value = *static_cast<const std::int32_t *>(v.addr);
        release_variable(v);
        if (ok) return;
    }
    std::int32_t cell = 0;
    zib_vardesc dest = scalar_dest(-14, &cell);
    const int rc = compile_and_run(f, dest);
    if (rc == 1) {
        expr_message(2, "LOGICAL", "Invalid logical expression " + std::string(text));
        error = true;
    } else if (rc == 2) {
        expr_message(2, "LOGICAL", "Error evaluating " + std::string(text));
        value = 0;
        error = true;
    } else {
        value = cell;
    }
}

void zib_math_auto(std::string_view text_in, int length, zib_auto_value &value, int &type, bool &error)
{
    type = 0;
    if (error) return;
    const std::string_view text = used(text_in, length);
    if (length <= 0) return;
    std::string f;
    if (!expand(text, f, 256)) {
        error = true;
        return;
    }
    if (digits_only(f)) {
        char *end = nullptr;
        const double v = std::strtod(f.c_str(), &end);
        if (end && *end == '\0') {
            value.raw = 0;
            value.r8 = v;
            type = -12;
            return;
        }
    }
    zib_vardesc v;
    if (scalar_variable(f, v)) {
        bool ok = true;
        value.raw = 0;
        switch (v.type) {
        case -11: value.r4 = *static_cast<const float *>(v.addr); type = -11; break;
        case -12: value.r8 = *static_cast<const double *>(v.addr); type = -12; break;
        case -13: value.i8 = *static_cast<const std::int32_t *>(v.addr); type = -19; break;
        case -19: value.i8 = *static_cast<const i64 *>(v.addr); type = -19; break;
        case -14: value.l4 = *static_cast<const std::int32_t *>(v.addr); type = -14; break;
        default: ok = false;
        }
        release_variable(v);
        if (ok) return;
    }
    std::uint64_t cell = 0;
    zib_vardesc dest = scalar_dest(0, &cell);
    const int rc = run_arithmetic(f, text, dest, error);
    if (rc == 2) type = 0;
    if (rc != 0) return;
    value.raw = cell;
    switch (dest.type) {
    case -19: type = -19; break;
    case -14: type = -14; break;
    case -13: {
        std::int32_t i;
        std::memcpy(&i, &cell, 4);
        value.i8 = i;
        type = -19;
        break;
    }
    case -12: type = -12; break;
    case -11: type = -11; break;
    default: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Unsupported type %6d", dest.type);
        expr_message(3, "DECODE", buf);
        type = 1;
    }
    }
}

void zib_math_desc(std::string_view text_in, int length, const std::int64_t *count, zib_vardesc &descriptor,
                   bool &error)
{
    if (error) return;
    const std::string_view text = used(text_in, length);
    std::string f;
    if (!expand(text, f, 1024)) {
        error = true;
        return;
    }
    zib_operand_table t;
    zib_tree tree{};
    int last = 0, hi = 0, lo = 0;
    bool err = false;
    build_tree(f, static_cast<int>(f.size()), t, tree, last, hi, lo, err);
    if (err) {
        error = true;
        return;
    }
    i64 n = 0;
    for (int k = 0; k < tree[5]; ++k) n = std::max(n, expr_slot_count(t[tree[6 + k]]));
    if (count && *count != n) {
        if (n == 1 && *count >= 2) {
            n = *count;
        } else {
            char buf[128];
            std::snprintf(buf, sizeof buf, "Mathematics on arrays of inconsistent dimensions %ld %ld",
                          static_cast<long>(*count), static_cast<long>(n));
            expr_message(2, "ZIB", buf);
            expr_release_operands(t);
            error = true;
            return;
        }
    }
    void *mem = expr_getvm(n);
    if (!mem) {
        expr_message(2, "ZIB", "Memory allocation failure");
        expr_release_operands(t);
        error = true;
        return;
    }
    zib_vardesc d;
    d.type = -14;
    d.ndim = 1;
    d.dims[0] = n;
    d.addr = mem;
    d.size = n;
    d.status = -1;
    d.readonly = false;
    int slot = 0;
    evaluate_tree(t, tree, last, hi, lo, d, slot, err);
    d.status = -1;
    if (err) {
        expr_volatile(d);
        error = true;
        return;
    }
    descriptor = d;
}

void zib_sexa(std::string_view text_in, int length, double &value, bool &error)
{
    if (error) return;
    std::string text(used(text_in, length));
    if (text.size() > 64) text.resize(64);
    if (text.find(':') == std::string::npos) {
        zib_vardesc v;
        if (expr_variables.materialize && !text.empty() && static_cast<unsigned char>(text[0]) >= 'A' &&
            expr_variables.materialize(expr_upcase(text), v)) {
            if (v.type > 0 && desc_nelem(v) == 1) {
                std::string s(static_cast<const char *>(v.addr), static_cast<std::size_t>(v.type));
                while (!s.empty() && s.back() == ' ') s.pop_back();
                if (s.size() > 64) s.resize(64);
                text = s;
            }
            release_variable(v);
        }
        if (text.find(':') == std::string::npos) {
            zib_math_dble(text, static_cast<int>(text.size()), value, error);
            return;
        }
    }
    const std::size_t c1 = text.find(':');
    if (c1 == 0 || c1 == text.size() - 1) {
        expr_message(2, "SEXA", "Syntax error");
        error = true;
        return;
    }
    double a = 0;
    zib_math_dble(text.substr(0, c1), static_cast<int>(c1), a, error);
    if (error) return;
    bool negative;
    if (a > 0) {
        negative = false;
    } else if (a < 0) {
        negative = true;
        a = -a;
    } else {
        const std::size_t nb = text.find_first_not_of(' ');
        negative = nb != std::string::npos && text[nb] == '-';
    }
    const std::string rest = text.substr(c1 + 1);
    const std::size_t c2 = rest.find(':');
    if (c2 != std::string::npos && (c2 == 0 || c2 == rest.size() - 1)) {
        expr_message(2, "SEXA", "Syntax error");
        error = true;
        return;
    }
    const std::string mtext = c2 == std::string::npos ? rest : rest.substr(0, c2);
    double m = 0;
    zib_math_dble(mtext, static_cast<int>(mtext.size()), m, error);
    if (error) return;
    if (!(m >= 0 && m < 60)) {
        expr_message(2, "SEXA", "Invalid minute field in " + text);
        error = true;
        return;
    }
    double r = a + m / 60.0;
    if (c2 != std::string::npos) {
        const std::string stext = rest.substr(c2 + 1);
        double s = 0;
        zib_math_dble(stext, static_cast<int>(stext.size()), s, error);
        if (error) return;
        if (!(s >= 0 && s < 60)) {
            expr_message(2, "SEXA", "Invalid second field in " + text);
            error = true;
            return;
        }
        r += s / 3600.0;
    }
    value = negative ? -r : r;
}

void zib_vtype(std::string_view name, int &type, bool &readonly, bool &error)
{
    const std::string ref = expr_upcase(name);
    if (expr_variables.vtype) {
        bool found_error = false;
        if (!expr_variables.vtype(ref, type, readonly, found_error) || found_error) error = true;
        return;
    }
    zib_vardesc d;
    if (!expr_variables.descriptor || !expr_variables.descriptor(ref, d)) {
        error = true;
        return;
    }
    type = d.type;
    readonly = d.readonly;
}

void expr_reset_for_tests()
{
    zibprecis = -12;
    zibprecis_name = "DOUBLE";
    expr_functions_reset_for_tests();
    expr_release_cache();
}
