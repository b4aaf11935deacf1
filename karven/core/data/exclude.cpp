#include "karven/core/data/exclude.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "interpreter/core/arguments.h"
#include "karven/buffers/list_variables.h"
#include "karven/core/data/exclude_criteria.h"
#include "karven/core/data/obslist.h"
#include "karven/core/message.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"

// ---- argument access ---------------------------------------------------------

bool karven_excl_args::keyword(std::int32_t a, std::string &word, int &code) const {
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, a, word, 80, length, true, failed);
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (failed) code = 999;
    return !failed;
}

bool karven_excl_args::text(std::int32_t a, std::string &word, int &code) const {
    int length = 0;
    bool failed = false;
    zib_ch(line, 0, a, word, 80, length, true, failed);
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (failed) code = 999;
    return !failed;
}

bool karven_excl_args::real(std::int32_t a, double &value, int &code) const {
    bool failed = false;
    zib_r8(line, 0, a, value, true, failed);
    if (failed) code = 999;
    return !failed;
}

bool karven_excl_args::integer(std::int32_t a, std::int32_t &value, int &code) const {
    bool failed = false;
    zib_i4(line, 0, a, value, true, failed);
    if (failed) code = 999;
    return !failed;
}

std::string karven_excl_head(std::int32_t n, bool refused) {
    return refused ? std::string("exclInList: No") : "exclInList:" + zfmt_string("(I5)", {static_cast<int>(n)});
}

bool karven_excl_skydip(std::size_t j) { return karven_obslist.olobsproc[j].view().substr(0, 3) == "sky"; }

namespace {

using L = karven_obslist_t;

bool begins(std::string_view word, std::string_view head) { return word.substr(0, head.size()) == head; }

// ---- name lists --------------------------------------------------------------

struct list_name {
    std::string text;  // as stored (a prefix name without its star)
    std::size_t length = 0;
    bool whole = true;
};

// How a list of names is read, matched and printed.
struct name_rules {
    const char *missing;  // no name
    const char *too_many;  // more than 9
    bool star_prefix;  // a final "*" makes a prefix name; printed one character longer
};

// Reads the names from argument a + 1 to the last one (at most 9).
bool read_names(const karven_excl_args &args, std::int32_t a, const name_rules &rules, std::vector<list_name> &names,
                int &code) {
    const std::int32_t count = args.narg - a;
    if (count < 1) {
        mimessage3(rules.missing);
        code = 4;
        return false;
    }
    if (count > 9) {
        mimessage3(rules.too_many);
        code = 4;
        return false;
    }
    for (std::int32_t k = a + 1; k <= args.narg; ++k) {
        list_name n;
        if (!args.text(k, n.text, code)) return false;
        n.length = n.text.size();
        if (rules.star_prefix && !n.text.empty() && n.text.back() == '*') {
            n.text.pop_back();
            n.length = n.text.size();
            n.whole = false;
        }
        names.push_back(std::move(n));
    }
    return true;
}

// The names as a report prints them, each followed by ", ".
std::string printed(const std::vector<list_name> &names, bool one_more) {
    std::string out;
    for (const auto &n : names) {
        std::string t = n.text.substr(0, n.length);
        if (one_more) t += n.whole ? ' ' : '*';
        out += t + ", ";
    }
    return out;
}

// Whole names: the field equals the name, trailing blanks ignored; prefix names: the field
// begins with the stored characters.
template <std::size_t N> bool name_matches(const karven_text<N> &field, const list_name &n) {
    if (n.whole) return field.trimmed() == std::string_view(n.text).substr(0, n.length);
    return n.length <= N ? field.view().substr(0, n.length) == std::string_view(n.text).substr(0, n.length)
                         : false;
}

// The first L characters of the field (blank beyond its width) equal the name's.
template <std::size_t N> bool leading_matches(const karven_text<N> &field, std::string_view name) {
    std::string f(field.view());
    if (f.size() < name.size()) f.resize(name.size(), ' ');
    return std::string_view(f).substr(0, name.size()) == name;
}

// ---- ranges ------------------------------------------------------------------

template <class T> struct range {
    T lo{}, hi{};
};

// Reads "lower [upper]" after argument a; a missing first number prints the message.
template <class T>
bool read_range(const karven_excl_args &args, std::int32_t a, const char *missing, int missing_code, range<T> &r,
                int &code) {
    if (a + 1 > args.narg) {
        mimessage3(missing);
        code = missing_code;
        return false;
    }
    const auto read = [&](std::int32_t k, T &v) {
        if constexpr (std::is_same_v<T, double>)
            return args.real(k, v, code);
        else
            return args.integer(k, v, code);
    };
    if (!read(a + 1, r.lo)) return false;
    r.hi = r.lo;
    if (a + 2 <= args.narg && !read(a + 2, r.hi)) return false;
    return true;
}

// In the range, both bounds included; a real value that is not a number counts as in it.
template <class F, class T> bool in_range(F value, const range<T> &r) {
    if constexpr (std::is_floating_point_v<F>)
        if (std::isnan(value)) return true;
    return r.lo <= value && value <= r.hi;
}

// A range criterion on one field, with its report: one line ("exclInList:" N text lo " to" hi
// " excluded") or two (the upper bound on a second line after six blanks).
template <class Field, class T>
karven_excl_criterion range_criterion(std::vector<Field> L::*field, range<T> r, std::string text, std::string format,
                                      bool two_lines, range<T> shown, int refusal) {
    karven_excl_criterion c;
    c.removes = [field, r](std::size_t j, int &) { return in_range((karven_obslist.*field)[j], r); };
    c.report = [text, format, two_lines, shown](std::int32_t n, bool refused) {
        const std::string head = karven_excl_head(n, refused) + text;
        if (two_lines) {
            mimessage3(head + zfmt_string(format, {shown.lo}) + " to");
            mimessage3("      " + zfmt_string(format, {shown.hi}) + " excluded");
        } else {
            mimessage3(head + zfmt_string(format, {shown.lo}) + " to" + zfmt_string(format, {shown.hi}) + " excluded");
        }
    };
    c.refusal_code = refusal;
    return c;
}

// A name-list criterion: removed when an entry matches one of the names (or none, except).
karven_excl_criterion names_criterion(std::vector<list_name> names, std::function<bool(std::size_t, const list_name &)> match,
                                      bool except, std::string text, bool one_more) {
    karven_excl_criterion c;
    c.removes = [names, match, except](std::size_t j, int &) {
        const bool any = std::any_of(names.begin(), names.end(), [&](const list_name &n) { return match(j, n); });
        return except ? !any : any;
    };
    const std::string list = printed(names, one_more);
    c.report = [text, list](std::int32_t n, bool refused) {
        mimessage3(karven_excl_head(n, refused) + text + list + " excluded");
    };
    c.refusal_code = 7;
    return c;
}

// A report that is one text after the head.
std::function<void(std::int32_t, bool)> plain_report(std::string text) {
    return [text](std::int32_t n, bool refused) { mimessage3(karven_excl_head(n, refused) + text); };
}

// ---- LAMBDA ------------------------------------------------------------------

// The lambda word of an entry read as a real in free format; false when it is not a number.
bool lambda_number(std::string_view word, double &value) {
    std::string w(word);
    for (char &ch : w)
        if (ch == 'd' || ch == 'D' || ch == 'q' || ch == 'Q') ch = 'E';
    if (w.empty()) return false;
    const char *begin = w.c_str();
    char *end = nullptr;
    value = std::strtod(begin, &end);
    if (end == begin || *end != '\0') return false;
    // Only the forms of a number (no "inf", "nan" or hexadecimal words).
    return std::all_of(w.begin(), w.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || ch == '.' || ch == '+' || ch == '-' || ch == 'e' || ch == 'E';
    });
}

struct band {
    const char *name;
    bool has_range;
    double lo, hi;
};
constexpr std::array<band, 5> bands{{{"J", true, 1.19, 1.21},
                                     {"H", true, 1.64, 1.65},
                                     {"K", true, 2.19, 2.21},
                                     {"L", false, 0, 0},
                                     {"M", false, 0, 0}}};

bool parse_lambda(const karven_excl_args &args, std::int32_t a, karven_excl_criterion &c, int &code) {
    if (a + 1 > args.narg) {
        mimessage3("exclInList: LAMBDA not defined");
        code = 1;
        return false;
    }
    std::string word;
    if (!args.keyword(a + 1, word, code)) return false;
    // The word of an entry: none (or an unclosed quote) stops the pass with the reader's status.
    const auto entry_word = [](std::size_t j, int &status, std::string_view &w) {
        const std::string_view text = karven_obslist.ollambdastr[j].view();
        int first = 0, last = 0, st = 0;
        migetword(text, first, last, st);
        if (st != 0) {
            mimessage3("exclInList: Status =" + zfmt_string("(I5)", {st}));
            status = st;
            return false;
        }
        w = text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
        return true;
    };
    const auto b = std::find_if(bands.begin(), bands.end(), [&](const band &x) { return word == x.name; });
    if (b != bands.end()) {
        if (a + 2 <= args.narg) {
            mimessage3("exclInList: Only one LAMBDA NAME possible");
            code = 2;
            return false;
        }
        const band chosen = *b;
        c.removes = [chosen, entry_word](std::size_t j, int &status) {
            std::string_view w;
            if (!entry_word(j, status, w)) return false;
            if (w == chosen.name) return true;
            double v = 0;
            return chosen.has_range && lambda_number(w, v) && chosen.lo <= v && v <= chosen.hi;
        };
        c.report = plain_report(std::string(" OBJECTS with LAMBDA ") + chosen.name + " excluded");
        c.refusal_code = 9;
        return true;
    }
    range<double> r;
    if (!args.real(a + 1, r.lo, code)) return false;
    r.hi = r.lo;
    if (a + 2 <= args.narg && !args.real(a + 2, r.hi, code)) return false;
    c.removes = [r, entry_word](std::size_t j, int &status) {
        std::string_view w;
        if (!entry_word(j, status, w)) return false;
        double v = 0;
        return !lambda_number(w, v) || (r.lo <= v && v <= r.hi);
    };
    c.report = [r](std::int32_t n, bool refused) {
        const auto g = [](double v) { return zfmt_string("(1PG13.6)", {static_cast<float>(v)}); };
        mimessage3(karven_excl_head(n, refused) + " OBJECTS with LAMBDA outside" + g(r.lo) + " to" + g(r.hi));
        mimessage3("           excluded");
    };
    c.refusal_code = 10;
    return true;
}

// ---- SUBSCANS ----------------------------------------------------------------

bool parse_subscans(const karven_excl_args &args, std::int32_t a, karven_excl_criterion &c, int &code) {
    if (a + 1 > args.narg) {
        mimessage3("exclInList: Number of SUBSCANS not defined");
        code = 1;
        return false;
    }
    std::string word;
    if (!args.keyword(a + 1, word, code)) return false;
    if (minumber(word)) {
        range<std::int32_t> r;
        if (!read_range(args, a, "", 1, r, code)) return false;
        c = range_criterion(&L::olny, r, " OBJECTS with SUBSCANS outside", "(I5)", false, r, 8);
        return true;
    }
    if (word.empty() || (word[0] != 'E' && word[0] != 'O')) {
        mimessage3("exclInList: Don't understand: " + word);
        code = 1;
        return false;
    }
    const bool even = word[0] == 'E';
    c.removes = [even](std::size_t j, int &) { return (karven_obslist.olny[j] % 2 == 0) == even; };
    c.report = plain_report(even ? " OBJECTS with EVEN SUBSCANS excluded" : " OBJECTS with ODD SUBSCANS excluded");
    c.refusal_code = 8;
    return true;
}

// ---- TYPE --------------------------------------------------------------------

// "OO", "O_..." and "O-..." stand for the procedure o-o, "PO..." and "SC..." for poi.
void type_word(list_name &n) {
    const std::string_view w = n.text;
    if (w == "OO" || begins(w, "O_") || begins(w, "O-"))
        n.text = "o-o";
    else if (begins(w, "PO") || begins(w, "SC"))
        n.text = "poi";
    n.length = n.text.size();
}

// ---- the criteria ------------------------------------------------------------

// Parses the criterion from argument 1 on; false with code set when the command ends.
bool parse(const karven_excl_args &args, karven_excl_criterion &c, int &code) {
    std::vector<list_name> objects;
    for (std::int32_t a = 1;; ++a) {
        std::string w;
        if (!args.keyword(a, w, code)) return false;
        const auto names = [&](const name_rules &rules, std::vector<list_name> &list) {
            return read_names(args, a, rules, list, code);
        };
        std::vector<list_name> list;
        if (begins(w, "BEA")) {
            range<double> r;
            if (!read_range(args, a, "exclInList: BEAM SEPARATION not defined", 1, r, code)) return false;
            c = range_criterion(&L::olbeamsep, r, " OBJECTS with BEAM SEPARATION outside", "(F13.4)", true, r, 8);
        } else if (begins(w, "DUM") || begins(w, "REC")) {
            range<std::int32_t> r;
            if (!read_range(args, a, "exclInList: Number of DUMPS not defined", 1, r, code)) return false;
            c = range_criterion(&L::olnx, r, " OBJECTS with dumpsPerSubscan outside", "(I5)", false, r, 8);
        } else if (begins(w, "ELE")) {
            range<double> r;
            if (!read_range(args, a, "exclInList: ELEVATION not defined", 1, r, code)) return false;
            c = range_criterion(&L::olelev, r, " OBJECTS with ELEVATIONs outside", "(F8.4)", false, r, 8);
        } else if (begins(w, "FIL")) {
            if (!names({"exclInList: File NAME not defined", "exclInList: Only 9 File NAMEs possible", true}, list))
                return false;
            c = names_criterion(
                list, [](std::size_t j, const list_name &n) { return name_matches(karven_obslist.olfnin[j], n); }, false,
                " FILES with NAME(s) ", true);
        } else if (begins(w, "HUM")) {
            range<double> r;
            if (!read_range(args, a, "exclInList: HUMIDITY range not defined", 1, r, code)) return false;
            c = range_criterion(&L::olhumidity, r, " OBJECTS with HUMIDITY outside", "(F11.4)", false, r, 8);
        } else if (w == "JD" || begins(w, "JUL")) {
            range<double> r;
            if (!read_range(args, a, "exclInList: JULIAN DATE not defined", 1, r, code)) return false;
            c = range_criterion(&L::oljd, r, " OBJECTS with Julian Date outside", "(F13.4)", true, r, 8);
        } else if (w == "MJD") {
            range<double> r;
            if (!read_range(args, a, "exclInList: MODIFIED JULIAN DATE not defined", 1, r, code)) return false;
            const range<double> jd{r.lo + 2400000.5, r.hi + 2400000.5};
            c = range_criterion(&L::oljd, jd, " OBJECTS with MJD outside", "(F11.4)", false, r, 8);
        } else if (begins(w, "LAM") || begins(w, "WAV")) {
            if (!parse_lambda(args, a, c, code)) return false;
        } else if (begins(w, "LEN")) {
            if (a + 1 > args.narg) {
                mimessage3("exclInList: LENSE NAME not defined");
                code = 1;
                return false;
            }
            std::string name;
            if (!args.text(a + 1, name, code)) return false;
            if (name.size() > 9) name.resize(9);
            c.removes = [name](std::size_t j, int &) {
                return karven_obslist.ollensestr[j].view().substr(0, name.size()) == name;
            };
            c.report = plain_report(" OBJECTS with LENSE " + name + " excluded");
            c.refusal_code = 11;
        } else if (begins(w, "NRP")) {
            range<std::int32_t> r;
            if (!read_range(args, a, "exclInList: Number of RPs not defined", 1, r, code)) return false;
            c = range_criterion(&L::olnrps, r, " OBJECTS with NRPs outside", "(I5)", false, r, 8);
        } else if (begins(w, "NAM")) {
            if (!names({"exclInList: NAME not defined", "exclInList: Only 9 NAMEs possible", false}, list)) return false;
            c = names_criterion(
                list,
                [](std::size_t j, const list_name &n) {
                    return n.length <= 128 && karven_obslist.olfnin[j].view().find(n.text) != std::string_view::npos;
                },
                false, " OBJECTS with file NAME(s) ", false);
        } else if (begins(w, "PRO")) {
            if (!names({"exclInList: NAME of the project ID not defined", "exclInList: Only 9 NAMEs possible", false},
                       list))
                return false;
            c = names_criterion(
                list, [](std::size_t j, const list_name &n) { return leading_matches(karven_obslist.olprojid[j], n.text); },
                false, " OBJECTS with PROJID(s) ", false);
        } else if (w == "NO") {
            if (!names({"exclInList: Excluding NAME not defined", "exclInList: Only 9 EXCLUDING NAMEs possible", true},
                       list))
                return false;
            c = names_criterion(
                list, [](std::size_t j, const list_name &n) { return name_matches(karven_obslist.olsourname[j], n); },
                true, " OBJECTS EXCEPT ", true);
        } else if (w == "HA") {
            if (!karven_excl_ha(args, a, c, code)) return false;
        } else if (begins(w, "INS")) {
            if (!karven_excl_box(args, a, true, c, code)) return false;
        } else if (begins(w, "ON_") || begins(w, "ONR")) {
            range<std::int32_t> r;
            if (!read_range(args, a, "exclInList: Number of RPs not defined", 3, r, code)) return false;
            c = range_criterion(&L::olnronrp, r, " OBJECTS with ON_RP outside", "(I5)", false, r, 8);
        } else if (begins(w, "OUT")) {
            if (!karven_excl_box(args, a, false, c, code)) return false;
        } else if (begins(w, "RMS")) {
            if (!karven_excl_rms(args, a, c, code)) return false;
        } else if (begins(w, "ROT")) {
            if (a + 1 > args.narg) {
                c.removes = [](std::size_t j, int &) {
                    const double r = karven_obslist.olrotcoord[j];
                    return std::isnan(r) || std::abs(r) >= 1e-35;
                };
                c.report = [](std::int32_t n, bool refused) {
                    mimessage3(refused ? std::string("exclInList: No OBJECTS with ROTATIONs found")
                                       : karven_excl_head(n, false) + " OBJECTS with ROTATIONs excluded");
                };
                c.refusal_code = 8;
            } else {
                range<double> r;
                if (!read_range(args, a, "", 1, r, code)) return false;
                c = range_criterion(&L::olrotcoord, r, " OBJECTS with ROTATIONs outside", "(F10.4)", false, r, 8);
            }
        } else if (begins(w, "SUB")) {
            if (!parse_subscans(args, a, c, code)) return false;
        } else if (begins(w, "OBS") || begins(w, "TYP")) {
            if (!names({"exclInList: Type NAME not defined", "exclInList: Only 9 TYPE NAMEs possible", false}, list))
                return false;
            for (auto &n : list) type_word(n);
            c = names_criterion(
                list, [](std::size_t j, const list_name &n) { return leading_matches(karven_obslist.olobsproc[j], n.text); },
                false, " OBJECTS with TYPE(s) ", false);
        } else {
            // An object name, read again as typed; further names or a keyword may follow.
            if (objects.size() == 9) {
                mimessage3("exclInList: Only 9 OBJECT NAMEs possible");
                code = 5;
                return false;
            }
            list_name n;
            if (!args.text(a, n.text, code)) return false;
            n.length = n.text.size();
            if (!n.text.empty() && n.text.back() == '*') {
                n.text.pop_back();
                n.length = n.text.size();
                n.whole = false;
            }
            objects.push_back(std::move(n));
            if (a < args.narg) continue;
            c = names_criterion(
                objects, [](std::size_t j, const list_name &m) { return name_matches(karven_obslist.olsourname[j], m); },
                false, " OBJECTS with NAME(s) ", true);
        }
        return true;
    }
}

}  // namespace

void miexclinlist(const std::string &line, int &error) {
    auto &defs = karven_defs;
    const karven_excl_args args{line, defs.narg};
    karven_excl_criterion c;
    int code = 0;
    if (!parse(args, c, code)) {
        error = code;
        return;
    }
    auto &l = karven_obslist;
    midelvarol();
    if (c.start) c.start();
    // Every entry is decided before any moves: a stop leaves the list as it was.
    const auto n = static_cast<std::size_t>(std::max(l.nobsin, 0));
    std::vector<unsigned char> keep(n, 1);
    std::size_t kept = 0;
    for (std::size_t j = 0; j < n; ++j) {
        if (c.removes(j, code)) keep[j] = 0;
        if (code != 0) break;
        kept += keep[j];
    }
    if (code == 0) {
        if (kept == 0) {
            c.report(0, true);
            code = c.refusal_code;
        } else {
            const auto removed = static_cast<std::int32_t>(n - kept);
            if (removed > 0) l.nobsin = karven_obslist_compact(keep);
            c.report(removed, false);
        }
    }
    int defined = 0;
    midefvarol(defined);
    if (code != 0) error = code;
}

void miexclblanks(std::span<double> values, std::int32_t lhead, std::int32_t &n, double low, double high, int &error) {
    const auto head = static_cast<std::size_t>(std::max(lhead, 0));
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)),
                                             values.size() > head ? values.size() - head : 0);
    std::int32_t kept = 0;
    if (count > 0) {
        const auto data = values.subspan(head, count);
        const auto end = std::remove_if(data.begin(), data.end(), [low, high](double v) { return !(v < low || v > high); });
        kept = static_cast<std::int32_t>(end - data.begin());
    }
    n = kept;
    if (kept == 0) {
        mimessage3("exclBlanks: No data !");
        error = 1;
    }
}
