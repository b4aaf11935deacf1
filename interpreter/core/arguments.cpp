// Argument access of the current command.
#include "interpreter/core/arguments.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "interpreter/internal.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/access.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/references.h"
#include "system/message.h"

namespace {

enum class out_kind { r4, r8, i4, i8, i2, l4, ch, st, ke, de };
enum class mode { expand, shape, keyword };

constexpr int work_width = 512;

bool bad_option(int option) { return option < 0 || option > zib_max_options; }

int word_of(int option, int argument) {
    return ccomm.option_word[static_cast<std::size_t>(option)] + argument;
}

// Writes the value of a name between apostrophes; false when it has no text form.
bool translate_name(std::string_view name, std::string &out, bool &error) {
    int len = 0;
    bool verr = false;
    zib_get_char(name, out, len, verr, 0);
    if (!verr) {
        out.resize(static_cast<std::size_t>(std::max(0, len)));
        return true;
    }
    zib_auto_value v{};
    int type = 0;
    zib_math_auto(name, static_cast<int>(name.size()), v, type, error);
    if (error) return false;
    switch (type) {
    case -12: zib_dble_to_string(v.r8, out); break;
    case -11: zib_real_to_string(v.r4, out); break;
    case -19: zib_long_to_string(v.i8, out); break;
    case -14: zib_logi_to_string(v.l4 != 0, out); break;
    default: return false;
    }
    out.resize(static_cast<std::size_t>(core_lenc(out)));
    return true;
}

void preprocess(mode m, std::string &text, int width, std::string_view line, int first, int last, int &length,
                bool &error) {
    text.clear();
    length = 0;
    const bool quiet_saved = zib_structures.zib_quiet;
    zib_structures.zib_quiet = true;
    struct restore {
        bool v;
        ~restore() { zib_structures.zib_quiet = v; }
    } r{quiet_saved};
    if (first < 1 || last < first || last > static_cast<int>(line.size())) return;
    const std::string_view arg = line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    std::size_t i = 0;
    bool stopped = false;
    auto emit = [&](std::string_view piece, std::size_t from) -> bool {
        // Appends piece; handles the output limit. from: position in arg not yet copied.
        if (static_cast<int>(text.size() + piece.size()) <= width) {
            text.append(piece);
            return true;
        }
        const std::size_t room = static_cast<std::size_t>(width) - text.size();
        if (m == mode::expand) {
            zib_message(seve.e, "ZIB_CHAR", "String '" + std::string(arg.substr(from)) + "' too long for argument");
            text.append(piece.substr(0, room));
            error = true;
            return false;
        }
        text.append(piece.substr(0, room));
        stopped = true;
        return false;
    };
    while (i < arg.size() && !stopped && !error) {
        const std::size_t q = arg.find_first_of("\"'", i);
        if (q == std::string_view::npos) {
            emit(arg.substr(i), i);
            break;
        }
        if (q > i && !emit(arg.substr(i, q - i), i)) break;
        if (arg[q] == '"') {
            std::size_t e = arg.find('"', q + 1);
            if (e == std::string_view::npos) {
                zib_message(seve.e, "ZIB_CHAR", "No closing \"");
                error = true;
                break;
            }
            if (m == mode::expand) {
                std::string inner;
                std::size_t s = q + 1;
                for (;;) {
                    inner.append(arg.substr(s, e - s));
                    if (e + 1 < arg.size() && arg[e + 1] == '"') {
                        std::size_t e2 = arg.find('"', e + 2);
                        if (e2 == std::string_view::npos) {
                            // The doubled quote closes nothing: keep what is there.
                            inner.push_back('"');
                            s = e + 2;
                            e = arg.size();
                            inner.append(arg.substr(s));
                            break;
                        }
                        inner.push_back('"');
                        s = e + 2;
                        e = e2;
                        continue;
                    }
                    break;
                }
                if (!emit(inner, q)) break;
                i = std::min(e + 1, arg.size());
            } else {
                if (!emit(arg.substr(q, e - q + 1), q)) break;
                i = e + 1;
            }
        } else {
            const std::size_t e = arg.find('\'', q + 1);
            if (e == std::string_view::npos) {
                zib_message(seve.e, "ZIB_CHAR", "No closing '");
                error = true;
                break;
            }
            std::string value;
            const bool ok = translate_name(arg.substr(q + 1, e - q - 1), value, error);
            if (error) break;
            if (!ok) {
                if (m == mode::expand) {
                    error = true;
                    text.clear();
                    break;
                }
                if (m == mode::keyword) break;
                if (!emit(arg.substr(q, e - q + 1), q)) break;
            } else if (!emit(value, q)) {
                break;
            }
            i = e + 1;
        }
    }
    if (m == mode::expand && error) {
        length = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(width)));
        if (text.empty()) length = 0;
        return;
    }
    if (m == mode::keyword)
        for (char &c : text) c = core_up(c);
    length = static_cast<int>(text.size());
}

// An integer in a 20-column integer field: optional sign and digits, blanks around.
bool reads_as_integer(std::string_view raw, std::int64_t &v) {
    if (raw.size() > 20) return false;
    std::string_view t = core_trim(raw);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    if (t.empty()) return false;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return false;
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    errno = 0;
    v = std::strtoll(std::string(t).c_str(), nullptr, 10);
    return errno == 0;
}

void argument(std::string_view line, int option, int arg, out_kind k, void *value, std::string *text, int width,
              int *length, bool mandatory, bool &error) {
    if (text) *length = 0;
    error = true;
    if (bad_option(option) || arg < 0) {
        zib_message(seve.e, "DECODE", "Option " + core_iw(option, 3) + " or argument " + core_iw(arg, 3) + " out of bounds");
        return;
    }
    if (line.data() != ccomm.line_address) {
        zib_message(seve.e, "DECODE", "You have overwritten the command line pointers");
        return;
    }
    if (arg > ccomm.argument_count[static_cast<std::size_t>(option)]) {
        if (!mandatory) {
            error = false;
            if (text) *length = core_lenc(*text);
            return;
        }
        if (option == 0)
            zib_message(seve.e, "DECODE",
                        "Missing argument number " + core_iw(arg, 3) + " of Command " + ccomm.language_name + "\\" +
                            ccomm.command);
        else
            zib_message(seve.e, "DECODE",
                        "Missing argument number " + core_iw(arg, 3) + " of Option " +
                            std::string(zib_vocab_name(ccomm.command_index + option)));
        return;
    }
    const int w = word_of(option, arg);
    if (w > zib_max_words) {
        zib_message(seve.e, "DECODE", "Option " + core_iw(option, 3) + " or argument " + core_iw(arg, 3) + " out of bounds");
        return;
    }
    error = false;
    const int b = ccomm.word_begin[static_cast<std::size_t>(w)];
    const int e = ccomm.word_end[static_cast<std::size_t>(w)];
    switch (k) {
    case out_kind::ch: preprocess(mode::expand, *text, width, line, b, e, *length, error); return;
    case out_kind::st: preprocess(mode::shape, *text, width, line, b, e, *length, error); return;
    case out_kind::ke: preprocess(mode::keyword, *text, width, line, b, e, *length, error); return;
    case out_kind::de: {
        zib_vardesc &d = *static_cast<zib_vardesc *>(value);
        d = zib_vardesc{};
        const std::string_view raw = line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
        bool found = false;
        zib_materialize(raw, d, found);
        if (found) return;
        if (raw.front() == '"' || raw.back() == '"') {
            std::string t;
            int len = 0;
            preprocess(mode::expand, t, work_width, line, b, e, len, error);
            if (!error) zib_incarnate_ch(std::string_view(t).substr(0, static_cast<std::size_t>(len)), d, error);
            return;
        }
        std::int64_t iv = 0;
        if (reads_as_integer(raw, iv)) {
            zib_incarnate_i8(iv, d, error);
            return;
        }
        double rv = 0;
        std::string t;
        int len = 0;
        preprocess(mode::shape, t, work_width, line, b, e, len, error);
        zib_math_dble(t, len, rv, error);
        if (!error) zib_incarnate_r8(rv, d, error);
        return;
    }
    default: break;
    }
    // Numbers: a plain word skips the pre-processing copy.
    const std::string_view raw = line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
    std::string work;
    std::string_view src = raw;
    if (raw.find_first_of("\"'") != std::string_view::npos) {
        int len = 0;
        preprocess(mode::shape, work, work_width, line, b, e, len, error);
        src = std::string_view(work.data(), static_cast<std::size_t>(len));
    }
    const int n = static_cast<int>(src.size());
    switch (k) {
    case out_kind::r4: {
        float v = 0;
        zib_math_real(src, n, v, error);
        if (!error) *static_cast<float *>(value) = v;
        break;
    }
    case out_kind::r8: {
        double v = 0;
        zib_math_dble(src, n, v, error);
        if (!error) *static_cast<double *>(value) = v;
        break;
    }
    case out_kind::i4: {
        std::int32_t v = 0;
        zib_math_inte(src, n, v, error);
        if (!error) *static_cast<std::int32_t *>(value) = v;
        break;
    }
    case out_kind::i8: {
        std::int64_t v = 0;
        zib_math_long(src, n, v, error);
        if (!error) *static_cast<std::int64_t *>(value) = v;
        break;
    }
    case out_kind::i2: {
        std::int32_t v = 0;
        zib_math_inte(src, n, v, error);
        if (!error) *static_cast<std::int16_t *>(value) = static_cast<std::int16_t>(v & 0xFFFF);
        break;
    }
    case out_kind::l4: {
        std::int32_t v = 0;
        zib_math_logi(src, n, v, error);
        if (!error) *static_cast<bool *>(value) = v != 0;
        break;
    }
    default: break;
    }
}

}  // namespace

bool zib_present(int option, int argument) {
    if (bad_option(option) || argument < 0) return false;
    if (argument > ccomm.argument_count[static_cast<std::size_t>(option)]) return false;
    const int w = word_of(option, argument);
    if (w < 1 || w > zib_max_words) return false;
    return ccomm.word_begin[static_cast<std::size_t>(w)] != 0;
}

int zib_narg(int option) { return bad_option(option) ? 0 : ccomm.argument_count[static_cast<std::size_t>(option)]; }
int zib_nopt() { return ccomm.option_count; }

int zib_start(int option, int argument) {
    if (!zib_present(option, argument)) return 0;
    return ccomm.word_begin[static_cast<std::size_t>(word_of(option, argument))];
}
int zib_end(int option, int argument) {
    if (!zib_present(option, argument)) return 0;
    return ccomm.word_end[static_cast<std::size_t>(word_of(option, argument))];
}
int zib_len(int option, int argument) {
    if (!zib_present(option, argument)) return 0;
    return zib_end(option, argument) - zib_start(option, argument) + 1;
}

int zib_lire() {
    if (zib_interpreter.library_mode || zib_structures.nlire <= 0) return -10;
    return zib_structures.mlire[static_cast<std::size_t>(zib_structures.nlire)];
}

void zib_r4(std::string_view line, int o, int a, float &v, bool m, bool &e) { argument(line, o, a, out_kind::r4, &v, nullptr, 0, nullptr, m, e); }
void zib_r8(std::string_view line, int o, int a, double &v, bool m, bool &e) { argument(line, o, a, out_kind::r8, &v, nullptr, 0, nullptr, m, e); }
void zib_i4(std::string_view line, int o, int a, std::int32_t &v, bool m, bool &e) { argument(line, o, a, out_kind::i4, &v, nullptr, 0, nullptr, m, e); }
void zib_i8(std::string_view line, int o, int a, std::int64_t &v, bool m, bool &e) { argument(line, o, a, out_kind::i8, &v, nullptr, 0, nullptr, m, e); }
void zib_i2(std::string_view line, int o, int a, std::int16_t &v, bool m, bool &e) { argument(line, o, a, out_kind::i2, &v, nullptr, 0, nullptr, m, e); }
void zib_l4(std::string_view line, int o, int a, bool &v, bool m, bool &e) { argument(line, o, a, out_kind::l4, &v, nullptr, 0, nullptr, m, e); }

void zib_ch(std::string_view line, int o, int a, std::string &t, int w, int &len, bool m, bool &e) { argument(line, o, a, out_kind::ch, nullptr, &t, w, &len, m, e); }
void zib_st(std::string_view line, int o, int a, std::string &t, int w, int &len, bool m, bool &e) { argument(line, o, a, out_kind::st, nullptr, &t, w, &len, m, e); }
void zib_ke(std::string_view line, int o, int a, std::string &t, int w, int &len, bool m, bool &e) { argument(line, o, a, out_kind::ke, nullptr, &t, w, &len, m, e); }
void zib_ch(std::string_view line, int o, int a, std::string &t, int &len, bool m, bool &e) { zib_ch(line, o, a, t, zib_line_width, len, m, e); }
void zib_st(std::string_view line, int o, int a, std::string &t, int &len, bool m, bool &e) { zib_st(line, o, a, t, zib_line_width, len, m, e); }
void zib_ke(std::string_view line, int o, int a, std::string &t, int &len, bool m, bool &e) { zib_ke(line, o, a, t, zib_line_width, len, m, e); }

void zib_de(std::string_view line, int o, int a, zib_vardesc &d, bool m, bool &e) { argument(line, o, a, out_kind::de, &d, nullptr, 0, nullptr, m, e); }

void zib_expand(std::string &t, int w, std::string_view line, int f, int l, int &len, bool &e) { preprocess(mode::expand, t, w, line, f, l, len, e); }
void zib_shape(std::string &t, int w, std::string_view line, int f, int l, int &len, bool &e) { preprocess(mode::shape, t, w, line, f, l, len, e); }
void zib_keyw(std::string &t, int w, std::string_view line, int f, int l, int &len, bool &e) { preprocess(mode::keyword, t, w, line, f, l, len, e); }

// ------------------------------------------------------------ formatting

void zib_spanum(std::string &text, int width, double value, int mode_, int &kind, int &length, double reference,
                int digits, int exponent_limit) {
    text.clear();
    kind = 0;
    if (std::isnan(value) || std::isinf(value)) {
        text = std::isnan(value) ? "NaN" : (value > 0 ? "+Inf" : "-Inf");
        if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(std::max(0, width)));
        length = static_cast<int>(text.size());
        return;
    }
    int dig[40] = {0};
    int first = 1, last = 1, e = 1;
    bool zero = value == 0.0;
    const double a = std::fabs(value);
    if (!zero) {
        int m = (digits == 0 || digits >= 14) ? 14 : std::max(digits, 0);
        if (reference > 0) {
            const int shift = static_cast<int>(std::floor(std::log10(a / reference) + 0.5));
            if (shift < 0) m += shift;
            if (m < 1) zero = true;
        }
        if (!zero) {
            int p = static_cast<int>(std::floor(std::log10(a)));
            double t = a / std::pow(10.0, p) / 10.0;
            if (t >= 1.0) {
                t /= 10.0;
                ++p;
            } else if (t < 0.1) {
                t *= 10.0;
                --p;
            }
            double rem = t;
            for (int i = 1; i <= m - 1; ++i) {
                rem *= 10.0;
                int d = static_cast<int>(std::floor(rem));
                if (d > 9) d = 9;
                if (d < 0) d = 0;
                dig[i] = d;
                rem -= d;
            }
            dig[m] = static_cast<int>(std::floor(rem * 10.0 + 0.5));
            for (int i = m; i >= 1; --i)
                if (dig[i] > 9) {
                    dig[i] -= 10;
                    ++dig[i - 1];
                }
            last = m;
            while (last > 1 && dig[last] == 0) --last;
            if (dig[0] > 0) {
                first = 0;
                e = p + 2;
                if (last == m && dig[last] == 0) {
                }
                while (last > 0 && dig[last] == 0) --last;
            } else {
                first = 1;
                e = p + 1;
            }
        }
    }
    if (zero) {
        dig[1] = 0;
        first = 1;
        last = 1;
        e = 1;
    }
    std::string s;
    if (value < 0 && !zero) s.push_back('-');
    const int nd = last - first + 1;
    auto D = [&](int i) { return static_cast<char>('0' + dig[first + i]); };
    if (mode_ < 0 || e < 1 - exponent_limit || e > exponent_limit + 1) {
        s.push_back(D(0));
        s.push_back('.');
        for (int i = 1; i < nd; ++i) s.push_back(D(i));
        s.push_back('E');
        const int x = e - 1;
        s.push_back(x < 0 ? '-' : '+');
        const int ax = std::abs(x);
        std::string xs = std::to_string(ax);
        if (xs.size() < 2) xs = "0" + xs;
        s += xs;
        kind = -1;
    } else if (e < 1) {
        s += "0.";
        s.append(static_cast<std::size_t>(-e), '0');
        for (int i = 0; i < nd; ++i) s.push_back(D(i));
        kind = 1;
    } else {
        for (int i = 0; i < e; ++i) s.push_back(i < nd ? D(i) : '0');
        if (nd > e) {
            s.push_back('.');
            for (int i = e; i < nd; ++i) s.push_back(D(i));
            kind = 1;
        } else if (mode_ > 0) {
            s.push_back('.');
            kind = 1;
        } else {
            kind = 0;
        }
    }
    if (static_cast<int>(s.size()) > width) {
        zib_message(seve.w, "SPANUM", "String too short. Number has been truncated.");
        s.resize(static_cast<std::size_t>(std::max(0, width)));
    }
    text = s;
    length = static_cast<int>(s.size());
}

void zib_float_to_string(double value, int kind, std::string &text) {
    int prec = zibprecis;
    if (prec == 0) prec = kind;
    int digits = 16, limit = 2;
    const bool whole = std::isfinite(value) && value == std::floor(value);
    if (prec == -11) {
        digits = 7;
        const float f = static_cast<float>(value);
        const bool fwhole = std::isfinite(f) && f == std::floor(f);
        limit = (fwhole && std::fabs(f) <= 2147483647.0) ? 7 : 2;
    } else if (prec == -19) {
        digits = 20;
        limit = (whole && std::fabs(value) <= 9223372036854775808.0) ? 20 : 2;
    } else {
        digits = 16;
        limit = (whole && std::fabs(value) <= 2147483647.0) ? 16 : 2;
    }
    int k = 0, len = 0;
    zib_spanum(text, 64, value, 0, k, len, 0.0, digits, limit);
}

void zib_dble_to_string(double value, std::string &text) { zib_float_to_string(value, -12, text); }
void zib_real_to_string(float value, std::string &text) { zib_float_to_string(static_cast<double>(value), -11, text); }

void zib_long_to_string(std::int64_t value, std::string &text, int width) {
    text = std::to_string(value);
    if (static_cast<int>(text.size()) > width) {
        zib_message(seve.w, "SPANUM", "String too short. Integer number has been truncated.");
        text.resize(static_cast<std::size_t>(width));
    }
}

void zib_logi_to_string(bool value, std::string &text) { text = value ? "YES" : "NO"; }

void zib_var_to_string(const zib_vardesc &d, std::string &text) {
    text.clear();
    const std::int64_t n = std::min<std::int64_t>(desc_nelem(d), 16);
    if (d.type > 0) {
        text.assign(static_cast<const char *>(d.addr), static_cast<std::size_t>(d.type * std::max<std::int64_t>(n, 1)));
        return;
    }
    if (d.type == zib_type_logi) {
        text.assign(static_cast<std::size_t>(4 * n), ' ');  // "YES " at most per value
        l_type_to_string(n, static_cast<const zib_logical *>(d.addr), text);
        text.resize(static_cast<std::size_t>(core_lenc(text)));
        return;
    }
    if (d.type == -17) {
        zib_message(seve.e, "LET", "Complex not supported");
        text = "********";
        return;
    }
    if (d.type != -11 && d.type != -12 && d.type != -13 && d.type != -19) {
        text = "<UNKNOWN TYPE>";
        return;
    }
    for (std::int64_t i = 0; i < n; ++i) {
        double v = 0;
        switch (d.type) {
        case -11: v = static_cast<const float *>(d.addr)[i]; break;
        case -12: v = static_cast<const double *>(d.addr)[i]; break;
        case -13: v = static_cast<const std::int32_t *>(d.addr)[i]; break;
        default: v = static_cast<double>(static_cast<const std::int64_t *>(d.addr)[i]); break;
        }
        std::string one;
        zib_dble_to_string(v, one);
        if (i > 0) text += ' ';
        text += one;
    }
}

std::string arg_ch(std::string_view line, int option, int n, int width, bool mandatory, bool &error) {
    std::string t;
    int len = 0;
    zib_ch(line, option, n, t, width, len, mandatory, error);
    t.resize(static_cast<std::size_t>(std::max(len, 0)));
    return t;
}

std::string arg_ke(std::string_view line, int option, int n, int width, bool mandatory, bool &error) {
    std::string t;
    int len = 0;
    zib_ke(line, option, n, t, width, len, mandatory, error);
    t.resize(static_cast<std::size_t>(std::max(len, 0)));
    return t;
}

std::string arg_st(std::string_view line, int option, int n, int width, bool mandatory, bool &error) {
    std::string t;
    int len = 0;
    zib_st(line, option, n, t, width, len, mandatory, error);
    t.resize(static_cast<std::size_t>(std::max(len, 0)));
    return t;
}

std::string_view zib_arg_raw(std::string_view line, int option, int argument) {
    const int first = zib_start(option, argument), last = zib_end(option, argument);
    if (first < 1 || last < first || static_cast<std::size_t>(last) > line.size()) return {};
    return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}
