// Dates: day numbers, text forms, MJD conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "system/dates.h"
#include "test_support.h"

namespace {

int datj(int d, int m, int y) {
    int date = 0;
    zun_datj(d, m, y, date);
    return date;
}

TEST(Dates, DayNumbersAndRoundTrip) {
    EXPECT_EQ(datj(27, 8, 2024), 0);
    EXPECT_EQ(datj(28, 8, 2024), 1);
    EXPECT_EQ(datj(1, 1, 2026), 492);
    EXPECT_EQ(datj(1, 1, 2000), -9005);
    // Clamping: 31 Feb 2023 is 28 Feb, month 0 is January, month 13 December.
    EXPECT_EQ(datj(31, 2, 2023), datj(28, 2, 2023));
    EXPECT_EQ(datj(29, 2, 2024), datj(28, 2, 2024) + 1);
    EXPECT_EQ(datj(5, 0, 2025), datj(5, 1, 2025));
    EXPECT_EQ(datj(40, 13, 2025), datj(31, 12, 2025));
    EXPECT_EQ(datj(-3, 3, 2025), datj(1, 3, 2025));

    int d, m, y;
    const int first = datj(1, 1, 1915), last = datj(31, 12, 2134);
    int expect_d = 1, expect_m = 1, expect_y = 1915;
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int date = first; date <= last; ++date) {
        zun_jdat(date, d, m, y);
        ASSERT_EQ(d, expect_d) << date;
        ASSERT_EQ(m, expect_m) << date;
        ASSERT_EQ(y, expect_y) << date;
        ASSERT_EQ(datj(d, m, y), date);
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        if (++expect_d > len[expect_m - 1] + (expect_m == 2 && leap)) {
            expect_d = 1;
            if (++expect_m > 12) expect_m = 1, ++expect_y;
        }
    }
}

TEST(Dates, TextForms) {
    int date = 77;
    bool error = true;
    zun_fromdate("27-AUG-2024", date, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(date, 0);
    zun_fromdate("05-jan-2026", date, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(date, 496);
    zun_fromdate(" 5-JAN-2026", date, error);
    EXPECT_EQ(date, 496);
    zun_fromdate("*", date, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(date, 496);
    zun_fromdate("05-JAN-26", date, error);
    EXPECT_FALSE(error);
    int d, m, y;
    zun_jdat(date, d, m, y);
    EXPECT_EQ(y, 26);
    for (const char *bad : {"5-JAN-2026", "05-XYZ-2026", "", "ab-JAN-2026"}) {
        karven_test::CaptureStdout out;
        date = 5;
        error = false;
        zun_fromdate(bad, date, error);
        EXPECT_TRUE(error) << bad;
        EXPECT_EQ(date, 5);
        EXPECT_NE(out.take().find("Date conversion error"), std::string::npos);
    }

    std::string text;
    error = false;
    zun_todate(-9005, text, error);
    EXPECT_EQ(text, "01-JAN-2000");
    EXPECT_FALSE(error);
    zun_toyyyymmdd(492, text, error);
    EXPECT_EQ(text, "20260101");
    zun_fromyyyymmdd("20240828", date, error);
    EXPECT_EQ(date, 1);
    zun_fromyyyymmdd("2024x828", date, error);
    EXPECT_TRUE(error);

    error = true;
    zun_toisodate(0, text, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(text, "2024-08-27");
    error = false;
    zun_isodate("2024-02-31", date, error);
    EXPECT_EQ(date, datj(29, 2, 2024));
    zun_isodate("*", date, error);
    EXPECT_EQ(date, datj(29, 2, 2024));
    EXPECT_FALSE(error);

    text = "05-mar-2026";
    zundate_to_isodate(text, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(text, "2026-03-05");
    text = "2026- 3- 5";
    isodate_to_zundate(text, error);
    EXPECT_EQ(text, "2026-03-05");
    {
        karven_test::CaptureStdout out;
        text = "05-XXX-2026";
        zundate_to_isodate(text, error);
        EXPECT_TRUE(error);
        EXPECT_EQ(text, "05-XXX-2026");
        EXPECT_NE(out.take().find("Wrong Date format, ISO conversion error"), std::string::npos);
    }
}

TEST(Dates, ModifiedJulianDates) {
    double mjd = -1;
    int status = -1;
    struct c {
        int y, m, d, status;
        double mjd;
    } cases[] = {
        {2024, 8, 27, 0, 60549}, {2023, 2, 29, 3, 60004}, {1900, 2, 29, 3, 15079},
        {2000, 2, 29, 0, 51603}, {1858, 11, 17, 0, 0},
    };
    for (const auto &k : cases) {
        zun_gregorian2mjd(k.y, k.m, k.d, mjd, status);
        EXPECT_EQ(status, k.status) << k.y << "-" << k.m << "-" << k.d;
        EXPECT_EQ(mjd, k.mjd) << k.y << "-" << k.m << "-" << k.d;
    }
    mjd = 7;
    zun_gregorian2mjd(2024, 13, 1, mjd, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(mjd, 7);
    zun_gregorian2mjd(-4700, 1, 1, mjd, status);
    EXPECT_EQ(status, 1);

    int y, m, d;
    bool error = false;
    zun_mjd2gregorian(60549.7, y, m, d, error);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240827);
    zun_mjd2gregorian(51603, y, m, d, error);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20000229);

    std::string text;
    zun_mjd2isodate(60549.5, text, error);
    EXPECT_EQ(text, "2024-08-27T12:00:00.000000000");
    // Rounding up to 24 h carries into the next day.
    zun_mjd2isodate(1.0 - 1e-15, text, error);
    EXPECT_EQ(text, "1858-11-18T00:00:00.000000000");
    zun_mjd2isodate(-0.75, text, error);
    EXPECT_EQ(text, "1858-11-16T06:00:00.000000000");
    error = true;
    text = "kept";
    zun_mjd2isodate(60549.5, text, error);
    EXPECT_EQ(text, "kept");

    error = false;
    zun_isodate2mjd("2024-08-27T06:00:00.000", mjd, error);
    EXPECT_FALSE(error);
    EXPECT_DOUBLE_EQ(mjd, 60549.25);
    zun_isodate2mjd("2024-08-27T06:30:36", mjd, error);
    EXPECT_DOUBLE_EQ(mjd, 60549.0 + (6 + (30 + 36 / 60.0) / 60.0) / 24.0);
    {
        karven_test::CaptureStdout out;
        mjd = 1;
        zun_isodate2mjd("2023-02-29T00:00:00", mjd, error);
        EXPECT_TRUE(error);
        EXPECT_EQ(mjd, 1);
        EXPECT_NE(out.take().find("Can not translate string to MJD: 2023-02-29T00:00:00"), std::string::npos);
    }

    zun_zunut2mjd(0, M_PI / 2, mjd);
    EXPECT_DOUBLE_EQ(mjd, 60549.25);
    int date = 9;
    double ut = 0;
    zun_mjd2zunut(60549.25, date, ut, error);
    EXPECT_EQ(date, 0);
    EXPECT_DOUBLE_EQ(ut, M_PI / 2);
}

TEST(Dates, CurrentDate) {
    std::string a, b;
    zib_date(a);
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a[2], '-');
    EXPECT_EQ(a[6], '-');
    EXPECT_EQ(a[11], ' ');
    int today = 0, parsed = 0;
    bool error = false;
    zib_zundate(today);
    zun_fromdate(a.substr(0, 11), parsed, error);
    EXPECT_FALSE(error);
    EXPECT_LE(std::abs(parsed - today), 1); // midnight may pass between the calls
    zib_isodate(b);
    ASSERT_EQ(b.size(), 23u);
    EXPECT_EQ(b[10], 'T');
    EXPECT_EQ(b[19], '.');
}

} // namespace
