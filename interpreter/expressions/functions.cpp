// Functions in formulas: the intrinsic names, program functions registered
// by code, user functions (DEFINE FUNCTION) with their textual expansion,
// and the masked copy of LET /WHERE.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/expressions/common.h"
#include "interpreter/expressions/function_table.h"
#include "interpreter/expressions/kernels.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/internal.h"
#include "system/text.h"

namespace {

struct intrinsic {
    const char *name;
    int code;
    int nmin, nmax;
};
constexpr intrinsic intrinsics[] = {
    {"ABS", 21, 1, 1},       {"ACOS", 22, 1, 1},      {"ASIN", 23, 1, 1},      {"ATAN", 24, 1, 1},
    {"ATANH", 25, 1, 1},     {"BESSEL_J0", 26, 1, 1}, {"BESSEL_J1", 27, 1, 1}, {"BESSEL_Y0", 28, 1, 1},
    {"BESSEL_Y1", 29, 1, 1}, {"COS", 30, 1, 1},       {"COSH", 31, 1, 1},      {"EXP", 32, 1, 1},
    {"INT", 33, 1, 1},       {"LOG", 34, 1, 1},       {"LOG10", 35, 1, 1},     {"NINT", 36, 1, 1},
    {"SIN", 37, 1, 1},       {"SINH", 38, 1, 1},      {"SQRT", 39, 1, 1},      {"TAN", 40, 1, 1},
    {"TANH", 41, 1, 1},      {"FLOOR", 42, 1, 1},     {"CEILING", 43, 1, 1},   {"MAX", 44, 2, 2},
    {"MIN", 45, 2, 2},       {"ATAN2", 46, 2, 2},     {"BESSEL_JN", 47, 2, 2}, {"BESSEL_YN", 48, 2, 2},
    {"DIM", 49, 2, 2},       {"MOD", 50, 2, 2},       {"SIGN", 51, 2, 2},      {"EXIST", 52, 1, 1},
    {"FILE", 53, 1, 1},      {"TYPEOF", 54, 1, 1},    {"RANK", 55, 1, 1},      {"SIZE", 56, 1, 2},
    {"FUNCTION", 57, 1, 1},  {"LEN", 58, 1, 1},       {"LEN_TRIM", 59, 1, 1},  {"ALL", 60, 1, 1},
    {"ANY", 61, 1, 1},       {"SYMBOL", 62, 1, 1},
};

// Program functions: at most 53 names, codes 64 to 100 of the kernel table.
constexpr int max_program_functions = 53;
constexpr int last_program_code = zib_kernel_codes;

struct function_store {
    bool initialised = false;
    int code_user = 64;
    std::vector<expr_program_function> functions;
};
function_store programs;

// User functions.
struct user_piece {
    int first = 0; // literal text [first, last) of the definition
    int last = 0;
    int arg = 0;   // argument that follows the piece, 0 for none
};
struct user_function {
    std::string head;       // as written, at most 24 characters
    int name_length = 0;
    int nargs = 0;
    std::string definition; // at most 80 characters
    std::vector<user_piece> pieces;
};
constexpr int max_user_functions = 128;
std::vector<user_function> users;

bool equal_nocase(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

bool expr_anoper(char c)
{
    switch (c) {
    case '(': case ')': case '*': case '+': case ',': case '-': case '.': case '/': case '|': case '^': return true;
    default: return false;
    }
}

void fn_message(std::string_view text) { expr_message(2, "FUNCTION", text); }

int find_user(std::string_view name)
{
    for (std::size_t i = 0; i < users.size(); ++i) {
        const user_function &u = users[i];
        if (equal_nocase(std::string_view(u.head).substr(0, u.name_length), name)) return static_cast<int>(i) + 1;
    }
    return 0;
}

} // namespace

const expr_program_function *expr_program_function_at(int code)
{
    for (const auto &f : programs.functions)
        if (f.code == code) return &f;
    return nullptr;
}

std::string expr_upcase(std::string_view text)
{
    std::string line(text);
    int n = static_cast<int>(line.size());
    zib_upcase(line, n);
    line.resize(static_cast<std::size_t>(std::max(n, 0)));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// ---------------------------------------------------------------------------

void get_funcode(std::string_view name, int &code, std::array<int, 2> &nargs, bool &error)
{
    for (const auto &f : intrinsics) {
        if (name == f.name) {
            code = f.code;
            nargs = {f.nmin, f.nmax};
            return;
        }
    }
    bool err = false;
    zib_get_func(name, code, nargs, err);
    if (!err) return;
    expr_message(2, "MTH", "Unknown function " + std::string(name));
    error = true;
}

void zib_inifunction()
{
    programs = function_store{};
    programs.code_user = codes(addr_function);
    programs.initialised = true;
}

void zib_def_func(std::string_view name_in, zib_func_r4 single_routine, zib_func_r8 double_routine, int nargs,
                  bool &error, std::string_view help)
{
    std::string name = core_upper(core_strip(name_in));
    if (name.size() > 16) name.resize(16);
    if (!programs.initialised) {
        fn_message("ZIB is not loaded");
        error = true;
        return;
    }
    if (nargs >= 5) {
        fn_message("Too many arguments to function " + name);
        error = true;
        return;
    }
    if (nargs <= 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%2d", nargs);
        fn_message(std::string(buf) + " arguments to function " + name);
        error = true;
        return;
    }
    for (const auto &f : programs.functions) {
        if (f.name == name) {
            fn_message("Function " + name + " already exists");
            error = true;
            return;
        }
    }
    if (name.empty() || !(name[0] >= 'A' && name[0] <= 'Z')) {
        fn_message("Invalid function name " + name);
        error = true;
        return;
    }
    if (static_cast<int>(programs.functions.size()) >= max_program_functions ||
        programs.code_user > last_program_code) {
        fn_message("Too many functions");
        error = true;
        return;
    }
    expr_program_function f;
    f.name = name;
    f.code = programs.code_user;
    f.nargs = nargs;
    f.r4 = single_routine;
    f.r8 = double_routine;
    f.help = std::string(help.substr(0, std::min<std::size_t>(help.size(), 512)));
    programs.functions.push_back(std::move(f));
    ++programs.code_user;
    error = false;
}

void zib_get_func(std::string_view name, int &code, std::array<int, 2> &nargs, bool &error)
{
    for (const auto &f : programs.functions) {
        if (equal_nocase(f.name, name)) {
            code = f.code;
            nargs = {f.nargs, f.nargs};
            return;
        }
    }
    error = true;
}

std::string zib_func_help(std::string_view name)
{
    for (const auto &f : programs.functions)
        if (equal_nocase(f.name, name)) return f.help;
    return {};
}

void zib_list_func()
{
    expr_message(5, "FUNCTION", "Program functions are:");
    std::vector<const expr_program_function *> sorted;
    for (const auto &f : programs.functions) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](auto *a, auto *b) { return a->name < b->name; });
    for (const auto *f : sorted) {
        char line[64];
        std::snprintf(line, sizeof line, "%-16s    %1d arguments", f->name.c_str(), f->nargs);
        expr_message(4, "FUNCTION", line);
    }
}

// ---------------------------------------------------------------------------
// User functions.

int zib_get_expr(std::string_view name, int length)
{
    name = name.substr(0, static_cast<std::size_t>(std::max(0, std::min<int>(length, static_cast<int>(name.size())))));
    return find_user(name);
}

void zib_list_expr(std::string_view name, int length, bool &error)
{
    name = name.substr(0, static_cast<std::size_t>(std::max(0, std::min<int>(length, static_cast<int>(name.size())))));
    auto line = [](const user_function &u) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%-24.24s%-80.80s", u.head.c_str(), u.definition.c_str());
        std::string s(buf);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    if (!core_strip(name).empty()) {
        const int k = find_user(core_strip(name));
        if (k == 0) {
            fn_message("No such function " + std::string(name));
            error = true;
            return;
        }
        expr_message(5, "FUNCTION", std::string(core_strip(name)) + " is a user-defined function:");
        line(users[static_cast<std::size_t>(k - 1)]);
        return;
    }
    if (users.empty()) return;
    expr_message(5, "FUNCTION", "User defined functions are:");
    for (const auto &u : users) line(u);
}

void zib_del_expr(std::string_view name, int length, bool &error)
{
    name = name.substr(0, static_cast<std::size_t>(std::max(0, std::min<int>(length, static_cast<int>(name.size())))));
    const int k = find_user(core_strip(name));
    if (k == 0) {
        fn_message("No such function " + std::string(name));
        error = true;
        return;
    }
    users.erase(users.begin() + (k - 1));
}

void zib_def_expr(std::string_view head_in, int head_length, std::string_view def_in, int definition_length,
                  bool &error)
{
    const std::string head(core_strip(head_in.substr(0, static_cast<std::size_t>(std::max(0, head_length)))));
    const std::string def(def_in.substr(0, static_cast<std::size_t>(std::max(0, definition_length))));
    if (static_cast<int>(users.size()) >= max_user_functions) {
        fn_message("Too many functions");
        error = true;
        return;
    }
    if (head.size() > 24) {
        fn_message("Function name is too long");
        error = true;
        return;
    }
    if (def.size() > 80) {
        fn_message("Definition is too long");
        error = true;
        return;
    }
    // Head: NAME(ARG1,...,ARGn).
    auto syntax = [&] {
        expr_message(2, "DEFINE", "Syntax error");
        error = true;
    };
    const std::size_t open = head.find('(');
    if (open == std::string::npos || open == 0) return syntax();
    for (std::size_t i = 0; i < open; ++i)
        if (head[i] == ',' || head[i] == ')') return syntax();
    if (head.back() != ')') return syntax();
    std::vector<std::string> argnames;
    std::size_t from = open + 1;
    for (std::size_t i = open + 1; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '(') return syntax();
        if (c == ',' || c == ')') {
            if (c == ')' && i != head.size() - 1) return syntax();
            std::string a(core_strip(std::string_view(head).substr(from, i - from)));
            if (a.empty()) return syntax();
            if (a.size() > 12) a.resize(12);
            if (argnames.size() == 8) {
                expr_message(2, "DEFINE", "Too many arguments");
                error = true;
                return;
            }
            argnames.push_back(a);
            from = i + 1;
        }
    }
    const std::string name = head.substr(0, open);
    if (find_user(name) != 0) {
        fn_message("Function " + name + " already defined");
        error = true;
        return;
    }
    // Pieces of the definition: literal text, then the argument that follows.
    std::vector<user_piece> pieces;
    int piece_start = 0;
    const int n = static_cast<int>(def.size());
    int i = 0;
    while (i < n) {
        if (expr_anoper(def[i])) {
            ++i;
            continue;
        }
        // Token: up to the next operator character outside strings and brackets.
        const int start = i;
        bool in_string = false, in_bracket = false;
        while (i < n) {
            const char c = def[i];
            if (in_string) {
                if (c == '"') {
                    in_string = false;
                    if (i + 1 < n && !expr_anoper(def[i + 1]) && def[i + 1] != ' ') {
                        expr_message(2, "MATH", "Missing operator after string or closing bracket");
                        error = true;
                        return;
                    }
                }
                ++i;
                continue;
            }
            if (in_bracket) {
                if (c == ']') {
                    in_bracket = false;
                    if (i + 1 < n && !expr_anoper(def[i + 1]) && def[i + 1] != '[') {
                        expr_message(2, "MATH", "Missing operator after string or closing bracket");
                        error = true;
                        return;
                    }
                }
                ++i;
                continue;
            }
            if (c == '"') in_string = true;
            else if (c == '[') in_bracket = true;
            else if (c == ']') {
                expr_message(2, "MATH", "Unmatch Closing bracket");
                error = true;
                return;
            } else if (expr_anoper(c)) break;
            ++i;
        }
        if (in_string || in_bracket) {
            fn_message("Syntax error");
            error = true;
            return;
        }
        const std::string tok = def.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        for (std::size_t k = 0; k < argnames.size(); ++k) {
            if (equal_nocase(tok, argnames[k]) && (tok.empty() || tok.front() != ' ')) {
                if (pieces.size() >= 19) {
                    fn_message("Definition is too complex");
                    error = true;
                    return;
                }
                pieces.push_back({piece_start, start, static_cast<int>(k) + 1});
                piece_start = i;
                break;
            }
        }
    }
    pieces.push_back({piece_start, n, 0});
    user_function u;
    u.head = head;
    u.name_length = static_cast<int>(open);
    u.nargs = static_cast<int>(argnames.size());
    u.definition = def;
    u.pieces = std::move(pieces);
    users.push_back(std::move(u));
}

namespace {

// End of one call argument from position p: the next "," or ")" at its own
// depth, skipping strings and brackets; -1 when the formula ends first.
int expr_oper2(std::string_view f, int p)
{
    int depth = 0;
    bool in_string = false, in_bracket = false;
    for (int i = p; i < static_cast<int>(f.size()); ++i) {
        const char c = f[i];
        if (in_string) {
            if (c == '"') in_string = false;
            continue;
        }
        if (in_bracket) {
            if (c == ']') in_bracket = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[') in_bracket = true;
        else if (c == '(') ++depth;
        else if (c == ')') {
            if (depth == 0) return i;
            --depth;
        } else if (c == ',' && depth == 0) return i;
    }
    return -1;
}

} // namespace

void zib_add_expr(std::string_view formula, int length, std::string &expanded, int &expanded_length, bool &error,
                  int capacity)
{
    const std::string_view f = formula.substr(0, static_cast<std::size_t>(std::max(0, std::min<int>(length, static_cast<int>(formula.size())))));
    std::string out;
    std::size_t copied = 0;
    const int n = static_cast<int>(f.size());
    for (int i = 0; i < n; ++i) {
        if (f[i] != '(' || users.empty()) continue;
        for (const user_function &u : users) {
            const int ln = u.name_length;
            if (i < ln) continue;
            if (!equal_nocase(f.substr(static_cast<std::size_t>(i - ln), static_cast<std::size_t>(ln)),
                              std::string_view(u.head).substr(0, static_cast<std::size_t>(ln))))
                continue;
            if (i - ln > 0 && !expr_anoper(f[i - ln - 1])) continue;
            // Arguments of the call.
            std::vector<std::string_view> args;
            int p = i + 1;
            int close = -1;
            while (true) {
                const int e = expr_oper2(f, p);
                if (e < 0) {
                    fn_message("Wrong syntax");
                    error = true;
                    return;
                }
                args.push_back(f.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(e - p)));
                const bool last = static_cast<int>(args.size()) == u.nargs;
                if ((f[e] == ')') != last) {
                    fn_message("Wrong number of arguments");
                    error = true;
                    return;
                }
                if (last) {
                    close = e;
                    break;
                }
                p = e + 1;
            }
            out.append(f.substr(copied, static_cast<std::size_t>(i - ln) - copied));
            out += '(';
            for (const user_piece &pc : u.pieces) {
                out.append(u.definition, static_cast<std::size_t>(pc.first), static_cast<std::size_t>(pc.last - pc.first));
                if (pc.arg > 0) {
                    out += '(';
                    out.append(args[static_cast<std::size_t>(pc.arg - 1)]);
                    out += ')';
                }
            }
            copied = static_cast<std::size_t>(close);
            i = close; // scanning goes on behind the call
            break;
        }
    }
    out.append(f.substr(copied));
    out = expr_upcase(out);
    if (static_cast<int>(out.size()) > capacity) {
        fn_message("Formula is too long");
        error = true;
        return;
    }
    expanded = out;
    expanded_length = static_cast<int>(out.size());
}

// ---------------------------------------------------------------------------

void mask_fill(const zib_vardesc &source, const zib_vardesc &target, const zib_vardesc &mask)
{
    const bool wide = source.type == -12 || source.type == -19 || source.type == -17;
    const std::int32_t *m = static_cast<const std::int32_t *>(mask.addr);
    if (wide) {
        const std::uint64_t *s = static_cast<const std::uint64_t *>(source.addr);
        std::uint64_t *t = static_cast<std::uint64_t *>(target.addr);
        for (std::int64_t i = 0; i < mask.size; ++i)
            if (m[i] & 1) t[i] = s[i];
    } else {
        const std::uint32_t *s = static_cast<const std::uint32_t *>(source.addr);
        std::uint32_t *t = static_cast<std::uint32_t *>(target.addr);
        for (std::int64_t i = 0; i < mask.size; ++i)
            if (m[i] & 1) t[i] = s[i];
    }
}

void expr_functions_reset_for_tests()
{
    users.clear();
    zib_inifunction();
}
