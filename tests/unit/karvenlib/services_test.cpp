// Shared services: the focus scan table and its lookup, TAUS/CE/list file
// names, coordinate-system codes and direction matrices, data-file format
// codes, the date split into numbers and the opacity at a scan's start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "karven/core/data_formats.h"
#include "karven/core/file_names.h"
#include "karven/core/system_matrices.h"
#include "karven/tables/focus_table.h"
#include "karven_fixture.h"

namespace {

std::string text(const std::vector<char> &field) { return std::string(field.begin(), field.end()); }

// A blank-padded field of width n that starts out holding fill.
std::vector<char> field(std::size_t n, std::string_view fill = "") {
    std::vector<char> f(n, ' ');
    std::copy(fill.begin(), fill.end(), f.begin());
    return f;
}

std::string padded(std::string_view t, std::size_t n) {
    std::string s(t);
    s.resize(n, ' ');
    return s;
}

struct ServicesTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        saved_dafs_ = getenv_or_null("KARVEN_DAFS");
        saved_out_ = getenv_or_null("KARVEN_DAFSout");
    }
    void TearDown() override {
        restore("KARVEN_DAFS", saved_dafs_);
        restore("KARVEN_DAFSout", saved_out_);
        migetlostaustart_set_taus_for_tests(nullptr);
        KarvenTest::TearDown();
    }
    static std::optional<std::string> getenv_or_null(const char *name) {
        const char *v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char *name, const std::optional<std::string> &v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    }
    std::optional<std::string> saved_dafs_, saved_out_;
};

} // namespace

// ---------------------------------------------------------------- focus table

TEST(FocusTable, HoldsTheListedEntries) {
    const auto &t = mcfocus_scans();
    EXPECT_EQ(t.size(), 4529u);
    std::set<std::string> ids, dates;
    std::map<char, int> by_axis;
    int count4 = 0, other_comment_axis = 0;
    for (const auto &e : t) {
        EXPECT_TRUE(ids.insert(e.scanid).second) << "duplicate " << e.scanid;
        dates.insert(e.scanid.substr(0, 8));
        ++by_axis[e.focdir];
        if (e.nfmaps == 4) ++count4;
        if (e.purposecomm[6] != e.focdir) ++other_comment_axis;
        ASSERT_EQ(e.purposecomm.size(), 11u);
        EXPECT_EQ(e.purposecomm.substr(0, 6), "focus ");
        EXPECT_EQ(e.purposecomm[8] - '0', e.nrfmap) << e.scanid;
        EXPECT_EQ(e.purposecomm[10] - '0', e.nfmaps) << e.scanid;
    }
    EXPECT_EQ(dates.size(), 76u);
    EXPECT_EQ(by_axis['z'], 3801);
    EXPECT_EQ(by_axis['y'], 398);
    EXPECT_EQ(by_axis['x'], 330);
    EXPECT_EQ(count4, 64);
    EXPECT_EQ(other_comment_axis, 65);
    EXPECT_EQ(t.back().scanid, "20180529s113");
}

TEST(FocusTable, ExpanderRefusesMalformedBlocks) {
    std::vector<karven_focus_scan> out;
    std::string problem;
    for (const char *bad : {"2016030: 1-5 z5", "20160303 1-5 z5", "20160303: 5-1 z5", "20160303: 1-5 q5",
                            "20160303: 1-5 z0", "20160303: 1-2 z5 idx 4-6", "20160303: 1-5"}) {
        out.clear();
        EXPECT_FALSE(mcexpand_focus_blocks(bad, out, problem)) << bad;
    }
    out.clear();
    ASSERT_TRUE(mcexpand_focus_blocks("# comment\n20160303: 1-6 z/x5, 9 y5 idx 3\n", out, problem)) << problem;
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[5].purposecomm, "focus z 1 5");
    EXPECT_EQ(out[5].focdir, 'x');
    EXPECT_EQ(out[6].scanid, "20160303s9");
    EXPECT_EQ(out[6].nrfmap, 3);
}

TEST_F(ServicesTest, FocusLookup) {
    struct row {
        std::string name;
        int length;  // -1: the name's length
        const char *comm;  // nullptr: no match
        int nr;
        char dir;
        int n;
        int error;
        const char *message;
    };
    const row rows[] = {
        {"okea40m-X-20160311s100-omb.fits", -1, "focus y 2 4", 2, 'y', 4, 0, ""},
        {"okea40m-X-20160303s96-omb.fits", -1, "focus z 1 5", 1, 'z', 5, 0, ""},
        {"/data/raw/okea40m-X-20161009s6-omb.fits", -1, "focus z 1 5", 1, 'z', 5, 0, ""},
        {"okea40m-X-20161026s138-omb.fits", -1, "focus y 3 5", 3, 'y', 5, 0, ""},
        {"okea40m-X-20161027s1-omb.fits", -1, "focus y 4 5", 4, 'y', 5, 0, ""},
        {"okea40m-X-20170124s184-omb.fits", -1, "focus z 5 5", 5, 'z', 5, 0, ""},
        {"okea40m-X-20170225s123-omb.fits", -1, "focus z 1 5", 1, 'x', 5, 0, ""},
        {"okea40m-X-20170227s79-omb.fits", -1, "focus y 2 5", 2, 'y', 5, 0, ""},
        {"okea40m-X-20161009s6-", -1, "focus z 1 5", 1, 'z', 5, 0, ""},
        {"20160303s96     -omb.fits", -1, "focus z 1 5", 1, 'z', 5, 0, ""},
        {"okea40m-X-20170124s183-omb.fits", -1, nullptr, 0, ' ', 5, 0, ""},
        {"okea40m-X-20160303s096-omb.fits", -1, nullptr, 0, ' ', 5, 0, ""},
        {"okea40m-X-20160303S96-omb.fits", -1, nullptr, 0, ' ', 5, 0, ""},
        {"okea40m-X-20160303s96--omb.fits", -1, nullptr, 0, ' ', 5, 0, ""},
        {"20160303s96.fits-xxxxxxxxxxx", -1, nullptr, 0, ' ', 5, 0, ""},
        {"scan.fits", -1, nullptr, 0, ' ', 5, 0, ""},
        {"okea40m-X-20160303s96-omb.fits", 2, nullptr, 0, ' ', 9, 1, "setFmPars: No file name!\n"},
        {"", 0, nullptr, 0, ' ', 9, 1, "setFmPars: No file name!\n"},
        {"20160303s96-omb.fits", -1, nullptr, 0, ' ', 9, 2, "setFmPars: Can't find the scanID\n"},
        {"abcdefghijklmn-", -1, nullptr, 0, ' ', 9, 2, "setFmPars: Can't find the scanID\n"},
        {"abcdefghijklmno-", -1, nullptr, 0, ' ', 5, 0, ""},
        // A length beyond the text examines the text only.
        {"okea40m-X-20160303s96-", 400, "focus z 1 5", 1, 'z', 5, 0, ""},
    };
    for (const auto &r : rows) {
        auto purpose = field(80, "none"), comm = field(80, "none"), dir = field(1);
        std::int32_t n = 9, nr = 0, error = 0;
        const int length = r.length < 0 ? static_cast<int>(r.name.size()) : r.length;
        karven_test::CaptureStdout cap;
        mcsetfmpars(r.name, length, purpose, comm, n, nr, dir, error);
        EXPECT_EQ(cap.take(), r.message) << r.name;
        EXPECT_EQ(error, r.error) << r.name;
        EXPECT_EQ(n, r.n) << r.name;
        if (r.comm) {
            EXPECT_EQ(text(purpose), padded("focus", 80)) << r.name;
            EXPECT_EQ(text(comm), padded(r.comm, 80)) << r.name;
            EXPECT_EQ(nr, r.nr) << r.name;
            EXPECT_EQ(dir[0], r.dir) << r.name;
        } else {
            EXPECT_EQ(text(purpose), padded("none", 80)) << r.name;
            EXPECT_EQ(text(comm), padded("none", 80)) << r.name;
            EXPECT_EQ(nr, 0) << r.name;
        }
    }
}

TEST_F(ServicesTest, FocusLookupSequenceOfCalls) {
    auto purpose = field(80), comm = field(80), dir = field(1);
    std::int32_t n = 0, nr = 0, error = 7;
    karven_test::CaptureStdout cap;
    mcsetfmpars("okea40m-X-20160311s100-omb.fits", 31, purpose, comm, n, nr, dir, error);
    EXPECT_EQ(n, 4);
    mcsetfmpars("okea40m-X-20161009s6-omb.fits", 29, purpose, comm, n, nr, dir, error);
    EXPECT_EQ(n, 5);
    n = 4;
    mcsetfmpars("okea40m-X-20160311s70-omb.fits", 30, purpose, comm, n, nr, dir, error);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(error, 7);  // never reset
    n = 4;
    mcsetfmpars("20160303s96-omb.fits", 20, purpose, comm, n, nr, dir, error);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(error, 2);
}

// ---------------------------------------------------------------- file names

TEST_F(ServicesTest, TausCeAndListNames) {
    setenv("KARVEN_DAFS", "/d", 1);
    karven_telescopes.telname = "40m";
    karven_febe.frontend = "VARNO 2";
    auto name = field(80);
    std::int32_t length = -1, error = 0;
    karven_test::CaptureStdout cap;
    midefcename(name, length, error);
    EXPECT_EQ(text(name), padded("/d/CE/40m_VARNO 2.CE", 80));
    EXPECT_EQ(length, 20);
    mideftausname("40m", "VARNO 2", true, name, length, error);
    EXPECT_EQ(text(name), padded("/d/TAUS/40m_VARNO 2.TAUS", 80));
    karven_tdhea.tovadata = true;
    karven_tova.tvq2run = 12;
    mideftausname("40m", "  VARNO 2  ", true, name, length, error);
    EXPECT_EQ(text(name), padded("/d/TAUS/40m_VARNO 2run12.TAUS", 80));
    karven_tdhea.tovadata = false;
    mideftausname("", "VARNO 2", true, name, length, error);
    EXPECT_EQ(text(name), padded("/d/TAUS/VARNO 2.TAUS", 80));
    mideftausname("40m telescope", "", true, name, length, error);
    EXPECT_EQ(text(name), padded("/d/TAUS/40m_.TAUS", 80));
    unsetenv("KARVEN_DAFSout");
    mideftausname("40m", "VARNO 2", false, name, length, error);
    EXPECT_EQ(text(name), padded("${KARVEN_DAFSout}/40m_VARNO 2.TAUS", 80));
    midefceifnl(name, length, error);
    EXPECT_EQ(text(name), padded("40m_ER.LIST", 80));
    karven_telescopes.telname = "";
    midefceifnl(name, length, error);
    EXPECT_EQ(text(name), padded("KARVEN_ER.LIST", 80));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(cap.take(),
              "defCEname: CE file: /d/CE/40m_VARNO 2.CE\n"
              "defTausName: TAUS list /d/TAUS/40m_VARNO 2.TAUS\n"
              "defTausName: TAUS list /d/TAUS/40m_VARNO 2run12.TAUS\n"
              "defTausName: WARNING - Telescope not defined\n"
              "defTausName: TAUS list /d/TAUS/VARNO 2.TAUS\n"
              "defTausName: WARNING - Receiver name not defined\n"
              "defTausName: TAUS list /d/TAUS/40m_.TAUS\n"
              "defTausName: The variable KARVEN_DAFSout is not defined\n"
              "defTausName: TAUS list ${KARVEN_DAFSout}/40m_VARNO 2.TAUS\n"
              "defCEiFNL: 40m_ER.LIST\n"
              "defCEiFNL: WARNING - Telescope not defined\n"
              "defCEiFNL: KARVEN_ER.LIST\n");
}

TEST_F(ServicesTest, NamesThatDoNotFitOrAreNotPlain) {
    setenv("KARVEN_DAFS", "/d", 1);
    // "/d/TAUS/40m_VARNO 2.TAUS" has 24 characters.
    auto exact = field(24), short_by_one = field(23, "keep");
    std::int32_t length = -1, error = 0;
    karven_test::CaptureStdout cap;
    mideftausname("40m", "VARNO 2", true, exact, length, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(length, 24);
    length = -1;
    mideftausname("40m", "VARNO 2", true, short_by_one, length, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(text(short_by_one), padded("keep", 23));
    // A directory that fills the whole field leaves no room for the name.
    setenv("KARVEN_DAFS", std::string(24, 'd').c_str(), 1);
    error = 0;
    mideftausname("40m", "VARNO 2", true, exact, length, error);
    EXPECT_EQ(error, 1);
    // Names from scan headers must stay inside the data directory.
    setenv("KARVEN_DAFS", "/d", 1);
    auto name = field(80);
    for (const auto &[tel, rec] : {std::pair{"40m", "../../etc/x"}, std::pair{"a/b", "VARNO"}, std::pair{"40m", ".."}}) {
        error = 0;
        mideftausname(tel, rec, true, name, length, error);
        EXPECT_EQ(error, 1) << tel << ' ' << rec;
    }
    EXPECT_EQ(text(name), padded("", 80));
    const std::string out = cap.take();
    EXPECT_NE(out.find("defTausName: Resulting file name is too long\n"), std::string::npos);
    EXPECT_NE(out.find("defTausName: Telescope or receiver name is not a plain file name\n"), std::string::npos);
}

// ---------------------------------------------------------------- systems

namespace {

void set_rows(karven_mat3 &m, std::initializer_list<double> rows) {
    auto it = rows.begin();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[j][i] = *it++;
}

void set_galactic_rotations() {
    // The rotations are kept transposed: R row by row in memory.
    const double r2[9] = {-0.0669887394152, -0.872755765852, -0.4835389146322, 0.4927284660753, -0.45034695802,
                          0.744584633283,   -0.8676008111514, -0.1883746017229, 0.4601997847839};
    const double r1[9] = {0.184638, -0.982807, 0.00087, 0.457105, 0.08666, 0.885182, -0.870038, -0.16304, 0.465242};
    for (int p = 0; p < 9; ++p) {
        karven_eqtogal.eq50togalii[p / 3][p % 3] = r2[p];
        karven_eqtogal.eq50togali[p / 3][p % 3] = r1[p];
    }
}

} // namespace

TEST_F(ServicesTest, SystemNamesAndClasses) {
    auto name = field(10, "keep");
    std::int32_t error = 0;
    const std::pair<int, const char *> names[] = {{0, "GALACTIC  "}, {1, "EQUATORIAL"}, {2, "OLD_GAL.  "},
                                                  {3, "EQUATORIAL"}, {5, "EQUATORIAL"}, {6, "HORIZONTAL"},
                                                  {7, "CARTESIAN "}, {9, "UNKNOWN   "}, {25, "UNKNOWN   "}};
    for (const auto &[s, n] : names) {
        migetsystnam(s, name, error);
        EXPECT_EQ(text(name), n) << s;
    }
    EXPECT_EQ(error, 0);
    karven_test::CaptureStdout cap;
    migetsystnam(8, name, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(text(name), "UNKNOWN   ");
    migetsystnam(-3, name, error);
    EXPECT_EQ(cap.take(), "getSystNam: Unknown system number: 8 !\ngetSystNam: Unknown system number: -3 !\n");
    const int classes[] = {0, 1, 0, 1, 1, 1, 2, 2, 2, 2};
    for (int s = 0; s < 10; ++s) {
        int c = -1;
        migetsyst1(c, s);
        EXPECT_EQ(c, classes[s]) << s;
    }
}

TEST_F(ServicesTest, SystemCodes) {
    struct { double angle; int system; int kind; int code; double angle_after; bool message; } rows[] = {
        {1e-36, 1, 0, 11, 0.0, false}, {-0.5, 1, 0, 21, -0.5, false},
        {30.0, 0, 1, 0, 0.0, true},    {0.0, 6, 1, 6, 0.0, false},
    };
    for (const auto &r : rows) {
        double angle = r.angle;
        int code = -1;
        karven_test::CaptureStdout cap;
        migetnrsys(angle, r.system, r.kind, code);
        EXPECT_EQ(code, r.code);
        EXPECT_EQ(angle, r.angle_after);
        EXPECT_EQ(cap.take(), r.message ? "getNrSys: ROTATION of absolute co-ordinate systems not allowed\n" : "");
    }
}

TEST_F(ServicesTest, DirectionMatrices) {
    set_galactic_rotations();
    // The galactic pole in B1950 equatorial components as the centre.
    karven_mat3 eq{}, g2{}, g1{}, cur{};
    set_rows(eq, {-0.8676008111514, -0.1883746017229, 0.4601997847839, 1, 0, 0, 0, 1, 0});
    std::int32_t error = 0;
    migetdirmats(1, eq, g2, g1, cur, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(cur, eq);
    double l = 0, b = 0;
    migetproj5d(g2, l, b);
    EXPECT_NEAR(b, 90.0, 1e-6);
    migetdirmats(2, eq, g2, g1, cur, error);
    EXPECT_EQ(cur, g1);
    migetdirmats(0, eq, g2, g1, cur, error);
    EXPECT_EQ(cur, g2);
    EXPECT_EQ(error, 0);

    karven_mat3 untouched{}, g2b{};
    set_rows(untouched, {9, 9, 9, 9, 9, 9, 9, 9, 9});
    karven_mat3 c2 = untouched;
    karven_test::CaptureStdout cap;
    migetdirmats2(2, eq, g2b, c2, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(c2, untouched);
    EXPECT_EQ(g2b, g2);  // written before the system is examined
    error = 0;
    karven_mat3 c1 = untouched;
    migetdirmats(5, eq, g2b, g1, c1, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(c1, untouched);
    EXPECT_EQ(cap.take(), "getDirMats: Unknown system #  2\ngetDirMats: Unknown system #  5\n");
    karven_mat3 g2c{};
    migetgaliidirmat(eq, g2c);
    EXPECT_EQ(g2c, g2);
}

TEST_F(ServicesTest, RelativeMatrixAndCentreAngles) {
    const double c = std::cos(0.3), s = std::sin(0.3);
    karven_mat3 a{}, r{};
    set_rows(a, {c, s, 0, -s, c, 0, 0, 0, 1});
    migetretmat(a, a, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(r[j][i], i == j ? 1.0 : 0.0, 1e-15);
    double l = -1, b = -1;
    karven_mat3 id{};
    set_rows(id, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    migetproj5d(id, l, b);
    EXPECT_EQ(l, 0.0);
    EXPECT_EQ(b, 0.0);
    karven_mat3 m{};
    set_rows(m, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    migetproj5d(m, l, b);
    EXPECT_DOUBLE_EQ(l, 270.0);
    EXPECT_DOUBLE_EQ(b, 0.0);
}

// ---------------------------------------------------------------- format codes

TEST_F(ServicesTest, FormatFromExtensionOrWord) {
    struct { const char *line; int code; const char *fmt; int first; int last; const char *message; } rows[] = {
        {"map.fits.gz", 16, "fits.g", 1, 11, ""},
        {"map.MIAC", 2, "MIAC  ", 1, 8, ""},
        {"scan.123", 13, "123   ", 1, 8, ""},
        {"data.txy", 1, "txy   ", 1, 8, ""},
        {"name.sp", 20, "sp    ", 1, 7, ""},
        {"name.spx", -1, " ?    ", 1, 8, "getDFF2: Unknown data format: spx\n"},
        {"name.dat", -1, " ?    ", 1, 8, "getDFF2: Unknown data format: dat\n"},
        {"name.", -1, " ?    ", 1, 5, "getDFF2: Unknown data format:\n"},
        {"name", -1, " ?    ", 1, 4, ""},
        {"map.dat FITS", 16, "FITS  ", 9, 12, ""},
        {"map.dat !comment", -1, " ?    ", 1, 7, "getDFF2: Unknown data format: dat\n"},
        {"map.mibc +extra", 3, "mibc  ", 1, 8, ""},
        {"scan.raw", 12, "raw   ", 1, 8, ""},
        {"x.mt", 16, "mt    ", 1, 4, ""},
        {"x.tdf", 16, "tdf   ", 1, 5, ""},
        {"map.gz", -1, " ?    ", 1, 6, ""},
    };
    for (const auto &r : rows) {
        const std::string line = r.line;
        int first = 1, last = static_cast<int>(line.find(' ') == std::string::npos ? line.size() : line.find(' '));
        int code = 99;
        auto fmt = field(6, "junk");
        std::int32_t error = 0;
        karven_test::CaptureStdout cap;
        migetdff2(line, first, last, code, fmt, error);
        const std::string out = cap.take();
        EXPECT_EQ(code, r.code) << r.line;
        EXPECT_EQ(text(fmt), r.fmt) << r.line;
        EXPECT_EQ(first, r.first) << r.line;
        EXPECT_EQ(last, r.last) << r.line;
        EXPECT_EQ(error, *r.message ? 1 : 0) << r.line;
        EXPECT_EQ(out, *r.message ? std::string(r.message) + "         Known formats are: xys, miac, mibc, tdf, mt, fits, sp\n"
                                  : std::string()) << r.line;
    }
}

TEST_F(ServicesTest, FormatArgumentOfAWriteOption) {
    struct { const char *command; int code; const char *add; int ladd; const char *s; int ls; int error; const char *message; } rows[] = {
        {"ZIB\\SAY x .fits +new -old", 16, "new.", 4, "old", 3, 0, ""},
        {"ZIB\\SAY x fits +new -old", -1, "new.", 4, "old", 3, 0, ""},
        {"ZIB\\SAY x .fits what", 16, "", 0, "", 0, 999, "getFKASN: Don't understand: what\n"},
        {"ZIB\\SAY x", -1, "", 0, "", 0, 999, "getFKASN: Data format not defined\n"},
        {"ZIB\\SAY x .dat", -1, "", 0, "", 0, 1,
         "getDFF2: Unknown data format: dat\n         Known formats are: xys, miac, mibc, tdf, mt, fits, sp\n"},
    };
    for (const auto &r : rows) {
        std::string line = r.command;
        int n = static_cast<int>(line.size());
        std::string command;
        bool parse_error = false;
        {
            karven_test::CaptureStdout quiet;
            zib_find(command, line, n, parse_error);
        }
        line.resize(static_cast<std::size_t>(n));
        ASSERT_FALSE(parse_error) << r.command;
        int code = 99, ladd = -1, ls = -1, iarg = 1, lword = 0;
        auto fmt = field(6);
        std::string add, s, word;
        std::int32_t error = 0;
        const int narg = zib_narg(0);
        karven_test::CaptureStdout cap;
        migetfkasn(code, fmt, add, ladd, s, ls, 0, narg, iarg, line, word, lword, error);
        EXPECT_EQ(cap.take(), r.message) << r.command;
        EXPECT_EQ(error, r.error) << r.command;
        if (r.error == 999 && *r.message == 'g' && std::string(r.message).find("defined") != std::string::npos) continue;
        EXPECT_EQ(code, r.code) << r.command;
        EXPECT_EQ(add.substr(0, static_cast<std::size_t>(ladd)), r.add) << r.command;
        EXPECT_EQ(ladd, r.ladd) << r.command;
        EXPECT_EQ(s.substr(0, static_cast<std::size_t>(std::max(ls, 0))), r.s) << r.command;
        EXPECT_EQ(ls, r.ls) << r.command;
    }
}

// ---------------------------------------------------------------- dates and opacity

TEST_F(ServicesTest, DateTextIntoNumbers) {
    migetdatetime_parse("31-DEC-2024 23:59:59");
    const auto &lt = karven_ltpar;
    EXPECT_EQ(lt.ltday, 31);
    EXPECT_EQ(lt.ltmonth, 12);
    EXPECT_EQ(lt.ltyear, 2024);
    EXPECT_EQ(lt.lthour, 23);
    EXPECT_EQ(lt.ltminute, 59);
    EXPECT_EQ(lt.ltsecond, 59.0);
    karven_test::CaptureStdout cap;
    migetdatetime_parse("05-XYZ-2025 01:02:03");
    EXPECT_EQ(lt.ltmonth, 1);
    EXPECT_EQ(lt.ltyear, 2025);
    migetdatetime_parse("07-MAR-20x5 01:02:03");
    EXPECT_EQ(lt.ltday, 7);
    EXPECT_EQ(lt.ltmonth, 1);  // not reached
    EXPECT_EQ(cap.take(), "getDateTime: ERROR ! Name of month not found\ngetDateTime: ERROR reading the date\n");

    auto now = field(20);
    migetdatetime(now);
    EXPECT_EQ(now[2], '-');
    EXPECT_GE(karven_ltpar.ltyear, 2024);
}

namespace {
double g_t1, g_tau1, g_t2, g_tau2;
int g_error;
void fake_taus(double &t1, double &tau1, double &t2, double &tau2, int &error) {
    t1 = g_t1, tau1 = g_tau1, t2 = g_t2, tau2 = g_tau2;
    if (g_error) error = g_error;
}
} // namespace

TEST_F(ServicesTest, OpacityAtTheStartOfTheScan) {
    migetlostaustart_set_taus_for_tests(fake_taus);
    const double blank = -1000.0;
    std::vector<double> lst = {blank, 3600, 3601, 3602}, el = {30, 30, blank, 45};
    // One measurement: the same opacity whatever the start time.
    g_t1 = 1000, g_t2 = 1001, g_tau1 = g_tau2 = 0.2, g_error = 0;
    karven_tdhea.lststarts = 50000;
    std::int32_t error = 0;
    migetlostaustart(lst, el, 4, blank, blank, error);
    EXPECT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(karven_weatherpar.zenithtaustart, 0.2);
    EXPECT_EQ(karven_tdhea.elstartd, 30.0);  // sample 2, the later of the two first usable ones
    EXPECT_NEAR(karven_weatherpar.lostaustart, 0.4, 1e-15);
    // Two measurements interpolate in sidereal time.
    g_t1 = 0, g_tau1 = 0.1, g_t2 = 100, g_tau2 = 0.3;
    karven_tdhea.lststarts = 25;
    migetlostaustart(lst, el, 4, blank, blank, error);
    EXPECT_DOUBLE_EQ(karven_weatherpar.zenithtaustart, 0.15);

    // Equal times and a start on the horizon are errors that leave the records alone.
    karven_weatherpar.zenithtaustart = karven_weatherpar.lostaustart = 7;
    karven_tdhea.elstartd = 7;
    karven_test::CaptureStdout cap;
    g_t2 = 0;
    migetlostaustart(lst, el, 4, blank, blank, error);
    EXPECT_EQ(error, 1);
    g_t2 = 100;
    std::vector<double> flat = {0, 0, 0, 0};
    error = 0;
    migetlostaustart(lst, flat, 4, blank, blank, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(karven_weatherpar.zenithtaustart, 7);
    EXPECT_EQ(karven_weatherpar.lostaustart, 7);
    EXPECT_EQ(karven_tdhea.elstartd, 7);
    // Only blanked data.
    std::vector<double> blanks(4, blank);
    error = 0;
    migetlostaustart(blanks, el, 4, blank, blank, error);
    EXPECT_EQ(error, 1);
    EXPECT_NE(cap.take().find("findStartEnd: Only blanked data !\n"), std::string::npos);
}
