#include "karven/core/numerics/dates.h"

#include <array>
#include <cmath>
#include <iostream>

#include "karven/analysis/julian_date.h"
#include "karven/core/fields.h"
#include "karven/core/message.h"
#include "karven/core/report.h"
#include "karven/core/subdialog.h"
#include "karven/input/mireautcdate.h"
#include "karven/input/rec_lt.h"

void midateobs2(std::string_view line, int &first, int &last, std::int32_t &year, std::int32_t &month,
                std::int32_t &day, std::int32_t &hour, std::int32_t &minute, double &second, double &jd, int &flag) {
    int status = 0;
    migetword(line, first, last, status);
    if (status != 0) {
        mimessage3("dateObs2: Don't have the DATE-XXX !");
        flag = status;
        return;
    }
    int error = 0;
    mireautcdate(line, first, last, year, month, day, hour, minute, second, error);
    if (error != 0) {
        flag = error;
        return;
    }
    jd = miutdtojd(day, month, year, hour, minute, second);
}

void milttout(double zone, int &flag) {
    std::array<int, 12> length{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (karven_lt.year % 4 == 0) length[1] = 29;
    if (karven_lt.month < 1 || karven_lt.month > 12) {
        std::cout << "LTtoUT: Month out of range !" << std::endl;
        flag = 1;
        return;
    }
    std::int32_t year = karven_lt.year, month = karven_lt.month, day = karven_lt.day;
    std::int32_t hour = karven_lt.hour - static_cast<std::int32_t>(std::trunc(zone));
    if (hour < 0) {
        hour += 24;
        if (--day < 1) {
            if (--month < 1) {
                month = 12;
                --year;
            }
            day = length[static_cast<std::size_t>(month - 1)];
        }
    }
    if (hour > 23) {
        hour -= 24;
        if (++day > length[static_cast<std::size_t>(month - 1)]) {
            day -= length[static_cast<std::size_t>(month - 1)];
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    if (year < 1900) {
        std::cout << "LTtoUT: UT year below 1900 !" << std::endl;
        flag = 1;
        return;
    }
    karven_ut = {karven_lt.second, year, month, day, hour, karven_lt.minute};
    flag = 0;
}

void mizibtofitsdate(std::span<char> text) {
    static constexpr std::array<std::string_view, 12> months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::string_view in = karven_field_text(text);
    auto at = [&](std::size_t column) { return column <= in.size() ? in[column - 1] : ' '; };
    std::array<char, 24> out;
    out.fill(' ');
    for (std::size_t i = 0; i < 4; ++i) out[i] = at(8 + i);
    out[4] = '-';
    const std::string_view name = in.size() >= 6 ? in.substr(3, 3) : std::string_view();
    int number = 0;
    for (std::size_t m = 0; m < months.size(); ++m)
        if (months[m] == name) number = static_cast<int>(m) + 1;
    out[5] = static_cast<char>('0' + number / 10);
    out[6] = static_cast<char>('0' + number % 10);
    out[7] = '-';
    out[8] = at(1);
    out[9] = at(2);
    out[10] = 'T';
    // Result columns 12 .. L - 1 take text columns 13 .. L.
    for (std::size_t c = 13; c <= in.size() && c - 1 <= out.size(); ++c) out[c - 2] = in[c - 1];
    karven_fill(text, std::string_view(out.data(), out.size()));
}

void mistjan0(std::int32_t year, double &sidereal_time, int &flag) {
    static constexpr std::array<double, 17> seconds{
        23790.5663, 23733.6021, 23913.2117, 23856.2348, 23799.1554, 23741.977,  23921.26,   23863.8727, 23806.3495,
        23748.7519, 23927.6754, 23870.0294, 23812.3995, 23754.8653, 23933.9959, 23876.6711, 23819.4514};
    if (year < 1987 || year > 2003) {
        mimessage3("STjan0: Only available for years 1987 to 2003");
        karven_report_line("(A,I4)", {"        Requested : ", year});
        flag = 1;
        return;
    }
    sidereal_time = seconds[static_cast<std::size_t>(year - 1987)];
}
