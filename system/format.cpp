// The edit-descriptor engine: parsing and validating a format text, then
// writing items into records or reading targets from records under it.
//
// The format text is parsed into a tree (groups with repeat counts around
// edit descriptors) and walked; numbers are converted by this file's own
// code, the C library being asked only for the decimal digits of a real
// under a conversion chosen here ("%.*e" / "%.*f" with a validated
// precision), never with a text that came from a user.
//
// List-directed layout (format "*" or "(*)"), the layout of this suite:
//   - every record begins with one blank;
//   - 4-byte integers take 12 columns, 8-byte integers 22, right-aligned;
//   - 4-byte reals are written as 1PG15.7E2, 8-byte reals as 1PG24.15E3
//     (fixed form for magnitudes from 0.1 to below 10^d, else one digit
//     before the point and an exponent; non-finite values "+Inf", "-Inf",
//     "NaN" right-aligned in the same columns);
//   - logicals take 3 columns ("  T", "  F");
//   - texts are written as they are, without delimiters and without a
//     separator between two texts;
//   - an item that would go past column 80 starts a new record, unless the
//     record holds no item yet (texts are never split);
//   - trailing blanks of each record are removed.
// List-directed input takes values separated by blanks, one comma or the
// record end (a comma with no value before it is a null value that leaves its
// target unchanged), r*value repeats, r* null repeats, quoted texts (' or ",
// a doubled quote inside stands for one) and "/" that ends the read leaving
// the remaining targets unchanged.
#include "system/format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

constexpr int max_number = 100000;          // widths, positions, counts in a format
constexpr std::size_t max_record = 1 << 20; // longest record written
constexpr int list_record = 80;             // list-directed records
constexpr long max_idle_steps = 1000000;    // descriptors walked without a value

const char *idle_text = "The format runs through too many descriptors without a value";

// ---------------------------------------------------------------------------
// Format tree

enum class op {
    group,
    data,     // I B O Z F E D G L A, ES (letter 'S'), EN (letter 'N')
    literal,  // text written on output, skipped on input
    skip,     // nX and TRn
    back,     // TLn
    tab,      // Tn
    slash,
    colon,
    dollar,
    scale,    // kP
    sign,     // S SP SS: value 0 default, 1 plus signs
    blanks,   // BN (0) BZ (1)
};

struct node {
    op kind = op::group;
    long repeat = 1;
    char letter = 0;
    int w = -1, d = -1, e = -1, m = -1; // -1: not given
    int value = 0;                      // count, position, scale, mode
    std::string text;
    int column = 0;
    std::vector<node> children;
};

struct parsed_format {
    bool list_directed = false;
    node root;
    std::size_t revert = 0; // index in root.children where reversion restarts
    bool has_data = false;
};

class parser {
public:
    parser(std::string_view text, std::string &why) : why_(why) {
        // Blanks outside quoted texts are ignored; letters outside quoted texts
        // are taken in upper case.
        char quote = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (!quote && (c == 'H' || c == 'h') && hollerith_count(i) > 0) {
                // nH: the next n characters are taken as they are, blanks included.
                const std::size_t n = hollerith_count(i);
                s_ += 'H';
                col_.push_back(static_cast<int>(i) + 1);
                for (std::size_t k = i + 1; k <= i + n && k < text.size(); ++k) {
                    s_ += text[k];
                    col_.push_back(static_cast<int>(k) + 1);
                }
                i += n;
                continue;
            }
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ' ' || c == '\t') {
                continue;
            } else {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            s_ += c;
            col_.push_back(static_cast<int>(i) + 1);
        }
        col_.push_back(static_cast<int>(text.size()) + 1);
    }

    // The count of an nH text that starts at text position i (the letter H),
    // read from the characters already taken; 0 when the H is no Hollerith.
    std::size_t hollerith_count(std::size_t) const {
        std::size_t k = s_.size();
        while (k > 0 && digit(s_[k - 1])) --k;
        if (k == s_.size()) return 0;
        if (k > 0 && s_[k - 1] != '(' && s_[k - 1] != ',' && s_[k - 1] != '/' && s_[k - 1] != ':') return 0;
        if (s_.size() - k > 6) return 0;
        return static_cast<std::size_t>(std::stoul(s_.substr(k)));
    }

    bool parse(parsed_format &f) {
        if (s_ == "*" || s_ == "(*)") {
            f.list_directed = true;
            return true;
        }
        if (s_.empty() || s_[0] != '(') return fail("Format must begin with \"(\"", 0);
        i_ = 1;
        if (!parse_list(f.root, 1)) return false;
        if (i_ != s_.size()) return fail("Text after the closing parenthesis", i_);
        f.has_data = contains_data(f.root);
        f.revert = 0;
        for (std::size_t k = 0; k < f.root.children.size(); ++k)
            if (f.root.children[k].kind == op::group) f.revert = k;
        return true;
    }

private:
    std::string s_;
    std::vector<int> col_;
    std::size_t i_ = 0;
    std::string &why_;

    static bool contains_data(const node &n) {
        if (n.kind == op::data) return true;
        for (const node &c : n.children)
            if (contains_data(c)) return true;
        return false;
    }

    bool fail(const std::string &what, std::size_t at) {
        why_ = what + " at column " + std::to_string(col_[std::min(at, col_.size() - 1)]);
        return false;
    }

    bool at_end() const { return i_ >= s_.size(); }
    char peek() const { return at_end() ? '\0' : s_[i_]; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // An unsigned number; -1 when none is there; -2 when too large.
    long number() {
        if (!digit(peek())) return -1;
        long v = 0;
        while (digit(peek())) {
            v = v * 10 + (s_[i_++] - '0');
            if (v > 1000000000L) return -2;
        }
        return v;
    }

    bool width(long &v, const char *what, std::size_t at) {
        v = number();
        if (v == -2 || v > max_number) return fail(std::string(what) + " too large", at);
        return true;
    }

    bool parse_list(node &g, int depth) {
        if (depth > 50) return fail("Groups nested too deeply", i_);
        bool expect_item = true;
        for (;;) {
            if (at_end()) return fail("Missing closing parenthesis", i_);
            char c = peek();
            if (c == ')') {
                ++i_;
                return true;
            }
            if (c == ',') {
                if (expect_item && !g.children.empty()) return fail("Misplaced comma", i_);
                ++i_;
                expect_item = true;
                continue;
            }
            expect_item = false;
            if (!parse_item(g, depth)) return false;
        }
    }

    bool parse_item(node &g, int depth) {
        const std::size_t start = i_;
        bool negative = false;
        if (peek() == '-' || peek() == '+') {
            negative = peek() == '-';
            ++i_;
            if (!digit(peek())) return fail("Sign without a scale factor", start);
        }
        long r = number();
        if (r == -2) return fail("Number too large", start);
        const bool has_r = r >= 0;
        const bool signed_number = i_ > start && (s_[start] == '-' || s_[start] == '+');
        if (at_end()) return fail("Missing closing parenthesis", i_);
        const std::size_t at = i_;
        const char c = s_[i_++];
        node n;
        n.column = col_[at];
        auto need_plain_count = [&]() {
            if (signed_number) return fail("Unexpected sign", start);
            if (has_r && r == 0) return fail("Repeat count must be positive", start);
            return true;
        };
        switch (c) {
        case '(': {
            if (!need_plain_count()) return false;
            n.kind = op::group;
            n.repeat = has_r ? r : 1;
            if (!parse_list(n, depth + 1)) return false;
            g.children.push_back(std::move(n));
            return true;
        }
        case 'P':
            if (!has_r) return fail("Scale factor without a number", at);
            n.kind = op::scale;
            n.value = static_cast<int>(negative ? -r : r);
            if (std::abs(n.value) > 100) return fail("Scale factor too large", start);
            g.children.push_back(std::move(n));
            return true;
        case 'X':
            if (!need_plain_count()) return false;
            n.kind = op::skip;
            n.value = has_r ? static_cast<int>(std::min<long>(r, max_number + 1)) : 1;
            if (n.value > max_number) return fail("Count too large", start);
            g.children.push_back(std::move(n));
            return true;
        case 'H': {
            if (!has_r || r == 0 || signed_number) return fail("Hollerith text without a count", at);
            if (i_ + static_cast<std::size_t>(r) > s_.size())
                return fail("Hollerith text runs past the end", at);
            n.kind = op::literal;
            n.text = s_.substr(i_, static_cast<std::size_t>(r));
            i_ += static_cast<std::size_t>(r);
            g.children.push_back(std::move(n));
            return true;
        }
        case '\'':
        case '"': {
            if (has_r || signed_number) return fail("Repeat count before a quoted text", start);
            std::string t;
            for (;;) {
                if (at_end()) return fail("Unclosed quoted text", at);
                char q = s_[i_++];
                if (q == c) {
                    if (peek() == c) {
                        t += c;
                        ++i_;
                        continue;
                    }
                    break;
                }
                t += q;
            }
            n.kind = op::literal;
            n.text = std::move(t);
            g.children.push_back(std::move(n));
            return true;
        }
        case '/':
            if (!need_plain_count()) return false;
            n.kind = op::slash;
            n.repeat = has_r ? r : 1;
            g.children.push_back(std::move(n));
            return true;
        case ':':
        case '$':
        case '\\':
            if (has_r || signed_number) return fail("Unexpected number", start);
            n.kind = c == ':' ? op::colon : op::dollar;
            g.children.push_back(std::move(n));
            return true;
        case 'T': {
            if (has_r || signed_number) return fail("Unexpected number", start);
            op k = op::tab;
            if (peek() == 'L') {
                k = op::back;
                ++i_;
            } else if (peek() == 'R') {
                k = op::skip;
                ++i_;
            }
            long v;
            if (!width(v, "Position", at)) return false;
            if (v < 0 || (k == op::tab && v == 0)) return fail("Tab position missing", at);
            n.kind = k;
            n.value = static_cast<int>(v);
            g.children.push_back(std::move(n));
            return true;
        }
        case 'S':
            if (has_r || signed_number) return fail("Unexpected number", start);
            n.kind = op::sign;
            n.value = 0;
            if (peek() == 'P') {
                n.value = 1;
                ++i_;
            } else if (peek() == 'S') {
                ++i_;
            }
            g.children.push_back(std::move(n));
            return true;
        case 'B':
            if (peek() == 'N' || peek() == 'Z') {
                if (has_r || signed_number) return fail("Unexpected number", start);
                n.kind = op::blanks;
                n.value = s_[i_++] == 'Z';
                g.children.push_back(std::move(n));
                return true;
            }
            [[fallthrough]];
        case 'I':
        case 'O':
        case 'Z':
        case 'F':
        case 'E':
        case 'D':
        case 'G':
        case 'L':
        case 'A':
            if (!need_plain_count()) return false;
            n.kind = op::data;
            n.repeat = has_r ? r : 1;
            n.letter = c;
            if (!parse_data(n, at)) return false;
            g.children.push_back(std::move(n));
            return true;
        default:
            return fail(std::string("Unknown edit descriptor '") + c + "'", at);
        }
    }

    bool parse_data(node &n, std::size_t at) {
        if (n.letter == 'E' && (peek() == 'S' || peek() == 'N')) n.letter = s_[i_++];
        long w, d = -1, e = -1;
        if (!width(w, "Width", at)) return false;
        if (peek() == '.') {
            ++i_;
            if (!width(d, "Digit count", at)) return false;
            if (d < 0) return fail("Digit count missing after the point", i_);
        }
        const char L = n.letter;
        const bool real = L == 'F' || L == 'E' || L == 'D' || L == 'G' || L == 'S' || L == 'N';
        if ((L == 'E' || L == 'G' || L == 'S' || L == 'N') && peek() == 'E' && d >= 0) {
            std::size_t save = i_;
            ++i_;
            if (!width(e, "Exponent width", at)) return false;
            if (e <= 0) {
                i_ = save; // an E that starts the next descriptor
                e = -1;
            }
        }
        switch (L) {
        case 'A':
            if (d >= 0) return fail("A descriptor takes no digit count", at);
            if (w == 0) return fail("Width must be positive", at);
            break;
        case 'L':
            if (w <= 0) return fail("Width must be positive", at);
            if (d >= 0) return fail("L descriptor takes no digit count", at);
            break;
        case 'I':
        case 'B':
        case 'O':
        case 'Z':
            if (w < 0) return fail("Width missing", at);
            break;
        default:
            if (w < 0) return fail("Width missing", at);
            if (L == 'G' && d < 0) break; // G0, or Gw for integers, logicals and texts
            if (d < 0) return fail("Digit count missing", at);
            if (w == 0 && L != 'F') return fail("Width must be positive", at);
            if (real && d > 200) return fail("Digit count too large", at);
            break;
        }
        n.w = static_cast<int>(w);
        n.d = static_cast<int>(d);
        n.e = static_cast<int>(e);
        if (L == 'I' || L == 'B' || L == 'O' || L == 'Z') {
            n.m = n.d;
            n.d = -1;
            if (n.m > n.w && n.w > 0) return fail("Minimum digits exceed the width", at);
        }
        return true;
    }
};

int parse_format(std::string_view text, parsed_format &f, std::string &why) {
    parser p(text, why);
    return p.parse(f) ? 0 : zfmt_format_syntax;
}

// Walks the format tree leaf by leaf, with repeat counts and reversion.
class walker {
public:
    explicit walker(const parsed_format &f) : f_(f) { stack_.push_back({&f.root, 0, 1}); }

    // Next leaf, or nullptr at the end of the format.
    const node *next() {
        if (leaf_ && leaf_left_ > 1) {
            --leaf_left_;
            return leaf_;
        }
        leaf_ = nullptr;
        while (!stack_.empty()) {
            frame &t = stack_.back();
            if (t.child < t.g->children.size()) {
                const node &n = t.g->children[t.child++];
                if (n.kind == op::group) {
                    if (!n.children.empty()) stack_.push_back({&n, 0, n.repeat});
                    continue;
                }
                leaf_ = &n;
                leaf_left_ = n.repeat;
                return &n;
            }
            if (--t.left > 0) {
                t.child = 0;
                continue;
            }
            stack_.pop_back();
        }
        return nullptr;
    }

    void revert() {
        stack_.clear();
        stack_.push_back({&f_.root, f_.revert, 1});
        leaf_ = nullptr;
    }

private:
    struct frame {
        const node *g;
        std::size_t child;
        long left;
    };
    const parsed_format &f_;
    std::vector<frame> stack_;
    const node *leaf_ = nullptr;
    long leaf_left_ = 0;
};

// ---------------------------------------------------------------------------
// Number to text

std::string repeat_char(int n, char c) { return std::string(static_cast<std::size_t>(std::max(n, 0)), c); }

std::string fit(const std::string &s, int w) {
    if (w <= 0) return s;
    if (static_cast<int>(s.size()) > w) return repeat_char(w, '*');
    return repeat_char(w - static_cast<int>(s.size()), ' ') + s;
}

std::string nonfinite_text(double x) {
    if (std::isnan(x)) return "NaN";
    return x > 0 ? "+Inf" : "-Inf";
}

std::string printf_double(const char *conv, int precision, double x) {
    // conv is one of this file's constant conversions.
    char small[128];
    int n = std::snprintf(small, sizeof small, conv, precision, x);
    if (n < static_cast<int>(sizeof small)) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), conv, precision, x);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

struct state {
    int scale = 0;
    bool plus = false;
    bool blank_zero = false;
};

std::string sign_of(bool negative, const state &st) { return negative ? "-" : (st.plus ? "+" : ""); }

std::string edit_integer(std::int64_t v, int w, int m, const state &st) {
    const bool negative = v < 0;
    const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = std::to_string(a);
    if (m == 0 && a == 0) digits.clear();
    if (m > 0 && static_cast<int>(digits.size()) < m) digits = repeat_char(m - static_cast<int>(digits.size()), '0') + digits;
    std::string s = sign_of(negative, st) + digits;
    if (w == 0) return s;
    if (s.empty()) return repeat_char(w, ' ');
    return fit(s, w);
}

std::string edit_radix(std::uint64_t bits, int radix, int w, int m) {
    std::string digits;
    do {
        digits += "0123456789ABCDEF"[bits % static_cast<unsigned>(radix)];
        bits /= static_cast<unsigned>(radix);
    } while (bits);
    std::reverse(digits.begin(), digits.end());
    if (m > 0 && static_cast<int>(digits.size()) < m) digits = repeat_char(m - static_cast<int>(digits.size()), '0') + digits;
    if (m == 0 && digits == "0") digits.clear();
    if (w == 0) return digits;
    return fit(digits, w);
}

// Drops the optional zero before the point when the field is one too narrow.
std::string fit_number(std::string sign, std::string body, int w) {
    std::string s = sign + body;
    if (w == 0 || static_cast<int>(s.size()) <= w) return w == 0 ? s : fit(s, w);
    if (body.size() > 1 && body[0] == '0' && body[1] == '.') {
        s = sign + body.substr(1);
        if (static_cast<int>(s.size()) <= w) return fit(s, w);
    }
    return repeat_char(w, '*');
}

std::string edit_f(double x, int w, int d, int scale, const state &st) {
    if (!std::isfinite(x)) return w == 0 ? nonfinite_text(x) : fit(nonfinite_text(x), w);
    const double v = std::fabs(x) * std::pow(10.0, scale);
    std::string body = printf_double("%#.*f", d, v);
    return fit_number(sign_of(x < 0, st), body, w);
}

// Decimal digits of |x| rounded to n significant digits, and the exponent X
// with |x| ~ 0.D1D2...Dn x 10^X. Zero gives n zeros and X = 0.
void significant(double a, int n, std::string &digits, int &exponent) {
    if (a == 0) {
        digits = repeat_char(n, '0');
        exponent = 0;
        return;
    }
    const std::string s = printf_double("%.*e", n - 1, a);
    const std::size_t epos = s.find('e');
    digits.clear();
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] != '.') digits += s[i];
    exponent = std::atoi(s.c_str() + epos + 1) + 1;
}

// Exponent part; empty when it does not fit.
std::string exponent_text(int x, int e, char letter) {
    const int a = std::abs(x);
    const std::string sign = x < 0 ? "-" : "+";
    std::string digits = std::to_string(a);
    if (e > 0) {
        if (static_cast<int>(digits.size()) > e) return {};
        return std::string(1, letter) + sign + repeat_char(e - static_cast<int>(digits.size()), '0') + digits;
    }
    if (a <= 99) return std::string(1, letter) + sign + repeat_char(2 - static_cast<int>(digits.size()), '0') + digits;
    if (a <= 999) return sign + digits;
    return {};
}

// E, D (letter), ES ('S') and EN ('N') editing. False for an invalid scale
// factor.
bool edit_e(double x, int w, int d, int e, char kind, int scale, const state &st, std::string &out) {
    if (!std::isfinite(x)) {
        out = fit(nonfinite_text(x), w);
        return true;
    }
    const double a = std::fabs(x);
    const bool negative = x < 0;
    std::string digits, body;
    int X = 0, printed = 0;
    if (kind == 'S' || kind == 'N') {
        int before = 1;
        significant(a, d + 1, digits, X);
        if (kind == 'N') {
            for (int pass = 0; pass < 2; ++pass) {
                const int e10 = X - 1; // exponent with one digit before the point
                before = ((e10 % 3) + 3) % 3 + 1;
                significant(a, d + before, digits, X);
                if (((X - 1) % 3 + 3) % 3 + 1 == before || a == 0) break;
            }
            if (a == 0) before = 1;
        }
        body = digits.substr(0, static_cast<std::size_t>(before)) + "." + digits.substr(static_cast<std::size_t>(before));
        printed = a == 0 ? 0 : X - before;
    } else {
        const int k = scale;
        if (k <= -d || k > d + 1) return false;
        const int sd = k <= 0 ? d + k : d + 1;
        significant(a, sd, digits, X);
        if (k <= 0) {
            body = "0." + repeat_char(-k, '0') + digits;
        } else {
            body = digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
        }
        printed = a == 0 ? 0 : X - k;
    }
    const std::string ex = exponent_text(printed, e, kind == 'D' ? 'D' : 'E');
    if (ex.empty()) {
        out = repeat_char(w, '*');
        return true;
    }
    out = fit_number(sign_of(negative, st), body + ex, w);
    return true;
}

bool edit_g_real(double x, int w, int d, int e, int scale, const state &st, bool real4, std::string &out) {
    if (w == 0) {
        // G0: the general form without surrounding blanks.
        const int dd = d > 0 ? d : (real4 ? 9 : 17);
        std::string wide;
        if (!edit_g_real(x, 60 + dd, dd, e, scale, st, real4, wide)) return false;
        const std::size_t a = wide.find_first_not_of(' ');
        const std::size_t b = wide.find_last_not_of(' ');
        out = a == std::string::npos ? "" : wide.substr(a, b - a + 1);
        return true;
    }
    if (!std::isfinite(x)) {
        out = fit(nonfinite_text(x), w);
        return true;
    }
    const double a = std::fabs(x);
    const int n = e > 0 ? e + 2 : 4;
    int s;
    if (a == 0) {
        s = d == 0 ? -1 : 1;
    } else {
        std::string digits;
        int X;
        significant(a, std::max(d, 1), digits, X);
        s = X; // digits before the point after rounding
    }
    if (s >= 0 && s <= d && d > 0 && !(a == 0 && d == 0)) {
        std::string f = edit_f(x, w - n, d - s, 0, st);
        out = f + repeat_char(n, ' ');
        if (w - n <= 0) out = repeat_char(w, '*');
        return true;
    }
    return edit_e(x, w, d, e, 'E', scale, st, out);
}

// ---------------------------------------------------------------------------
// Output records

class record_writer {
public:
    explicit record_writer(std::vector<std::string> &records) : records_(records) { records_.clear(); }

    bool put(std::string_view s, std::string &why) {
        const std::size_t end = pos_ + s.size();
        if (end > max_record) {
            why = "Record longer than " + std::to_string(max_record) + " characters";
            return false;
        }
        if (rec_.size() < end) rec_.resize(end, ' ');
        rec_.replace(pos_, s.size(), s);
        pos_ = end;
        return true;
    }
    void move_to(std::size_t p) { pos_ = std::min(p, max_record); }
    std::size_t pos() const { return pos_; }
    void end_record() {
        records_.push_back(rec_);
        rec_.clear();
        pos_ = 0;
    }
    const std::string &current() const { return rec_; }

private:
    std::vector<std::string> &records_;
    std::string rec_;
    std::size_t pos_ = 0;
};

int mismatch(std::string &why, std::size_t item, const char *want) {
    why = "Format/Variable type mismatch for item " + std::to_string(item + 1) + ": the descriptor expects " + want;
    return zfmt_type_mismatch;
}

// Converts one item with one data descriptor.
int edit_item(const node &n, const zfmt_item &it, std::size_t index, const state &st, std::string &out, std::string &why) {
    using k = zfmt_item::kind;
    const bool integer = it.type == k::int4 || it.type == k::int8;
    const bool real = it.type == k::real4 || it.type == k::real8;
    switch (n.letter) {
    case 'I':
        if (!integer) return mismatch(why, index, "an integer");
        out = edit_integer(it.i, n.w, n.m, st);
        return 0;
    case 'B':
    case 'O':
    case 'Z': {
        if (!integer) return mismatch(why, index, "an integer");
        const std::uint64_t bits = it.type == k::int4 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(it.i))
                                                       : static_cast<std::uint64_t>(it.i);
        out = edit_radix(bits, n.letter == 'B' ? 2 : n.letter == 'O' ? 8 : 16, n.w, n.m);
        return 0;
    }
    case 'F':
        if (!real) return mismatch(why, index, "a real");
        out = edit_f(it.r, n.w, n.d, st.scale, st);
        return 0;
    case 'E':
    case 'D':
    case 'S':
    case 'N':
        if (!real) return mismatch(why, index, "a real");
        if (!edit_e(it.r, n.w, n.d, n.e, n.letter, st.scale, st, out)) {
            why = "Scale factor out of range for E editing";
            return zfmt_output_conversion;
        }
        return 0;
    case 'G':
        if (integer) {
            out = edit_integer(it.i, n.w, -1, st);
        } else if (it.type == k::logical) {
            out = n.w == 0 ? std::string(it.l ? "T" : "F") : fit(it.l ? "T" : "F", n.w);
        } else if (it.type == k::text) {
            out = n.w == 0 ? std::string(it.s) : (static_cast<int>(it.s.size()) >= n.w ? std::string(it.s.substr(0, static_cast<std::size_t>(n.w))) : fit(std::string(it.s), n.w));
        } else if (n.w > 0 && n.d < 0) {
            why = "Gw needs a digit count for a real (item " + std::to_string(index + 1) + ")";
            return zfmt_format_syntax;
        } else if (!edit_g_real(it.r, n.w, n.d, n.e, st.scale, st, it.type == k::real4, out)) {
            why = "Scale factor out of range for G editing";
            return zfmt_output_conversion;
        }
        return 0;
    case 'L':
        if (it.type != k::logical) return mismatch(why, index, "a logical");
        out = fit(it.l ? "T" : "F", n.w);
        return 0;
    case 'A':
        if (it.type != k::text) return mismatch(why, index, "a text");
        if (n.w < 0 || static_cast<int>(it.s.size()) == n.w)
            out = it.s;
        else if (static_cast<int>(it.s.size()) > n.w)
            out = it.s.substr(0, static_cast<std::size_t>(n.w));
        else
            out = repeat_char(n.w - static_cast<int>(it.s.size()), ' ') + std::string(it.s);
        return 0;
    default:
        why = "Internal format error";
        return zfmt_format_syntax;
    }
}

std::string list_item_text(const zfmt_item &it) {
    using k = zfmt_item::kind;
    state st;
    std::string out;
    switch (it.type) {
    case k::int4: return fit(std::to_string(it.i), 12);
    case k::int8: return fit(std::to_string(it.i), 22);
    case k::real4:
        st.scale = 1;
        edit_g_real(it.r, 15, 7, 2, 1, st, true, out);
        return out;
    case k::real8:
        st.scale = 1;
        edit_g_real(it.r, 24, 15, 3, 1, st, false, out);
        return out;
    case k::logical: return it.l ? "  T" : "  F";
    case k::text: return std::string(it.s);
    }
    return out;
}

void trim_records(std::vector<std::string> &records) {
    for (std::string &r : records) r.erase(r.find_last_not_of(' ') + 1);
}

int write_list(std::span<const zfmt_item> items, std::vector<std::string> &records) {
    records.clear();
    std::string rec = " ";
    bool any = false;
    for (const zfmt_item &it : items) {
        const std::string t = list_item_text(it);
        if (any && rec.size() + t.size() > static_cast<std::size_t>(list_record)) {
            records.push_back(rec);
            rec = " ";
            any = false;
        }
        rec += t;
        any = true;
    }
    records.push_back(rec);
    trim_records(records);
    return 0;
}

}  // namespace

std::string zfmt_list_text(std::initializer_list<zfmt_item> items, int width) {
    std::string rec = " ";
    for (const zfmt_item &it : items) rec += list_item_text(it);
    if (rec.size() > static_cast<std::size_t>(std::max(width, 0))) rec.resize(static_cast<std::size_t>(std::max(width, 0)));
    rec.erase(rec.find_last_not_of(' ') + 1);
    return rec;
}

namespace {

// ---------------------------------------------------------------------------
// Input

class record_reader {
public:
    explicit record_reader(const zfmt_source &src) : src_(src) {}

    int next(std::string &why) {
        int st = src_(rec_);
        if (st != 0) {
            why = st == zfmt_end_of_file ? "End of file" : "Read failure";
            return st;
        }
        ++count_;
        pos_ = 0;
        return 0;
    }
    // The field of w characters at the current position (blank-padded past the
    // record's end).
    std::string field(std::size_t w) {
        std::string f;
        if (pos_ < rec_.size()) f = rec_.substr(pos_, w);
        f.resize(w, ' ');
        pos_ += w;
        return f;
    }
    std::string rest() {
        std::string f = pos_ < rec_.size() ? rec_.substr(pos_) : std::string();
        pos_ = std::max(pos_, rec_.size());
        return f;
    }
    void move_to(std::size_t p) { pos_ = p; }
    std::size_t pos() const { return pos_; }
    int count() const { return count_; }
    const std::string &record() const { return rec_; }

private:
    const zfmt_source &src_;
    std::string rec_;
    std::size_t pos_ = 0;
    int count_ = 0;
};

// The characters of a numeric input field with blanks handled: leading
// blanks dropped, the others removed (BN) or read as zeros (BZ).
std::string numeric_field(const std::string &f, bool blank_zero) {
    std::string out;
    bool started = false;
    for (char c : f) {
        if (c == ' ' || c == '\t') {
            if (started && blank_zero) out += '0';
            continue;
        }
        started = true;
        out += c;
    }
    return out;
}

bool parse_integer(const std::string &t, std::int64_t &v) {
    if (t.empty()) {
        v = 0;
        return true;
    }
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i == t.size()) return false;
    std::uint64_t a = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        if (a > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return false;
        a = a * 10 + static_cast<unsigned>(t[i] - '0');
    }
    if (negative ? a > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                 : a > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    v = negative ? static_cast<std::int64_t>(0 - a) : static_cast<std::int64_t>(a);
    return true;
}

bool parse_special(const std::string &t, double &v) {
    std::string u;
    for (char c : t) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool negative = false;
    if (!u.empty() && (u[0] == '+' || u[0] == '-')) {
        negative = u[0] == '-';
        u.erase(0, 1);
    }
    if (u == "NAN") {
        v = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (u == "INF" || u == "INFINITY") {
        v = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

// A real input field: [sign] digits [. digits] [exponent]; without a point
// the last d digits are decimals; without an exponent the scale factor
// divides the value.
bool parse_real(const std::string &t, int d, int scale, double &v) {
    if (t.empty()) {
        v = 0;
        return true;
    }
    if (parse_special(t, v)) return true;
    std::size_t i = 0;
    std::string sign;
    if (t[i] == '+' || t[i] == '-') sign = t[i++];
    std::string intpart, frac;
    bool point = false;
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || (t[i] == '.' && !point))) {
        if (t[i] == '.')
            point = true;
        else
            (point ? frac : intpart) += t[i];
        ++i;
    }
    if (intpart.empty() && frac.empty()) return false;
    bool has_exp = false;
    std::int64_t ex = 0;
    if (i < t.size()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
        std::string et;
        if (c == 'E' || c == 'D' || c == 'Q') {
            et = t.substr(i + 1);
            if (et.empty()) et = "0";
        } else if (c == '+' || c == '-') {
            et = t.substr(i);
        } else {
            return false;
        }
        if (!parse_integer(et, ex)) return false;
        if (ex > 100000 || ex < -100000) ex = ex > 0 ? 100000 : -100000;
        has_exp = true;
    }
    if (!point && d > 0) {
        // Implied decimals: the last d digits.
        if (static_cast<int>(intpart.size()) < d) intpart = repeat_char(d - static_cast<int>(intpart.size()), '0') + intpart;
        frac = intpart.substr(intpart.size() - static_cast<std::size_t>(d));
        intpart.erase(intpart.size() - static_cast<std::size_t>(d));
    }
    std::int64_t total = ex;
    if (!has_exp) total -= scale;
    const std::string number = sign + (intpart.empty() ? "0" : intpart) + "." + frac + "e" + std::to_string(total);
    v = std::strtod(number.c_str(), nullptr);
    return true;
}

bool parse_logical(const std::string &f, bool &v) {
    std::size_t i = f.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (f[i] == '.') ++i;
    if (i >= f.size()) return false;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(f[i])));
    if (c != 'T' && c != 'F') return false;
    v = c == 'T';
    return true;
}

template <class T>
bool store_integer(std::int64_t v, void *p) {
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
    *static_cast<T *>(p) = static_cast<T>(v);
    return true;
}

bool is_integer_target(const zfmt_target &t) {
    return t.type == zfmt_target::kind::int4 || t.type == zfmt_target::kind::int8;
}
bool is_real_target(const zfmt_target &t) {
    return t.type == zfmt_target::kind::real4 || t.type == zfmt_target::kind::real8;
}
bool is_logical_target(const zfmt_target &t) {
    return t.type == zfmt_target::kind::logical || t.type == zfmt_target::kind::logical4;
}

bool store_int_target(const zfmt_target &t, std::int64_t v) {
    return t.type == zfmt_target::kind::int4 ? store_integer<std::int32_t>(v, t.p) : store_integer<std::int64_t>(v, t.p);
}
void store_real_target(const zfmt_target &t, double v) {
    if (t.type == zfmt_target::kind::real4)
        *static_cast<float *>(t.p) = static_cast<float>(v);
    else
        *static_cast<double *>(t.p) = v;
}
void store_logical_target(const zfmt_target &t, bool v) {
    if (t.type == zfmt_target::kind::logical)
        *static_cast<bool *>(t.p) = v;
    else
        *static_cast<std::int32_t *>(t.p) = v ? 1 : 0;
}
void store_text_target(const zfmt_target &t, const std::string &field) {
    std::string &s = *static_cast<std::string *>(t.p);
    if (t.length <= 0) {
        s = field;
    } else if (static_cast<int>(field.size()) >= t.length) {
        s = field.substr(field.size() - static_cast<std::size_t>(t.length));
    } else {
        s = field + repeat_char(t.length - static_cast<int>(field.size()), ' ');
    }
}

int conversion_error(std::string &why, std::size_t index, const std::string &field, int record) {
    why = "Input conversion error for item " + std::to_string(index + 1) + " in record " + std::to_string(record) +
          ": \"" + field + "\"";
    return zfmt_input_conversion;
}

int read_item(const node &n, const zfmt_target &t, std::size_t index, const state &st, record_reader &in, std::string &why) {
    if (n.letter == 'A' || (n.letter == 'G' && t.type == zfmt_target::kind::text)) {
        if (t.type != zfmt_target::kind::text) {
            why = "Format/Variable type mismatch for item " + std::to_string(index + 1) + ": A needs a text";
            return zfmt_type_mismatch;
        }
        std::string f;
        if (n.w > 0 && n.letter == 'A')
            f = in.field(static_cast<std::size_t>(n.w));
        else if (n.letter == 'G' && n.w > 0)
            f = in.field(static_cast<std::size_t>(n.w));
        else if (t.length > 0)
            f = in.field(static_cast<std::size_t>(t.length));
        else
            f = in.rest();
        store_text_target(t, f);
        return 0;
    }
    if (n.w == 0) {
        why = "Input field of width 0 for item " + std::to_string(index + 1);
        return zfmt_format_syntax;
    }
    const std::string raw = in.field(static_cast<std::size_t>(n.w));
    if (n.letter == 'L' || (n.letter == 'G' && is_logical_target(t))) {
        if (!is_logical_target(t)) {
            why = "Format/Variable type mismatch for item " + std::to_string(index + 1) + ": L needs a logical";
            return zfmt_type_mismatch;
        }
        bool v;
        if (!parse_logical(raw, v)) return conversion_error(why, index, raw, in.count());
        store_logical_target(t, v);
        return 0;
    }
    const std::string f = numeric_field(raw, st.blank_zero);
    if (n.letter == 'I' || n.letter == 'B' || n.letter == 'O' || n.letter == 'Z' ||
        (n.letter == 'G' && is_integer_target(t))) {
        if (!is_integer_target(t)) {
            why = "Format/Variable type mismatch for item " + std::to_string(index + 1) + ": the descriptor needs an integer";
            return zfmt_type_mismatch;
        }
        std::int64_t v = 0;
        bool ok;
        if (n.letter == 'I' || n.letter == 'G') {
            ok = parse_integer(f, v);
        } else {
            const int radix = n.letter == 'B' ? 2 : n.letter == 'O' ? 8 : 16;
            std::uint64_t a = 0;
            ok = true;
            for (char c : f) {
                int dgt = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                                                                        : 99;
                if (dgt >= radix || a > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
                    ok = false;
                    break;
                }
                a = a * static_cast<unsigned>(radix) + static_cast<unsigned>(dgt);
            }
            if (ok && t.type == zfmt_target::kind::int4) {
                if (a > 0xFFFFFFFFull) ok = false;
                v = static_cast<std::int32_t>(static_cast<std::uint32_t>(a));
            } else {
                v = static_cast<std::int64_t>(a);
            }
        }
        if (!ok || !store_int_target(t, v)) return conversion_error(why, index, raw, in.count());
        return 0;
    }
    // F E D G ES EN
    if (!is_real_target(t)) {
        why = "Format/Variable type mismatch for item " + std::to_string(index + 1) + ": the descriptor needs a real";
        return zfmt_type_mismatch;
    }
    double v;
    if (!parse_real(f, std::max(n.d, 0), st.scale, v)) return conversion_error(why, index, raw, in.count());
    store_real_target(t, v);
    return 0;
}

// List-directed input: a tokenizer over the records.
class list_reader {
public:
    list_reader(record_reader &in) : in_(in) {}

    enum class tok { value, null, slash, eof, error };

    tok next(std::string &value, bool &quoted, std::string &why) {
        if (pending_ > 0) {
            --pending_;
            value = pending_value_;
            quoted = pending_quoted_;
            return pending_null_ ? tok::null : tok::value;
        }
        for (;;) {
            if (!have_record_) {
                int st = in_.next(why);
                if (st != 0) {
                    status_ = st;
                    return st == zfmt_end_of_file ? tok::eof : tok::error;
                }
                have_record_ = true;
            }
            const std::string &r = in_.record();
            std::size_t p = in_.pos();
            while (p < r.size() && (r[p] == ' ' || r[p] == '\t')) ++p;
            if (p >= r.size()) {
                have_record_ = false; // a record end separates like a blank
                continue;
            }
            const char c = r[p];
            if (c == '/') {
                in_.move_to(p + 1);
                return tok::slash;
            }
            if (c == ',') {
                in_.move_to(p + 1);
                if (after_value_) {
                    after_value_ = false;
                    continue;
                }
                return tok::null;
            }
            // A value: quoted, or up to the next separator.
            std::string t;
            quoted = false;
            std::size_t q = p;
            // Repeat count r*.
            long repeat = 0;
            {
                std::size_t k = p;
                while (k < r.size() && std::isdigit(static_cast<unsigned char>(r[k]))) ++k;
                if (k > p && k < r.size() && r[k] == '*') {
                    repeat = std::strtol(r.substr(p, k - p).c_str(), nullptr, 10);
                    if (repeat <= 0 || repeat > 100000000) {
                        why = "Bad repeat count in list input";
                        return tok::error;
                    }
                    q = k + 1;
                }
            }
            bool null_repeat = false;
            if (repeat > 0 && (q >= r.size() || r[q] == ' ' || r[q] == ',' || r[q] == '/' || r[q] == '\t')) {
                null_repeat = true;
            } else if (q < r.size() && (r[q] == '\'' || r[q] == '"')) {
                const char quote = r[q];
                std::size_t k = q + 1;
                bool closed = false;
                while (k < r.size()) {
                    if (r[k] == quote) {
                        if (k + 1 < r.size() && r[k + 1] == quote) {
                            t += quote;
                            k += 2;
                            continue;
                        }
                        closed = true;
                        ++k;
                        break;
                    }
                    t += r[k++];
                }
                if (!closed) {
                    why = "Unclosed quoted text in list input";
                    return tok::error;
                }
                quoted = true;
                q = k;
            } else {
                std::size_t k = q;
                while (k < r.size() && r[k] != ' ' && r[k] != '\t' && r[k] != ',' && r[k] != '/') ++k;
                t = r.substr(q, k - q);
                q = k;
            }
            in_.move_to(q);
            after_value_ = true;
            if (repeat > 0) {
                pending_ = repeat - 1;
                pending_value_ = t;
                pending_quoted_ = quoted;
                pending_null_ = null_repeat;
                if (null_repeat) return tok::null;
            }
            value = t;
            return tok::value;
        }
    }

    int status() const { return status_; }

private:
    record_reader &in_;
    int status_ = 0;
    bool have_record_ = false;
    bool after_value_ = false;
    long pending_ = 0;
    std::string pending_value_;
    bool pending_quoted_ = false;
    bool pending_null_ = false;
};

int read_list(const zfmt_source &source, std::span<const zfmt_target> targets, std::string &why, int *record_count) {
    record_reader in(source);
    list_reader lr(in);
    int status = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const zfmt_target &t = targets[i];
        std::string v;
        bool quoted = false;
        const auto k = lr.next(v, quoted, why);
        if (k == list_reader::tok::slash) break;
        if (k == list_reader::tok::eof) {
            status = zfmt_end_of_file;
            break;
        }
        if (k == list_reader::tok::error) {
            status = lr.status() != 0 ? lr.status() : zfmt_list_syntax;
            break;
        }
        if (k == list_reader::tok::null) continue;
        auto bad = [&](const char *what) {
            why = std::string("List input: bad ") + what + " for item " + std::to_string(i + 1) + ": \"" + v + "\"";
            return zfmt_list_syntax;
        };
        if (t.type == zfmt_target::kind::text) {
            store_text_target(t, v);
            if (t.length > 0 && static_cast<int>(v.size()) > t.length) {
                // A text longer than the variable keeps its first characters.
                *static_cast<std::string *>(t.p) = v.substr(0, static_cast<std::size_t>(t.length));
            }
        } else if (quoted) {
            status = bad("value");
            break;
        } else if (is_integer_target(t)) {
            std::int64_t x;
            if (!parse_integer(v, x) || !store_int_target(t, x)) {
                status = bad("integer");
                break;
            }
        } else if (is_real_target(t)) {
            double x;
            std::string u = v;
            for (char &c : u)
                if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'e';
            if (!parse_special(u, x)) {
                char *end = nullptr;
                x = std::strtod(u.c_str(), &end);
                if (u.empty() || end != u.c_str() + u.size() || u.find_first_of("xXpP") != std::string::npos) {
                    status = bad("real");
                    break;
                }
            }
            store_real_target(t, x);
        } else {
            bool b;
            if (!parse_logical(v, b)) {
                status = bad("logical");
                break;
            }
            store_logical_target(t, b);
        }
    }
    if (record_count) *record_count = in.count();
    return status;
}

} // namespace

int zfmt_check(std::string_view format, std::string &why) {
    parsed_format f;
    return parse_format(format, f, why);
}

int zfmt_write(std::string_view format, std::span<const zfmt_item> items, std::vector<std::string> &records,
               std::string &why, bool *no_advance) {
    if (no_advance) *no_advance = false;
    try {
        parsed_format f;
        if (int st = parse_format(format, f, why)) return st;
        if (f.list_directed) return write_list(items, records);
        if (!items.empty() && !f.has_data) {
            why = "No data edit descriptor in the format for the values";
            return zfmt_format_syntax;
        }
        record_writer out(records);
        walker wk(f);
        state st;
        std::size_t next_item = 0;
        std::size_t since_revert = 0;
        long idle = 0;
        for (;;) {
            const node *n = wk.next();
            if (n && n->kind != op::data && ++idle > max_idle_steps) {
                why = idle_text;
                return zfmt_output_conversion;
            }
            if (!n) {
                if (next_item >= items.size()) break;
                if (since_revert == 0) {
                    why = "No data edit descriptor after format reversion";
                    return zfmt_format_syntax;
                }
                out.end_record();
                wk.revert();
                since_revert = 0;
                continue;
            }
            switch (n->kind) {
            case op::data: {
                if (next_item >= items.size()) goto done;
                std::string text;
                if (int s = edit_item(*n, items[next_item], next_item, st, text, why)) return s;
                if (!out.put(text, why)) return zfmt_output_conversion;
                ++next_item;
                idle = 0;
                ++since_revert;
                break;
            }
            case op::literal:
                if (!out.put(n->text, why)) return zfmt_output_conversion;
                break;
            case op::skip: out.move_to(out.pos() + static_cast<std::size_t>(n->value)); break;
            case op::back: out.move_to(out.pos() - std::min(out.pos(), static_cast<std::size_t>(n->value))); break;
            case op::tab: out.move_to(static_cast<std::size_t>(n->value - 1)); break;
            case op::slash: out.end_record(); break;
            case op::colon:
                if (next_item >= items.size()) goto done;
                break;
            case op::dollar:
                if (no_advance) *no_advance = true;
                break;
            case op::scale: st.scale = n->value; break;
            case op::sign: st.plus = n->value == 1; break;
            case op::blanks: st.blank_zero = n->value == 1; break;
            case op::group: break;
            }
        }
    done:
        out.end_record();
        return 0;
    } catch (const std::bad_alloc &) {
        why = "Insufficient virtual memory";
        return zfmt_output_conversion;
    }
}

int zfmt_write(std::string_view format, std::initializer_list<zfmt_item> items, std::vector<std::string> &records,
               std::string &why, bool *no_advance) {
    return zfmt_write(format, std::span<const zfmt_item>(items.begin(), items.size()), records, why, no_advance);
}

int zfmt_write_text(std::string_view format, std::span<const zfmt_item> items, std::string &text, std::string &why) {
    std::vector<std::string> records;
    if (int st = zfmt_write(format, items, records, why)) return st;
    if (records.size() > 1) {
        why = "The format writes more than one record";
        return zfmt_end_of_record;
    }
    text = records.empty() ? std::string() : records.front();
    return 0;
}

int zfmt_write_text(std::string_view format, std::initializer_list<zfmt_item> items, std::string &text,
                    std::string &why) {
    return zfmt_write_text(format, std::span<const zfmt_item>(items.begin(), items.size()), text, why);
}

int zfmt_read(std::string_view format, const zfmt_source &source, std::span<const zfmt_target> targets,
              std::string &why, int *record_count) {
    if (record_count) *record_count = 0;
    try {
        parsed_format f;
        if (int st = parse_format(format, f, why)) return st;
        if (f.list_directed) return read_list(source, targets, why, record_count);
        if (!targets.empty() && !f.has_data) {
            why = "No data edit descriptor in the format for the values";
            return zfmt_format_syntax;
        }
        record_reader in(source);
        int status = in.next(why);
        auto finish = [&](int s) {
            if (record_count) *record_count = in.count();
            return s;
        };
        if (status != 0) return finish(status);
        walker wk(f);
        state st;
        std::size_t next_target = 0, since_revert = 0;
        long idle = 0;
        for (;;) {
            const node *n = wk.next();
            if (n && n->kind != op::data && ++idle > max_idle_steps) {
                why = idle_text;
                return finish(zfmt_input_conversion);
            }
            if (!n) {
                if (next_target >= targets.size()) break;
                if (since_revert == 0) {
                    why = "No data edit descriptor after format reversion";
                    return finish(zfmt_format_syntax);
                }
                if (int s = in.next(why)) return finish(s);
                wk.revert();
                since_revert = 0;
                continue;
            }
            bool stop = false;
            switch (n->kind) {
            case op::data:
                if (next_target >= targets.size()) {
                    stop = true;
                    break;
                }
                if (int s = read_item(*n, targets[next_target], next_target, st, in, why)) return finish(s);
                ++next_target;
                idle = 0;
                ++since_revert;
                break;
            case op::literal: in.move_to(in.pos() + n->text.size()); break;
            case op::skip: in.move_to(in.pos() + static_cast<std::size_t>(n->value)); break;
            case op::back: in.move_to(in.pos() - std::min(in.pos(), static_cast<std::size_t>(n->value))); break;
            case op::tab: in.move_to(static_cast<std::size_t>(n->value - 1)); break;
            case op::slash:
                if (int s = in.next(why)) return finish(s);
                break;
            case op::colon:
                if (next_target >= targets.size()) stop = true;
                break;
            case op::scale: st.scale = n->value; break;
            case op::sign: break;
            case op::blanks: st.blank_zero = n->value == 1; break;
            case op::dollar:
            case op::group: break;
            }
            if (stop) break;
        }
        return finish(0);
    } catch (const std::bad_alloc &) {
        why = "Insufficient virtual memory";
        return zfmt_input_conversion;
    }
}

int zfmt_read_text(std::string_view format, std::string_view text, std::span<const zfmt_target> targets,
                   std::string &why) {
    bool given = false;
    const std::string record(text);
    zfmt_source one = [&](std::string &r) {
        if (given) return zfmt_end_of_file;
        given = true;
        r = record;
        return 0;
    };
    return zfmt_read(format, one, targets, why);
}

int zfmt_read_text(std::string_view format, std::string_view text, std::initializer_list<zfmt_target> targets,
                   std::string &why) {
    return zfmt_read_text(format, text, std::span<const zfmt_target>(targets.begin(), targets.size()), why);
}

std::string zfmt_string(std::string_view format, std::initializer_list<zfmt_item> items) {
    std::string text, why;
    if (zfmt_write_text(format, items, text, why) != 0) return {};
    return text;
}
