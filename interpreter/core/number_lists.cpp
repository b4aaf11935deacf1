// Number lists.
#include "interpreter/core/number_lists.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/expressions/text_values.h"
#include "system/convert.h"
#include "system/message.h"

namespace {

template <typename T>
void allocate(zib_numlist<T> &list, int capacity, const char *what, bool &error) {
    if (capacity <= 0) {
        zib_message(seve.e, "ALLOCATE", std::string("Requested empty ") + what + " array");
        error = true;
        return;
    }
    try {
        if (list.capacity != capacity) {
            list.r1.assign(static_cast<std::size_t>(capacity), T{});
            list.r2.assign(static_cast<std::size_t>(capacity), T{});
            list.r3.assign(static_cast<std::size_t>(capacity), T{});
        }
    } catch (const std::bad_alloc &) {
        zib_message(seve.e, "ALLOCATE", std::string("Could not allocate memory for list ") +
                                            (what[5] == 'r' ? "r1/r2/r3" : "i1/i2/i3"));
        error = true;
        return;
    }
    list.capacity = capacity;
    list.count = 0;
}

std::string g13(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%13.6G", v);
    return b;
}

void stdout_line(std::string_view s) {
    std::string l(s);
    l.push_back('\n');
    std::fputs(l.c_str(), stdout);
}

// Shared grammar; eval evaluates one word into T (false on failure).
template <typename T, typename Eval>
bool scan(std::string_view routine, std::string_view text, zib_numlist<T> &list, int capacity, bool integer,
          Eval eval, bool &error, std::vector<bool> &has_by) {
    const int n = core_lenc(text);
    const std::string_view t = text.substr(0, static_cast<std::size_t>(n));
    int pos = 1;
    std::string word;
    auto upto = [&]() { return std::string(t.substr(0, static_cast<std::size_t>(std::min(pos - 1, n)))); };
    auto syntax = [&]() {
        zib_message(seve.e, routine, "Syntax error in list :");
        if (integer) stdout_line(std::string(11, ' ') + upto() + "...");
        else zib_message(seve.e, routine, upto() + "...");
        list.count = 0;
        error = true;
    };
    auto incomplete = [&]() {
        zib_message(seve.e, routine, "Incomplete list :");
        if (integer) stdout_line(std::string(9, ' ') + upto() + " !!");
        else zib_message(seve.e, routine, upto() + " !!");
        list.count = 0;
        error = true;
    };
    bool have = core_next(t, word, pos);
    while (have) {
        if (list.count + 1 > capacity) {
            zib_message(seve.e, routine, "Too many loops (max " + std::to_string(capacity) + " allowed)");
            list.count = capacity;
            error = true;
            return false;
        }
        T v{};
        if (!eval(word, v)) {
            syntax();
            return false;
        }
        const std::size_t i = static_cast<std::size_t>(list.count++);
        list.r1[i] = v;
        list.r2[i] = v;
        list.r3[i] = T{};
        has_by[i] = false;
        have = core_next(t, word, pos);
        if (!have) break;
        if (core_upper(word) != "TO") continue;
        if (!core_next(t, word, pos)) {
            incomplete();
            return false;
        }
        if (!eval(word, v)) {
            syntax();
            return false;
        }
        list.r2[i] = v;
        have = core_next(t, word, pos);
        if (!have) break;
        if (core_upper(word) != "BY") continue;
        if (!core_next(t, word, pos)) {
            incomplete();
            return false;
        }
        if (!eval(word, v)) {
            syntax();
            return false;
        }
        list.r3[i] = v;
        has_by[i] = true;
        if (!integer && v == T{}) {
            zib_message(seve.e, routine, "Invalid loop :");
            zib_message(seve.e, routine, g13(static_cast<double>(list.r1[i])) + " TO" + g13(static_cast<double>(list.r2[i])) +
                                             " BY" + g13(static_cast<double>(v)));
            error = true;
            return false;
        }
        have = core_next(t, word, pos);
    }
    if (list.count == 0) {
        zib_message(seve.e, routine, "Empty list");
        error = true;
        return false;
    }
    return true;
}

}  // namespace

void zib_allocate_listr8(zib_listr8 &l, int c, bool &e) { allocate(l, c, "listr8", e); }
void zib_allocate_listi8(zib_listi8 &l, int c, bool &e) { allocate(l, c, "listi8", e); }
void zib_allocate_listi4(zib_listi4 &l, int c, bool &e) { allocate(l, c, "listi4", e); }

void zib_parse_listr8(std::string_view routine, std::string_view text, zib_listr8 &list, int capacity, bool &error) {
    zib_allocate_listr8(list, capacity, error);
    if (error) return;
    std::vector<bool> has_by(static_cast<std::size_t>(capacity), false);
    auto eval = [](const std::string &word, double &v) {
        std::string w;
        int len = 0;
        bool err = false;
        zib_shape(w, 132, word, 1, static_cast<int>(word.size()), len, err);
        if (err) return false;
        zib_math_dble(w, len, v, err);
        return !err;
    };
    if (!scan(routine, text, list, capacity, false, eval, error, has_by)) return;
    for (int k = 0; k < list.count; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        double &a = list.r1[i], &b = list.r2[i], &c = list.r3[i];
        bool check = has_by[i];
        if (!has_by[i]) {
            if (a == b) c = std::max(std::fabs(a), 1.0);
            else if (a < b) {
                c = 1;
                check = true;
            } else c = 0;
        }
        if (check && (a + c == a || b + c == b)) {
            zib_message(seve.e, routine, "Invalid loop (increment lower than precision):");
            zib_message(seve.e, routine, g13(a) + " TO" + g13(b) + " BY" + g13(c));
            error = true;
            return;
        }
        if ((b - a) * c < 0) c = 0;
    }
}

void zib_parse_listi8(std::string_view routine, std::string_view text, zib_listi8 &list, int capacity, bool &error) {
    zib_allocate_listi8(list, capacity, error);
    if (error) return;
    std::vector<bool> has_by(static_cast<std::size_t>(capacity), false);
    auto eval = [](const std::string &word, std::int64_t &v) {
        bool err = false;
        zib_math_long(word, static_cast<int>(word.size()), v, err);
        return !err;
    };
    if (!scan(routine, text, list, capacity, true, eval, error, has_by)) return;
    for (int k = 0; k < list.count; ++k)
        if (!has_by[static_cast<std::size_t>(k)]) list.r3[static_cast<std::size_t>(k)] = 1;
    for (int k = 0; k < list.count; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const std::int64_t a = list.r1[i], b = list.r2[i], c = list.r3[i];
        if (c == 0 || (b - a) * c < 0) {
            zib_message(seve.e, routine, "Invalid list :");
            char buf[96];
            std::snprintf(buf, sizeof buf, "%*s%6lld TO %6lld BY %6lld", 9, "", static_cast<long long>(a),
                          static_cast<long long>(b), static_cast<long long>(c));
            stdout_line(buf);
            error = true;
            return;
        }
    }
}

void zib_parse_listi4(std::string_view routine, std::string_view text, zib_listi4 &list, int capacity, bool &error) {
    zib_listi8 tmp;
    zib_parse_listi8(routine, text, tmp, capacity, error);
    if (tmp.count > 0) {
        bool aerr = false;
        zib_allocate_listi4(list, capacity, aerr);
        if (aerr) {
            error = true;
            return;
        }
        for (auto [src, dst] : {std::pair{&tmp.r1, &list.r1}, std::pair{&tmp.r2, &list.r2}, std::pair{&tmp.r3, &list.r3}}) {
            i8toi4_fini(src->data(), dst->data(), tmp.count, error);
            if (error) return;
        }
        list.count = tmp.count;
    }
}

void zib_build_listr4(std::vector<float> &values, int &count, int maximum, std::string_view text,
                      std::string_view routine, bool &error) {
    zib_listr8 list;
    zib_parse_listr8(routine, text, list, 40, error);
    count = 0;
    if (error) return;
    values.resize(static_cast<std::size_t>(std::max(maximum, 0)));
    for (int k = 0; k < list.count; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const double c = list.r3[i];
        if (c == 0) continue;
        for (double v = list.r1[i]; c > 0 ? v <= list.r2[i] : v >= list.r2[i]; v += c) {
            if (count >= maximum) {
                zib_message(seve.w, routine, "List too long, truncated to " + std::to_string(count) + " values");
                return;
            }
            values[static_cast<std::size_t>(count++)] = static_cast<float>(v);
        }
    }
}

void zib_build_listi4(std::vector<std::int32_t> &values, int &count, int maximum, std::string_view text,
                      std::string_view routine, bool &error) {
    zib_listi8 list;
    zib_parse_listi8(routine, text, list, 15, error);
    count = 0;
    if (error) return;
    values.resize(static_cast<std::size_t>(std::max(maximum, 0)));
    for (int k = 0; k < list.count; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const std::int64_t a = list.r1[i], b = list.r2[i], c = list.r3[i];
        if (c == 0) continue;
        const std::int64_t nv = (b - a + c) / c;
        for (std::int64_t m = 0; m < nv; ++m) {
            if (count >= maximum) {
                zib_message(seve.w, routine, "List too long, truncated to " + std::to_string(count) + " values");
                return;
            }
            values[static_cast<std::size_t>(count++)] = static_cast<std::int32_t>(a + m * c);
        }
    }
}

void list2(const zib_listr8 &list, int &index, double &value, bool &end) {
    if (index < 0 || index > list.count) {
        zib_message(seve.e, "LIST2", "Internal logic error" + core_iw(index, 3) + core_iw(list.count, 3));
        end = true;
        return;
    }
    if (index > 0) {
        const std::size_t i = static_cast<std::size_t>(index - 1);
        const double c = list.r3[i];
        value += c;
        const double tol = 1e-8 * c;
        const bool finished = c > 0 ? value > list.r2[i] + tol : value < list.r2[i] + tol;
        if (!finished) {
            end = false;
            return;
        }
    }
    for (int k = index + 1; k <= list.count; ++k) {
        if (list.r3[static_cast<std::size_t>(k - 1)] != 0) {
            index = k;
            value = list.r1[static_cast<std::size_t>(k - 1)];
            end = false;
            return;
        }
    }
    end = true;
    index = 0;
}
