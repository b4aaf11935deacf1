// Evaluation of compiled formulas: the level loop over the node list, the
// conversion of operands to the node's precision, result storage reuse,
// the numeric, logical, character and SIZE nodes and program functions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "interpreter/expressions/common.h"
#include "interpreter/expressions/function_table.h"
#include "interpreter/expressions/kernels.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/expressions/tree.h"
#include "interpreter/variables/access.h"
#include "interpreter/variables/incarnate.h"

namespace {

using i64 = std::int64_t;

constexpr int st_free = -999;
constexpr int st_scratch = -1;
constexpr int st_reusable = -2;
constexpr int st_reference = -3;
constexpr int st_destination = -4;

bool two_words(int type) { return type == -12 || type == -19 || type == -17; }
i64 words_for(int type, i64 n) { return two_words(type) ? 2 * n : n; }

void mth(std::string_view text) { expr_message(2, "MTH", text); }

std::string fmt(const char *format, long a)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}
std::string fmt2(const char *format, long a, long b)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

void release(zib_vardesc &d)
{
    expr_freevm(d.addr, d.size);
    d.addr = nullptr;
}

void empty_slot(zib_vardesc &d)
{
    d = zib_vardesc{};
    d.status = st_free;
}

// ---------------------------------------------------------------------------
// Conversions between numeric element types.

template <class From, class To> To convert_value(From v)
{
    if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>) {
        // Nearest integer, halves away from zero, saturated at the limits.
        if (!(v == v)) return std::numeric_limits<To>::max();
        From r = std::round(v);
        if (r <= static_cast<From>(std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
        if (r >= static_cast<From>(std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
        return static_cast<To>(r);
    } else if constexpr (std::is_integral_v<To> && std::is_integral_v<From> && sizeof(To) < sizeof(From)) {
        if (v < std::numeric_limits<To>::min()) return std::numeric_limits<To>::min();
        if (v > std::numeric_limits<To>::max()) return std::numeric_limits<To>::max();
        return static_cast<To>(v);
    } else {
        return static_cast<To>(v);
    }
}

// Plain conversions to a real type (and INTEGER to LONG), as kernels so that
// large operands convert block by block inside the queue.
template <class From, class To>
int convert_kernel(i64 n_out, void *out, i64 n_a, const void *a, i64, const void *)
{
    const From *s = static_cast<const From *>(a);
    To *d = static_cast<To *>(out);
    if (n_a == 1) {
        for (i64 i = 0; i < n_out; ++i) d[i] = static_cast<To>(s[0]);
    } else {
        for (i64 i = 0; i < n_out; ++i) d[i] = static_cast<To>(s[i]);
    }
    return 0;
}

zib_kernel plain_converter(int from, int to)
{
    if (to == -11) {
        if (from == -12) return convert_kernel<double, float>;
        if (from == -13) return convert_kernel<std::int32_t, float>;
        if (from == -19) return convert_kernel<i64, float>;
    } else if (to == -12) {
        if (from == -11) return convert_kernel<float, double>;
        if (from == -13) return convert_kernel<std::int32_t, double>;
        if (from == -19) return convert_kernel<i64, double>;
    } else if (to == -19 && from == -13) {
        return convert_kernel<std::int32_t, i64>;
    }
    return nullptr;
}

// An operand converted to the precision p in new scratch memory; the old
// scratch memory of the slot goes.
bool incarnate(zib_vardesc &slot, int p)
{
    if (slot.type == p) return true;
    zib_vardesc converted;
    bool err = false;
    zib_incarnate_desc(p, slot, converted, err);
    if (err) return false;
    if (converted.addr != slot.addr) {
        if (slot.status == st_scratch || slot.status == st_reusable) release(slot);
        converted.status = st_scratch;
    }
    converted.type = p;
    converted.readonly = false;
    slot = converted;
    return true;
}

// Stores a result into a typed destination through the dictionary's fill
// routines: equal counts element by element, one value into every element,
// converted to the destination's type.
bool fill_destination(zib_vardesc &dest, const zib_vardesc &r)
{
    const i64 e = expr_slot_count(r);
    bool err = false;
    switch (r.type) {
    case -11: zib_descriptor_fill_r41d(dest, static_cast<const float *>(r.addr), e, err); break;
    case -12: zib_descriptor_fill_r81d(dest, static_cast<const double *>(r.addr), e, err); break;
    case -13: zib_descriptor_fill_i41d(dest, static_cast<const std::int32_t *>(r.addr), e, err); break;
    case -19: zib_descriptor_fill_i81d(dest, static_cast<const i64 *>(r.addr), e, err); break;
    case -17: zib_descriptor_fill_c41d(dest, static_cast<const zib_complex *>(r.addr), e, err); break;
    case -14: zib_descriptor_fill_l1d(dest, static_cast<const zib_logical *>(r.addr), e, err); break;
    default:
        mth("Data type not supported (3)");
        return false;
    }
    return !err;
}

// Array operations of the real families are queued and run block by block
// over the whole queue, so that intermediate results stay in the cache;
// anything that reads values otherwise runs the queue first. Element i of
// every kernel depends only on elements i of its operands (and on values
// read once), so the blocks give the results of whole-array passes.
constexpr i64 queue_min_count = 8192;
constexpr i64 queue_block = 1024;
constexpr int queue_capacity = 64;

struct queued_kernel {
    zib_kernel kernel = nullptr;
    i64 n_out = 0;
    char *out = nullptr;
    int w_out = 0;
    i64 n_a = 0, n_b = 0;
    const char *a = nullptr, *b = nullptr;
    int w_a = 0, w_b = 0;
    alignas(8) unsigned char cell_a[8]{}, cell_b[8]{}; // broadcast values, read when queued
};

struct evaluation {
    zib_operand_table &t;
    zib_tree &tree;
    int first = 1;
    int last = 1;
    bool error = false;

    std::array<queued_kernel, queue_capacity> queue{};
    int queued = 0;
    std::array<zib_vardesc, 2 * queue_capacity> held{}; // memory released once the queue has run
    int nheld = 0;

    void flush();
    void discard();
    bool queue_result(zib_vardesc &result, const zib_vardesc &dest);
    void release_later(zib_vardesc &d);
    void enqueue(zib_kernel k, i64 n, int r, int rtype, int nops, const int *ops);
    bool convert_operand(int s, int p);
    // A conversion of n elements, one more kernel of the queue.
    void enqueue_conversion(zib_kernel conv, i64 n, void *out, int out_type, const void *in, int in_type);

    int get_resu(int type, i64 n, int nops, const int *ops);
    void free_oper(int type, i64 n, int nops, const int *ops, int r);
    void do_call(int pos);
    // p: the precision; single_in: operands read as REAL*4 (bit k for operand k).
    void numeric_call(int code, int nops, const int *ops, int p, int single_in);
    void logic_call(int code, int nops, const int *ops);
    void char_call(int code, int nops, const int *ops);
    void size_call(int nops, const int *ops);
    void do_scalar(int code, int p, i64 n, int r, int nops, const int *ops);
    void execute(int &level, int min_level);
};

int evaluation::get_resu(int type, i64 n, int nops, const int *ops)
{
    const i64 w = words_for(type, n);
    if (type == t[0].type && w == t[0].size) {
        if (t[0].status == st_reusable) {
            t[0].status = st_destination;
            return 0;
        }
        for (int k = 0; k < nops; ++k)
            if (t[ops[k]].status == st_destination) return ops[k];
    }
    for (int k = 0; k < nops; ++k)
        if (t[ops[k]].status == st_scratch && t[ops[k]].size == w) return ops[k];
    for (int s = 1; s <= zib_max_operands; ++s) {
        if (t[s].status == st_reusable && t[s].size == w) {
            t[s].status = st_scratch;
            return s;
        }
    }
    for (int s = 1; s <= zib_max_operands; ++s) {
        if (t[s].status == st_free) {
            void *mem = expr_getvm(w);
            if (!mem) {
                mth("Memory allocation failure");
                error = true;
                return -1;
            }
            t[s] = zib_vardesc{};
            t[s].type = type;
            t[s].ndim = 1;
            t[s].dims[0] = n;
            t[s].addr = mem;
            t[s].size = w;
            t[s].status = st_scratch;
            t[s].readonly = false;
            return s;
        }
    }
    mth("Too many operands");
    error = true;
    return -1;
}

void evaluation::free_oper(int type, i64 n, int nops, const int *ops, int r)
{
    for (int k = 0; k < nops; ++k) {
        const int s = ops[k];
        const int st = t[s].status;
        if (st == st_scratch) {
            if (s != r) t[s].status = st_reusable;
        } else if (st == st_free) {
            expr_message(9, "FREE_OPER", fmt("Operand %d was EMPTY", s));
            expr_message(9, "FREE_OPER", fmt("Operand %d was READ", s));
        } else if (st != 0 && st != st_reference && st != st_destination && st != -5 && st != st_reusable) {
            expr_message(9, "FREE_OPER", fmt2("Unknown operand status %d for %d", st, s));
        }
    }
    t[r].type = type;
    t[r].readonly = false;
    if (r != 0) {
        t[r].ndim = 1;
        t[r].dims[0] = n;
    }
    const int f = ops[0];
    if (r == f) return;
    if (t[f].status == st_reusable) {
        release_later(t[f]);
    } else if (t[f].status == st_scratch) {
        release_later(t[f]);
        expr_message(9, "FREE_OPER", fmt("Deleted SCRATCH operand %d", f));
    }
    t[f] = t[r];
    if (r != 0) {
        empty_slot(t[r]);
    } else {
        t[f].status = st_destination;
        t[f].ndim = 1;
        t[f].dims[0] = n;
    }
}

int precision_of_types(const int *types, int n)
{
    bool cplx = false, real = false, wide = false, wide_c = false;
    for (int i = 0; i < n; ++i) {
        const int ty = types[i];
        if (ty == -17 || ty == -18) cplx = true;
        if (ty == -11 || ty == -12) real = true;
        if (ty == -12 || ty == -19) wide = true;
        if (ty == -12 || ty == -19 || ty == -18) wide_c = true;
    }
    if (cplx) return wide_c ? -18 : -17;
    if (real) return wide ? -12 : -11;
    return -12;
}

void evaluation::do_call(int pos)
{
    const int code = tree[pos + 1];
    const int nops = tree[pos + 4];
    const int *ops = &tree[pos + 5];
    if (code == 0) {
        for (int k = 0; k < nops; ++k)
            if (t[ops[k]].status == st_scratch) t[ops[k]].status = st_reusable;
        return;
    }
    if (code == 56) {
        flush();
        size_call(nops, ops);
        return;
    }
    int types[zib_max_operands];
    const bool logical0 = t[ops[0]].type == -14;
    const bool char0 = t[ops[0]].type > 0;
    for (int k = 0; k < nops; ++k) {
        types[k] = t[ops[k]].type;
        const bool lk = types[k] == -14, ck = types[k] > 0;
        if (lk != logical0 || ck != char0) {
            mth("Inconsistent mixture of Arithmetic, Logic and Character expressions");
            std::string line;
            for (int j = 0; j <= k; ++j) line += fmt("%4d", types[j]);
            mth(line);
            error = true;
            return;
        }
    }
    if (char0 || logical0) flush();
    if (char0) {
        char_call(code, nops, ops);
        return;
    }
    if (logical0) {
        logic_call(code, nops, ops);
        return;
    }
    if (code >= 1 && code <= 4) {
        mth("Logical operator with numerical arguments");
        error = true;
        return;
    }
    const int p = zibprecis != 0 ? zibprecis : precision_of_types(types, nops);
    // 8-byte arithmetic reads large REAL*4 operands where they are, through
    // kernels that convert each element on the way: no converted copy.
    int single_in = 0;
    if (p == -12 && code <= 62 && nops <= 2) {
        bool large = false, reals = true;
        for (int k = 0; k < nops; ++k) {
            const zib_vardesc &d = t[ops[k]];
            reals = reals && (d.type == -11 || d.type == -12);
            large = large || expr_slot_count(d) >= queue_min_count;
            if (d.type == -11) single_in |= 1 << k;
        }
        if (!reals || !large || !addr_function_single[single_in][code]) single_in = 0;
    }
    for (int k = 0; k < nops; ++k) {
        if ((single_in >> k) & 1) continue;
        if (!convert_operand(ops[k], p)) {
            error = true;
            return;
        }
    }
    numeric_call(code, nops, ops, p, single_in);
}

void evaluation::numeric_call(int code, int nops, const int *ops, int p, int single_in)
{
    const int row = p == -11 ? 0 : p == -12 ? 1 : p == -19 ? 2 : -1;
    if (row < 0) {
        mth("Internal error: unsupported precision");
        error = true;
        return;
    }
    const int rtype = (code >= 5 && code <= 10) ? -14 : p;
    if ((code == 5 || code == 6) && t[0].size == 1 && nops == 2) {
        if (t[ops[0]].size != t[ops[1]].size) {
            mth("Comparing arrays of inconsistent dimensions");
            error = true;
            return;
        }
        flush();
        const i64 n = expr_slot_count(t[ops[0]]);
        std::int32_t value = 0;
        const zib_kernel eq = addr_function[row][6];
        eq(1, &value, n, t[ops[0]].addr, n, t[ops[1]].addr);
        if (code == 5) value = ~value;
        const int r = get_resu(-14, 1, nops, ops);
        if (r < 0) return;
        *expr_data<std::int32_t>(t[r]) = value;
        free_oper(-14, 1, nops, ops, r);
        return;
    }
    i64 n = 1;
    for (int k = 0; k < nops; ++k) {
        const i64 c = expr_slot_count(t[ops[k]]);
        if (c != n && c != 1) {
            if (n == 1) {
                n = c;
            } else {
                mth(fmt2("Mathematics on arrays of inconsistent dimensions %ld %ld", static_cast<long>(c),
                         static_cast<long>(n)));
                error = true;
                return;
            }
        }
    }
    const int r = get_resu(rtype, n, nops, ops);
    if (r < 0) return;
    if (code > 63) {
        flush();
        do_scalar(code, p, n, r, nops, ops);
    } else if (nops > 2 && code != 63) {
        expr_message(2, "EVALUATE", "Internal logic error");
        error = true;
    } else {
        const zib_kernel k = single_in ? addr_function_single[single_in][code] : addr_function[row][code];
        if (!k) {
            expr_message(2, "EVALUATE", "Internal logic error");
            error = true;
        } else {
            if (row < 2 && code != 63 && n >= queue_min_count) {
                enqueue(k, n, r, rtype, nops, ops);
            } else {
                flush();
                const i64 na = expr_slot_count(t[ops[0]]);
                const i64 nb = nops > 1 ? expr_slot_count(t[ops[1]]) : 0;
                static const i64 zero = 0;
                const int status = k(n, t[r].addr, na, t[ops[0]].addr, nb, nops > 1 ? t[ops[1]].addr : &zero);
                if (status != 0) error = true;
            }
        }
    }
    free_oper(rtype, n, nops, ops, r);
}

template <class T, class Call>
bool scalar_loop(const char *routine, i64 n, T *out, i64 na, const T *a, i64 nb, const T *b, int nargs, Call f)
{
    if (nargs == 1) {
        if (na == 1) {
            T args[2] = {a[0], T(0)};
            const T v = f(args);
            for (i64 i = 0; i < n; ++i) out[i] = v;
            return true;
        }
        if (na != n) {
            expr_message(2, routine, fmt2("Inconsistent dimensions %ld %ld", static_cast<long>(n), static_cast<long>(na)));
            return false;
        }
        for (i64 i = 0; i < n; ++i) {
            T args[2] = {a[i], T(0)};
            out[i] = f(args);
        }
        return true;
    }
    if (na == 1 && nb == 1) {
        T args[2] = {a[0], b[0]};
        const T v = f(args);
        for (i64 i = 0; i < n; ++i) out[i] = v;
    } else if (na == n && nb == 1) {
        const T y = b[0];
        for (i64 i = 0; i < n; ++i) {
            T args[2] = {a[i], y};
            out[i] = f(args);
        }
    } else if (na == 1 && nb == n) {
        const T x = a[0];
        for (i64 i = 0; i < n; ++i) {
            T args[2] = {x, b[i]};
            out[i] = f(args);
        }
    } else if (na == n && nb == n) {
        for (i64 i = 0; i < n; ++i) {
            T args[2] = {a[i], b[i]};
            out[i] = f(args);
        }
    } else {
        char text[200];
        std::snprintf(text, sizeof text, "Inconsistent dimensions %ld %ld %ld", static_cast<long>(n),
                      static_cast<long>(na), static_cast<long>(nb));
        expr_message(2, routine, text);
        return false;
    }
    return true;
}

void evaluation::do_scalar(int code, int p, i64 n, int r, int nops, const int *ops)
{
    if (nops > 2) {
        expr_message(2, "EVALUATE", "Internal logic error");
        error = true;
        return;
    }
    const expr_program_function *fn = expr_program_function_at(code);
    if (!fn) {
        expr_message(2, "EVALUATE", "Internal logic error");
        error = true;
        return;
    }
    const i64 na = expr_slot_count(t[ops[0]]);
    const i64 nb = nops > 1 ? expr_slot_count(t[ops[1]]) : 0;
    const void *a = t[ops[0]].addr;
    const void *b = nops > 1 ? t[ops[1]].addr : a;
    bool ok = false;
    if (p == -11) {
        ok = scalar_loop<float>("S_FUNC", n, expr_data<float>(t[r]), na, static_cast<const float *>(a), nb,
                                static_cast<const float *>(b), nops, [fn](const float *x) { return fn->r4(x); });
    } else if (p == -12) {
        ok = scalar_loop<double>("D_FUNC", n, expr_data<double>(t[r]), na, static_cast<const double *>(a), nb,
                                 static_cast<const double *>(b), nops, [fn](const double *x) { return fn->r8(x); });
    } else if (p == -19) {
        // No integer routine: the 8-byte real one, rounded to the nearest integer.
        ok = scalar_loop<i64>("I_FUNC", n, expr_data<i64>(t[r]), na, static_cast<const i64 *>(a), nb,
                              static_cast<const i64 *>(b), nops, [fn](const i64 *x) {
                                  double d[2] = {static_cast<double>(x[0]), static_cast<double>(x[1])};
                                  return convert_value<double, i64>(fn->r8(d));
                              });
    } else {
        expr_message(2, "EVALUATE", fmt("Invalid precision %3d", p));
    }
    if (!ok) error = true;
}

void evaluation::logic_call(int code, int nops, const int *ops)
{
    const bool accepted = (code >= 2 && code <= 6) || code == 52 || code == 53 || code == 57 ||
                          (code >= 60 && code <= 62);
    if (!accepted) {
        mth(fmt("Attempted operation is not allowed on logical operands for operator %6d", code));
        error = true;
        return;
    }
    i64 n = 1;
    for (int k = 0; k < nops; ++k) {
        const i64 c = t[ops[k]].size;
        if (c != n && c != 1) {
            if (n == 1) {
                n = c;
            } else {
                mth(fmt2("Mathematics on arrays of inconsistent dimensions %3ld%3ld", static_cast<long>(c),
                         static_cast<long>(n)));
                error = true;
                return;
            }
        }
    }
    const int r = get_resu(-14, n, nops, ops);
    if (r < 0) return;
    void *out = t[r].addr;
    const void *a = t[ops[0]].addr;
    const i64 na = t[ops[0]].size;
    static const i64 zero = 0;
    if (code == 4) {
        if (nops != 1) {
            mth("Internal logic error in LOGIC_CALL");
            error = true;
        } else {
            lzib_l_not(n, out, na, a, 0, &zero);
        }
    } else if (code >= 52) {
        lzib_l_exist(n, out, 1, a, 0, &zero);
    } else if (nops != 2) {
        mth("Internal logic error in LOGIC_CALL");
        error = true;
    } else {
        const void *b = t[ops[1]].addr;
        const i64 nb = t[ops[1]].size;
        const zib_kernel k = code == 2 ? lzib_l_or : code == 3 ? lzib_l_and : code == 5 ? lzib_l_ne : lzib_l_eq;
        k(n, out, na, a, nb, b);
    }
    free_oper(-14, n, nops, ops, r);
}

void evaluation::char_call(int code, int nops, const int *ops)
{
    if (code != 5 && code != 6) {
        mth(fmt("Attempted operation is not allowed on character operands for operator %6d", code));
        error = true;
        return;
    }
    if (nops != 2) {
        mth("Internal logic error in CHAR_CALL");
        error = true;
        return;
    }
    i64 n = 1;
    i64 counts[2];
    for (int k = 0; k < 2; ++k) {
        const i64 c = desc_nelem(t[ops[k]]);
        counts[k] = c;
        if (c != n && c != 1) {
            if (n == 1) {
                n = c;
            } else {
                mth(fmt2("Mathematics on arrays of inconsistent dimensions %3ld%3ld", static_cast<long>(c),
                         static_cast<long>(n)));
                error = true;
                return;
            }
        }
    }
    // Read the texts before the result may take an operand's storage.
    auto element = [&](int k, i64 i) {
        const zib_vardesc &d = t[ops[k]];
        const i64 idx = counts[k] == 1 ? 0 : i;
        std::string_view s(static_cast<const char *>(d.addr) + idx * d.type, static_cast<std::size_t>(d.type));
        if (s.size() > 1024) s = s.substr(0, 1024);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    std::vector<std::int32_t> values(static_cast<std::size_t>(std::max<i64>(n, 0)));
    for (i64 i = 0; i < n; ++i) {
        const bool equal = element(0, i) == element(1, i);
        values[static_cast<std::size_t>(i)] = ((code == 6) == equal) ? -1 : 0;
    }
    const int r = get_resu(-14, n, nops, ops);
    if (r < 0) return;
    if (n > 0) std::memcpy(t[r].addr, values.data(), static_cast<std::size_t>(n) * 4);
    free_oper(-14, n, nops, ops, r);
}

void evaluation::size_call(int nops, const int *ops)
{
    const zib_vardesc &arg = t[ops[0]];
    i64 value = 0;
    if (nops >= 2) {
        const zib_vardesc &dim = t[ops[1]];
        if (expr_slot_count(dim) != 1 || dim.type > 0 || dim.type == -14) {
            expr_message(2, "SIZE", "Dimension operand must be scalar");
            error = true;
            return;
        }
        std::int32_t d = 0;
        bool err = false;
        zib_descriptor_getval_i40d(dim, 1, d, err);
        if (err) {
            error = true;
            return;
        }
        value = (d >= 1 && d <= arg.ndim) ? arg.dims[d - 1] : 0;
    } else {
        value = arg.type > 0 ? desc_nelem(arg) : expr_slot_count(arg);
    }
    const int r = get_resu(-19, 1, nops, ops);
    if (r < 0) return;
    *expr_data<i64>(t[r]) = value;
    free_oper(-19, 1, nops, ops, r);
}

void evaluation::release_later(zib_vardesc &d)
{
    if (queued == 0) {
        release(d);
        return;
    }
    if (nheld == static_cast<int>(held.size())) flush();
    if (queued == 0) {
        release(d);
        return;
    }
    held[static_cast<std::size_t>(nheld++)] = d;
    d.addr = nullptr;
}

void evaluation::enqueue(zib_kernel k, i64 n, int r, int rtype, int nops, const int *ops)
{
    if (queued == queue_capacity) flush();
    queued_kernel &q = queue[static_cast<std::size_t>(queued++)];
    auto width = [](int type) { return two_words(type) ? 8 : 4; };
    q.kernel = k;
    q.n_out = n;
    q.out = static_cast<char *>(t[r].addr);
    q.w_out = width(rtype);
    const zib_vardesc &a = t[ops[0]];
    q.n_a = expr_slot_count(a);
    q.w_a = width(a.type);
    q.a = static_cast<const char *>(a.addr);
    if (q.n_a == 1) {
        std::memcpy(q.cell_a, a.addr, static_cast<std::size_t>(q.w_a));
        q.a = reinterpret_cast<const char *>(q.cell_a);
    }
    if (nops > 1) {
        const zib_vardesc &b = t[ops[1]];
        q.n_b = expr_slot_count(b);
        q.w_b = width(b.type);
        q.b = static_cast<const char *>(b.addr);
        if (q.n_b == 1) {
            std::memcpy(q.cell_b, b.addr, static_cast<std::size_t>(q.w_b));
            q.b = reinterpret_cast<const char *>(q.cell_b);
        }
    } else {
        q.n_b = 0;
        q.w_b = 0;
        q.b = reinterpret_cast<const char *>(q.cell_b);
    }
}

void evaluation::enqueue_conversion(zib_kernel conv, i64 n, void *out, int out_type, const void *in, int in_type)
{
    if (queued == queue_capacity) flush();
    queued_kernel &q = queue[static_cast<std::size_t>(queued++)];
    q = queued_kernel{};
    q.kernel = conv;
    q.n_out = n;
    q.out = static_cast<char *>(out);
    q.w_out = two_words(out_type) ? 8 : 4;
    q.n_a = n;
    q.w_a = two_words(in_type) ? 8 : 4;
    q.a = static_cast<const char *>(in);
    q.b = reinterpret_cast<const char *>(q.cell_b);
}

bool evaluation::convert_operand(int s, int p)
{
    zib_vardesc &slot = t[s];
    if (slot.type == p) return true;
    const i64 n = expr_slot_count(slot);
    const zib_kernel conv = plain_converter(slot.type, p);
    if (!conv || n < queue_min_count) {
        flush();
        return incarnate(slot, p);
    }
    const i64 w = words_for(p, n);
    void *mem = expr_getvm(w);
    if (!mem) {
        mth("Memory allocation failure");
        return false;
    }
    zib_vardesc converted;
    converted.type = p;
    converted.ndim = 1;
    converted.dims[0] = n;
    converted.addr = mem;
    converted.size = w;
    converted.status = st_scratch;
    converted.readonly = false;
    // The conversion is one more kernel of the queue, reading the operand
    // where it is now.
    enqueue_conversion(conv, n, mem, p, slot.addr, slot.type);
    if (slot.status == st_scratch || slot.status == st_reusable) release_later(slot);
    slot = converted;
    return true;
}

void evaluation::flush()
{
    if (queued > 0) {
        // An output that no slot holds once the queue has run (an
        // intermediate result, a converted operand), and that the queue
        // writes before it reads it, is only read by later kernels of the
        // queue at the same elements: it lives in a buffer of one block and
        // never reaches the memory of its slot.
        auto live = [&](const char *p) {
            for (int s = 0; s <= zib_max_operands; ++s) {
                const zib_vardesc &d = t[s];
                if (static_cast<const char *>(d.addr) != p) continue;
                if (s == 0 || (d.status != st_free && d.status != st_reusable)) return true;
            }
            return false;
        };
        std::array<const char *, 3 * queue_capacity> written{}, read_first{};
        int nwritten = 0, nread_first = 0;
        auto listed = [](const std::array<const char *, 3 * queue_capacity> &list, int count, const char *p) {
            return std::find(list.begin(), list.begin() + count, p) != list.begin() + count;
        };
        for (int i = 0; i < queued; ++i) {
            const queued_kernel &q = queue[static_cast<std::size_t>(i)];
            for (const char *in : {q.n_a > 1 ? q.a : nullptr, q.n_b > 1 ? q.b : nullptr})
                if (in && !listed(written, nwritten, in) && !listed(read_first, nread_first, in))
                    read_first[static_cast<std::size_t>(nread_first++)] = in;
            if (!listed(written, nwritten, q.out)) written[static_cast<std::size_t>(nwritten++)] = q.out;
        }
        std::array<const char *, queue_capacity> local_base{};
        int nlocal = 0;
        for (int j = 0; j < nwritten; ++j) {
            const char *o = written[static_cast<std::size_t>(j)];
            if (!listed(read_first, nread_first, o) && !live(o)) local_base[static_cast<std::size_t>(nlocal++)] = o;
        }
        thread_local std::vector<double> blocks;
        if (blocks.size() < static_cast<std::size_t>(nlocal * queue_block))
            blocks.resize(static_cast<std::size_t>(nlocal * queue_block));
        auto local_of = [&](const char *p) -> char * {
            for (int j = 0; j < nlocal; ++j)
                if (local_base[static_cast<std::size_t>(j)] == p)
                    return reinterpret_cast<char *>(blocks.data() + static_cast<std::size_t>(j) * queue_block);
            return nullptr;
        };
        std::array<char *, queue_capacity> out_local{}, a_local{}, b_local{};
        for (int i = 0; i < queued; ++i) {
            const queued_kernel &q = queue[static_cast<std::size_t>(i)];
            out_local[static_cast<std::size_t>(i)] = local_of(q.out);
            a_local[static_cast<std::size_t>(i)] = q.n_a > 1 ? local_of(q.a) : nullptr;
            b_local[static_cast<std::size_t>(i)] = q.n_b > 1 ? local_of(q.b) : nullptr;
        }
        i64 total = 0;
        for (int i = 0; i < queued; ++i) total = std::max(total, queue[static_cast<std::size_t>(i)].n_out);
        for (i64 i0 = 0; i0 < total && !error; i0 += queue_block) {
            for (int i = 0; i < queued; ++i) {
                const queued_kernel &q = queue[static_cast<std::size_t>(i)];
                if (i0 >= q.n_out) continue;
                const std::size_t k = static_cast<std::size_t>(i);
                const i64 blk = std::min(queue_block, q.n_out - i0);
                const i64 na = q.n_a == 1 ? 1 : blk;
                const i64 nb = q.n_b == 1 ? 1 : (q.n_b == 0 ? 0 : blk);
                const char *a = q.n_a == 1 ? q.a : a_local[k] ? a_local[k] : q.a + i0 * q.w_a;
                const char *b = q.n_b <= 1 ? q.b : b_local[k] ? b_local[k] : q.b + i0 * q.w_b;
                char *out = out_local[k] ? out_local[k] : q.out + i0 * q.w_out;
                if (q.kernel(blk, out, na, a, nb, b) != 0) error = true;
            }
        }
        queued = 0;
    }
    for (int i = 0; i < nheld; ++i) release(held[static_cast<std::size_t>(i)]);
    nheld = 0;
}

bool evaluation::queue_result(zib_vardesc &result, const zib_vardesc &dest)
{
    // A large array result of another real or integer type goes into a real
    // destination as one more kernel of the queue, converted as the fill
    // routines convert (a plain cast).
    if (queued == 0 || result.addr == dest.addr) return false;
    if (dest.type != -11 && dest.type != -12) return false;
    const zib_kernel conv = plain_converter(result.type, dest.type);
    const i64 n = expr_slot_count(result);
    if (!conv || n < queue_min_count) return false;
    // Anything else (a read-only destination, other counts) is the fill
    // routine's, with its messages.
    if (dest.readonly || expr_slot_count(dest) != n) return false;
    enqueue_conversion(conv, n, dest.addr, dest.type, result.addr, result.type);
    if (result.status == st_scratch) result.status = st_reusable; // read by the queue only
    return true;
}

void evaluation::discard()
{
    queued = 0;
    for (int i = 0; i < nheld; ++i) release(held[static_cast<std::size_t>(i)]);
    nheld = 0;
}

void evaluation::execute(int &level, int min_level)
{
    const int lv = level;
    const bool backwards = lv % 10 == 6;
    int pos = backwards ? last : first;
    if (pos == 0) {
        level = 0;
        return;
    }
    int lower = 0;
    while (pos != 0) {
        const int node_level = tree[pos];
        const int prev = tree[pos + 2];
        const int next = tree[pos + 3];
        const int walk_next = backwards ? prev : next;
        if (node_level < lv) {
            lower = std::max(lower, node_level);
        } else if (node_level > lv) {
            mth(fmt("Level %6d should already have been evaluated", node_level));
            mth("Internal logic error in EXECUTE");
            error = true;
            return;
        } else {
            const int nops = tree[pos + 4];
            if (nops > zib_max_operands) {
                mth("Too many operands in function call");
                mth("Internal logic error in EXECUTE");
                error = true;
                return;
            }
            if (lv == min_level && walk_next == 0) t[0].status = st_reusable;
            do_call(pos);
            if (error) return;
            // Unlink the node; the next node now finds this node's result in
            // this node's first operand slot.
            if (pos == first) {
                if (next != 0) first = next;
            } else {
                tree[prev + 3] = next;
            }
            if (pos == last) {
                if (prev != 0) last = prev;
            } else {
                tree[next + 2] = prev;
                const int nn = tree[next + 4];
                for (int k = 0; k < nn; ++k) {
                    int &s = tree[next + 5 + k];
                    for (int j = 1; j < nops; ++j)
                        if (s == tree[pos + 5 + j]) s = tree[pos + 5];
                }
            }
        }
        pos = walk_next;
    }
    level = lower;
}

} // namespace

void evaluate_tree(zib_operand_table &operands, zib_tree &tree, int last_node, int max_level, int min_level,
                   zib_vardesc &result, int &result_slot, bool &error)
{
    zib_operand_table &t = operands;
    t[0] = result;
    const int dest_status = result.status;
    evaluation ev{t, tree};
    ev.first = 1;
    ev.last = last_node;
    bool failed = true;

    const bool automatic = t[0].type == 0;
    if (automatic) t[0].type = -12;
    int level = max_level;
    while (level > 0) {
        ev.execute(level, min_level);
        if (ev.error) break;
    }
    bool stored = false; // the result went into the destination with the queue
    if (!ev.error && !automatic && ev.first == ev.last && tree[ev.first + 2] == 0 && tree[ev.first + 3] == 0)
        stored = ev.queue_result(t[tree[ev.first + 5]], t[0]);
    if (!ev.error) ev.flush();
    if (ev.error) ev.discard();
    if (!ev.error) {
        if (ev.first != ev.last) {
            mth("First node is not equal to last node");
            mth("Internal logic error in EVALUATE_TREE");
        } else if (tree[ev.first + 2] != 0 || tree[ev.first + 3] != 0) {
            mth("Internal logic error in EVALUATE_TREE");
        } else {
            const int r = tree[ev.first + 5];
            zib_vardesc &rs = t[r];
            const i64 e = expr_slot_count(rs);
            const i64 g = automatic ? t[0].size / 2 : expr_slot_count(t[0]);
            if (automatic) t[0].type = 0;
            bool ok = true;
            if (stored) {
                // filled by the queue
            } else if (rs.addr != t[0].addr) {
                if (!automatic) {
                    ok = fill_destination(t[0], rs);
                } else if (rs.type == -17) {
                    mth("Complex not supported (2)");
                    ok = false;
                } else if (!(rs.type == -11 || rs.type == -12 || rs.type == -13 || rs.type == -19 || rs.type == -14)) {
                    mth("Data type not supported (2)");
                    ok = false;
                } else if (e != g) {
                    mth(fmt2("Mathematics on arrays of inconsistent dimensions %12ld%12ld", static_cast<long>(g),
                             static_cast<long>(e)));
                    ok = false;
                } else {
                    t[0].type = rs.type;
                    t[0].readonly = rs.readonly;
                    if (rs.size > 0) std::memcpy(t[0].addr, rs.addr, static_cast<std::size_t>(rs.size) * 4);
                }
                if (ok && rs.status == st_scratch) rs.status = st_reusable;
            } else if (automatic) {
                t[0].type = rs.type;
                t[0].readonly = rs.readonly;
            }
            if (ok) {
                result_slot = r;
                failed = false;
            }
        }
    } else if (automatic) {
        t[0].type = 0;
    }

    for (int s = 1; s <= zib_max_operands; ++s) {
        zib_vardesc &d = t[s];
        if (d.status == st_reusable) {
            release(d);
        } else if (d.status == st_scratch) {
            if (!failed) expr_message(3, "MTH", fmt("Scratch operand remaining %2d", s));
            release(d);
        } else if (d.status == st_destination && d.addr != t[0].addr) {
            if (!failed) {
                mth(fmt("Lost intermediate result %2d", s));
                mth("Please submit an SPR");
            }
            release(d);
        }
        empty_slot(d);
    }
    t[0].status = dest_status;
    result.type = t[0].type;
    result.readonly = t[0].readonly;
    if (failed) error = true;
}

void expr_release_operands(zib_operand_table &operands)
{
    for (int s = 1; s <= zib_max_operands; ++s) {
        zib_vardesc &d = operands[s];
        if (d.status == st_scratch) {
            release(d);
        } else if (d.status == st_reusable) {
            expr_message(3, "MTH", "Free operand in BUILD_TREE");
            release(d);
        }
        empty_slot(d);
    }
}
