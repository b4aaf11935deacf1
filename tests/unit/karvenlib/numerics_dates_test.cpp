// Read-time header corrections, dates, Julian dates and differences.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karven/analysis/julian_date.h"
#include "karven/core/numerics/dates.h"
#include "karven/core/numerics/header_corrections.h"
#include "karven/core/report.h"
#include "karven/input/rec_lt.h"
#include "karven_fixture.h"

namespace {

using DatesTest = KarvenTest;

struct CorrectTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        auto &o = karven_obslist;
        ASSERT_TRUE(o.resize_in(3));
        o.nobsin = 2;
        karven_reaopt.nrobj = 2;
        o.olprojid[1] = "---xx";
        o.ollambdastr[1] = "2000";
        o.olxposcd[1] = 1e-10;
        o.olyposcd[1] = -1e-10;
        o.olelev[1] = 45.0;
        o.olhpbwx[1] = 11.0;
        o.olhpbwy[1] = 12.5;
        o.oljd[1] = 2456789.25;
        o.olrms[1] = 0.03;
        o.olbeamsep[1] = 65.0;
        o.olwobbper[1] = 0.5;
        o.olrotcoord[1] = 1e-40;
        karven_tdhea.projid = "PRJ-07";
        karven_tdhea.lststarts = 3600;
        karven_tdhea.elstartd = 40.0;
        karven_tdhea.rotcoorod = 0;
        karven_tdhea.rotchopd = 2.5;
        karven_tdhea.hpbwx = 11.0;
        karven_tdhea.hpbwy = 11.0;
        karven_coord.xprocd = 83.6;
        karven_coord.yprocd = 22.0;
        karven_coord.epochc = 2000;
        karven_coord.epocho = 2014.4;
        karven_coord.jdobs = 2456789.25;
        karven_febe.nrps = 7;
        karven_febe.nronrp = 3;
        karven_sr.beamsepas = 65.0;
        karven_sr.wobbpers = 0.25;
    }
    std::string correct(int &flag) {
        karven_test::CaptureStdout cap;
        micorrect(12, 9, flag);
        return cap.take();
    }
};

}  // namespace

TEST_F(CorrectTest, TheEntryIsBroughtUpToDateFromTheData) {
    int flag = 0;
    EXPECT_EQ(correct(flag), "");
    const auto &o = karven_obslist;
    EXPECT_EQ(o.olnx[1], 12);
    EXPECT_EQ(o.olny[1], 9);
    EXPECT_EQ(o.olnrps[1], 7);
    EXPECT_EQ(o.olnronrp[1], 3);
    EXPECT_EQ(o.olprojid[1], "PRJ-07");
    EXPECT_EQ(o.olxposcd[1], 83.6);
    EXPECT_EQ(o.olyposcd[1], 22.0);
    EXPECT_EQ(o.ollst[1], 3600);
    EXPECT_EQ(o.olelev[1], 40.0);
    EXPECT_EQ(o.olepocho[1], 2014.4);
    EXPECT_EQ(o.olrotcoord[1], 1e-40);  // differs by no more than 1e-35
    EXPECT_EQ(o.olrotchopd[1], 2.5);
    EXPECT_EQ(flag, 0);
    // A real project id stays; an entry outside the list is not touched.
    karven_obslist.olprojid[1] = "OWN";
    correct(flag);
    EXPECT_EQ(o.olprojid[1], "OWN");
    karven_reaopt.nrobj = 3;
    karven_obslist.olnx[2] = -5;
    correct(flag);
    EXPECT_EQ(o.olnx[2], -5);
}

TEST_F(CorrectTest, PixelCorrectionsAndAnUnchangedCentre) {
    karven_febe.nronrpcor = 5;
    karven_febe.nrrefrpcor = 1;
    karven_febe.nrrefrp = 1;
    karven_reaopt.corrproj = 1;
    karven_obslist.olxposcd[1] = 83.6;
    karven_obslist.olyposcd[1] = 22.0;
    karven_obslist.olpaposcd[1] = 0;
    karven_obslist.olisyst2[1] = 1;
    int flag = 0;
    EXPECT_EQ(correct(flag), "correct: ON RP #    3 correcting to    5\n");
    EXPECT_EQ(karven_febe.nronrp, 5);
    EXPECT_EQ(karven_obslist.olnronrp[1], 5);
    EXPECT_EQ(karven_coord.isyst2, 1);
    EXPECT_EQ(flag, 0);
}

TEST_F(CorrectTest, TheListsCorrectionsApplyAsChosen) {
    auto &r = karven_reaopt;
    r.correl = 1;
    r.corrjd = true;
    r.corrhpbw = true;
    r.corrrms = true;
    r.corrwob = true;
    karven_obslist.oljd[1] = 2456790.125;
    karven_rmspar.dmean = 4;
    int flag = 0;
    EXPECT_EQ(correct(flag),
              "correct: ELEVATION corrected to  45.000 deg\n"
              "correct: JULIAN DATE corrected to 2456790.1250000\n"
              "correct: HPBWy corrected to  12.500\n"
              "correct: WOBBLER PERIOD corrected to   0.500\n");
    // The list's elevation is applied, and the entry keeps it.
    EXPECT_EQ(karven_tdhea.elstartd, 45.0);
    EXPECT_EQ(karven_obslist.olelev[1], 45.0);
    EXPECT_EQ(karven_coord.jdobs, 2456790.125);
    EXPECT_EQ(karven_tdhea.hpbwx, 11.0);
    EXPECT_EQ(karven_tdhea.hpbwy, 12.5);
    EXPECT_EQ(karven_tdhea.hpbwminorigas, 12.5);
    EXPECT_EQ(karven_tdhea.hpbwmajorigas, 0.0);
    EXPECT_EQ(karven_rmspar.drms, 0.03);
    EXPECT_EQ(karven_rmspar.dmean, 0);
    EXPECT_EQ(karven_sr.wobbpers, 0.5);
    // Both beam widths and both wobbler values.
    karven_obslist.olhpbwx[1] = 13;
    karven_obslist.olhpbwy[1] = 12;
    karven_obslist.olbeamsep[1] = 30;
    karven_obslist.olwobbper[1] = 1;
    const std::string out = correct(flag);
    EXPECT_NE(out.find("correct: HPBW corrected to  13.000  12.000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("correct: WOBBLER PAR. corrected to  30.000   1.000\n"), std::string::npos) << out;
    EXPECT_EQ(karven_tdhea.hpbwmajorigas, 13.0);
    // Only the x width, only the beam separation.
    karven_obslist.olhpbwx[1] = 14;
    karven_obslist.olbeamsep[1] = 31;
    const std::string out2 = correct(flag);
    EXPECT_NE(out2.find("correct: HPBWx corrected to  14.000\n"), std::string::npos) << out2;
    EXPECT_NE(out2.find("correct: BEAM SEP. corrected to  31.000\n"), std::string::npos) << out2;
    EXPECT_EQ(out2.find("ELEVATION"), std::string::npos) << out2;
}

TEST_F(CorrectTest, AMovedCentreNeedsTheDirectionMatrices) {
    karven_reaopt.corrproj = 1;
    karven_reaopt.corrjd = true;
    karven_obslist.olxposcd[1] = 83.7;
    karven_obslist.olyposcd[1] = 22.0;
    karven_obslist.oljd[1] = 2456790.125;
    int flag = 0;
    correct(flag);
    EXPECT_EQ(karven_coord.xprocd, 83.7);
    // Without the matrix set-up of the coordinate layer the corrections stop here.
    EXPECT_NE(flag, 0);
    EXPECT_EQ(karven_coord.jdobs, 2456789.25);
}

TEST_F(DatesTest, ElevationOffsetOfRead) {
    karven_reaopt.eleoffd = 0.5;
    std::vector<double> el{30, -99999999.5, 45, 60};
    karven_test::CaptureStdout cap;
    micorrectele(el, 3, -99999999.51, -99999999.49);
    EXPECT_EQ(cap.take(), "correctEle: Add to the elevations   0.5000 deg\n");
    EXPECT_EQ(el, (std::vector<double>{30.5, -99999999.5, 45.5, 60}));
}

TEST_F(DatesTest, LocalToUniversalTime) {
    struct row {
        karven_lt_t local;
        double zone;
        karven_lt_t universal;
    } rows[] = {
        {{1.5, 2023, 3, 1, 1, 10}, 2, {1.5, 2023, 2, 28, 23, 10}},
        {{0, 2024, 3, 1, 1, 0}, 2, {0, 2024, 2, 29, 23, 0}},
        {{0, 2100, 3, 1, 1, 0}, 2, {0, 2100, 2, 29, 23, 0}},  // no century rule
        {{0, 2023, 1, 1, 0, 30}, 1, {0, 2022, 12, 31, 23, 30}},
        {{0, 2023, 12, 31, 23, 0}, -2, {0, 2024, 1, 1, 1, 0}},
        {{0, 2023, 6, 30, 22, 0}, -3, {0, 2023, 7, 1, 1, 0}},
        {{0, 2023, 6, 10, 12, 0}, 5.5, {0, 2023, 6, 10, 7, 0}},
        {{0, 2023, 6, 10, 12, 0}, -5.9, {0, 2023, 6, 10, 17, 0}},
    };
    for (const auto &r : rows) {
        karven_lt = r.local;
        int flag = 7;
        milttout(r.zone, flag);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(std::tie(karven_ut.year, karven_ut.month, karven_ut.day, karven_ut.hour, karven_ut.minute, karven_ut.second),
                  std::tie(r.universal.year, r.universal.month, r.universal.day, r.universal.hour, r.universal.minute,
                           r.universal.second))
            << r.local.year << "-" << r.local.month << "-" << r.local.day << " " << r.zone;
    }
    karven_ut = {9, 9, 9, 9, 9, 9};
    karven_lt = {0, 1900, 1, 1, 0, 30};
    int flag = 0;
    karven_test::CaptureStdout cap;
    milttout(1, flag);
    EXPECT_EQ(cap.take(), "LTtoUT: UT year below 1900 !\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(karven_ut.year, 9);
    karven_lt = {0, 2020, 13, 1, 0, 0};
    karven_test::CaptureStdout cap2;
    milttout(1, flag);
    EXPECT_EQ(cap2.take(), "LTtoUT: Month out of range !\n");
    EXPECT_EQ(karven_ut.year, 9);
}

TEST_F(DatesTest, InterpreterDatesInFitsForm) {
    struct row { const char *in, *out; } rows[] = {
        {"12-MAY-2020 10:20:30.00", "2020-05-12T10:20:30.00"},
        {"01-SEP-1999 00:00:00.00", "1999-09-01T00:00:00.00"},
        {"31-DEC-2003 23:59:59.99", "2003-12-31T23:59:59.99"},
        {"05-JAN-2021 01:02", "2021-01-05T01:02"},
    };
    std::string field(30, ' ');
    for (const auto &r : rows) {
        std::string text(r.in);
        field = text + std::string(30 - text.size(), ' ');
        mizibtofitsdate(field);
        EXPECT_EQ(field, (std::string(r.out) + std::string(30 - std::string(r.out).size(), ' ')));
    }
    // A narrow field is cut.
    std::string narrow = "12-MAY-2020 10:20:30";
    mizibtofitsdate(narrow);
    EXPECT_EQ(narrow, "2020-05-12T10:20:30 ");
}

TEST_F(DatesTest, SiderealTimeAtJanuaryZero) {
    double st = 0;
    int flag = 0;
    mistjan0(2000, st, flag);
    EXPECT_EQ(st, 23754.8653);
    mistjan0(1987, st, flag);
    EXPECT_EQ(st, 6 * 3600 + 36 * 60 + 30.5663);
    mistjan0(2003, st, flag);
    EXPECT_EQ(st, 23819.4514);
    EXPECT_EQ(flag, 0);
    for (int year : {1986, 2004}) {
        flag = 0;
        st = -1;
        karven_test::CaptureStdout cap;
        mistjan0(year, st, flag);
        EXPECT_EQ(cap.take(), "STjan0: Only available for years 1987 to 2003\n        Requested : " +
                                  std::to_string(year) + "\n");
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(st, -1);
    }
}

TEST_F(DatesTest, ObservationDates) {
    std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0, jd = 7;
    int first = 0, last = 0, flag = 0;
    const std::string line = "DATE-OBS  2020-05-12T10:20:30.5";
    last = 8;  // after the keyword
    midateobs2(line, first, last, year, month, day, hour, minute, second, jd, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(year, 2020);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(day, 12);
    EXPECT_EQ(hour, 10);
    EXPECT_EQ(minute, 20);
    EXPECT_EQ(second, 30.5);
    EXPECT_EQ(jd, miutdtojd(12, 5, 2020, 10, 20, 30.5));
    // No word left.
    jd = 7;
    first = last = 0;
    const std::string blank(40, ' ');
    karven_test::CaptureStdout cap;
    midateobs2(blank, first, last, year, month, day, hour, minute, second, jd, flag);
    EXPECT_EQ(cap.take(), "dateObs2: Don't have the DATE-XXX !\n");
    EXPECT_EQ(flag, 5);
    EXPECT_EQ(jd, 7);
}

TEST_F(DatesTest, JulianDates) {
    EXPECT_EQ(miutdtojd(1, 1, 2000, 12, 0, 0.0), 2451545.0);
    EXPECT_EQ(miutdtojd(17, 11, 1858, 0, 0, 0.0), 2400000.5);
    EXPECT_EQ(miutdtojd(1, 3, 2000, 0, 0, 0.0) - miutdtojd(29, 2, 2000, 0, 0, 0.0), 1.0);
    EXPECT_EQ(miutdtojd(10, 6, 2011, 0, 0, 43200.0), miutdtojd(10, 6, 2011, 12, 0, 0.0));
    EXPECT_EQ(miutdtojd(15, 10, 1582, 0, 0, 0.0) - miutdtojd(4, 10, 1582, 0, 0, 0.0), 1.0);
    EXPECT_EQ(miutdtojd(20, 3, 1582, 0, 0, 0.0), 2298961.5);
    EXPECT_DOUBLE_EQ(miutdtojd(12, 5, 2020, 10, 20, 30.0), 2458981.5 + (10 + 20 / 60.0 + 30 / 3600.0) / 24);
}

TEST_F(DatesTest, SuccessiveDifferences) {
    const std::vector<double> x{1, 2, 4, 7, 11, 16, 22, 29, 37, 46};
    std::vector<double> dx(10, 0.0);
    int ier = 0;
    midiff2(x, 0, 9, dx, ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(dx, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    std::fill(dx.begin(), dx.end(), -1);
    midiff2(x, 3, 1, dx, ier);
    EXPECT_EQ(dx[0], 4);
    EXPECT_EQ(dx[1], -1);
    {
        karven_test::CaptureStdout cap;
        midiff2(x, 0, 10, dx, ier);
        EXPECT_EQ(cap.take(), "diff2: Dimension ERROR !\n" +
                                  zfmt_string("*", {"      available", 10, " required", 11}) + "\n");
        EXPECT_EQ(ier, 1);
        EXPECT_EQ(dx[0], 4);
    }
    {
        ier = 0;
        karven_test::CaptureStdout cap;
        midiff2(x, 0, 0, dx, ier);
        EXPECT_EQ(cap.take(), "diff2: ERROR ! nDat = 1\n");
        EXPECT_EQ(ier, 2);
    }
    ier = 1;
    midiff2(x, 0, 2, dx, ier);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(dx[0], 4);
}
