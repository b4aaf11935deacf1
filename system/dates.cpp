// Dates: day numbers, their text forms, Modified Julian Dates and the
// current date.
#include "system/dates.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "system/message.h"
#include "system/text.h"

namespace {

constexpr int days_before[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr char month_names[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
constexpr double two_pi = 2.0 * M_PI;

// Leap day of a year (0 or 1) as the day count gives it.
int leap_day(int year) { return zun_julda(year + 1) - zun_julda(year) - 365; }

// Reads an integer from columns first..first+width-1 (1-based) of text, the
// way a fixed-column integer field is read: blanks are ignored, an optional
// sign, digits; a blank field is 0. Columns beyond the text are blanks.
bool read_int_columns(std::string_view text, int first, int width, int &value) {
    long long v = 0;
    bool digits = false, sign_seen = false, negative = false;
    for (int c = first; c < first + width; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        const char ch = i < text.size() ? text[i] : ' ';
        if (ch == ' ') continue;
        if ((ch == '+' || ch == '-') && !digits && !sign_seen) {
            sign_seen = true;
            negative = ch == '-';
            continue;
        }
        if (ch < '0' || ch > '9') return false;
        digits = true;
        v = v * 10 + (ch - '0');
        if (v > 2147483647LL) return false;
    }
    if (sign_seen && !digits) return false;
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// Month number (1..12) of a three-letter name in any case; 0 when unknown.
int month_of(std::string_view text, int first) {
    std::string name;
    for (int c = first; c < first + 3; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        name += i < text.size() ? text[i] : ' ';
    }
    zib_upper(name);
    for (int m = 0; m < 12; ++m)
        if (name == std::string_view(month_names + 3 * m, 3)) return m + 1;
    return 0;
}

// An integer with at least `digits` digits (zero-padded) in exactly `width`
// columns, or stars when it does not fit.
std::string int_field(long long v, int width, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", digits + (v < 0 ? 1 : 0), v);
    std::string s = buf;
    if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// The date fields of the three text layouts, read by fixed columns.
enum class layout { dd_mmm_yyyy, yyyymmdd, iso };

bool read_fields(std::string_view text, layout l, int &year, int &month, int &day) {
    switch (l) {
    case layout::dd_mmm_yyyy:
        month = month_of(text, 4);
        return read_int_columns(text, 1, 2, day) && month != 0 && read_int_columns(text, 8, 4, year);
    case layout::yyyymmdd:
        return read_int_columns(text, 1, 4, year) && read_int_columns(text, 5, 2, month) &&
               read_int_columns(text, 7, 2, day);
    case layout::iso:
        return read_int_columns(text, 1, 4, year) && read_int_columns(text, 6, 2, month) &&
               read_int_columns(text, 9, 2, day);
    }
    return false;
}

bool is_star(std::string_view text) { return text.substr(0, static_cast<std::size_t>(lenc(text))) == "*"; }

bool year_fits(int year) { return year >= 0 && year <= 9999; }

std::string iso_text(int year, int month, int day) {
    return int_field(year, 4, 4) + "-" + int_field(month, 2, 2) + "-" + int_field(day, 2, 2);
}

void date_message(std::string_view text) { qsys_message(seve.e, "DATE", text); }

} // namespace

int zun_julda(int year) {
    const int y = year - 1;
    // Formed in 4-byte floating point and truncated.
    const float v = 365.0f * static_cast<float>(year - 2026) + static_cast<float>(y / 4) +
                    static_cast<float>(y / 400) - static_cast<float>(y / 100);
    return static_cast<int>(v);
}

void zun_datj(int day, int month, int year, int &date) {
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    if (day < 1) day = 1;
    const int leap = leap_day(year);
    const int length = month == 2 ? 28 + leap : days_before[month] - days_before[month - 1];
    if (day > length) day = length;
    date = zun_julda(year) + days_before[month - 1] + (month > 2 ? leap : 0) + day;
}

void zun_jdat(int date, int &day, int &month, int &year) {
    year = date / 365 + 2025;
    int d;
    for (;;) {
        d = date - zun_julda(year);
        if (d <= 0)
            --year;
        else if (d >= 367 || (d == 366 && leap_day(year) == 0))
            ++year;
        else
            break;
    }
    const int leap = leap_day(year);
    for (int m = 12; m >= 1; --m) {
        const int rest = d - days_before[m - 1] - (m > 2 ? leap : 0);
        if (rest > 0) {
            month = m;
            day = rest;
            return;
        }
    }
    month = 1;
    day = d;
}

void zun_fromdate(std::string_view text, int &date, bool &error) {
    error = false;
    if (is_star(text)) return;
    int day, month, year;
    if (!read_fields(text, layout::dd_mmm_yyyy, year, month, day)) {
        date_message("Date conversion error");
        error = true;
        return;
    }
    zun_datj(day, month, year, date);
}

void zun_todate(int date, std::string &text, bool &error) {
    int day, month, year;
    zun_jdat(date, day, month, year);
    text = int_field(day, 2, 2) + "-" + std::string(month_names + 3 * (month - 1), 3) + "-" +
           int_field(year, 4, 4);
    if (!year_fits(year)) error = true;
}

void zun_fromyyyymmdd(std::string_view text, int &date, bool &error) {
    int year, month, day;
    if (!read_fields(text, layout::yyyymmdd, year, month, day)) {
        error = true;
        return;
    }
    zun_datj(day, month, year, date);
}

void zun_toyyyymmdd(int date, std::string &text, bool &error) {
    int day, month, year;
    zun_jdat(date, day, month, year);
    text = int_field(year, 4, 4) + int_field(month, 2, 2) + int_field(day, 2, 2);
    if (!year_fits(year)) error = true;
}

void zun_isodate(std::string_view text, int &date, bool &error) {
    if (is_star(text)) return;
    int year, month, day;
    if (!read_fields(text, layout::iso, year, month, day)) {
        date_message("Wrong ISO Date format, conversion error");
        error = true;
        return;
    }
    zun_datj(day, month, year, date);
}

void zun_toisodate(int date, std::string &text, bool &error) {
    error = false;
    int day, month, year;
    zun_jdat(date, day, month, year);
    text = iso_text(year, month, day);
    if (!year_fits(year)) {
        date_message("Unable to write ISO Date format");
        error = true;
    }
}

void zundate_to_isodate(std::string &text, bool &error) {
    error = false;
    int day, month, year;
    if (!read_fields(text, layout::dd_mmm_yyyy, year, month, day)) {
        date_message("Wrong Date format, ISO conversion error");
        error = true;
        return;
    }
    if (!year_fits(year) || day < 0 || day > 99) {
        date_message("Unable to write ISO Date format");
        error = true;
        return;
    }
    text = iso_text(year, month, day);
}

void isodate_to_zundate(std::string &text, bool &error) {
    error = false;
    int year, month, day;
    if (!read_fields(text, layout::iso, year, month, day)) {
        date_message("Wrong ISO Date format, conversion error");
        error = true;
        return;
    }
    if (!year_fits(year) || month < 0 || month > 99 || day < 0 || day > 99) {
        date_message("Unable to write ISO Date format");
        error = true;
        return;
    }
    text = iso_text(year, month, day);
}

void zun_gregorian2mjd(int year, int month, int day, double &mjd, int &status) {
    if (year < -4699) {
        status = 1;
        return;
    }
    if (month < 1 || month > 12) {
        status = 2;
        return;
    }
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int length = lengths[month - 1];
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) length = 29;
    status = (day < 1 || day > length) ? 3 : 0;
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long m = month;
    const long long v = 1461 * (y + 4712) / 4 + (306 * ((m + 9) % 12) + 5) / 10 -
                        (3 * ((y + 4900) / 100)) / 4 + day - 2399904;
    mjd = static_cast<double>(v);
}

void zun_mjd2gregorian(double mjd, int &year, int &month, int &day, bool & /*error*/) {
    const long long j = static_cast<long long>(std::floor(mjd)) + 2400001;
    long long l = j + 68569;
    const long long n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const long long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long long k = 80 * l / 2447;
    day = static_cast<int>(l - 2447 * k / 80);
    l = k / 11;
    month = static_cast<int>(k + 2 - 12 * l);
    year = static_cast<int>(100 * (n - 49) + i + l);
}

void zun_isodate2mjd(std::string_view text, double &mjd, bool &error) {
    int year, month, day, status = 0;
    double date_mjd = 0;
    auto fail = [&] {
        qsys_message(seve.e, "ISODATE2MJD",
                     "Can not translate string to MJD: " + std::string(text.substr(0, static_cast<std::size_t>(lenc(text)))));
        error = true;
    };
    if (!read_fields(text, layout::iso, year, month, day)) {
        fail();
        return;
    }
    zun_gregorian2mjd(year, month, day, date_mjd, status);
    if (status != 0) {
        fail();
        return;
    }
    int hours = 0, minutes = 0;
    double seconds = 0;
    std::string sec_text;
    if (text.size() >= 18) sec_text = std::string(text.substr(17, 6));
    const std::size_t sec_len = static_cast<std::size_t>(lenc(sec_text));
    const std::size_t sec_start = sec_text.find_first_not_of(' ');
    bool ok = read_int_columns(text, 12, 2, hours) && read_int_columns(text, 15, 2, minutes);
    if (ok && sec_start != std::string::npos && sec_start < sec_len) {
        const std::string number = sec_text.substr(sec_start, sec_len - sec_start);
        char *end = nullptr;
        seconds = std::strtod(number.c_str(), &end);
        ok = end == number.c_str() + number.size();
    }
    if (!ok) {
        // Time columns that are not numbers: refused rather than guessed.
        fail();
        return;
    }
    mjd = date_mjd + (hours + (minutes + seconds / 60.0) / 60.0) / 24.0;
}

void zun_mjd2isodate(double mjd, std::string &text, bool &error) {
    if (error) return;
    double day_mjd = std::floor(mjd);
    const double fraction = mjd - day_mjd;
    std::string time;
    rad2sexa(fraction * two_pi, 24, time, 19, std::nullopt, true);
    if (time.compare(0, 3, "24:") == 0) {
        // Rounded up to the end of the day: it is 0 h of the next day.
        time.replace(0, 2, "00");
        day_mjd += 1;
    }
    int year, month, day;
    zun_mjd2gregorian(day_mjd, year, month, day, error);
    text = int_field(year, 4, 1) + "-" + int_field(month, 2, 2) + "-" + int_field(day, 2, 2) + "T" +
           time;
    text.resize(static_cast<std::size_t>(lenc(text)));
}

void zun_zunut2mjd(int date, double ut, double &mjd) {
    mjd = static_cast<double>(date) + zun_mjd_offset + ut / two_pi;
}

void zun_mjd2zunut(double mjd, int &date, double &ut, bool & /*error*/) {
    const double day = std::floor(mjd);
    date = static_cast<int>(day) - zun_mjd_offset;
    ut = (mjd - day) * two_pi;
}

void zib_date(std::string &text) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d-%.3s-%04d %02d:%02d:%02d", t.tm_mday,
                  month_names + 3 * t.tm_mon, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    text = buf;
}

void zib_isodate(std::string &text) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm t{};
    gmtime_r(&ts.tv_sec, &t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06ld", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ts.tv_nsec / 1000);
    text.assign(buf, 23);
}

void zib_zundate(int &date) {
    const std::time_t now = std::time(nullptr);
    // 1 January 1970 is MJD 40587.
    date = static_cast<int>(now / 86400) + 40587 - zun_mjd_offset;
}
