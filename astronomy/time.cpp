#include "astronomy/time.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "astronomy/package.h"
#include "interpreter/expressions/text_values.h"
#include "system/dates.h"
#include "system/message.h"

namespace {

constexpr std::array<const char *, 12> month_names = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<int, 12> month_days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double arcsec = 4.84813681109536e-06;

bool read_int(std::string_view text, int &value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

double frac(double x) { return x - std::trunc(x); }

// Integer part of 24 f, 60 of the rest, 60 of the rest, 1000 of the rest.
void clock_of(double f, ast_date &date) {
    double h = 24.0 * f;
    date[3] = static_cast<int>(h);
    double m = 60.0 * (h - date[3]);
    date[4] = static_cast<int>(m);
    double s = 60.0 * (m - date[4]);
    date[5] = static_cast<int>(s);
    date[6] = static_cast<int>(1000.0 * (s - date[5]));
}

} // namespace

void jjdate(double jd, ast_date &date) {
    date = {};
    if (jd <= 0.0) return;
    const double a = jd + 0.5;
    const double z = std::trunc(a);
    double big_a = z;
    if (z >= 2299161.0) {
        const double alpha = std::trunc((z - 1867216.25) / 36524.25);
        big_a = z + 1.0 + alpha - std::trunc(alpha / 4.0);
    }
    const double b = big_a + 1524.0;
    const double c = std::trunc((b - 122.1) / 365.25);
    const double d = std::trunc(365.25 * c);
    const double e = std::trunc((b - d) / 30.6001);
    date[2] = static_cast<int>(b - d - std::trunc(30.6001 * e));
    date[1] = static_cast<int>(e < 13.5 ? e - 1.0 : e - 13.0);
    date[0] = static_cast<int>(date[1] > 2 ? c - 4716.0 : c - 4715.0);
    clock_of(a - z, date);
}

void datejj(const ast_date &date, double &jd) {
    jd = 0.0;
    const auto [year, month, day, hour, minute, second, milli] = date;
    if (year < -4712 || year > 3267 || month < 1 || month > 12 || day < 0 || day > 31 || hour < 0 || hour > 24 ||
        minute < 0 || minute > 60 || second < 0 || second > 60 || milli < 0 || milli > 1000)
        return;
    double y = year, m = month;
    if (month <= 2) {
        y -= 1.0;
        m += 12.0;
    }
    double b = 0.0;
    double days_of_years = 0.0;
    if (y >= 0.0) {
        const long stamp = year * 10000L + month * 100L + day;
        if (stamp > 15821014L) {
            const double century = std::trunc(y / 100.0);
            b = 2.0 - century + std::trunc(century / 4.0);
        } else if (stamp >= 15821005L) {
            return;
        }
        days_of_years = std::trunc(365.25 * y);
    } else {
        days_of_years = std::trunc(365.25 * y - 0.75);
    }
    jd = days_of_years + std::trunc(30.6001 * (m + 1.0)) + day + hour / 24.0 + minute / 1440.0 + second / 86400.0 +
         milli / 86400000.0 + 1720994.5 + b;
}

void utc(ast_date &date) {
    date = {};
    std::string text;
    zib_date(text);
    ast_date day{}, clock{};
    bool error = false;
    cdaten(text, day, error);
    if (!error) ctimen(text.size() > 12 ? std::string_view(text).substr(12, 18) : std::string_view(), clock, error);
    if (error) {
        stelo_message(seve.e, "UTC", "Error decoding '" + text + "'");
        return;
    }
    date = {day[0], day[1], day[2], clock[3], clock[4], clock[5], clock[6]};
}

void cdaten(std::string_view input, ast_date &date, bool &error) {
    std::string text(input.substr(0, std::min<std::size_t>(input.size(), 40)));
    // Upper case, leading blanks dropped, runs of blanks compacted.
    std::string compact;
    for (char c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == ' ' && (compact.empty() || compact.back() == ' ')) continue;
        compact += c;
    }
    if (!compact.empty() && compact[0] == '*') {
        ast_date now{};
        utc(now);
        date[0] = now[0];
        date[1] = now[1];
        date[2] = now[2];
        return;
    }
    for (char &c : compact)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ' && !(c >= 'A' && c <= 'Z')) c = '-';
    const auto fail = [&] {
        stelo_message(seve.e, "CDATEN", "Date conversion error");
        error = true;
    };
    const std::size_t first = compact.find('-', 1);
    if (first == std::string::npos || compact[0] == '-') return fail();
    const std::size_t second = compact.find('-', first + 1);
    if (second == std::string::npos) return fail();
    int day = 0, month = 0, year = 0;
    if (!read_int(std::string_view(compact).substr(0, first), day)) return fail();
    const std::string_view month_text = std::string_view(compact).substr(first + 1, second - first - 1);
    for (std::size_t k = 0; k < month_names.size(); ++k)
        if (month_text.size() >= 3 && month_text.substr(0, 3) == month_names[k]) month = static_cast<int>(k) + 1;
    if (month == 0 && (!read_int(month_text, month) || month < 1 || month > 12)) return fail();
    std::string_view year_text = std::string_view(compact).substr(second + 1);
    year_text = year_text.substr(0, year_text.find(' '));
    if (!read_int(year_text, year)) return fail();
    if (day > month_days[static_cast<std::size_t>(month - 1)]) return fail();
    date[0] = year;
    date[1] = month;
    date[2] = day;
}

void ctimen(std::string_view input, ast_date &time, bool &error) {
    std::string_view text = input;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text == "*") {
        ast_date now{};
        utc(now);
        for (int k = 3; k < 7; ++k) time[static_cast<std::size_t>(k)] = now[static_cast<std::size_t>(k)];
        return;
    }
    double hours = 0.0;
    bool failed = false;
    zib_sexa(text, static_cast<int>(text.size()), hours, failed);
    if (failed) {
        stelo_message(seve.e, "CTIMEN", "TIME conversion error");
        error = true;
        return;
    }
    if (!(hours >= 0.0 && hours <= 24.0)) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6f", hours);
        stelo_message(seve.e, "CTIMEN", "Invalid time " + std::string(text) + " = " + value);
        error = true;
        return;
    }
    ast_date clock{};
    clock_of(hours / 24.0, clock);
    for (int k = 3; k < 7; ++k) time[static_cast<std::size_t>(k)] = clock[static_cast<std::size_t>(k)];
}

void ndatec(const ast_date &date, std::string &text, bool &error) {
    const auto [year, month, day, h, m, s, ms] = date;
    if (month < 1 || month > 12 || day < 0 || day > 99 || year < 0 || year > 9999) {
        stelo_message(seve.e, "NDATEC", "Date conversion error");
        error = true;
        return;
    }
    char out[16];
    std::snprintf(out, sizeof out, "%02d-%s-%04d", day, month_names[static_cast<std::size_t>(month - 1)], year);
    text = out;
}

void ntimec(const ast_date &time, std::string &text, bool &error) {
    const int h = time[3], m = time[4], s = time[5], ms = time[6];
    if (h < 0 || h > 99 || m < 0 || m > 99 || s < 0 || s > 99 || ms < 0 || ms > 999) {
        stelo_message(seve.e, "NTIMEC", "TIME conversion error");
        error = true;
        return;
    }
    char out[16];
    std::snprintf(out, sizeof out, "%02d:%02d:%02d.%03d", h, m, s, ms);
    text = out;
}

void jdate_to_datetime(double jd, std::string &text, bool &error) {
    ast_date date{};
    jjdate(jd, date);
    std::string day, clock;
    ndatec(date, day, error);
    if (error) return;
    ntimec(date, clock, error);
    if (error) return;
    text = day + " " + clock;
}

double tsmg(double jd) {
    const double t = (jd - 2451545.0) / 36525.0;
    double s = 67310.54841 + 8640184.812866 * t + 0.093104 * t * t - 6.2e-6 * t * t * t + 86400.0 * frac(jd);
    s = std::fmod(s, 86400.0);
    if (s < 0.0) s += 86400.0;
    return s * 7.27220521664304e-05;
}

double oblimo(double jd) {
    const double t = (jd - 2451545.0) / 36525.0;
    return (84381.448 - 46.815 * t - 0.00059 * t * t + 0.001813 * t * t * t) * arcsec;
}

void nuta(double jd, double &dpsi, double &deps) {
    const double d = jd - 2415020.0;
    const double c = d / 36525.0;
    const double t = (jd - 2451545.0) / 365250.0;
    const auto arg = [](double degrees) { return std::fmod(degrees, 360.0) * 0.0174532925199433; };
    const double l = arg(296.104608 + 13.0649924465 * d + 0.009192 * c * c + 0.0000143 * c * c * c);
    const double lp = arg(358.475833 + 0.9856002669 * d - 0.000149 * c * c - 3.31e-6 * c * c * c);
    const double f = arg(11.250889 + 13.229350449 * d - 0.003211 * c * c - 3.41e-7 * c * c * c);
    const double dd = arg(350.737681 + 12.1907491914 * d - 0.001436 * c * c + 1.9e-6 * c * c * c);
    const double om = arg(259.183275 - 0.0529539222 * d + 0.002078 * c * c + 2e-6 * c * c * c);
    struct term {
        double argument, a, a1, b, b1;
    };
    const term terms[] = {
        {om, -171996, -1742, 92025, 89},
        {2 * om, 2062, 2, -895, 5},
        {-2 * l + 2 * f + om, 46, 0, 0, 0},
        {2 * f - 2 * dd + 2 * om, -13187, -16, 5736, -31},
        {lp, 1426, -34, 54, -1},
        {lp + 2 * f - 2 * dd + 2 * om, -517, 12, 224, -6},
        {-lp + 2 * f - 2 * dd + 2 * om, 217, -5, -95, 3},
        {2 * f - 2 * dd + om, 129, 1, -70, 0},
        {2 * l - 2 * dd, 48, 0, 0, 0},
        {2 * f + 2 * om, -2274, -2, 977, -5},
        {l, 712, 1, 0, 0},
        {2 * f + om, -386, -4, 200, 0},
        {l + 2 * f + 2 * om, -301, 0, 129, -1},
        {l - 2 * dd, -158, 0, 0, 0},
        {-l + 2 * f + 2 * om, 123, 0, -53, 0},
        {2 * dd, 63, 0, 0, 0},
        {l + om, 63, 1, 0, 0},
        {-l + om, -58, -1, 0, 0},
        {-l + 2 * f + 2 * dd + 2 * om, -59, 0, 0, 0},
        {l + 2 * f + om, -51, 0, 0, 0},
    };
    double sp = 0.0, se = 0.0;
    for (const term &x : terms) {
        sp += (x.a + x.a1 * t) * std::sin(x.argument);
        se += (x.b + x.b1 * t) * std::cos(x.argument);
    }
    dpsi = sp * arcsec / 10000.0;
    deps = se * arcsec / 10000.0;
}

void ctcheb(const double *values, int n, double *coefficients, bool &error) {
    if (n < 0 || n > 15) {
        error = true;
        return;
    }
    const double pi = 3.141592653589793;
    for (int j = 0; j <= n; ++j) {
        double sum = 0.0;
        for (int k = 0; k <= n; ++k) sum += values[k] * std::cos(j * (2 * k + 1) * pi / (2.0 * n + 2.0));
        coefficients[j] = (j == 0 ? 1.0 : 2.0) / (n + 1) * sum;
    }
}

void ftcheb(int n, const double *coefficients, double x, int nderiv, double *results, bool &error) {
    if (n < 0 || n > 15 || nderiv < 0 || nderiv > 3 || !(x >= -1.0 && x <= 1.0)) {
        error = true;
        return;
    }
    // T_j and its derivatives by the recurrences T_{j+1} = 2x T_j - T_{j-1}
    // and T'_{j+1} = 2 T_j + 2x T'_j - T'_{j-1} (and so on for higher ones).
    std::array<std::array<double, 17>, 4> t{};
    t[0][0] = 1.0;
    if (n >= 1) t[0][1] = x;
    for (int j = 1; j < n; ++j) t[0][j + 1] = 2.0 * x * t[0][j] - t[0][j - 1];
    for (int k = 1; k <= nderiv; ++k) {
        t[k][0] = 0.0;
        if (n >= 1) t[k][1] = k == 1 ? 1.0 : 0.0;
        for (int j = 1; j < n; ++j) t[k][j + 1] = 2.0 * k * t[k - 1][j] + 2.0 * x * t[k][j] - t[k][j - 1];
    }
    for (int k = 0; k <= nderiv; ++k) {
        double sum = 0.0;
        for (int j = 0; j <= n; ++j) sum += coefficients[j] * t[k][j];
        results[k] = sum;
    }
}
