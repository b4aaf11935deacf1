// Date and time parsers and the telescope name table.
#include <gtest/gtest.h>

#include "karven/coordinates/rec_utpar.h"
#include "karven/core/message.h"
#include "karven/core/rec_telazellim.h"
#include "karven/core/subdialog.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/mireautcdate.h"
#include "karven/input/rec_lt.h"
#include "karven/input/rec_tdhea.h"

#include "karven_fixture.h"
#include <cstring>
#include <functional>

namespace {
using DatesTest = KarvenTest;

std::string capture(const std::function<void()> &f) {
    karven_test::CaptureStdout cap;
    f();
    return cap.take();
}
} // namespace

TEST_F(DatesTest, ReadUtcDate) {
    struct Row {
        const char *text;
        int y, mo, d, h, mi;
        double s;
        int code;
        const char *out;
    };
    const Row rows[] = {
        {"2020-05-12T10:20:30.5", 2020, 5, 12, 10, 20, 30.5, 0, ""},
        {"2020-05-12T10", 2020, 5, 12, 10, 0, 0.0, 0, ""},
        {"2020-05-12T10:20", 2020, 5, 12, 10, 20, 0.0, 0, ""},
        {"2016-04-22T12:00:01.000    ", 2016, 4, 22, 12, 0, 1.0, 0, ""},
        // A date alone is that day at 0 h.
        {"2020-05-12", 2020, 5, 12, 0, 0, 0.0, 0, ""},
        {"2020/05/12", 2020, 5, 12, 0, 0, 0.0, 0, ""},
        {"2020/05/12 junk", 2020, 5, 12, -1, -1, 0.0, 1, ""},
        {"12345", 0, 0, 0, 0, 0, 0.0, 1,
         "reaUTCdate: ERROR ! Cant't read the UT date\n            Have:12345\n"},
        {"2020-0x-12T10", 2020, -1, -1, -1, -1, -1.0, 1, ""},
        {"2020-05-12T10:20:xx", 2020, 5, 12, 10, 20, -1.0, 1, ""},
    };
    for (const auto &r : rows) {
        std::string text = r.text;
        int i1 = 0, i2 = 0, code = 0;
        migetword(text, i1, i2, code);
        std::int32_t y, mo, d, h, mi;
        double s;
        const std::string out = capture([&] { mireautcdate(text, i1, i2, y, mo, d, h, mi, s, code); });
        EXPECT_EQ(y, r.y) << r.text;
        EXPECT_EQ(mo, r.mo) << r.text;
        EXPECT_EQ(d, r.d) << r.text;
        EXPECT_EQ(h, r.h) << r.text;
        EXPECT_EQ(mi, r.mi) << r.text;
        EXPECT_DOUBLE_EQ(s, r.s) << r.text;
        EXPECT_EQ(code != 0, r.code != 0) << r.text;
        if (r.code == 0 || *r.out) {
            EXPECT_EQ(out.substr(0, std::strlen(r.out)), r.out) << r.text;
        }
    }
}

TEST_F(DatesTest, DateObsToMjd) {
    double mjd = -1.0;
    int code = 0;
    midateobstomjd("2020-05-12T12:00:00.000", mjd, code);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(mjd, 58981.5);
    midateobstomjd("2016-04-22T06:00:36.000", mjd, code);
    EXPECT_NEAR(mjd, 57500.25 + 36.0 / 86400.0, 1e-10);
    midateobstomjd("2020-05-12", mjd, code);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(mjd, 58981.0);
    mjd = -1.0;
    std::string out = capture([&] { midateobstomjd("                       ", mjd, code); });
    EXPECT_EQ(code, 5);
    EXPECT_EQ(out, "dateObsToMJD: Don't have the DATE-xxx !\n");
    EXPECT_DOUBLE_EQ(mjd, -1.0);
    code = 0;
    midateobstomjd("2020-13-01T00:00:00", mjd, code); // the calendar refuses month 13
    EXPECT_EQ(code, 2);
    code = 0;
    midateobstomjd("2021-02-29T00:00:00", mjd, code);
    EXPECT_EQ(code, 3);
}

TEST_F(DatesTest, OlderDateForms) {
    struct Row {
        const char *date, *ut, *result, *out;
    };
    const Row rows[] = {
        {"980512", "10:20:30.00", "1998-05-12T10:20:30.00", ""},
        {"490512", "", "2049-05-12T00:00:00.00", ""},
        {"500512", "", "1950-05-12T00:00:00.00", ""},
        {"12 05 98", "", "1998-05-12T00:00:00.00", ""},
        {"5 05 2020", "", "2020-05-05T00:00:00.00", ""},
        {"2020 05 12", "01:02:03.45", "2020-05-12T01:02:03.45", ""},
        {"2020 05 12T11", "01:02:03.45", "2020-05-12T11", ""},
        {"2020-05-12T11:00", "01:02:03.45", "2020/05/12T11:00", ""},
        {"123 05 2020", "", "123 05 2020", "UTDstring: Don't understand the UT date 123\n"},
    };
    for (const auto &r : rows) {
        std::string date = r.date;
        date.resize(80, ' ');
        const std::string out = capture([&] { miutdstring(date, r.ut); });
        EXPECT_EQ(std::string(karven_trim(date)), r.result) << r.date;
        EXPECT_EQ(out, r.out) << r.date;
    }
}

TEST_F(DatesTest, TelescopeNames) {
    struct Row {
        const char *name;
        int before, after, status;
        const char *out;
    };
    const Row rows[] = {
        {"KRT 40m", 0, 2, 0, ""},
        {"OKEA40m", 0, 2, 0, ""},
        {"Durmont", 5, 2, 0, ""},
        {"EFFELSBERG 100m", 0, 1, 0, ""},
        {"rt", 0, 1, 0, ""},
        {"Nobeyama45m", 0, 8, 0, ""},
        {"ESO-VLT-U1", 0, 12, 0, ""},
        {"eso3", 0, 11, 0, ""},
        {"SMT", 0, 4, 0, ""},
        {"----------", 5, 5, 0, ""},
        {"Arecibo", 5, 5, 2, "getTelNr: Unknown telescope: arecibo\n"},
        {"   ", 12, 12, -1, ""},
        {"", 0, 0, -1, ""},
        {" ", -1, -1, 1, "getTelNr: Wrong telescope number !\n         (-1)\n"},
    };
    for (const auto &r : rows) {
        int first = 0, last = 0, nrtel = r.before, status = 0;
        const std::string out = capture([&] { migettelnr(r.name, first, last, nrtel, status); });
        EXPECT_EQ(nrtel, r.after) << r.name;
        EXPECT_EQ(status, r.status) << r.name;
        EXPECT_EQ(out, r.out) << r.name;
    }
}

TEST_F(DatesTest, FitsErrorPrinter) {
    const std::string out = capture([] { miprtfitserr(0); });
    EXPECT_EQ(out.substr(0, 25), "FITSIO Error Status = 0: ");
    const std::string out2 = capture([] { miprtfitserr(104); });
    EXPECT_EQ(out2.rfind("FITSIO Error Status = 104: could not open the named file", 0), 0u) << out2;
}

TEST_F(DatesTest, DateStringOfDateObs) {
    karven_text<8> ds;
    midatestr("2020-05-12T10:20:30.500", ds);
    EXPECT_EQ(ds, "20200512");
    EXPECT_EQ(karven_utpar.utyear, 2020);
    EXPECT_EQ(karven_utpar.uthour, 10);
    EXPECT_DOUBLE_EQ(karven_utpar.utsecond, 30.5);
    // A date alone: the date string, and that day at 0 h.
    midatestr("2020-05-13             ", ds);
    EXPECT_EQ(ds, "20200513");
    EXPECT_EQ(karven_utpar.utday, 13);
    EXPECT_EQ(karven_utpar.uthour, 0);
    // Not a date: the first eight characters.
    midatestr("yesterday at noon", ds);
    EXPECT_EQ(ds, "yesterda");
    EXPECT_EQ(capture([&] { midatestr("                       ", ds); }),
              "dateStr: Don't have the DATE-XXX !\n");
}

TEST_F(DatesTest, CivilDates) {
    auto read = [](std::string text, int &code) {
        text.resize(80, ' ');
        int i1 = 0, i2 = 0, c = 0;
        migetword(text, i1, i2, c);
        code = 0;
        mireadattim(text, i1, i2, code);
    };
    auto &lt = karven_lt;
    lt = {};
    lt.hour = 7;
    lt.minute = 8;
    lt.second = 9.5;
    int code = -1;
    read("5-may-2020", code); // a one-digit day; the time stays
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lt.day, 5);
    EXPECT_EQ(lt.month, 5);
    EXPECT_EQ(lt.year, 2020);
    EXPECT_EQ(lt.hour, 7);
    EXPECT_DOUBLE_EQ(lt.second, 9.5);
    read("29-FEB-2020 10", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lt.month, 2);
    EXPECT_EQ(lt.hour, 10);
    EXPECT_EQ(lt.minute, 0);
    EXPECT_DOUBLE_EQ(lt.second, 0.0);
    read("12-dec-2021 23:59:58.25", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lt.minute, 59);
    EXPECT_DOUBLE_EQ(lt.second, 58.25);
    struct Bad {
        const char *text;
        int code;
        const char *out;
    };
    const Bad bad[] = {{"29-feb-2021", 4, "reaDatTim: ERROR !   feb has 28 days\n"},
                       {"12-xyz-2020", 3, "reaDatTim: ERROR ! Name of month not found\n"},
                       {"12-may-1899", 2, "reaDatTim: ERROR ! year below 1900 !\n"},
                       {"ab-may-2020", 64, ""}};
    for (const auto &b : bad) {
        lt.day = 99;
        EXPECT_EQ(capture([&] { read(b.text, code); }), b.out) << b.text;
        EXPECT_EQ(code, b.code) << b.text;
        EXPECT_EQ(lt.day, 99) << b.text; // untouched
    }
    // now: the computer's clock.
    const std::string out = capture([&] { read("now", code); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.rfind("readattim: ZIB date   ", 0), 0u) << out;
    EXPECT_GE(lt.year, 2024);
    EXPECT_GE(lt.month, 1);
}

TEST_F(DatesTest, EquinoxAndFrontends) {
    double jd = -1.0;
    const std::string out = capture([&] { miequinox(2016.3, 2000.0, jd); });
    EXPECT_EQ(out, "");
    EXPECT_DOUBLE_EQ(jd, 2451545.0);
    EXPECT_NE(setupepoch.precm, 0.0);

    std::string fe;
    int nrrec = -1, ier = 0;
    mifrontend("TOVA-2  ", fe, nrrec, ier);
    EXPECT_EQ(fe, "TOVA-2");
    EXPECT_EQ(nrrec, 11);
    EXPECT_TRUE(karven_tdhea.tovadata);
    mifrontend("2MASS-K", fe, nrrec, ier);
    EXPECT_EQ(nrrec, 0);
    EXPECT_EQ(capture([&] { mifrontend("VARNO2 ", fe, nrrec, ier); }), "frontEnd: Unknown frontend VARNO2\n");
    EXPECT_EQ(ier, 10);
    EXPECT_EQ(nrrec, 0);

    misetaelim(2);
    EXPECT_DOUBLE_EQ(karven_telazellim.telelmx, 88.5);
    EXPECT_DOUBLE_EQ(karven_telazellim.telazmx, 465.55);
    EXPECT_EQ(capture([] { misetaelim(1); }),
              "setAElim: Do not have azim & elev limits for Effelsberg 100m\n");
    EXPECT_EQ(capture([] { misetaelim(7); }), "setAElim: Do not have azim & elev limits for telescope # 7\n");
    EXPECT_DOUBLE_EQ(karven_telazellim.telelmx, 89.9);
}
