// CONVERT, MODIFY and PRECESS on small position buffers.
#include <gtest/gtest.h>

#include <erfa.h>
#include <star/pal.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "interpreter/core/command_parser.h"
#include "interpreter/core/prompt.h"
#include "karven/coordinates/astrometry.h"
#include "karven/coordinates/epochs.h"
#include "karven/coordinates/spherical.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/dispatch.h"
#include "karven/core/languages.h"
#include "karven_fixture.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;
constexpr double arcsec = pi / 648000.0;
constexpr double blank = -99999999.5;

struct CommandsTest : KarvenTest {
    std::vector<double> x_, y_, st_;
    std::string line_;

    void SetUp() override {
        KarvenTest::SetUp();
        karven_test::CaptureStdout quiet;
        load_karven();
    }
    // Runs a command of the main language; returns what it printed, the
    // status in status.
    std::string run(const std::string &text, int &status) {
        line_ = "OLVU\\" + text;
        int n = static_cast<int>(line_.size());
        std::string command;
        bool error = false;
        karven_test::CaptureStdout cap;
        zib_find(command, line_, n, error);
        EXPECT_FALSE(error) << text;
        line_.resize(static_cast<std::size_t>(n));
        const std::string name = text.substr(0, text.find(' '));
        karven_run(line_, name, error);
        status = karven_status.stat;
        return cap.take();
    }
    // Position data: nurps receiver pixels of n samples after lhead header
    // values, in the view of the current data.
    void positions(std::vector<double> x, std::vector<double> y, int nurps, int lhead, int system, int kind,
                   double x0, double y0, int nrf = 1) {
        x_ = std::move(x);
        y_ = std::move(y);
        auto &p = karven_dpointers;
        p.dsyxoff8 = x_;
        p.dsyyoff8 = y_;
        p.dimdsyxoff8 = static_cast<std::int32_t>(x_.size());
        p.dimdsyyoff8 = static_cast<std::int32_t>(y_.size());
        p.ndt = static_cast<std::int32_t>(x_.size()) - lhead;
        p.ndrp = p.ndt / nurps;
        p.nd = p.ndrp;
        karven_febe.nurps = nurps;
        auto &d = karven_defs;
        d.irdat = 1;
        d.nrf = nrf;
        d.lhead = lhead;
        auto &c = karven_coord;
        c.isyst2 = system;
        c.isyst1 = system == 0 || system == 2 ? 0 : (system == 1 ? 1 : 2);
        c.kor = kind;
        c.xprocd = x0;
        c.yprocd = y0;
        c.xpro = x0 * 3600.0;
        c.ypro = y0 * 3600.0;
        c.unitfact = 1.0;
        c.epochc = 2000.0;
        c.jdc = 2451545.0;
    }
};

double sep(double a1, double d1, double a2, double d2) {
    return std::acos(std::clamp(std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2),
                                -1.0, 1.0));
}

} // namespace

TEST_F(CommandsTest, ConvertRefusals) {
    int status = 0;
    EXPECT_EQ(run("CONVERT", status), "optnCNV: Read or create the data first\n");
    EXPECT_EQ(status, 1);
    positions({10, 20}, {1, 2}, 1, 0, 1, 2, 10.0, 20.0);
    const std::vector<double> x = x_, y = y_;
    struct { const char *line; int status; const char *out; } rows[] = {
        {"CONVERT XY FOO", 1, "convXY: Unknown argument FOO\n"},
        {"CONVERT XY PO", 11, "convXY: Coordinates of CENTRE POSITION absent !\n"},
        {"CONVERT XY EPOCH -1", 1, "convXY: EPOCH < 0 ?\n"},
        {"CONVERT XY EPOCH", 999, nullptr},
    };
    for (const auto &r : rows) {
        const std::string out = run(r.line, status);
        if (r.out) {
            EXPECT_NE(out.find(r.out), std::string::npos) << r.line << ": " << out;
        }
        EXPECT_EQ(status, r.status) << r.line;
        EXPECT_EQ(x_, x);
        EXPECT_EQ(y_, y);
        EXPECT_EQ(karven_coord.isyst2, 1);
    }
    // Offsets about a centre of negative right ascension.
    positions({10, 20}, {1, 2}, 1, 0, 1, 2, -0.1, 20.0);
    EXPECT_NE(run("CONVERT", status).find("RDLB: R.A. of map centre < 0 !\n"), std::string::npos);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(x_, x);
    EXPECT_EQ(karven_coord.xpro, -0.1 * 3600.0);
    EXPECT_EQ(karven_coord.isyst2, 1);
    positions({10, 20}, {1, 2}, 1, 0, 1, 0, 10.0, 20.0);
    EXPECT_NE(run("CONVERT", status).find("convXY: Only absolute or offset coordinates can be transformed"),
              std::string::npos);
    EXPECT_EQ(status, 2);
}

TEST_F(CommandsTest, ConvertGalacticOffsetsBothWays) {
    // Two receiver pixels of three samples after a header of two values;
    // one blank sample.
    const double l0 = 10.0, b0 = 1.0;
    positions({7, 7, 0, 360, -1800, 100, blank, 50}, {7, 7, 0, -120, 900, 3600, 5, -60}, 2, 2, 0, 3, l0, b0);
    const std::vector<double> x0 = x_, y0 = y_;
    int status = 0;
    const std::string out = run("CONVERT", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("convXY: Converting (lII,bII) offsets to (R.A.,DEC.)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("convXY: Centre POSITION:\n        (lII,bII) = (  10   0  0.000,   1   0  0.000) PA"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("        corresponds to :\n        (R.A.,Dec.) = (18  1  4.9756, -19 48 16.389) PA"), std::string::npos) << out;
    auto &c = karven_coord;
    EXPECT_EQ(c.isyst2, 1);
    EXPECT_EQ(c.isyst1, 1);
    EXPECT_EQ(c.system, "EQUATORIAL");
    EXPECT_TRUE(karven_defs.converted);
    // The header and the blank sample stay; every pixel is converted, each
    // absolute position as PAL places the galactic one (E-terms apart).
    EXPECT_EQ(x_[0], 7.0);
    EXPECT_EQ(y_[1], 7.0);
    EXPECT_EQ(x_[6], blank);
    EXPECT_EQ(y_[6], 5.0);
    double pr = 0, pd = 0;
    palGe50(l0 * deg, b0 * deg, &pr, &pd);
    EXPECT_LT(sep(c.xprocd * deg, c.yprocd * deg, pr, pd), 0.5 * arcsec);
    for (std::size_t i = 2; i < 8; ++i) {
        if (i == 6) continue;
        const double b = (b0 * 3600.0 + y0[i]) * arcsec;
        const double l = l0 * deg + x0[i] * arcsec / std::cos(b);
        palGe50(l, b, &pr, &pd);
        const double dec = c.yprocd * deg + y_[i] * arcsec;
        const double ra = c.xprocd * deg + x_[i] * arcsec / std::cos(dec);
        EXPECT_LT(sep(ra, dec, pr, pd), 0.5 * arcsec) << i;
    }
    // And back: the positions return.
    const std::string back = run("CONVERT", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(back.find("convXY: Converting (R.A.,Dec.) offsets to (lII,bII)\n"), std::string::npos) << back;
    EXPECT_EQ(c.isyst2, 0);
    EXPECT_NEAR(c.xprocd, l0, 1e-11);
    EXPECT_NEAR(c.yprocd, b0, 1e-11);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(x_[i], x0[i], 1e-7) << i;
        EXPECT_NEAR(y_[i], y0[i], 1e-7) << i;
    }
}

TEST_F(CommandsTest, ConvertAcrossTheWrapsOfLongitude) {
    // Samples on both sides of R.A. 192.25 (galactic to equatorial) and of
    // galactic longitude 33 (equatorial to galactic) keep small offsets.
    const double sp = std::sin(27.4 * deg), cp = std::cos(27.4 * deg);
    double l = 0, b = 0;
    miglgb(192.25 * deg, 10.0 * deg, l, b, sp, cp, 192.25 * deg, 33.0 * deg);
    positions({-60, 0, 60}, {0, 0, 0}, 1, 0, 0, 3, l / deg, b / deg);
    int status = 0;
    run("CONVERT", status);
    EXPECT_EQ(status, 0);
    for (double v : x_) EXPECT_LT(std::fabs(v), 120.0) << v;
    EXPECT_GE(karven_coord.xprocd, 0.0);
    EXPECT_LT(karven_coord.xprocd, 360.0);
    double ra = 0, dec = 0;
    miradec8(ra, dec, 33.0 * deg, 5.0 * deg, sp, cp, 33.0 * deg, 192.25 * deg);
    positions({-60, 0, 60}, {0, 0, 0}, 1, 0, 1, 2, std::fmod(ra / deg, 360.0), dec / deg);
    run("CONVERT", status);
    EXPECT_EQ(status, 0);
    for (double v : x_) EXPECT_LT(std::fabs(v), 120.0) << v;
    // Absolute galactic (180, 0): R.A. 85.6108 degrees, not 445.6.
    positions({180.0 * 3600.0}, {0.0}, 1, 0, 0, 1, 180.0, 0.0);
    const std::string out = run("CONVERT", status);
    EXPECT_NE(out.find("convXY: Converting (lII,bII) coordinates to (R.A.,Dec.)\n"), std::string::npos) << out;
    EXPECT_NEAR(karven_coord.xprocd, 85.6108, 1e-4);
    EXPECT_NEAR(x_[0] / 3600.0, 85.6108, 1e-4);
    EXPECT_NEAR(y_[0] / 3600.0, 28.9168, 1e-4);
}

TEST_F(CommandsTest, ConvertHandsMapsToTheirSubDialogs) {
    int status = 0;
    positions({0}, {0}, 1, 0, 6, 3, 83.6, 22.0, 2);
    karven_telescopes.nrtel = 12;
    EXPECT_EQ(run("CONVERT", status), "optnCNV: SET the TELESCOPE first\n");
    EXPECT_EQ(status, 2);
    karven_telescopes.nrtel = 2;
    std::string out = run("CONVERT", status);
    EXPECT_NE(out.find("mihotoeq: not available in this build"), std::string::npos) << out;
    EXPECT_EQ(status, 1);
    std::string prompt;
    qprompt_get(prompt);
    EXPECT_EQ(prompt.substr(0, 4), "OLVU");
    positions({0}, {0}, 1, 0, 2, 3, 83.6, 22.0, 2);
    out = run("CONVERT", status);
    EXPECT_NE(out.find("micombine: not available in this build"), std::string::npos) << out;
    EXPECT_EQ(karven_defs.promptcom, "RDLB: ");
    EXPECT_EQ(karven_coord.nrsyst, 12);
    qprompt_get(prompt);
    EXPECT_EQ(prompt.substr(0, 4), "OLVU");
    positions({0}, {0}, 1, 0, 0, 3, 83.6, 22.0, 2);
    run("CONVERT", status);
    EXPECT_EQ(karven_defs.promptcom, "LBRD: ");
    // XY forces the position conversion on a map.
    out = run("CONVERT XY", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(karven_coord.isyst2, 1);
}

TEST_F(CommandsTest, ModifyRefusals) {
    int status = 0;
    struct { const char *line; int status; const char *out; } rows[] = {
        {"MODIFY", 1, "modify: MODIFY what ?\n"},
        {"MODIFY PROJECTION", 4, "modify: Can't MODIFY PROJECTION\n"},
        {"MODIFY POSITION STORED", 3, "modify: The X ot Y buffer not defined\nmodify: Do not have any (X,Y) data\n"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(run(r.line, status), r.out) << r.line;
        EXPECT_EQ(status, r.status) << r.line;
    }
    positions({1, 2}, {3, 4}, 1, 0, 0, 3, -5.0, 20.0);
    EXPECT_EQ(run("MODIFY POSITION STORED", status),
              "modiProj: Only EQUATORIAL CENTRE POSITION can be changed\nmodiProj: R.A. < 0 !\n");
    EXPECT_EQ(status, 2);
    positions({1, 2}, {3, 4}, 1, 0, 0, 3, 5.0, 20.0);
    EXPECT_EQ(run("MODIFY POSITION STORED", status), "modiProj: Only EQUATORIAL CENTRE POSITION can be changed\n");
    EXPECT_EQ(status, 1);
    positions({1, 2}, {3, 4}, 1, 0, 1, 3, 5.0, 20.0);
    EXPECT_EQ(run("MODIFY POSITION", status), "modiProj: Centre position not defined !\n");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(x_, (std::vector<double>{1, 2}));
    // The stored buffer's system and rotation must be the current ones.
    auto &s = karven_storetake;
    s.nrsyststor = 10;
    s.paprocstord = 0.0;
    EXPECT_EQ(run("MODIFY POSITION STO", status),
              "modiProj: The current and the stored systems are different\n          Use REPROJECT\n");
    EXPECT_EQ(status, 3);
    s.nrsyststor = 11;
    s.paprocstord = 2e-9;
    EXPECT_EQ(run("MODIFY POSITION STO", status),
              "modiProj: The current and the stored rotations are different\n          Use REPROJECT\n");
    EXPECT_EQ(status, 4);
    EXPECT_EQ(x_, (std::vector<double>{1, 2}));
    EXPECT_EQ(karven_coord.xprocd, 5.0);
    // A centre read by the POSITION worker.
    const std::string out = run("MODIFY POSITION 12.5 30", status);
    EXPECT_NE(out.find("mireaproj: not available in this build"), std::string::npos) << out;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(x_, (std::vector<double>{1, 2}));
    // The correction form of the worker moves the centre by whole arcseconds.
    const std::string moved = run("MODIFY POSITION CO 3600 0", status);
    EXPECT_EQ(status, 0) << moved;
    EXPECT_DOUBLE_EQ(karven_coord.xprocd, 6.0);
}

TEST_F(CommandsTest, ModifyMovesToTheStoredCentre) {
    // A header value, two pixels of two samples, one blank offset.
    positions({9, 100, blank, -50, 0}, {9, 10, 20, blank, 0}, 2, 1, 1, 3, 10.01, 60.0);
    auto &m = karven_mnmx;
    m.xmn = -50, m.xmx = 100, m.ymn = 0, m.ymx = 20;
    karven_coord.xinc = 2.0, karven_coord.yinc = 3.0;
    auto &s = karven_storetake;
    s.nrsyststor = 11;
    s.xprocstord = 10.0;
    s.yprocstord = 60.0;
    s.paprocstord = 1e-10;
    int status = 0;
    EXPECT_EQ(run("MODIFY POSITION STORED", status),
              "modiProj: old centre:    10.010000000000   60.000000000000 deg\n"
              "          new centre:    10.000000000000   60.000000000000 deg\n"
              "          (old-new) = (   18.000000000000,    0.000000000000) arcsec\n");
    EXPECT_EQ(status, 0);
    const std::vector<double> x = {9, 118, blank, -32, 18};
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x_[i], x[i], 1e-9) << i;
    EXPECT_EQ(y_[0], 9.0);
    EXPECT_EQ(y_[3], blank);
    auto &c = karven_coord;
    EXPECT_EQ(c.xprocd, 10.0);
    EXPECT_EQ(c.xpro, 36000.0);
    EXPECT_NEAR(m.xmn, -32.0, 1e-9);
    EXPECT_NEAR(m.xmx, 118.0, 1e-9);
    EXPECT_EQ(c.xleft, m.xmx);
    EXPECT_EQ(c.xincsy, -2.0);
    karven_mat3 e{};
    int flag = 0;
    miseteqprodirmd(11, e, 10.0, 60.0, 0.0, flag);
    EXPECT_EQ(c.eqdirmat, e);
    EXPECT_EQ(c.curdirmat, e);
    // Across R.A. 0 the move is the short way.
    positions({0}, {0}, 1, 0, 1, 3, 359.995, 0.0);
    s.xprocstord = 0.005;
    s.yprocstord = 0.0;
    s.paprocstord = 0.0;
    run("MODIFY POSITION STO", status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x_[0], -36.0, 1e-6);
}

TEST_F(CommandsTest, PrecessTheCentre) {
    auto &c = karven_coord;
    c.isyst2 = 1;
    c.xprocd = 187.5;
    c.yprocd = 30.0;
    c.paprocd = 12.0;
    c.unitfact = 1.0;
    c.epochc = 2000.0;
    c.epocho = 2000.0;
    int status = 0;
    std::string out = run("PRECESS 1950", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(c.epochc, 1950.0);
    EXPECT_NEAR(c.jdc, 2433282.42345905, 1e-8);
    EXPECT_EQ(c.paprocd, 12.0);
    EXPECT_EQ(c.xpro, c.xprocd * 3600.0);
    // The IAU 1976 precession (ERFA) to the Julian date of the tropical
    // epoch 1950.0; PAL's FK5 line differs by a fraction of an arcsecond.
    double r[3][3], p[3], q[3], a = 0, d = 0;
    eraPmat76(2451545.0, 2433282.42345905 - 2451545.0, r);
    eraS2c(187.5 * deg, 30.0 * deg, p);
    eraRxp(r, p, q);
    eraC2s(q, &a, &d);
    EXPECT_LT(sep(c.xprocd * deg, c.yprocd * deg, a, d), 1e-12);
    a = 187.5 * deg;
    d = 30.0 * deg;
    palPreces("FK5", 2000.0, 1950.0, &a, &d);
    EXPECT_LT(sep(c.xprocd * deg, c.yprocd * deg, a, d), 0.2 * arcsec);
    EXPECT_NE(out.find("showProj: Centre POSITION (1950.000000000)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("          Precessed to 2000.000000000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SLA prec  (R.A.,Dec.) = "), std::string::npos) << out;
    EXPECT_NE(out.find("\nsource: xProCr yProCr  "), std::string::npos) << out;
    EXPECT_NE(out.find("\nMAP:    xProCnR yProCnR"), std::string::npos) << out;
    EXPECT_NE(out.find(" epochC"), std::string::npos) << out;
    karven_mat3 e{};
    int flag = 0;
    miseteqprodirmd(11, e, c.xprocd, c.yprocd, 0.0, flag);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(c.eqdirmat[i][j], e[i][j], 1e-15);
    EXPECT_EQ(c.curdirmat, c.eqdirmat);
    out = run("PRECESS 2000", status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(c.xprocd, 187.5, 1e-10);
    EXPECT_NEAR(c.yprocd, 30.0, 1e-10);
    EXPECT_NE(out.find("          Epoch of observation = epoch of coordinates\n"), std::string::npos) << out;
}

TEST_F(CommandsTest, PrecessRefusals) {
    auto &c = karven_coord;
    c.isyst2 = 1;
    c.epochc = 2000.0;
    int status = 0;
    // The start-up centre is the blanking value.
    EXPECT_EQ(run("PRECESS 1950", status), "optnPrec: Centre POSITION is not defined\n");
    EXPECT_EQ(status, 1);
    run("PRECESS", status);
    EXPECT_EQ(status, 999);
    c.isyst2 = 0;
    c.xprocd = 10.0;
    c.yprocd = 1.0;
    EXPECT_EQ(run("PRECESS 1950", status), "optnPrec: A GALACTIC CENTRE POSITION can't be precessed\n");
    EXPECT_EQ(status, 2);
    // A system without matrices: nothing changes.
    c.isyst2 = 9;
    EXPECT_EQ(run("PRECESS 1950", status), "getDirMats: Unknown system #  9\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(c.xprocd, 10.0);
    EXPECT_EQ(c.epochc, 2000.0);
}

TEST_F(CommandsTest, ConvertHorizontalOffsetsAgreesWithPal) {
    // Horizontal offsets of two receiver pixels about a source at J2000.0,
    // observed at another date: the truth precesses the centre to the date
    // (ERFA), places each sample from its offsets about the centre's
    // azimuth and elevation (palDe2h) and back to hour angle and
    // declination (palDh2e), precesses it back and takes its offsets.
    const double lat = 37.0684;
    const double jdobs = 2459396.5;
    const std::vector<double> xs = {0, 30, -600, 1800, 45, blank};
    const std::vector<double> ys = {0, -45, 300, 1800, 12, 7};
    const std::vector<double> st = {4000.0, 9000.0, 20000.0, 30000.0, 41000.0, 50000.0};
    std::vector<double> x = xs, y = ys;
    x.insert(x.end(), xs.begin(), xs.end());
    y.insert(y.end(), ys.begin(), ys.end());
    for (std::size_t i = 6; i < 12; ++i) x[i] += 100.0;
    const std::vector<double> x0 = x, y0 = y;
    positions(x, y, 2, 0, 6, 3, 83.6, 22.0);
    st_ = st;
    karven_dpointers.dst8 = st_;
    karven_dpointers.dimdst8 = 6;
    karven_telescopes.tellatd = lat;
    karven_coord.jdobs = jdobs;
    mijdtoepoch(jdobs, karven_coord.epocho);
    int status = 0;
    const std::string out = run("CONVERT XY EPOCH 2000", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("aeRD: Centre position (2000.0) for output (RA-DEC) map:\n"
                       "      (R.A.,Dec.) = ( 5 34 24.0000,  22  0  0.000) PA   0.0000000000\n"
                       "      Centre position (2000.0) of input (AZ-EL) map:\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("      Precessed to 2021.496694594:\n"), std::string::npos) << out;
    EXPECT_EQ(karven_coord.isyst2, 1);
    EXPECT_EQ(karven_coord.system, "EQUATORIAL");
    EXPECT_EQ(karven_tdhea.nrtdformat, 3);

    double p[3][3];
    eraPmat76(2451545.0, jdobs - 2451545.0, p);
    double v[3], w[3], ra0 = 0, dec0 = 0;
    eraS2c(83.6 * deg, 22.0 * deg, v);
    eraRxp(p, v, w);
    eraC2s(w, &ra0, &dec0);
    double me[3][3];  // offsets about the J2000.0 centre
    eraIr(me);
    eraRz(83.6 * deg, me);
    eraRy(-22.0 * deg, me);
    for (std::size_t i = 0; i < 12; ++i) {
        const std::size_t j = i % 6;
        if (x0[i] == blank) {
            EXPECT_EQ(x_[i], blank);
            EXPECT_EQ(y_[i], 7.0);
            continue;
        }
        const double t = st[j] * pi / 43200.0;
        double az0 = 0, el0 = 0;
        palDe2h(t - ra0, dec0, lat * deg, &az0, &el0);
        double mh[3][3];
        eraIr(mh);
        eraRz(az0, mh);
        eraRy(-el0, mh);
        double az = 0, el = 0, ha = 0, dec = 0, ra = 0, ex = 0, ey = 0;
        eraS2c(x0[i] * arcsec, y0[i] * arcsec, v);
        eraTrxp(mh, v, w);
        eraC2s(w, &az, &el);
        palDh2e(az, el, lat * deg, &ha, &dec);
        eraS2c(t - ha, dec, v);
        eraTrxp(p, v, w);
        eraC2s(w, &ra, &dec);
        eraS2c(ra, dec, v);
        eraRxp(me, v, w);
        eraC2s(w, &ex, &ey);
        EXPECT_NEAR(x_[i] * arcsec, ex, 1e-12) << i;
        EXPECT_NEAR(y_[i] * arcsec, ey, 1e-12) << i;
    }
}

TEST_F(CommandsTest, ConvertLeavesSamplesAtTheZenith) {
    // The centre passes the zenith at the second record: those samples stay.
    karven_coord.jdobs = 2451545.0;
    karven_coord.epocho = 2000.0;
    karven_telescopes.tellatd = 22.0;
    positions({10, 20, 30}, {1, 2, 3}, 1, 0, 6, 3, 83.6, 22.0);
    st_ = {1000.0, 83.6 * 240.0, 40000.0};
    karven_dpointers.dst8 = st_;
    int status = 0;
    const std::string out = run("CONVERT XY", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("aeRD: WARNING ! 1 samples left unconverted: the centre passes the zenith\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(x_[1], 20.0);
    EXPECT_EQ(y_[1], 2.0);
    EXPECT_NE(x_[0], 10.0);
    EXPECT_TRUE(std::isfinite(x_[0]) && std::isfinite(x_[2]));
}
