// Calendar, clock and Earth-orientation routines of the astronomy package.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <erfa.h>

#include "astronomy/time.h"
#include "system/message.h"

namespace {

std::vector<std::string> said;

TEST(SteloTime, CalendarRoundTripsAndTheReform) {
    double jd = -1.0;
    datejj({2000, 1, 1, 12, 0, 0, 0}, jd);
    EXPECT_EQ(jd, 2451545.0);
    std::string text;
    bool error = false;
    jdate_to_datetime(2451545.0, text, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(text, "01-JAN-2000 12:00:00.000");

    double before = 0, reformed = 0, skipped = -1;
    datejj({1582, 10, 4, 0, 0, 0, 0}, before);
    datejj({1582, 10, 15, 0, 0, 0, 0}, reformed);
    datejj({1582, 10, 10, 0, 0, 0, 0}, skipped);
    EXPECT_EQ(reformed - before, 1.0);
    EXPECT_EQ(skipped, 0.0);
    datejj({2000, 13, 1, 0, 0, 0, 0}, jd);
    EXPECT_EQ(jd, 0.0);

    // Against ERFA's calendar over both calendars and negative years.
    for (int year : {-4000, -1, 0, 1, 1000, 1582, 1600, 1900, 1999, 2024, 2100, 3000})
        for (int month : {1, 2, 3, 7, 12}) {
            if (year == 1582 && month == 12) continue;
            double ours = 0;
            datejj({year, month, 28, 6, 0, 0, 0}, ours);
            double d1 = 0, d2 = 0;
            if (eraCal2jd(year, month, 28, &d1, &d2) == 0 && year > 1582) {
                EXPECT_NEAR(ours, d1 + d2 + 0.25, 1e-8) << year << "-" << month;
            }
            ast_date back{};
            jjdate(ours, back);
            EXPECT_EQ(back, (ast_date{year, month, 28, 6, 0, 0, 0})) << year << "-" << month;
        }
    ast_date zero{};
    jjdate(-5.0, zero);
    EXPECT_EQ(zero, ast_date{});
}

TEST(SteloTime, DateAndTimeTexts) {
    struct row {
        const char *text;
        bool ok;
        ast_date date;
    };
    const row dates[] = {{"1/jan/2000", true, {2000, 1, 1}},      {"01-JAN-2000", true, {2000, 1, 1}},
                         {"29-FEB-2001", true, {2001, 2, 29}},    {"31-FEB-2000", false, {}},
                         {"5-12-1999 10:00", true, {1999, 12, 5}}, {"5-13-1999", false, {}},
                         {"JAN-2000", false, {}},                  {"12", false, {}},
                         {"-1-JAN-2000", false, {}}};
    for (const row &r : dates) {
        ast_date d{};
        bool error = false;
        cdaten(r.text, d, error);
        EXPECT_EQ(error, !r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(d, r.date) << r.text;
        }
    }
    ast_date t{};
    bool error = false;
    ctimen("12:30:15.5", t, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(t[3], 12);
    EXPECT_EQ(t[4], 30);
    EXPECT_EQ(t[5], 15);
    EXPECT_NEAR(t[6], 500, 1);
    said.clear();
    qmessage_set_listener_for_tests([](int, int, std::string_view routine, std::string_view text) {
        said.push_back(std::string(routine) + " " + std::string(text));
    });
    ctimen("25:00", t, error);
    EXPECT_TRUE(error);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("CTIMEN Invalid time 25:00 = 25", 0), 0u) << said[0];
    qmessage_set_listener_for_tests(nullptr);

    std::string text;
    error = false;
    ndatec({12345, 1, 1}, text, error);
    EXPECT_TRUE(error);
    error = false;
    ntimec({0, 0, 0, 9, 5, 7, 42}, text, error);
    EXPECT_EQ(text, "09:05:07.042");
}

TEST(SteloTime, EarthOrientationAgainstErfa) {
    for (double jd = 2415020.5; jd < 2488070.0; jd += 1234.567) {
        EXPECT_NEAR(tsmg(jd), eraGmst82(jd, 0.0), 1e-9) << jd;
        EXPECT_NEAR(oblimo(jd), eraObl80(jd, 0.0), 1e-12) << jd;
        double dpsi = 0, deps = 0, ep = 0, ee = 0;
        nuta(jd, dpsi, deps);
        eraNut80(jd, 0.0, &ep, &ee);
        EXPECT_NEAR(dpsi, ep, 0.1 * 4.84813681109536e-06) << jd;
        EXPECT_NEAR(deps, ee, 0.1 * 4.84813681109536e-06) << jd;
    }
}

TEST(SteloTime, ChebyshevFitAndDerivatives) {
    const int n = 8;
    double values[n + 1], c[n + 1];
    const double pi = 3.141592653589793;
    for (int k = 0; k <= n; ++k) values[k] = std::exp(std::cos((2 * k + 1) * pi / (2.0 * n + 2.0)));
    bool error = false;
    ctcheb(values, n, c, error);
    ASSERT_FALSE(error);
    double r[4];
    ftcheb(n, c, 0.3, 3, r, error);
    ASSERT_FALSE(error);
    for (double v : r) EXPECT_NEAR(v, std::exp(0.3), 1e-5);
    ftcheb(n, c, 1.5, 0, r, error);
    EXPECT_TRUE(error);
    error = false;
    ctcheb(values, 16, c, error);
    EXPECT_TRUE(error);
}

} // namespace
