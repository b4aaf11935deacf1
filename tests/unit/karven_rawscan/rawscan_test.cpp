// The synthetic raw-scan writer: HDUs, keywords and columns per format
// version, the contents against the simulation, defects, and fitsverify.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <fitsio.h>

#include "rawscan.h"
#include "test_support.h"

namespace {

constexpr double as2rad = 3.14159265358979323846 / 648000.0;

// Read access to a written file for the checks.
class Fits {
  public:
    explicit Fits(const std::string &path) { fits_open_file(&f_, path.c_str(), READONLY, &st_); }
    ~Fits() {
        int st = 0;
        if (f_ != nullptr) fits_close_file(f_, &st);
    }
    bool ok() const { return st_ == 0; }
    int hdus() {
        int n = 0;
        fits_get_num_hdus(f_, &n, &st_);
        return n;
    }
    // EXTNAME of every extension, in order ("" for none).
    std::vector<std::string> names() {
        std::vector<std::string> v;
        const int n = hdus();
        for (int i = 2; i <= n; ++i) {
            go(i);
            v.push_back(text("EXTNAME"));
        }
        return v;
    }
    void go(int hdu) {
        st_ = 0;
        fits_movabs_hdu(f_, hdu, nullptr, &st_);
    }
    void go(const std::string &name) {
        st_ = 0;
        fits_movnam_hdu(f_, BINARY_TBL, const_cast<char *>(name.c_str()), 0, &st_);
    }
    bool has(const std::string &key) {
        char v[FLEN_VALUE];
        int st = 0;
        fits_read_keyword(f_, key.c_str(), v, nullptr, &st);
        return st == 0;
    }
    std::string text(const std::string &key) {
        char v[FLEN_VALUE] = {};
        int st = 0;
        fits_read_key(f_, TSTRING, key.c_str(), v, nullptr, &st);
        return st == 0 ? v : "";
    }
    double number(const std::string &key) {
        double v = 0;
        int st = 0;
        fits_read_key(f_, TDOUBLE, key.c_str(), &v, nullptr, &st);
        return v;
    }
    long rows() {
        long n = 0;
        int st = 0;
        fits_get_num_rows(f_, &n, &st);
        return n;
    }
    int column(const std::string &name) {
        int c = 0, st = 0;
        fits_get_colnum(f_, CASESEN, const_cast<char *>(name.c_str()), &c, &st);
        return st == 0 ? c : 0;
    }
    std::vector<double> cell(const std::string &name, long row, long n) {
        std::vector<double> v(static_cast<std::size_t>(n));
        int st = 0, any = 0;
        fits_read_col(f_, TDOUBLE, column(name), row, 1, n, nullptr, v.data(), &any, &st);
        return v;
    }
    std::string str(const std::string &name, long row) {
        char buf[128] = {};
        char *p = buf;
        int st = 0, any = 0;
        fits_read_col_str(f_, column(name), row, 1, 1, const_cast<char *>(" "), &p, &any, &st);
        return buf;
    }

  private:
    fitsfile *f_ = nullptr;
    int st_ = 0;
};

rawscan::Scenario small(double version) {
    rawscan::Scenario s;
    s.version = version;
    s.scan = 42;
    rawscan::add_pixel_grid(s, 2, 2, 20.0);
    rawscan::add_map(s, 3, 60.0, 20.0, 10.0, 2);
    s.sources.push_back({0.0, 0.0, 2000.0, 12.0});
    return s;
}

std::string write(const rawscan::Scenario &s, const karven_test::TempDir &dir) {
    std::string error;
    const std::string path = rawscan::write_rawscan_in(s, dir.str(), error);
    EXPECT_FALSE(path.empty()) << error;
    return path;
}

bool have_fitsverify() {
    return std::system("command -v fitsverify >/dev/null 2>&1") == 0;
}

// fitsverify finds no error (its warnings on the names DATE-OBS and
// DATE-END, which the format prescribes, are no errors).
void expect_verified(const std::string &path) {
    if (!have_fitsverify()) return;
    EXPECT_EQ(std::system(("fitsverify -q -e '" + path + "' >/dev/null").c_str()), 0) << path;
}

} // namespace

TEST(RawScanWriter, HdusKeywordsAndColumnsFollowTheVersion) {
    struct Case {
        double version;
        bool tau, purpose, daq, pipq;
        const char *time;
    };
    const Case cases[] = {
        {10.0, false, false, false, false, "A_t_utc"}, {10.3, false, false, false, false, "F_t_utc"},
        {10.4, true, false, false, false, "F_t_utc"},  {10.5, true, false, false, false, "PPS_t"},
        {10.73, true, true, false, false, "PPS_t"},    {10.75, true, true, false, true, "PPS_t"},
        {10.77, true, true, true, true, "PPS_t"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        karven_test::TempDir dir;
        auto s = small(c.version);
        s.tovarun = 31;
        const std::string path = write(s, dir);
        EXPECT_EQ(path, dir.str() + "/okea40m-tova-20160422s42-omb.fits");
        Fits f(path);
        ASSERT_TRUE(f.ok());
        std::vector<std::string> want = {"OMBF-scan",         "OMBF-frontend",   "OMBF-backend",
                                         "OMBF-subscans",     "OMBF-antenna-s",  "OMBF-antenna-f",
                                         "OMBF-subreflector", "OMBF-backendTOVA"};
        if (c.tau) want.push_back("OMBF-tau-225G");
        EXPECT_EQ(f.names(), want);
        f.go(1);
        for (const char *k : {"TELESCOP", "ORIGIN", "CREATOR", "OMBFTSVE", "INSTRUME", "OBJECT", "LONGOBJ",
                              "LATOBJ", "TIMESYS", "MJD-OBS", "DATE-OBS", "PROJID", "EXPTIME", "N_OBS",
                              "N_OBSP", "LST", "OBSTYPE", "NUSEFEED", "EXTEND"})
            EXPECT_TRUE(f.has(k)) << k;
        EXPECT_EQ(f.has("PURPOSE"), c.purpose);
        EXPECT_EQ(f.has("COMMENTS"), c.purpose);
        EXPECT_EQ(f.has("DAQVE"), c.daq);
        EXPECT_EQ(f.has("TOVARUN"), c.daq);
        EXPECT_EQ(f.number("N_OBS"), 5);
        EXPECT_EQ(f.number("NUSEFEED"), 4);
        f.go("OMBF-backendTOVA");
        EXPECT_TRUE(f.has("TSTAMPED"));
        EXPECT_TRUE(f.has("DFFREQU"));
        EXPECT_EQ(f.column("PI") != 0, c.pipq);
        EXPECT_EQ(f.column("PQ") != 0, c.pipq);
        EXPECT_NE(f.column(c.time), 0);
        EXPECT_EQ(f.column("PPS_diff") != 0, std::string(c.time) == "PPS_t");
        for (const char *col : {"I", "Q", "DI", "DQ", "FTONE", "KFLAG"})
            EXPECT_NE(f.column(col), 0) << col;
        expect_verified(path);
    }
}

TEST(RawScanWriter, TablesHoldEveryKeywordAndColumnTheReadersAsk) {
    karven_test::TempDir dir;
    Fits f(write(small(10.77), dir));
    const std::vector<std::pair<std::string, std::vector<std::string>>> keys = {
        {"OMBF-scan",
         {"TELSIZE",  "SITELONG", "SITELAT",  "SITEELEV", "PROJID",   "OBSID",    "OPERATOR", "SCANNUM",
          "UT1UTC",   "POLEX",    "POLEY",    "EQUINOX",  "SWTCHMOD", "NOSWITCH", "PHASETIM", "P1",
          "P2",       "P3",       "P4",       "P5",       "P7",       "P8",       "P9",       "RXHORI",
          "RXVERT",   "P1COR",    "P2COR",    "P3COR",    "P4COR",    "P5COR",    "P7COR",    "P8COR",
          "P9COR",    "RXHORICO", "RXVERTCO", "FOCUSX",   "FOCUSY",   "FOCUSZ",   "P4CORINC", "P5CORINC",
          "DATE-INC", "PRESSURE", "TAMBIENT", "HUMIDITY", "DATE-WEA", "WINDDIR",  "WINDVEL",  "WINDVELM",
          "THOT",     "DATE-HOT", "TIPTAUZ",  "TIPTAUE",  "TIPTAUC",  "DATE-TIP", "RECON",    "RECCNTRL"}},
        {"OMBF-frontend", {"FEBEFEED", "NUSEFEED"}},
        {"OMBF-backend", {"FEBEFEED", "NUSEFEED", "NVPPHASE"}},
        {"OMBF-antenna-s", {"SLOWRATE", "TRACERAT"}}};
    for (const auto &[hdu, list] : keys) {
        f.go(hdu);
        for (const auto &k : list)
            EXPECT_TRUE(f.has(k)) << hdu << " " << k;
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> cols = {
        {"OMBF-scan", {"SYSOFF", "XOFFSET", "YOFFSET"}},
        {"OMBF-frontend", {"ARRAY", "RECNAME", "RESTFREQ"}},
        {"OMBF-backend",
         {"name", "num", "array", "acqbox", "type", "voie", "frequency", "level", "width", "flag",
          "tune_angle"}},
        {"OMBF-subscans",
         {"Subscan", "DATE-OBS", "DATE-END", "SUBSTYPE", "SYSTEMOF", "SUBSXOFF", "SUBSYOFF", "FOTRANSL",
          "FOOFFSET", "SETIME01", "SEXSTA01", "SEXEND01", "SEYSTA01", "SEYEND01", "SESPES01", "SESPEE01"}},
        {"OMBF-antenna-s", {"MJD", "LST", "LONGOFF", "LATOFF", "CAZIMUTH", "CELEVATIO", "BASLONG", "BASLAT"}},
        {"OMBF-antenna-f",
         {"MJDFAST", "AZIMUTH", "TRACKING_AZ", "ELEVATION", "TRACKING_EL", "AZTRACKFLAG", "ELTRACKFLAG"}},
        {"OMBF-subreflector",
         {"MJD", "FOCUS_X", "FOCUS_Y", "FOCUS_Z", "PHI_X", "PHI_Y", "PHI_Z", "FEEDANGLE"}},
        {"OMBF-tau-225G", {"MJD", "Tau225", "Sigma", "Fit"}}};
    for (const auto &[hdu, list] : cols) {
        f.go(hdu);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_NE(f.column(list[i]), 0) << hdu << " " << list[i];
    }
    // The readers take these by position.
    f.go("OMBF-antenna-s");
    EXPECT_EQ(f.column("MJD"), 2);
    EXPECT_EQ(f.column("BASLAT"), 9);
    f.go("OMBF-antenna-f");
    EXPECT_EQ(f.column("MJDFAST"), 2);
    EXPECT_EQ(f.column("ELTRACKFLAG"), 8);
    f.go("OMBF-subreflector");
    EXPECT_EQ(f.column("FEEDANGLE"), 9);
    f.go("OMBF-tau-225G");
    EXPECT_EQ(f.column("Fit"), 5);
    f.go("OMBF-backend");
    EXPECT_EQ(f.column("name"), 1);
    f.go("OMBF-scan");
    EXPECT_EQ(f.column("SYSOFF"), 1);
}

TEST(RawScanWriter, SubscansTracesAndSignalsFollowTheSimulation) {
    karven_test::TempDir dir;
    auto s = small(10.77);
    s.noise_white_hz = 3.0;
    s.noise_sky_hz = 10.0;
    s.seed = 9;
    s.pixels[1].gain = 1.5;
    const rawscan::Simulation sim(s);
    Fits f(write(s, dir));
    f.go("OMBF-subscans");
    ASSERT_EQ(f.rows(), 5);
    EXPECT_EQ(f.str("SUBSTYPE", 1), "tune");
    EXPECT_EQ(f.str("SUBSTYPE", 3), "onTheFly");
    EXPECT_EQ(f.str("SYSTEMOF", 3), "projection");
    EXPECT_EQ(f.str("DATE-OBS", 3), rawscan::mjd_to_iso(sim.subscan_start(2)));
    EXPECT_DOUBLE_EQ(f.cell("SUBSYOFF", 3, 1)[0], -10.0);
    EXPECT_NEAR(f.cell("SEXSTA01", 3, 1)[0] / as2rad, -30.0, 1e-9);
    EXPECT_NEAR(f.cell("SEXEND01", 4, 1)[0] / as2rad, -30.0, 1e-9); // the next row goes back
    EXPECT_NEAR(f.cell("SESPES01", 3, 1)[0] / as2rad, 20.0, 1e-9);
    EXPECT_NEAR(f.cell("SETIME01", 3, 1)[0], 3.0, 1e-6);

    // I = I0 - s/DFFREQU (DAQ version 1) for every pixel and sample.
    f.go("OMBF-backendTOVA");
    ASSERT_EQ(f.rows(), sim.samples());
    double peak = 0.0;
    for (long k = 0; k < sim.samples(); k += 7) {
        const auto i = f.cell("I", k + 1, 4);
        for (std::size_t p = 0; p < 4; ++p) {
            const double signal = -(i[p] - (100.0 + static_cast<double>(p))) * 4000.0;
            EXPECT_NEAR(signal, sim.signal(p, k), 1e-8);
            peak = std::max(peak, signal);
        }
        EXPECT_EQ(f.cell("DI", k + 1, 4), std::vector<double>(4, 1.0));
        EXPECT_EQ(f.cell("DQ", k + 1, 4), std::vector<double>(4, 0.0));
        EXPECT_EQ(f.cell("KFLAG", k + 1, 4), std::vector<double>(4, 0.0));
        // The stamp lies (0.5 - TSTAMPED) phase times before the sample's middle.
        const double stamp = f.cell("PPS_t", k + 1, 1)[0];
        EXPECT_NEAR(std::floor(sim.mjd_obs()) + (stamp + 0.15 * 0.04) / 86400.0, sim.sample_mjd(k), 1e-10);
    }
    EXPECT_GT(peak, 1000.0); // a pixel crossed the source

    // Slow traces: the commanded offsets in radians, one row per second.
    f.go("OMBF-antenna-s");
    const double t = f.cell("MJD", 4, 1)[0];
    double x = 0, y = 0;
    int sub = -1;
    sim.offset(t, x, y, sub);
    EXPECT_NEAR(f.cell("LONGOFF", 4, 1)[0] / as2rad, x, 1e-9);
    EXPECT_NEAR(f.cell("LATOFF", 4, 1)[0] / as2rad, y, 1e-9);
    EXPECT_NEAR((f.cell("MJD", 5, 1)[0] - t) * 86400.0, 1.0, 1e-6);
    f.go("OMBF-antenna-f");
    const auto fast = f.cell("MJDFAST", 4, 8);
    EXPECT_NEAR((fast[1] - fast[0]) * 86400.0, 0.125, 1e-6);
}

TEST(RawScanWriter, StampsWrapAtMidnightAndDaqTwoFlipsTheSign) {
    karven_test::TempDir dir;
    auto s = small(10.77);
    s.date_obs = "2016-04-22T23:59:50.000";
    s.daqve = 2;
    const rawscan::Simulation sim(s);
    Fits f(write(s, dir));
    f.go("OMBF-backendTOVA");
    const long n = f.rows();
    const double first = f.cell("PPS_t", 1, 1)[0], last = f.cell("PPS_t", n, 1)[0];
    EXPECT_GT(first, 86380.0);
    EXPECT_LT(last, 100.0);
    const auto i = f.cell("I", n / 2, 4);
    EXPECT_NEAR((i[0] - 100.0) * 4000.0, sim.signal(0, n / 2 - 1), 1e-8);
}

TEST(RawScanWriter, SameSeedSameFileOtherSeedOtherNoise) {
    karven_test::TempDir a, b, c;
    auto s = small(10.75);
    s.noise_white_hz = 2.0;
    s.seed = 5;
    const auto fa = karven_test::read_file(write(s, a));
    const auto fb = karven_test::read_file(write(s, b));
    s.seed = 6;
    const auto fc = karven_test::read_file(write(s, c));
    EXPECT_EQ(fa, fb);
    EXPECT_NE(fa, fc);
    // White noise has the asked rms.
    double sum = 0;
    for (int k = 0; k < 20000; ++k)
        sum += std::pow(rawscan::gaussian(3, 1, static_cast<std::uint64_t>(k)), 2);
    EXPECT_NEAR(std::sqrt(sum / 20000), 1.0, 0.02);
}

TEST(RawScanWriter, DefectsChangeTheLayout) {
    karven_test::TempDir dir;
    auto s = small(10.77);
    s.defects = {{"drop_keyword", {"PRIMARY", "NUSEFEED"}},
                 {"rename_keyword", {"OMBF-scan", "UT1UTC", "UT1_UTC"}},
                 {"set_keyword", {"PRIMARY", "N_OBS", "6"}},
                 {"set_keyword", {"PRIMARY", "EXTEND", "F"}},
                 {"move_keyword", {"OMBF-backendTOVA", "TSTAMPED", "OMBF-backend"}},
                 {"drop_column", {"OMBF-subscans", "SETIME01"}},
                 {"rename_column", {"OMBF-backend", "name", "Name"}},
                 {"move_column", {"OMBF-backendTOVA", "KFLAG", "1"}},
                 {"set_cell", {"OMBF-subscans", "SYSTEMOF", "4", "horizontal"}},
                 {"rename_hdu", {"OMBF-tau-225G", "OMBF-tau-225GX"}},
                 {"extra_hdu", {"3", "EXTRA"}},
                 {"move_hdu", {"OMBF-subreflector", "2"}},
                 {"drop_hdu", {"OMBF-antenna-f"}},
                 {"rows", {"OMBF-subscans", "6"}}};
    const std::string path = write(s, dir);
    Fits f(path);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"OMBF-subreflector", "OMBF-scan", "EXTRA", "OMBF-frontend",
                                                   "OMBF-backend", "OMBF-subscans", "OMBF-antenna-s",
                                                   "OMBF-backendTOVA", "OMBF-tau-225GX"}));
    f.go(1);
    EXPECT_FALSE(f.has("NUSEFEED"));
    EXPECT_EQ(f.number("N_OBS"), 6);
    EXPECT_EQ(f.text("EXTEND"), "F");
    f.go("OMBF-scan");
    EXPECT_FALSE(f.has("UT1UTC"));
    EXPECT_TRUE(f.has("UT1_UTC"));
    f.go("OMBF-backend");
    EXPECT_TRUE(f.has("TSTAMPED"));
    EXPECT_EQ(f.column("name"), 0);
    EXPECT_EQ(f.column("Name"), 1);
    f.go("OMBF-backendTOVA");
    EXPECT_FALSE(f.has("TSTAMPED"));
    EXPECT_EQ(f.column("KFLAG"), 1);
    f.go("OMBF-subscans");
    EXPECT_EQ(f.column("SETIME01"), 0);
    EXPECT_EQ(f.rows(), 6);
    EXPECT_EQ(f.str("SYSTEMOF", 4), "horizontal");
    EXPECT_EQ(f.str("SUBSTYPE", 6), f.str("SUBSTYPE", 5)); // a grown table repeats its last row

    std::string error;
    s.defects = {{"drop_column", {"OMBF-scan", "NOPE"}}};
    EXPECT_FALSE(rawscan::write_rawscan(s, dir.str() + "/x.fits", error));
    EXPECT_EQ(error, "defect drop_column: no column NOPE");
}

TEST(RawScanWriter, ScenarioTextsAndCompressedFiles) {
    std::istringstream text(R"(# a focus map
version 10.73
date 2016-04-22T12:00:00.000
scan 7
purpose focus
comments "focus Y 2 4"
pixels 3 2 15
pixel 0 30 gain 0.5 type 2 acqbox 3 name dark
map rows 2 length 40 speed 20 step 10 along y
subscan type tune duration 2 kflag 4
source 5 -5 1500 11
noise white 1 sky 2 seed 3
sysoff Nasmyth 1 2
gzip
defect extra_hdu 2 JUNK
)");
    rawscan::Scenario s;
    std::string error;
    ASSERT_TRUE(rawscan::parse_scenario(text, s, error)) << error;
    EXPECT_EQ(s.pixels.size(), 7u);
    EXPECT_EQ(s.pixels[6].name, "dark");
    EXPECT_FLOAT_EQ(s.pixels[6].type, 2.0f);
    ASSERT_EQ(s.subscans.size(), 3u);
    EXPECT_DOUBLE_EQ(s.subscans[0].y0_as, -20.0); // along y
    EXPECT_EQ(s.subscans[2].kflag, 4);
    EXPECT_EQ(s.sysoff.size(), 1u);
    EXPECT_EQ(s.comments, "focus Y 2 4");
    EXPECT_EQ(s.file_name(), "okea40m-tova-20160422s7-omb.fits.gz");
    karven_test::TempDir dir;
    const std::string path = write(s, dir);
    Fits f(path);
    ASSERT_TRUE(f.ok());
    f.go(1);
    EXPECT_EQ(f.text("COMMENTS"), "focus Y 2 4");
    EXPECT_EQ(f.names().front(), "JUNK");
    expect_verified(path);

    std::istringstream bad("version 10.77\nsample_rate fast\n");
    rawscan::Scenario t;
    EXPECT_FALSE(rawscan::parse_scenario(bad, t, error));
    EXPECT_EQ(error, "line 2: 'sample_rate': not a number: fast");
    std::istringstream unknown("colour blue\n");
    EXPECT_FALSE(rawscan::parse_scenario(unknown, t, error));
    EXPECT_EQ(error, "line 1: unknown keyword 'colour'");
}
