#include "karven/input/mireautcdate.h"

#include <star/pal.h>

#include <array>
#include <ctime>
#include <iostream>

#include "karven/coordinates/epochs.h"
#include "karven/coordinates/rec_utpar.h"
#include "karven/core/direction_matrices.h"
#include "karven/input/rec_lt.h"
#include "system/dates.h"
#include "system/format.h"

#include "karven/core/message.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "karven/input/readval.h"

namespace {

// Columns a..b (1-based) of text as a decimal integer field: blanks count for
// nothing, an all-blank field is 0. False for another character or a field
// beyond the text.
bool int_field(std::string_view text, int a, int b, std::int32_t &value) {
    if (a < 1 || b > static_cast<int>(text.size()) || b < a) return false;
    long v = 0;
    int sign = 1;
    bool seen = false;
    for (int c = a; c <= b; ++c) {
        const char ch = text[static_cast<std::size_t>(c - 1)];
        if (ch == ' ') continue;
        if ((ch == '+' || ch == '-') && !seen) {
            sign = ch == '-' ? -1 : 1;
            seen = true;
            continue;
        }
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
        seen = true;
    }
    value = static_cast<std::int32_t>(sign * v);
    return true;
}

int trimmed_length(std::string_view text) {
    return static_cast<int>(karven_trim(text).size());
}

bool date_only(std::string_view w) {
    return w.size() == 10 && w[4] == '-' && w[7] == '-';
}

} // namespace

void mireautcdate(std::string_view text, int &i1, int &i2, std::int32_t &year, std::int32_t &month,
                  std::int32_t &day, std::int32_t &hour, std::int32_t &minute, double &second, int &code) {
    year = month = day = hour = minute = -1;
    second = -1.0;
    const std::string_view word =
        i2 >= i1 && i1 >= 1 && i2 <= static_cast<int>(text.size())
            ? text.substr(static_cast<std::size_t>(i1 - 1), static_cast<std::size_t>(i2 - i1 + 1))
            : std::string_view();
    bool ok = true;
    if (minumber(word)) {
        const bool slash =
            i2 + 1 <= static_cast<int>(text.size()) && text[static_cast<std::size_t>(i2)] == '/';
        // A date without a time (YYYY-MM-DD) is that day at 0 h.
        if (slash || date_only(word)) {
            ok = int_field(text, i1, i1 + 3, year) && int_field(text, i1 + 5, i1 + 6, month) &&
                 int_field(text, i1 + 8, i1 + 9, day);
            hour = minute = 0;
            second = 0.0;
            code = ok ? 0 : 1;
            return;
        }
        year = month = day = hour = minute = 0;
        second = 0.0;
        mimessage3("reaUTCdate: ERROR ! Cant't read the UT date");
        mimessage3("            Have:" + std::string(karven_trim(text)));
        code = 1;
        return;
    }
    ok = int_field(text, i1, i1 + 3, year) && int_field(text, i1 + 5, i1 + 6, month) &&
         int_field(text, i1 + 8, i1 + 9, day);
    const int t = trimmed_length(text);
    if (ok) {
        if (t <= i1 + 10) {
            hour = minute = 0;
            second = 0.0;
        } else if (t <= i1 + 13) {
            ok = int_field(text, i1 + 11, i1 + 12, hour);
            minute = 0;
            second = 0.0;
        } else if (t <= i1 + 16) {
            ok = int_field(text, i1 + 11, i1 + 12, hour) && int_field(text, i1 + 14, i1 + 15, minute);
            second = 0.0;
        } else {
            ok = int_field(text, i1 + 11, i1 + 12, hour) && int_field(text, i1 + 14, i1 + 15, minute);
            if (ok) {
                i2 = i1 + 15;
                int c = 0;
                readval81(text, i1, i2, second, c);
                code = c;
                return;
            }
        }
    }
    code = ok ? 0 : 1;
}

void midateobstomjd(std::string_view text, double &mjd, int &code) {
    int i1 = 0, i2 = 0, c = 0;
    migetword(text, i1, i2, c);
    if (c != 0) {
        mimessage3("dateObsToMJD: Don't have the DATE-xxx !");
        code = c;
        return;
    }
    std::int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0.0;
    mireautcdate(text, i1, i2, y, mo, d, h, mi, s, c);
    if (c != 0) {
        code = c;
        return;
    }
    double djm = 0.0;
    int j = 0;
    palCldj(y, mo, d, &djm, &j);
    if (j != 0) {
        // 1 bad year, 2 bad month, 3 bad day (the library counts them negative).
        code = j < 0 ? -j : j;
        return;
    }
    mjd = djm + (h + mi / 60.0 + s / 3600.0) / 24.0;
}

void miutdstring(std::string &date, std::string_view ut) {
    if (date.size() < 22) date.resize(22, ' ');
    const int last = trimmed_length(date);
    for (int c = 0; c < last; ++c)
        if (date[static_cast<std::size_t>(c)] == '-') date[static_cast<std::size_t>(c)] = '/';
    int i1 = 0, i2 = 0, code = 0;
    migetword(date, i1, i2, code);
    if (code != 0) return;
    const std::string_view word(date.data() + i1 - 1, static_cast<std::size_t>(i2 - i1 + 1));
    if (!minumber(word)) return;
    const std::string old = date;
    auto col = [&](int c) -> char & { return date[static_cast<std::size_t>(c - 1)]; };
    auto from = [&](int to, int src, int n) {
        for (int k = 0; k < n; ++k)
            col(to + k) = old[static_cast<std::size_t>(src - 1 + k)];
    };
    auto two_digit_year = [&](int a) {
        std::int32_t v = 0;
        int_field(old, a, a + 1, v);
        return v < 50 ? 2000 + v : 1900 + v;
    };
    auto put_year = [&](int y) {
        const std::string s = std::to_string(y);
        for (int k = 0; k < 4; ++k)
            col(1 + k) = k < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(k)] : ' ';
    };
    const int length = i2 - i1 + 1;
    if (length == 6) {
        const int y = two_digit_year(1);
        from(6, 3, 2);
        col(5) = col(8) = '-';
        from(9, 5, 2);
        col(11) = 'T';
        put_year(y);
    } else if (length == 4) {
        col(5) = col(8) = '-';
        if (col(11) == 'T') return;
        col(11) = 'T';
    } else if (length == 2) {
        const int y = two_digit_year(7);
        from(9, 1, 2);
        from(6, 4, 2);
        col(5) = col(8) = '-';
        col(11) = 'T';
        put_year(y);
    } else if (length == 1) {
        std::int32_t y = 0;
        int_field(old, 6, 9, y);
        col(9) = '0';
        col(10) = old[0];
        from(6, 3, 2);
        col(5) = col(8) = '-';
        col(11) = 'T';
        put_year(y);
    } else {
        mimessage3("UTDstring: Don't understand the UT date " + std::string(word));
        return;
    }
    const std::string_view u = karven_trim(ut);
    const std::string time = u.size() > 10 ? std::string(ut.substr(0, 11)) : "00:00:00.00";
    for (int k = 0; k < 11; ++k)
        col(12 + k) = time[static_cast<std::size_t>(k)];
}

void midatestr(std::string_view dateobs, karven_text<8> &datestr) {
    datestr = dateobs.substr(0, std::min<std::size_t>(8, dateobs.size()));
    int i1 = 0, i2 = 0, code = 0;
    migetword(dateobs, i1, i2, code);
    if (code != 0) {
        mimessage3("dateStr: Don't have the DATE-XXX !");
        return;
    }
    auto &u = karven_utpar;
    mireautcdate(dateobs, i1, i2, u.utyear, u.utmonth, u.utday, u.uthour, u.utminute, u.utsecond, code);
    if (code != 0 || dateobs.size() < 10) return;
    datestr = std::string(dateobs.substr(0, 4)) + std::string(dateobs.substr(5, 2)) +
              std::string(dateobs.substr(8, 2));
}

namespace {

constexpr std::array<std::string_view, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                     "jul", "aug", "sep", "oct", "nov", "dec"};

int month_number(std::string name) {
    miuptolow(name);
    for (std::size_t k = 0; k < months.size(); ++k)
        if (name == months[k]) return static_cast<int>(k) + 1;
    return 0;
}

// Columns a..b of line (1-based), shortened at the line's end.
std::string cols(std::string_view line, int a, int b) {
    if (a < 1) a = 1;
    if (b > static_cast<int>(line.size())) b = static_cast<int>(line.size());
    return b < a ? std::string()
                 : std::string(
                       line.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)));
}

} // namespace

void mireadattim(std::string &line, int &i1, int &i2, int &code) {
    auto &lt = karven_lt;
    const std::string head = cols(line, i1, i1 + 2);
    if (head == "now" || head == "NOW") {
        std::string zib;
        zib_date(zib);
        mimessage_term("readattim: ZIB date   " + zib);
        const std::time_t now = std::time(nullptr);
        char buf[32] = {};
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);
        const std::string fdate(buf); // the 24-character ctime layout
        mimessage_term("readattim: FDATE date " + fdate);
        // day-monthname-year hours:minutes:seconds.0
        const std::string civil = fdate.substr(8, 2) + "-" + fdate.substr(4, 3) + "-" + fdate.substr(20, 4) +
                                  " " + fdate.substr(11, 8) + ".0";
        std::string why;
        const int st = zfmt_read_text("(I2,5X,I4,1X,I2,1X,I2,1X,F4.1)", civil,
                                      {&lt.day, &lt.year, &lt.hour, &lt.minute, &lt.second}, why);
        if (st != 0) {
            code = st;
            return;
        }
        lt.month = month_number(civil.substr(3, 3));
        if (lt.month == 0) {
            mimessage3("reaDatTim: ERROR ! Name of month not found");
            code = 1;
        }
        return;
    }
    // A one-digit day gets its leading zero: the line as 80 columns moves one to the right.
    const int width = std::min(80, static_cast<int>(line.size()));
    if (i1 >= 1 && i1 + 1 <= width) {
        const char c = line[static_cast<std::size_t>(i1)];
        if (c == '-' || c == ' ' || c == '/' || c == ':') {
            for (int k = width; k > i1; --k)
                line[static_cast<std::size_t>(k - 1)] = line[static_cast<std::size_t>(k - 2)];
            line[static_cast<std::size_t>(i1 - 1)] = '0';
            if (i2 <= 79) ++i2;
        }
    }
    std::int32_t day = 0, year = 0;
    std::string why;
    const int st = zfmt_read_text("(I2,5X,I4)", cols(line, i1, i1 + 10), {&day, &year}, why);
    if (st != 0) {
        code = st;
        return;
    }
    std::string mname = cols(line, i1 + 3, i1 + 5);
    miuptolow(mname);
    if (year < 1900) {
        mimessage3("reaDatTim: ERROR ! year below 1900 !");
        code = 2;
        return;
    }
    const int month = month_number(mname);
    if (month == 0) {
        mimessage3("reaDatTim: ERROR ! Name of month not found");
        code = 3;
        return;
    }
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int ndays = month == 2 && year % 4 == 0 ? 29 : days[month - 1];
    if (day < 1 || day > ndays) {
        mimessage3(zfmt_string("(A,A,A,I3,A)", {"reaDatTim: ERROR !   ", mname, " has", ndays, " days"}));
        code = 4;
        return;
    }
    // The time: hours, minutes and seconds as the words that follow.
    std::int32_t hour = lt.hour, minute = lt.minute;
    double second = lt.second;
    int c = 0;
    migetword(line, i1, i2, c);
    if (c == 0) {
        readival2(line, i1, i2, hour, true, code);
        if (code != 0) return;
        migetword(line, i1, i2, c);
        minute = 0;
        second = 0.0;
        if (c == 0) {
            readival2(line, i1, i2, minute, true, code);
            if (code != 0) return;
            migetword(line, i1, i2, c);
            if (c == 0) {
                readval82(line, i1, i2, second, true, code);
                if (code != 0) return;
            }
        }
    }
    lt.year = year;
    lt.month = month;
    lt.day = day;
    lt.hour = hour;
    lt.minute = minute;
    lt.second = second;
}

void miequinox(double epoch1, double epoch2, double &jd) {
    miepochtojd(epoch2, jd);
    misetupep(epoch1, epoch2);
}
