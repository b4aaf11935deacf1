#include "karven/core/data/select_criteria.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interpreter/core/arguments.h"
#include "karven/calibration/sphere_offsets.h"
#include "karven/coordinates/system_codes.h"
#include "karven/core/data/list_criteria.h"
#include "karven/core/data/obslist.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/message.h"
#include "karven/core/numerics/polygon.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_message.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/report.h"
#include "karven/core/utils.h"
#include "karven/input/position_arguments.h"
#include "plotting/polygon.h"
#include "system/format.h"

using namespace karven_crit;

namespace {

using L = karven_obslist_t;

std::string head(const karven_sel_flavour &f, std::int32_t n, bool none) {
    return std::string(f.prefix) + (none ? std::string(" No") : zfmt_string("(I5)", {static_cast<int>(n)}));
}

bool skydip(std::size_t j) { return karven_obslist.olobsproc[j].view().substr(0, 3) == "sky"; }

std::string fmt(std::string_view format, zfmt_item v) { return zfmt_string(format, {v}); }

// A range criterion on one field: kept when lo <= value <= hi (a value that is not a number
// never); its report on one line, or two (the upper bound after six blanks).
template <class Field, class T>
karven_sel_criterion range_criterion(const karven_sel_flavour &f, std::vector<Field> L::*field, range<T> r,
                                     std::string text, std::string format, bool two_lines, range<T> shown,
                                     int none_code, std::string none_format = {}) {
    karven_sel_criterion c;
    c.keeps = [field, r](std::size_t j, int &) {
        const auto v = (karven_obslist.*field)[j];
        return r.lo <= v && v <= r.hi;
    };
    if (none_format.empty()) none_format = format;
    c.report = [f, text, format, none_format, two_lines, shown](std::int32_t n, bool none) {
        const std::string &fm = none ? none_format : format;
        const std::string h = head(f, n, none) + text;
        if (two_lines) {
            mimessage3(h + fmt(fm, shown.lo) + " to");
            mimessage3("      " + fmt(fm, shown.hi) + " selected");
        } else {
            mimessage3(h + fmt(fm, shown.lo) + " to" + fmt(fm, shown.hi) + " selected");
        }
    };
    c.none_code = none_code;
    return c;
}

karven_sel_criterion names_criterion(const karven_sel_flavour &f, std::vector<list_name> names,
                                     std::function<bool(std::size_t, const list_name &)> match, bool except,
                                     std::string text, bool one_more) {
    karven_sel_criterion c;
    c.keeps = [names, match, except](std::size_t j, int &) {
        const bool any = std::any_of(names.begin(), names.end(), [&](const list_name &n) { return match(j, n); });
        return except ? !any : any;
    };
    const std::string list = printed(names, one_more, !one_more);
    const std::string closing = f.list_file ? "selected" : " selected";
    c.report = [f, text, list, closing](std::int32_t n, bool none) {
        mimessage3(head(f, n, none) + text + list + closing);
    };
    c.none_code = 7;
    return c;
}

// A report of one text after the count; the "No" form as a message.
std::function<void(std::int32_t, bool)> plain_report(const karven_sel_flavour &f, std::string text,
                                                     std::string none_text = {}) {
    if (none_text.empty()) none_text = text;
    return [f, text, none_text](std::int32_t n, bool none) {
        mimessage3(none ? std::string(f.prefix) + " No" + none_text : head(f, n, false) + text);
    };
}

bool missing(const karven_excl_args &args, std::int32_t a, const karven_sel_flavour &f, const char *text, int code_in,
             int &code) {
    if (a + 1 <= args.narg) return false;
    mimessage3(std::string(f.prefix) + " " + text);
    code = code_in;
    return true;
}

bool parse_lambda(const karven_excl_args &args, std::int32_t a, const karven_sel_flavour &f, karven_sel_criterion &c,
                  int &code) {
    if (missing(args, a, f, "LAMBDA not defined", 1, code)) return false;
    std::string word;
    if (!args.keyword(a + 1, word, code)) return false;
    const std::string prefix(f.prefix);
    if (const band *b = find_band(word)) {
        if (a + 2 <= args.narg) {
            mimessage3(prefix + " Only one LAMBDA NAME possible");
            code = 2;
            return false;
        }
        const band chosen = *b;
        c.keeps = [chosen, prefix](std::size_t j, int &status) {
            std::string_view w;
            if (!entry_lambda_word(j, prefix, w, status)) return false;
            if (w == chosen.name) return true;
            double v = 0;
            return chosen.has_range && lambda_number(w, v) && chosen.lo <= v && v <= chosen.hi;
        };
        c.report = plain_report(f, std::string(" OBJECTS with LAMBDA ") + chosen.name + " selected");
        c.none_code = 9;
        return true;
    }
    range<double> r;
    if (!args.real(a + 1, r.lo, code)) return false;
    r.hi = r.lo;
    if (a + 2 <= args.narg && !args.real(a + 2, r.hi, code)) return false;
    c.keeps = [r, prefix](std::size_t j, int &status) {
        std::string_view w;
        if (!entry_lambda_word(j, prefix, w, status)) return false;
        double v = 0;
        return lambda_number(w, v) && r.lo <= v && v <= r.hi;
    };
    const bool list_file = f.list_file;
    c.report = [f, r, list_file](std::int32_t n, bool none) {
        const auto g = [](double v) { return zfmt_string("(1PG13.6)", {static_cast<float>(v)}); };
        mimessage3(head(f, n, none) + " OBJECTS with LAMBDA from" + g(r.lo) + " to" + g(r.hi));
        mimessage3(!list_file ? "           selected" : none ? "        selected" : "            selected");
    };
    c.none_code = 10;
    return true;
}

bool parse_subscans(const karven_excl_args &args, std::int32_t a, const karven_sel_flavour &f,
                    karven_sel_criterion &c, int &code) {
    if (missing(args, a, f, "Number of SUBSCANS not defined", 1, code)) return false;
    std::string word;
    if (!args.keyword(a + 1, word, code)) return false;
    if (minumber(word)) {
        range<std::int32_t> r;
        if (!read_range(args, a, "", 1, r, code)) return false;
        c = range_criterion(f, &L::olny, r, " OBJECTS with SUBSCANS from", "(I5)", false, r, 8);
        return true;
    }
    if (word.empty() || (word[0] != 'E' && word[0] != 'O')) {
        mimessage3(std::string(f.prefix) + " Don't understand: " + word);
        code = 1;
        return false;
    }
    const bool even = word[0] == 'E';
    c.keeps = [even](std::size_t j, int &) { return (karven_obslist.olny[j] % 2 == 0) == even; };
    c.report = plain_report(f, even ? " OBJECTS with EVEN SUBSCANS selected" : " OBJECTS with ODD SUBSCANS selected");
    c.none_code = 8;
    return true;
}

bool parse_ha(const karven_excl_args &args, std::int32_t a, const karven_sel_flavour &f, karven_sel_criterion &c,
              int &code) {
    if (missing(args, a, f, "HA RANGE not defined", 3, code)) return false;
    double h = 0, t = 0;
    if (!args.real(a + 1, h, code)) return false;
    if (missing(args, a + 1, f, "LST not defined", 3, code)) return false;
    std::string word;
    if (!args.keyword(a + 2, word, code)) return false;
    if (!begins(word, "ST") && !begins(word, "LS")) {
        mimessage3(std::string(f.prefix) + " Don't understand: " + word);
        code = 4;
        return false;
    }
    if (!args.real(a + 3, t, code)) return false;
    const double hd = h * 15, td = t * 15;
    c.keeps = [hd, td](std::size_t j, int &) { return skydip(j) || std::abs(karven_obslist.olxposcd[j] - td) <= hd; };
    c.report = [f, h, t](std::int32_t n, bool none) {
        mimessage3(head(f, n, none) + " OBJECTS within HA " + fmt("(F6.3)", h) + " from LST" + fmt("(F6.3)", t) +
                   " selected");
    };
    c.none_code = 7;
    return true;
}

bool parse_rms(const karven_excl_args &args, std::int32_t a, const karven_sel_flavour &f, karven_sel_criterion &c,
               int &code) {
    rms_request q;
    if (!read_rms(args, a, f.prefix, "Select RMS < or > ?", q, code)) return false;
    const std::string sign = q.sign;
    const double value = q.value, bins = q.bins;
    const bool below = sign == "<";
    if (!f.list_file) {
        c.keeps = [below, value](std::size_t j, int &) {
            const double r = karven_obslist.olrms[j];
            return below ? r < value : r > value;
        };
    } else {
        // The list-file selection measures the data of every entry.
        const rms_method method = q.method;
        c.start = [sign, value, bins] {
            mimessage3("selList: Selecting data with rms " + sign + zfmt_string("(1PE15.7)", {value}) +
                       " using PS method with bins" + zfmt_string("(1PE15.7)", {bins}));
        };
        c.keeps = [method, bins, below, value](std::size_t j, int &status) {
            read_entry(j, "selList:", status);
            if (status != 0) return false;
            double r = 0;
            data_rms(method, bins, j, r, status);
            if (status != 0) return false;
            karven_free_message({"selList: <rms>", r});
            return below ? r < value : r > value;
        };
        c.late = true;
    }
    c.report = [f, sign, value](std::int32_t n, bool none) {
        mimessage3(head(f, n, none) + " OBJECTS with RMS " + sign + " " + zfmt_string("(1PE15.7)", {value}) +
                   " selected");
    };
    c.none_code = 7;
    return true;
}

bool parse_system(const karven_excl_args &args, std::int32_t a, const karven_sel_flavour &f, karven_sel_criterion &c,
                  int &code) {
    if (missing(args, a, f, "SYSTEM NAME not defined", 1, code)) return false;
    std::string name;
    if (!args.keyword(a + 1, name, code)) return false;
    int system = -1;
    if (begins(name, "GAL"))
        system = 0;
    else if (begins(name, "EQ"))
        system = 1;
    else if (begins(name, "OL"))
        system = 2;
    else if (begins(name, "HO"))
        system = 6;
    else if (begins(name, "CA"))
        system = 7;
    else if (begins(name, "UN"))
        system = 9;
    if (system < 0) {
        mimessage3(std::string(f.prefix) + " Unknown SYSTEM " + name);
        code = 1;
        return false;
    }
    const std::string shown = name.substr(0, 10);
    c.keeps = [system](std::size_t j, int &) { return karven_obslist.olisyst2[j] == system; };
    c.report = plain_report(f, " OBJECTS with SYSTEM " + shown + " selected");
    c.none_code = 11;
    return true;
}

}  // namespace

karven_sel_criterion karven_sel_objects(const std::vector<std::string> &names, const karven_sel_flavour &f) {
    std::vector<list_name> list;
    for (const auto &n : names) list.push_back(star_name(n));
    return names_criterion(
        f, list, [](std::size_t j, const list_name &m) { return name_matches(karven_obslist.olsourname[j], m); }, false,
        " OBJECTS with NAME(s) ", true);
}

bool karven_sel_keyword(const karven_excl_args &args, std::int32_t a, std::string_view w, const karven_sel_flavour &f,
                        karven_sel_word &kind, karven_sel_criterion &c, int &code) {
    const std::string p(f.prefix);
    const auto msg = [&p](const char *text) { return p + " " + text; };
    std::vector<list_name> list;
    const auto names = [&](const std::string &none, const std::string &many, bool star) {
        const std::string m1 = msg(none.c_str()), m2 = msg(many.c_str());
        return read_names(args, a, {m1.c_str(), m2.c_str(), star}, list, code);
    };
    kind = karven_sel_word::criterion;
    if (begins(w, "BEA")) {
        range<double> r;
        if (!read_range(args, a, msg("BEAM SEPARATION not defined").c_str(), 1, r, code)) return false;
        c = range_criterion(f, &L::olbeamsep, r, " OBJECTS with BEAM SEPARATION from", "(F13.4)", true, r, 8);
    } else if (begins(w, "DUM") || begins(w, "REC")) {
        range<std::int32_t> r;
        if (!read_range(args, a, msg("Number of DUMPS not defined").c_str(), 1, r, code)) return false;
        c = range_criterion(f, &L::olnx, r, " OBJECTS with dumpsPerSubscan from", "(I5)", false, r, 8);
    } else if (begins(w, "ELE")) {
        range<double> r;
        if (!read_range(args, a, msg("ELEVATION not defined").c_str(), 1, r, code)) return false;
        c = range_criterion(f, &L::olelev, r, " OBJECTS with ELEVATIONs from", "(F8.4)", false, r, 8);
    } else if (begins(w, "FIL")) {
        if (!names("File NAME not defined", "Only 9 File NAMEs possible", true)) return false;
        c = names_criterion(
            f, list, [](std::size_t j, const list_name &n) { return name_matches(karven_obslist.olfnin[j], n); }, false,
            " FILES with NAME(s) ", true);
    } else if (begins(w, "HUM")) {
        range<double> r;
        if (!read_range(args, a, msg("HUMIDITY range not defined").c_str(), 1, r, code)) return false;
        c = range_criterion(f, &L::olhumidity, r, " OBJECTS with HUMIDITY from", "(F11.4)", false, r, 8);
    } else if (w == "JD" || begins(w, "JUL")) {
        range<double> r;
        if (!read_range(args, a, msg("JULIAN DATE not defined").c_str(), 1, r, code)) return false;
        c = range_criterion(f, &L::oljd, r, " OBJECTS with Julian Date from", "(F13.4)", true, r, 8);
    } else if (w == "MJD") {
        range<double> r;
        if (!read_range(args, a, msg("MODIFIED JULIAN DATE not defined").c_str(), 1, r, code)) return false;
        const range<double> jd{r.lo + 2400000.5, r.hi + 2400000.5};
        c = range_criterion(f, &L::oljd, jd, " OBJECTS with MJD from", "(F11.4)", false, r, 8);
    } else if (begins(w, "LAM") || begins(w, "WAV")) {
        if (!parse_lambda(args, a, f, c, code)) return false;
    } else if (begins(w, "LEN")) {
        if (missing(args, a, f, "LENSE NAME not defined", 1, code)) return false;
        std::string name;
        if (!args.text(a + 1, name, code)) return false;
        if (name.size() > 10) name.resize(10);
        c.keeps = [name](std::size_t j, int &) { return leading_matches(karven_obslist.ollensestr[j], name); };
        c.report = plain_report(f, " OBJECTS with LENSE " + name + " selected");
        c.none_code = 11;
    } else if (begins(w, "NRP")) {
        range<std::int32_t> r;
        if (!read_range(args, a, msg("Number of RPs not defined").c_str(), 1, r, code)) return false;
        c = range_criterion(f, &L::olnrps, r, " OBJECTS with NRPs from", "(I5)", false, r, 8,
                            f.list_file ? "(I4)" : "(I5)");
    } else if (begins(w, "NAM")) {
        if (!names("NAME not defined", "Only 9 NAMEs possible", false)) return false;
        c = names_criterion(
            f, list,
            [](std::size_t j, const list_name &n) {
                return n.length <= 128 && karven_obslist.olfnin[j].view().find(n.text) != std::string_view::npos;
            },
            false, " OBJECTS with file NAME(s) ", false);
    } else if (f.list_file && (begins(w, "OF") || begins(w, "POS"))) {
        kind = karven_sel_word::ignored;
    } else if (begins(w, "PRO")) {
        if (!names("NAME of the project ID not defined", "Only 9 NAMEs possible", false)) return false;
        c = names_criterion(
            f, list, [](std::size_t j, const list_name &n) { return leading_matches(karven_obslist.olprojid[j], n.text); },
            false, " OBJECTS with PROJID(s) ", false);
    } else if (w == "NO") {
        if (!names("Excluding NAME not defined", "Only 9 EXCLUDING NAMEs possible", true)) return false;
        c = names_criterion(
            f, list, [](std::size_t j, const list_name &n) { return name_matches(karven_obslist.olsourname[j], n); },
            true, " OBJECTS EXCEPT ", true);
    } else if (w == "HA") {
        if (!parse_ha(args, a, f, c, code)) return false;
    } else if (begins(w, "INS")) {
        kind = karven_sel_word::inside;
    } else if (begins(w, "ON_") || begins(w, "ONR")) {
        range<std::int32_t> r;
        if (!read_range(args, a, msg("Number of RPs not defined").c_str(), 3, r, code)) return false;
        c = range_criterion(f, &L::olnronrp, r, " OBJECTS with ON_RP from", f.list_file ? "(I3)" : "(I5)", false, r, 8);
    } else if (begins(w, "OUT")) {
        kind = karven_sel_word::outside;
    } else if (f.list_file && begins(w, "RED")) {
        kind = karven_sel_word::redshift;
    } else if (begins(w, "RMS")) {
        if (!parse_rms(args, a, f, c, code)) return false;
    } else if (begins(w, "ROT")) {
        if (a + 1 > args.narg) {
            c.keeps = [](std::size_t j, int &) { return std::abs(karven_obslist.olrotcoord[j]) > 1e-35; };
            c.report = plain_report(f, " OBJECTS with ROTATIONs selected", " OBJECTS with ROTATIONs found");
            c.none_code = 8;
        } else {
            range<double> r;
            if (!read_range(args, a, "", 1, r, code)) return false;
            c = range_criterion(f, &L::olrotcoord, r, " OBJECTS with ROTATIONs from", "(F10.4)", false, r, 8);
        }
        c.late = f.list_file;
    } else if (begins(w, "SUB")) {
        if (!parse_subscans(args, a, f, c, code)) return false;
    } else if (!f.list_file && begins(w, "SYS")) {
        if (!parse_system(args, a, f, c, code)) return false;
    } else if (begins(w, "OBS") || begins(w, "TYP")) {
        if (!names("Type NAME not defined", "Only 9 TYPE NAMEs possible", false)) return false;
        for (auto &n : list) type_word(n);
        c = names_criterion(
            f, list, [](std::size_t j, const list_name &n) { return leading_matches(karven_obslist.olobsproc[j], n.text); },
            false, " OBJECTS with TYPE(s) ", false);
    } else if (f.list_file && begins(w, "OBJ")) {
        kind = karven_sel_word::obj;
    } else {
        kind = karven_sel_word::object;
    }
    return true;
}

karven_sel_outcome karven_sel_pass(karven_sel_criterion &c, int &code) {
    auto &l = karven_obslist;
    if (c.start) c.start();
    // Every entry is decided before any moves: a stop leaves the list as it was.
    const auto n = static_cast<std::size_t>(std::max(l.nobsin, 0));
    std::vector<unsigned char> keep(n, 0);
    std::size_t kept = 0;
    int status = 0;
    for (std::size_t j = 0; j < n; ++j) {
        keep[j] = c.keeps(j, status) ? 1 : 0;
        if (status != 0) {
            code = status;
            return karven_sel_outcome::stopped;
        }
        kept += keep[j];
    }
    if (kept == 0) {
        c.report(0, true);
        code = c.none_code;
        return karven_sel_outcome::none;
    }
    if (kept < n) l.nobsin = karven_obslist_compact(keep);
    c.report(static_cast<std::int32_t>(kept), false);
    return karven_sel_outcome::kept;
}

// ---- positions ---------------------------------------------------------------

bool karven_sel_position_option(const std::string &line, int opt, const karven_sel_flavour &f, karven_sel_region &r,
                                int &code) {
    const std::string p(f.prefix);
    const int n = zib_narg(opt);
    const std::string not_equatorial = f.list_file ? " Only EQUATORIAL system possible !" : " Only EQUATORIAL selSystem possible !";
    std::int32_t system = 1;
    if (n < 1) {
        mimessage3(p + " Coordinates of centre POSITION absent !");
        code = 1;
        return false;
    }
    if (n == 1) {
        std::string text;
        int length = 0;
        bool failed = false;
        zib_ch(line, opt, 1, text, 128, length, true, failed);
        if (failed) {
            code = 999;
            return false;
        }
        text.resize(static_cast<std::size_t>(std::max(length, 0)));
        miuptolow(text);
        int st = 0;
        mireaproj(text, r.xc, r.yc, r.pac, system, st);
        if (st != 0) {
            code = st;
            return false;
        }
        if (system != 1) {
            mimessage3(p + not_equatorial);
            code = 2;
            return false;
        }
    } else if (n == 5 || n > 8) {
        mimessage3(p + (f.list_file ? " 5 or >8 arguments for /POSITION not allowed"
                                    : " 5 or >8 arguments for /POSITION not possible"));
        code = 1;
        return false;
    } else {
        int st = 0;
        mireaprojn(line, opt, n, 1, r.xc, r.yc, r.pac, system, st);
        if (st != 0) {
            code = st;
            return false;
        }
        if (system != 1) {
            mimessage3(p + not_equatorial);
            code = 1;
            return false;
        }
    }
    r.has_centre = true;
    if (!f.list_file) mimessage3(p + " projCntrDefined");
    return true;
}

bool karven_sel_centre_check(const karven_sel_flavour &f, int &code) {
    const auto &k = karven_coord;
    if (k.xprocd >= -360 && k.xprocd <= 360 && k.yprocd >= -90 && k.yprocd <= 90 && k.paprocd >= -360 &&
        k.paprocd <= 360)
        return true;
    mimessage3(std::string(f.prefix) + " Centre POSITION not defined");
    code = 5;
    return false;
}

bool karven_sel_geometry(karven_sel_region &r, const karven_sel_flavour &f, int &code) {
    const auto &k = karven_coord;
    r.system = karven_defs.irdat < 1 || k.isyst2 == 6 ? 1 : k.isyst2;
    if (!r.has_centre) {
        if (!karven_sel_centre_check(f, code)) return false;
        r.xc = k.xprocd;
        r.yc = k.yprocd;
        r.pac = 0;
    }
    double angle = r.pac;
    const int scode = minrsyst(r.system, angle);
    misetdirmatd(scode, r.matrix, r.xc, r.yc, angle);
    miofftoabsd(r.matrix, r.bx1 / 3600, r.by1 / 3600, r.x1, r.y1);
    miofftoabsd(r.matrix, r.bx2 / 3600, r.by2 / 3600, r.x2, r.y2);
    return true;
}

bool karven_sel_in_region(const karven_sel_region &r, bool inside, double x, double y) {
    if (r.polygon) {
        double ox = 0, oy = 0;
        miabstooffd(r.matrix, x, y, ox, oy);
        return miinsidepol(ox * 3600, oy * 3600) == inside;
    }
    if (inside) return r.x2 <= x && x <= r.x1 && r.y1 <= y && y <= r.y2;
    return x >= r.x1 || x <= r.x2 || y <= r.y1 || y >= r.y2;
}

std::array<std::string, 4> karven_sel_corners(const karven_sel_region &r) {
    const double hours = r.system == 1 ? 15 : 1;
    return {sexagesimal(r.x1 / hours), sexagesimal(r.x2 / hours), sexagesimal(r.y1), sexagesimal(r.y2)};
}

bool karven_sel_read_region(const karven_excl_args &args, std::int32_t a, bool inside, const karven_sel_flavour &f,
                            karven_sel_region &r, std::int32_t &used, int &code) {
    const std::string p(f.prefix);
    const bool trace = inside && !f.list_file;
    const std::int32_t given = args.narg - a;
    const auto trace_args = [&](const char *text, std::int32_t k, bool with_option) {
        if (!trace) return;
        if (with_option)
            karven_terminal_line("*", {p + text, 0, " iArg", static_cast<int>(k), " nArg", static_cast<int>(args.narg)});
        else
            karven_terminal_line("*", {p + text, static_cast<int>(k), " nArg", static_cast<int>(args.narg)});
    };
    if (trace) mimessage3(p + " inside");
    trace_args(" iArg", a, false);
    used = 0;
    r.polygon = given < 1;
    if (r.polygon) {
        if (kurvo_poly_isnull()) {
            mimessage3(p + " No polygon defined !");
            code = 1;
            return false;
        }
    } else {
        if (trace) mimessage3(p + " not polygon");
        double v1 = 0;
        if (!args.real(a + 1, v1, code)) return false;
        used = 1;
        trace_args(" iArg", a + 1, false);
        if (given == 1) {
            if (!(v1 > 1e-35)) {
                karven_free_message({p + " Box EXTENT =", v1, " ?"});
                code = 4;
                return false;
            }
            r.bx1 = v1, r.by1 = -v1, r.bx2 = -v1, r.by2 = v1;
        } else {
            double v2 = 0;
            trace_args(" for x2 iOpt", a + 2, true);
            if (!args.real(a + 2, v2, code)) return false;
            used = 2;
            if (given == 2) {
                const bool both = !inside || f.list_file;
                if (v1 < 0) {
                    mimessage3(p + " RANGE in X < 0 ?!");
                    code = 6;
                    if (!both) return false;
                }
                if (v2 < 0) {
                    mimessage3(p + " RANGE in Y < 0 ?!");
                    code = 7;
                }
                if (code != 0) return false;
                r.bx1 = v1, r.by1 = -v2, r.bx2 = -v1, r.by2 = v2;
            } else {
                double v3 = 0, v4 = 0;
                trace_args(" for y1 iArg", a + 3, false);
                if (!args.real(a + 3, v3, code)) return false;
                trace_args(" for y2 iArg", a + 4, false);
                if (!args.real(a + 4, v4, code)) return false;
                used = 4;
                r.bx1 = v1, r.by1 = v2, r.bx2 = v3, r.by2 = v4;
            }
        }
    }
    if (trace) {
        karven_terminal_line("*", {p + " x1 y1 x2 y2", r.bx1, r.by1, r.bx2, r.by2});
        mimessage3(p + " projCntrDefined");
    }
    return true;
}
