// The formula compiler: parenthesis analysis, tokenizer, operand reading
// and the construction of the node tree with its levels.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/expressions/common.h"
#include "interpreter/expressions/function_table.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/expressions/tree.h"
#include "interpreter/variables/access.h"
#include "system/lun.h"

namespace {

void mth(std::string_view text) { expr_message(2, "MTH", text); }

bool is_delimiter(char c)
{
    switch (c) {
    case '(': case ')': case '*': case '+': case ',': case '-': case '.': case '/': case '|': case '^': case ' ':
        return true;
    default: return false;
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One token of the formula; positions are 0-based indexes into the formula.
struct token {
    int start = 0;      // first character after skipped "(" and blanks
    int op_first = -1;  // operand text before the operator (-1 when none)
    int op_last = -1;
    int position = 0;   // the operator character that gives the level
    int code = 0;
    int klass = 0;
    int nmin = 0, nmax = 0;
    int next = 0;       // where the next scan starts
};

bool tokenize(std::string_view s, int p, token &tk)
{
    const int len = static_cast<int>(s.size());
    while (p < len && (s[p] == '(' || s[p] == ' ')) ++p;
    if (p >= len) {
        mth("Invalid syntax");
        return false;
    }
    tk = token{};
    tk.start = p;
    const char c0 = s[p];
    const bool sign = c0 == '+' || c0 == '-';
    if (sign && !(p + 1 < len && (is_digit(s[p + 1]) || s[p + 1] == '.'))) {
        tk.code = c0 == '+' ? 15 : 16;
        tk.klass = 5;
        tk.nmin = tk.nmax = 1;
        tk.position = p;
        tk.next = p + 1;
        return true;
    }
    const bool numeric = is_digit(c0) || c0 == '.' || sign;
    auto last_operand = [&] {
        tk.code = 0;
        tk.klass = 0;
        tk.op_first = p;
        tk.op_last = len - 1;
        tk.position = len - 1;
        tk.next = len;
        return true;
    };
    auto binary = [&](int q, int code, int klass, int next) {
        tk.code = code;
        tk.klass = klass;
        tk.nmin = tk.nmax = 2;
        tk.op_first = p;
        tk.op_last = q - 1;
        tk.position = q;
        tk.next = next;
        return true;
    };
    bool in_string = false, in_bracket = false, after_bracket = false;
    for (int q = sign ? p + 1 : p; q < len; ++q) {
        const char c = s[q];
        if (in_string) {
            if (c == '"') in_string = false;
            continue;
        }
        if (in_bracket) {
            if (c == ']') {
                in_bracket = false;
                after_bracket = true;
            }
            continue;
        }
        if (after_bracket) {
            after_bracket = false;
            if (!is_delimiter(c) && c != '[') {
                mth("Missing operator after closing bracket");
                return false;
            }
        }
        if (c == '"') {
            in_string = true;
            continue;
        }
        if (c == '[') {
            in_bracket = true;
            continue;
        }
        if (c == ']') {
            mth("Unmatch Closing bracket");
            return false;
        }
        if (!is_delimiter(c)) continue;
        if (q == len - 1) return last_operand();
        switch (c) {
        case ')':
        case ' ':
            continue;
        case '*':
            if (s[q + 1] == '*') return binary(q + 1, 17, 6, q + 2) && ((tk.op_last = q - 1), true);
            return binary(q, 13, 5, q + 1);
        case '^': return binary(q, 17, 6, q + 1);
        case '/':
        case '|': return binary(q, 14, 5, q + 1);
        case '+':
        case '-':
            if (numeric && q > 0 && (s[q - 1] == 'E' || s[q - 1] == 'D')) continue;
            return binary(q, c == '+' ? 11 : 12, 4, q + 1);
        case ',':
            binary(q, 1, 0, q + 1);
            tk.nmin = tk.nmax = 0;
            return true;
        case '(': {
            std::string name(s.substr(p, q - p));
            std::array<int, 2> nargs{};
            bool err = false;
            get_funcode(name, tk.code, nargs, err);
            if (err) return false;
            tk.klass = 8;
            tk.nmin = nargs[0];
            tk.nmax = nargs[1];
            tk.position = q;
            tk.next = q + 1;
            return true;
        }
        case '.': {
            int r = q + 1;
            while (r < len && !is_delimiter(s[r])) ++r;
            if (r < len && r - q > 2 && s[r] == '.') {
                const char d = s[q + 1];
                if (is_digit(d) || d == 'D' || (d == 'E' && s[q + 2] != 'Q')) continue;
                if (d == 'T' || d == 'F') {
                    q = r; // the constant .TRUE. or .FALSE. stays in the operand
                    if (q == len - 1) return last_operand();
                    continue;
                }
                std::array<int, 2> nargs{};
                bool err = false;
                int code = 0;
                get_logcode(s.substr(q + 1, r - q - 1), code, nargs, err);
                if (err) return false;
                binary(q, code, code <= 3 ? 1 : code == 4 ? 2 : 3, r + 1);
                tk.nmin = nargs[0];
                tk.nmax = nargs[1];
                return true;
            }
            continue;
        }
        default: continue;
        }
    }
    return last_operand();
}

// Decimal number: optional sign, digits, optional point, optional exponent
// with E or D.
bool read_number(std::string_view text, double &value)
{
    if (text.size() > 30) text = text.substr(0, 30);
    std::string s(text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'D' || s[i] == 'e' || s[i] == 'd')) {
        s[i] = 'E';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t ed = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++ed;
        if (ed == 0) return false;
    }
    if (i != s.size()) return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

bool scratch_scalar(zib_vardesc &d, int type, const void *value)
{
    const int words = (type == -12 || type == -19) ? 2 : 1;
    void *mem = expr_getvm(words);
    if (!mem) {
        mth("Memory allocation failure");
        return false;
    }
    std::memcpy(mem, value, static_cast<std::size_t>(words) * 4);
    d = zib_vardesc{};
    d.type = type;
    d.ndim = 0;
    d.addr = mem;
    d.size = words;
    d.status = -1;
    d.readonly = false;
    return true;
}

std::string_view strip_operand(std::string_view text)
{
    while (!text.empty() && (text.back() == ')' || text.back() == ' ')) text.remove_suffix(1);
    return text;
}

// A variable reference resolved into a slot; a scratch copy made by the
// dictionary becomes the slot's own scratch memory.
bool materialize(std::string_view ref, zib_vardesc &d)
{
    if (!expr_variables.materialize) return false;
    zib_vardesc found;
    if (!expr_variables.materialize(ref, found)) return false;
    if (found.status == -1) {
        void *mem = expr_getvm(found.size);
        if (!mem) {
            if (expr_variables.release) expr_variables.release(found);
            mth("Memory allocation failure");
            return false;
        }
        if (found.size > 0) std::memcpy(mem, found.addr, static_cast<std::size_t>(found.size) * 4);
        if (expr_variables.release) expr_variables.release(found);
        found.addr = mem;
        found.status = -1;
    } else {
        found.status = -3;
    }
    found.readonly = false;
    d = found;
    return true;
}

bool read_descriptor(std::string_view ref, zib_vardesc &d)
{
    return expr_variables.descriptor && expr_variables.descriptor(ref, d);
}

void integer_answer(zib_vardesc &d, std::int32_t value, bool &error)
{
    if (!scratch_scalar(d, -13, &value)) error = true;
}

} // namespace

void get_level(std::string_view formula, int length, int *level, int *commas, bool &error)
{
    int depth = 0;
    bool bracket = false;
    int open_at[40]{};
    for (int i = 0; i < length; ++i) {
        const char c = formula[i];
        commas[i] = 0;
        if (bracket) {
            if (c == ']') bracket = false;
            level[i] = depth;
            continue;
        }
        switch (c) {
        case '[':
            bracket = true;
            level[i] = depth;
            break;
        case '(':
            level[i] = depth;
            ++depth;
            if (depth > 33) {
                expr_message(2, "ZIB", "Too many levels of parentheses");
                error = true;
                return;
            }
            open_at[depth] = i;
            break;
        case ')':
            --depth;
            if (depth < 0) {
                expr_message(2, "ZIB", "Unmatched closing parenthesis");
                error = true;
                return;
            }
            level[i] = depth;
            break;
        case ',':
            if (depth < 1) {
                expr_message(2, "ZIB", "Extra coma, check syntax");
                error = true;
                return;
            }
            level[i] = depth - 1;
            ++commas[open_at[depth]];
            break;
        default: level[i] = depth;
        }
    }
    if (depth > 0) {
        expr_message(2, "ZIB", "Unmatched opening parenthesis");
        error = true;
    }
}

void get_logcode(std::string_view word, int &code, std::array<int, 2> &nargs, bool &error)
{
    static const struct {
        const char *w;
        int code;
    } table[] = {{"OR", 2}, {"AND", 3}, {"NOT", 4}, {"NE", 5}, {"EQ", 6},
                 {"LE", 7}, {"LT", 8},  {"GE", 9},  {"GT", 10}};
    for (const auto &e : table) {
        if (word == e.w) {
            code = e.code;
            nargs = e.code == 4 ? std::array<int, 2>{1, 1} : std::array<int, 2>{2, 2};
            return;
        }
    }
    mth("Unknown logical or relational operator ." + std::string(word) + ".");
    error = true;
}

void find_operator(std::string_view text, int length, int &operand_first, int &operand_last, int &position,
                   int &code, int &klass, std::array<int, 2> &nargs, int &next, bool &error)
{
    token tk;
    if (!tokenize(text.substr(0, static_cast<std::size_t>(length)), 0, tk)) {
        error = true;
        return;
    }
    operand_first = tk.op_first + 1;
    operand_last = tk.op_first < 0 ? 0 : tk.op_last + 1;
    if (tk.op_first < 0) operand_first = 0;
    position = tk.position + 1;
    code = tk.code;
    klass = tk.klass;
    nargs = {tk.nmin, tk.nmax};
    next = tk.next + 1;
}

void read_operand(std::string_view text, int length, zib_vardesc &d, bool &error)
{
    text = text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
    if (text.empty()) {
        error = true;
        return;
    }
    std::string_view s = strip_operand(text);
    if (s.empty()) {  // only parentheses and blanks: no operand (read_operand_byfunc says so)
        error = true;
        return;
    }
    const unsigned char c0 = static_cast<unsigned char>(s[0]);
    if (c0 >= 'A') {
        if (!materialize(s, d)) {
            mth("Unknown variable " + std::string(s));
            error = true;
        }
        return;
    }
    if (c0 == '"') {
        if (s.size() < 3 || s.back() != '"') {
            mth("Invalid character string " + std::string(s));
            error = true;
            return;
        }
        d = zib_vardesc{};
        d.type = static_cast<int>(s.size()) - 2;
        d.ndim = 0;
        d.addr = const_cast<char *>(s.data() + 1);
        d.size = 1;
        d.status = -3;
        return;
    }
    if (s == ".TRUE." || s == ".FALSE.") {
        const std::int32_t v = s == ".TRUE." ? -1 : 0;
        if (!scratch_scalar(d, -14, &v)) error = true;
        return;
    }
    double value = 0;
    if (!read_number(s, value)) {
        error = true;
        return;
    }
    bool ok;
    if (zibprecis == -11) {
        const float f = static_cast<float>(value);
        ok = scratch_scalar(d, -11, &f);
    } else if (zibprecis == -19) {
        std::int64_t i;
        if (!(value == value)) i = 0;
        else if (value >= 9.2233720368547758e18) i = INT64_MAX;
        else if (value <= -9.2233720368547758e18) i = INT64_MIN;
        else i = static_cast<std::int64_t>(std::round(value));
        ok = scratch_scalar(d, -19, &i);
    } else {
        ok = scratch_scalar(d, -12, &value);
    }
    if (!ok) error = true;
}

// ---------------------------------------------------------------------------
// Readers of the special functions.

namespace {

void read_exist(std::string_view s, zib_vardesc &d)
{
    zib_vardesc found;
    d = expr_logical_constant(read_descriptor(s, found));
}

bool read_file(std::string_view s, zib_vardesc &d)
{
    std::string first, name;
    int l1 = 0, l2 = 0;
    bool err = false;
    zib_expand(first, 512, s, 1, static_cast<int>(s.size()), l1, err);
    if (err) return false;
    first.resize(static_cast<std::size_t>(std::max(l1, 0)));
    zib_expand(name, 512, first, 1, l1, l2, err);
    if (err) return false;
    name.resize(static_cast<std::size_t>(std::max(l2, 0)));
    if (name == s) {
        std::string value;
        int vl = 0;
        bool ignored = false;
        zib_get_char(s, value, vl, ignored, 512);
        if (!ignored && vl > 0) name = value.substr(0, static_cast<std::size_t>(vl));
    }
    std::string file;
    d = expr_logical_constant(!name.empty() && zib_findfile(name, file, "", ""));
    return true;
}

void read_descr(std::string_view s, int code, zib_vardesc &d, bool &error)
{
    zib_vardesc found;
    if (!read_descriptor(s, found)) {
        mth("No such variable " + std::string(s));
        error = true;
        return;
    }
    integer_answer(d, code == 54 ? found.type : found.ndim, error);
}

void read_len(std::string_view s, bool trim, zib_vardesc &d, bool &error)
{
    const char *routine = trim ? "LEN_TRIM" : "LEN";
    zib_vardesc found;
    if (!read_descriptor(s, found)) {
        expr_message(2, routine, "No such variable " + std::string(s));
        error = true;
        return;
    }
    if (desc_nelem(found) != 1 || found.ndim > 0) {
        expr_message(2, routine, "Variable " + std::string(s) + " must be scalar");
        error = true;
        return;
    }
    if (found.type <= 0) {
        expr_message(2, routine, "Variable " + std::string(s) + " must be a character string");
        error = true;
        return;
    }
    std::int32_t n = found.type;
    if (trim) {
        const char *p = static_cast<const char *>(found.addr);
        while (n > 0 && p[n - 1] == ' ') --n;
    }
    integer_answer(d, n, error);
}

bool all_or_any(const std::int32_t *values, std::int64_t count, bool all)
{
    for (std::int64_t i = 0; i < count; ++i) {
        const bool v = values[i] & 1;
        if (all && !v) return false;
        if (!all && v) return true;
    }
    return all;
}

void read_allorany(std::string_view s, bool all, zib_vardesc &d, bool &error)
{
    const char *routine = all ? "ALL" : "ANY";
    zib_vardesc v;
    bool have = materialize(s, v);
    bool scratch = false;
    if (!have) {
        bool err = false;
        zib_math_desc(s, static_cast<int>(s.size()), nullptr, v, err);
        if (err) {
            expr_message(2, routine, "Invalid logical expression " + std::string(s));
            error = true;
            return;
        }
        scratch = true;
    }
    if (v.type != -14) {
        expr_message(2, routine, "Variable " + std::string(s) + " must a logical variable or expression");
        if (v.status == -1 || scratch) {
            v.status = -1;
            expr_volatile(v);
        }
        error = true;
        return;
    }
    const bool r = all_or_any(static_cast<const std::int32_t *>(v.addr), v.size, all);
    if (v.status == -1 || scratch) {
        v.status = -1;
        expr_volatile(v);
    }
    d = expr_logical_constant(r);
}

void read_symbol(std::string_view s, zib_vardesc &d)
{
    std::string translation;
    bool found = expr_variables.symbol && expr_variables.symbol(s, translation);
    if (translation.size() > 32) translation.resize(32);
    while (!translation.empty() && translation.back() == ' ') translation.pop_back();
    d = expr_logical_constant(found && !translation.empty());
}

} // namespace

void read_operand_byfunc(int &pending_function, std::string_view text, int length, zib_vardesc &d, bool &error)
{
    const int code = pending_function;
    text = text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
    if (!text.empty() && strip_operand(text).empty()) {
        // "()" or "( )": an empty operand, as in ALL() or SIN()+1.
        pending_function = 0;
        mth("Invalid syntax");
        error = true;
        return;
    }
    bool err = false;
    if ((code >= 52 && code <= 55) || (code >= 57 && code <= 62)) {
        pending_function = 0;
        const std::string_view s = strip_operand(text);
        switch (code) {
        case 52: read_exist(s, d); break;
        case 53: err = !read_file(s, d); break;
        case 54:
        case 55: read_descr(s, code, d, err); break;
        case 57: d = expr_logical_constant(zib_get_expr(s, static_cast<int>(s.size())) > 0); break;
        case 58: read_len(s, false, d, err); break;
        case 59: read_len(s, true, d, err); break;
        case 60: read_allorany(s, true, d, err); break;
        case 61: read_allorany(s, false, d, err); break;
        case 62: read_symbol(s, d); break;
        }
    } else {
        read_operand(text, length, d, err);
    }
    if (err) {
        mth("Error reading operand " + std::string(text));
        error = true;
    }
}

// ---------------------------------------------------------------------------

void build_tree(std::string_view formula, int length, zib_operand_table &t, zib_tree &tree, int &last_node,
                int &max_level, int &min_level, bool &error)
{
    error = false;
    for (int s = 1; s <= zib_max_operands; ++s) {
        t[s] = zib_vardesc{};
        t[s].status = -999;
    }
    if (length > zib_max_formula) {
        mth("Formula is too long");
        error = true;
        return;
    }
    if (length < 0) length = 0;
    const std::string_view f = formula.substr(0, static_cast<std::size_t>(length));
    const std::string whole(f);
    int levels[zib_max_formula + 1]{};
    int commas[zib_max_formula + 1]{};
    get_level(f, length, levels, commas, error);
    if (error) return;
    last_node = 1;
    max_level = 0;
    min_level = 32767;

    auto fail = [&] {
        expr_release_operands(t);
        error = true;
    };
    auto cut80 = [](std::string s) {
        if (s.size() > 80) s.resize(80);
        return s;
    };

    int scan = 0, j = 1, m = 1, prev = 0, last_code = 0;
    std::vector<int> pending, args;
    int pending_function = 0;
    auto write_pending = [&](int slot) {
        for (int p : pending) tree[p] = slot;
    };
    auto read_into = [&](int first, int last, bool before_comma) {
        if (j > zib_max_operands) {
            mth("Arithmetic expression is too complex");
            return false;
        }
        const std::string_view text = first < 0 ? std::string_view{} : f.substr(first, last - first + 1);
        bool err = false;
        read_operand_byfunc(pending_function, text, static_cast<int>(text.size()), t[j], err);
        if (err) {
            if (before_comma) mth("Error in READ_OPERAND");
            return false;
        }
        return true;
    };

    while (scan < length) {
        token tk;
        if (!tokenize(f, scan, tk)) {
            mth("Error in FIND_OPERATOR");
            return fail();
        }
        if ((pending_function == 52 || pending_function == 53 || pending_function >= 60) && tk.code > 4) {
            const int arg_start = tk.start;
            while (tk.code > 4) {
                if (!tokenize(f, tk.next, tk)) {
                    mth("Error in FIND_OPERATOR");
                    return fail();
                }
            }
            const int arg_end = tk.op_first >= 0 ? tk.op_last : tk.position - 1;
            tk.op_first = arg_start;
            tk.op_last = arg_end;
        }
        if (tk.code == 1) {
            if (last_code == 0) {
                mth("Invalid arithmetic formula " + whole);
                return fail();
            }
            if (!read_into(tk.op_first, tk.op_last, true)) return fail();
            write_pending(j);
            pending.clear();
            if (!args.empty()) {
                pending.push_back(args.back());
                args.pop_back();
            }
            ++j;
        } else if (tk.code == 0) {
            if (!read_into(tk.op_first, tk.op_last, false)) return fail();
            write_pending(j);
            if (!args.empty()) {
                expr_message(3, "MTH", cut80("Missing operand in formula " + whole));
            } else {
                pending.clear();
            }
            if (m == 1) {
                tree[1] = 0;
                tree[2] = 0;
                tree[3] = 0;
                tree[4] = 0;
                tree[5] = 1;
                tree[6] = j;
                last_node = 1;
            } else {
                tree[last_node + 3] = 0;
            }
            scan = length;
            break;
        } else {
            int level = tk.klass + 10 * levels[tk.position];
            if ((tk.code == 15 || tk.code == 16) && last_code == 17) ++level;
            max_level = std::max(max_level, level);
            min_level = std::min(min_level, level);
            tree[m] = level;
            tree[m + 1] = tk.code;
            tree[m + 2] = prev;
            int n;
            if (tk.code == 4 || tk.code == 15 || tk.code == 16) {
                pending.push_back(m + 5);
                n = 1;
            } else if (tk.code <= 17) {
                if (!read_into(tk.op_first, tk.op_last, false)) return fail();
                tree[m + 5] = j;
                write_pending(j);
                pending.assign(1, m + 6);
                ++j;
                n = 2;
            } else {
                n = commas[tk.position] + 1;
                if (n < tk.nmin || n > tk.nmax) {
                    mth(cut80("Invalid number of arguments in call to " + std::string(f.substr(scan, tk.position - scan + 1))));
                    return fail();
                }
                pending.push_back(m + 5);
                for (int k = n - 1; k >= 1; --k) args.push_back(m + 5 + k);
                if ((tk.code >= 52 && tk.code <= 55) || (tk.code >= 57 && tk.code <= 62))
                    pending_function = tk.code;
            }
            tree[m + 3] = m + n + 5;
            tree[m + 4] = n;
            last_node = m;
            prev = m;
            last_code = tk.code;
            m += n + 5;
        }
        scan = tk.next;
        if (scan < length &&
            (m > 506 || j > zib_max_operands || pending.size() > 32 || args.size() > 32)) {
            mth("Arithmetic expression is too complex");
            return fail();
        }
    }
    if (!pending.empty()) {
        expr_message(3, "MTH", cut80("Missing operand in formula " + whole));
        return fail();
    }
}
