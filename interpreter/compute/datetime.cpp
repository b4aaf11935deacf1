// DATETIME: conversions between calendar components, MJD, ISO strings, the
// suite's day number, date texts and times of day, element by element,
// into variables or onto the terminal.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "interpreter/core/arguments.h"
#include "interpreter/expressions/common.h"
#include "interpreter/expressions/function_table.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/internal.h"
#include "interpreter/variables/access.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/references.h"
#include "system/dates.h"
#include "system/keyword.h"
#include "system/os.h"
#include "system/text.h"

namespace {

using i64 = std::int64_t;

constexpr int opt_from = 1;
constexpr int opt_to = 2;

constexpr std::array<std::string_view, 13> formats = {"YEAR",     "MONTH",    "DAY",         "HOUR",  "MINUTE",
                                                      "SECONDS",  "MJD",      "ISO",         "ZUN_DATE",
                                                      "YYYYMMDD", "DD-MMM-YYYY", "RADIAN", "SEXAGESIMAL"};
enum kind { k_year = 1, k_month, k_day, k_hour, k_minute, k_seconds, k_mjd, k_iso, k_zundate, k_yyyymmdd,
            k_ddmmmyyyy, k_radian, k_sexagesimal };

struct datetime_record {
    bool present = false;
    zib_vardesc desc{};
    int kind = 0;
    i64 count = 0;
};

struct datetime_state {
    std::array<datetime_record, 6> inputs{};
    std::array<datetime_record, 13> outputs{};
    int nin = 0;
    int nout = 0;
    i64 n = 1;
    bool given[6]{};
    int shift[6]{};
};

void dt_error(std::string_view text, bool &error)
{
    expr_message(2, "DATETIME", text);
    error = true;
}

// Components a kind gives: [first, last] among 0..5.
void components(int k, int &first, int &last)
{
    if (k >= k_year && k <= k_seconds) first = last = k - 1;
    else if (k == k_mjd || k == k_iso) first = 0, last = 5;
    else if (k == k_zundate || k == k_yyyymmdd || k == k_ddmmmyyyy) first = 0, last = 2;
    else first = 3, last = 5;
}

// The inputs become the current UTC date and time, shifted.
void current_time(datetime_state &s, bool &error)
{
    for (auto &r : s.inputs) zib_volatile(r.desc), r = datetime_record{};
    std::array<int, 6> clock{};
    float fraction = 0;
    zib_c_idatetime(clock, fraction);
    for (int c = 0; c < 5; ++c) {
        datetime_record &r = s.inputs[static_cast<std::size_t>(c)];
        r.present = true;
        r.kind = c + 1;
        zib_incarnate_i4(clock[static_cast<std::size_t>(c)] + s.shift[c], r.desc, error);
        r.count = 1;
    }
    datetime_record &r = s.inputs[5];
    r.present = true;
    r.kind = k_seconds;
    zib_incarnate_r8(clock[5] + s.shift[5] + static_cast<double>(fraction), r.desc, error);
    r.count = 1;
    s.nin = 6;
    for (bool &g : s.given) g = true;
}

// An argument as a descriptor: a variable, a quoted string, an integer
// literal as INTEGER*8, any other expression as REAL*8 (scratch values).
void argument_descriptor(std::string_view line, int option, int n, zib_vardesc &desc, bool &error)
{
    std::string text;
    int length = 0;
    zib_st(line, option, n, text, length, true, error);
    if (error) return;
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (!text.empty() && (text[0] == '"' || text[0] == '\'')) {
        std::string value;
        int vl = 0;
        zib_ch(line, option, n, value, vl, true, error);
        if (error) return;
        zib_incarnate_ch(value.substr(0, static_cast<std::size_t>(std::max(vl, 0))), desc, error);
        return;
    }
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    bool digits = i < text.size();
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') digits = false;
    if (digits && text.size() <= 19) {
        zib_incarnate_i8(std::strtoll(text.c_str(), nullptr, 10), desc, error);
        return;
    }
    const std::string ref = expr_upcase(text);
    bool found = false;
    zib_descriptor(ref, desc, found);
    if (found) return;
    double value = 0;
    zib_math_dble(text, static_cast<int>(text.size()), value, error);
    if (error) return;
    zib_incarnate_r8(value, desc, error);
}

bool is_integer(int type) { return type == -13 || type == -19; }

void parse(std::string_view line, datetime_state &s, bool &error)
{
    if (!zib_present(opt_from, 0) || !zib_present(opt_to, 0))
        return dt_error("Options /FROM and /TO must be present", error);
    const int nfrom = zib_narg(opt_from);
    std::string word;
    int length = 0;
    zib_ke(line, opt_from, 1, word, length, true, error);
    if (error) return;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (word == "NOW") {
        if (nfrom > 1) return dt_error("No more arguments allowed after keyword \"NOW\"", error);
        current_time(s, error);
    } else {
        for (int m = 1; m <= nfrom; m += 2) {
            zib_ke(line, opt_from, m, word, length, true, error);
            if (error) return;
            word.resize(static_cast<std::size_t>(std::max(length, 0)));
            std::string full;
            int k = 0;
            zib_ambigs("DATETIME", word, full, k, std::span<const std::string_view>(formats), error);
            if (error) return;
            int first, last;
            components(k, first, last);
            for (int c = first; c <= last; ++c) {
                if (s.given[c])
                    return dt_error(std::string(formats[static_cast<std::size_t>(c)]) + " is specified twice", error);
                s.given[c] = true;
            }
            if (s.nin >= 6) return dt_error("Too many input values", error);
            datetime_record &r = s.inputs[static_cast<std::size_t>(s.nin)];
            r.present = true;
            r.kind = k;
            const std::string kname(formats[static_cast<std::size_t>(k - 1)]);
            if (k >= k_year && k <= k_minute) {
                std::string value;
                int vl = 0;
                zib_ke(line, opt_from, m + 1, value, vl, true, error);
                if (error) return;
                value.resize(static_cast<std::size_t>(std::max(vl, 0)));
                static constexpr std::array<std::string_view, 2> moves = {"PREVIOUS", "NEXT"};
                std::string mv;
                int j = 0;
                bool quiet = false;
                zib_ambigs_sub("DATETIME", value, mv, j, std::span<const std::string_view>(moves), quiet);
                if (!quiet && j > 0) {
                    s.shift[k - 1] = j == 1 ? -1 : 1;
                    current_time(s, error);
                    if (error) return;
                    continue;
                }
                argument_descriptor(line, opt_from, m + 1, r.desc, error);
                if (error) return;
                ++s.nin;
                if (!is_integer(r.desc.type))
                    return dt_error("/FROM " + kname + " argument must be integer", error);
            } else {
                argument_descriptor(line, opt_from, m + 1, r.desc, error);
                if (error) return;
                ++s.nin;
                if (k == k_iso || k == k_yyyymmdd || k == k_ddmmmyyyy || k == k_sexagesimal) {
                    if (r.desc.type <= 0)
                        return dt_error("/FROM " + kname + " argument must be a character string", error);
                } else if (k == k_zundate) {
                    if (!is_integer(r.desc.type)) return dt_error("/FROM ZUN_DATE argument must be integer", error);
                }
            }
        }
    }
    s.n = 1;
    for (int i = 0; i < s.nin; ++i) {
        datetime_record &r = s.inputs[static_cast<std::size_t>(i)];
        r.count = desc_nelem(r.desc);
        if (s.n == 1) s.n = r.count;
        else if (r.count != 1 && r.count != s.n) return dt_error("Input dimensions mismatch", error);
    }
    const int nto = zib_narg(opt_to);
    for (int m = 1; m <= nto; m += 2) {
        std::string name;
        int nl = 0;
        zib_ch(line, opt_to, m, name, 64, nl, true, error);
        if (error) return;
        name.resize(static_cast<std::size_t>(std::max(nl, 0)));
        std::string word2;
        zib_ke(line, opt_to, m + 1, word2, length, true, error);
        if (error) return;
        word2.resize(static_cast<std::size_t>(std::max(length, 0)));
        std::string full;
        int k = 0;
        zib_ambigs("DATETIME", word2, full, k, std::span<const std::string_view>(formats), error);
        if (error) return;
        if (s.nout >= 13) return dt_error("Too many output variables", error);
        datetime_record &r = s.outputs[static_cast<std::size_t>(s.nout++)];
        r.kind = k;
        const std::string kname(formats[static_cast<std::size_t>(k - 1)]);
        if (name == "*") {
            r.present = false;
            r.desc = zib_vardesc{};
            r.desc.ndim = 1;
            r.desc.dims[0] = s.n;
            r.count = s.n;
            continue;
        }
        r.present = true;
        argument_descriptor(line, opt_to, m, r.desc, error);
        if (error) return;
        if (r.desc.status == -1) return dt_error("/TO " + kname + ": scratch variables are not allowed", error);
        if (r.desc.readonly) return dt_error("/TO " + kname + ": readonly variables can not be modified", error);
        if ((k >= k_year && k <= k_minute) || k == k_zundate) {
            if (!is_integer(r.desc.type)) return dt_error("/TO " + kname + " variable must be integer", error);
        } else if (k == k_iso || k == k_yyyymmdd || k == k_ddmmmyyyy || k == k_sexagesimal) {
            if (r.desc.type <= 0) return dt_error("/TO " + kname + " variable must be character string", error);
        }
        r.count = desc_nelem(r.desc);
    }
    for (int i = 0; i < s.nout; ++i)
        if (s.outputs[static_cast<std::size_t>(i)].count != s.n)
            return dt_error("Input/output dimensions mismatch", error);
}

bool read_int(const std::string &text, std::size_t first, std::size_t width, int &value)
{
    if (first >= text.size()) return false;
    std::string field = text.substr(first, width);
    const std::size_t a = field.find_first_not_of(' ');
    if (a == std::string::npos) {
        value = 0; // a blank field reads as zero
        return true;
    }
    field = std::string(core_trim(field.substr(a)));
    char *end = nullptr;
    const long v = std::strtol(field.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

// Terminal form of a REAL*8: 25 columns, 16 significant digits.
std::string real_field(double v)
{
    char buf[64];
    const double a = std::fabs(v);
    if (v == 0 || (a >= 0.1 && a < 1e16)) {
        const int before = v == 0 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
        std::snprintf(buf, sizeof buf, "%25.*f", std::max(0, 16 - std::max(before, 0)), v);
    } else {
        std::snprintf(buf, sizeof buf, "%25.15E", v);
    }
    return buf;
}

void append(std::string &message, std::string_view value)
{
    message = std::string(core_trim(message));
    message += ' ';
    message += value;
}

void convert(datetime_state &s, bool &error)
{
    bool terminal = false;
    for (int i = 0; i < s.nout; ++i)
        if (!s.outputs[static_cast<std::size_t>(i)].present) terminal = true;
    for (i64 k = 1; k <= s.n; ++k) {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
        double seconds = 0, mjd = 0;
        for (int i = 0; i < s.nin; ++i) {
            const datetime_record &r = s.inputs[static_cast<std::size_t>(i)];
            const i64 e = r.count == 1 ? 1 : k;
            std::int32_t iv = 0;
            double rv = 0;
            std::string text;
            switch (r.kind) {
            case k_year: case k_month: case k_day: case k_hour: case k_minute:
                zib_descriptor_getval_i40d(r.desc, e, iv, error);
                if (error) return;
                (r.kind == k_year ? year : r.kind == k_month ? month : r.kind == k_day ? day
                 : r.kind == k_hour ? hour : minute) = iv;
                break;
            case k_seconds:
                zib_descriptor_getval_r80d(r.desc, e, seconds, error);
                if (error) return;
                break;
            case k_mjd:
            case k_radian: {
                zib_descriptor_getval_r80d(r.desc, e, rv, error);
                if (error) return;
                double hours;
                if (r.kind == k_mjd) {
                    zun_mjd2gregorian(rv, year, month, day, error);
                    if (error) return;
                    hours = (rv - std::floor(rv)) * 24.0;
                } else {
                    hours = rv * 12.0 / M_PI;
                }
                deg2dms(hours, hour, minute, seconds);
                break;
            }
            case k_iso:
            case k_yyyymmdd: {
                zib_descriptor_getval_ch0d(r.desc, e, text, error);
                if (error) return;
                if (text.size() > 80) text.resize(80);
                bool ok;
                if (r.kind == k_iso) {
                    ok = read_int(text, 0, 4, year) && read_int(text, 5, 2, month) && read_int(text, 8, 2, day) &&
                         read_int(text, 11, 2, hour) && read_int(text, 14, 2, minute);
                    if (ok) {
                        std::string sec = text.size() > 17 ? std::string(core_trim(text.substr(17, 6))) : std::string();
                        const std::size_t a = sec.find_first_not_of(' ');
                        sec = a == std::string::npos ? std::string() : sec.substr(a);
                        char *end = nullptr;
                        seconds = sec.empty() ? 0.0 : std::strtod(sec.c_str(), &end);
                        if (!sec.empty() && (!end || *end != '\0')) ok = false;
                    }
                } else {
                    ok = read_int(text, 0, 4, year) && read_int(text, 4, 2, month) && read_int(text, 6, 2, day);
                }
                if (!ok) return dt_error("Read error for value \"" + std::string(core_trim(text)) + "\"", error);
                break;
            }
            case k_zundate:
                zib_descriptor_getval_i40d(r.desc, e, iv, error);
                if (error) return;
                zun_jdat(iv, day, month, year);
                break;
            case k_ddmmmyyyy: {
                zib_descriptor_getval_ch0d(r.desc, e, text, error);
                if (error) return;
                int date = 0;
                zun_fromdate(std::string(core_trim(text)), date, error);
                if (error) return;
                zun_jdat(date, day, month, year);
                break;
            }
            case k_sexagesimal: {
                zib_descriptor_getval_ch0d(r.desc, e, text, error);
                if (error) return;
                text = std::string(core_trim(text));
                double hours = 0;
                bool bad = false;
                zib_sexa(text, static_cast<int>(text.size()), hours, bad);
                if (bad) return dt_error("Invalid sexagesimal string \"" + text + "\"", error);
                deg2dms(hours, hour, minute, seconds);
                break;
            }
            default: break;
            }
        }
        double first_day = 0;
        int status = 0;
        zun_gregorian2mjd(year, month, 1, first_day, status);
        if (status == 1 || status == 2) return dt_error("Error in year and/or month", error);
        mjd = first_day + day - 1 + hour / 24.0 + minute / 1440.0 + seconds / 86400.0;

        std::string message;
        for (int i = 0; i < s.nout; ++i) {
            const datetime_record &r = s.outputs[static_cast<std::size_t>(i)];
            int y, mo, d, h, mi, date;
            double sec, ut;
            std::string text;
            auto put_i4 = [&](std::int32_t v) {
                if (r.present) zib_descriptor_fill_i40d(r.desc, k, v, error);
                else append(message, std::to_string(v));
            };
            auto put_r8 = [&](double v) {
                if (r.present) zib_descriptor_fill_r80d(r.desc, k, v, error);
                else append(message, real_field(v));
            };
            auto put_ch = [&](const std::string &v) {
                if (r.present) zib_descriptor_fill_ch0d(r.desc, k, v, error);
                else append(message, v);
            };
            switch (r.kind) {
            case k_year: case k_month: case k_day:
                zun_mjd2gregorian(mjd, y, mo, d, error);
                if (error) return;
                put_i4(r.kind == k_year ? y : r.kind == k_month ? mo : d);
                break;
            case k_hour: case k_minute: case k_seconds:
                deg2dms((mjd - std::floor(mjd)) * 24.0, h, mi, sec);
                if (r.kind == k_seconds) put_r8(sec);
                else put_i4(r.kind == k_hour ? h : mi);
                break;
            case k_mjd: put_r8(mjd); break;
            case k_iso:
                zun_mjd2isodate(mjd, text, error);
                if (error) return;
                put_ch(std::string(core_trim(text)));
                break;
            default:
                zun_mjd2zunut(mjd, date, ut, error);
                if (error) return;
                if (r.kind == k_zundate) {
                    put_i4(date);
                } else if (r.kind == k_yyyymmdd) {
                    zun_toyyyymmdd(date, text, error);
                    if (error) return;
                    put_ch(std::string(core_trim(text)));
                } else if (r.kind == k_ddmmmyyyy) {
                    zun_todate(date, text, error);
                    if (error) return;
                    put_ch(std::string(core_trim(text)));
                } else if (r.kind == k_radian) {
                    put_r8(ut);
                } else {
                    rad2sexa(ut, 24, text, 13, std::nullopt, true);
                    put_ch(std::string(core_trim(text)));
                }
            }
            if (error) return;
        }
        if (terminal) expr_message(4, "DATETIME", std::string(core_trim(message)));
    }
}

void clean(datetime_state &s)
{
    for (auto &r : s.inputs) {
        zib_volatile(r.desc);
        r = datetime_record{};
    }
    for (auto &r : s.outputs) {
        if (r.present) zib_volatile(r.desc);
        r = datetime_record{};
    }
    s.nin = s.nout = 0;
}

} // namespace

void zib_datetime(std::string_view line, bool &error)
{
    datetime_state s;
    bool failed = false;
    parse(line, s, failed);
    if (!failed) convert(s, failed);
    clean(s);
    if (failed) error = true;
}
