// Header members, DEFINE HEADER's checks, MODIFY and DIFF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "imageio/header/image_ops.h"
#include "imageio/header/vorlan_header.h"
#include "imageio/slots/qio_image.h"
#include "interpreter/variables/header_members.h"
#include "system/lun.h"
#include "system/message.h"
#include "variables_commands_fixture.h"

namespace {

std::vector<std::string> *heard = nullptr;

void listen(int, int kind, std::string_view routine, std::string_view text) {
    static const char letters[] = " FEWRIDTCU";
    if (heard && kind >= 1 && kind <= 5)
        heard->push_back(std::string(1, letters[kind]) + "-" + std::string(routine) + ",  " + std::string(text));
}

// A header with a spectral axis, two telescopes and all sections filled in.
vorlan_header sample(std::string_view kind = {}) {
    vorlan_header h;
    vorlan_null(h, kind);
    h.vrl.ndim = 3;
    h.vrl.dim = {4, 3, 2, 1, 1, 1, 1};
    h.vrl.f_axis = 3;
    h.code = {"RA", "DEC", "FREQUENCY", "", "", "", ""};
    h.unit = "K";
    h.source = "SRC1";
    h.line = "LINE1";
    h.vrl.restfre = 100000.0;
    h.vrl.freqres = 0.5;
    h.vrl.velres = -1.5f;
    h.vrl.convert[2] = {1.0, 100000.0, 0.5};
    h.vrl.ra = 1.25;
    h.vrl.tele_words = 8;
    h.vrl.nteles = 2;
    h.vrl.teles = {{0.1, 0.2, 100.0f, 12.0f, "ALPHA"}, {0.3, 0.4, 200.0f, 15.0f, "BETA"}};
    return h;
}

class HeaderTest : public VarcmdTest {
protected:
    karven_test::TempDir dir;
    std::vector<std::string> all;  // every message, in order

    void SetUp() override {
        VarcmdTest::SetUp();
        zib_lun_reset_for_tests();
        qio_image_reset_for_tests();
        var_set_message_tap(nullptr);
        zib_header_reset_for_tests();
        heard = &all;
        qmessage_set_listener_for_tests(listen);
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        heard = nullptr;
        // Entries that stand for mapped images hold no slot: nothing to release.
        for (int s = 1; s <= zib_vardict.maxvar; ++s)
            if (zib_vardict.dicvar[static_cast<std::size_t>(s)].desc.status > 0)
                zib_vardict.dicvar[static_cast<std::size_t>(s)].desc.status = zib_status_program;
        VarcmdTest::TearDown();
        zib_header_reset_for_tests();
        qio_image_reset_for_tests();
        zib_lun_reset_for_tests();
    }
    std::string path(const std::string &name) { return (dir.path() / name).string(); }
    // The path as a command argument (quoted: it holds slashes).
    std::string arg(const std::string &name) { return "\"" + path(name) + "\""; }
    bool heard_text(const std::string &text) const {
        for (const auto &m : all)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // An entry that stands for a variable mapped on an image slot, with its
    // header members (as DEFINE IMAGE makes them).
    void map_entry(const std::string &name, vorlan_header &h, float *data, bool readonly = false) {
        zib_varkey key;
        key.set(name);
        int slot = 0;
        ASSERT_EQ(zib_hasins("TEST", zib_vardict, key, slot), 1);
        zib_vardesc &d = zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc;
        d = zib_vardesc{};
        d.status = 1;
        d.readonly = readonly;
        d.header_addr = &h;
        if (data) {
            d.type = zib_type_real;
            d.addr = data;
            d.ndim = h.vrl.ndim;
            for (int i = 0; i < zib_maxdims; ++i) d.dims[i] = i < d.ndim ? h.vrl.dim[i] : 1;
            d.size = desc_nelem(d);
        }
        bool error = false;
        sub_def_header(key, "%", h, readonly, -1, error);
        ASSERT_FALSE(error);
        zib_def_rdonly(key, slot, error);
        ASSERT_FALSE(error);
    }
    void write_file(const std::string &file, vorlan_header h, std::vector<float> data) {
        h.file = file;
        bool error = false;
        qdf_write_image(h, data.data(), error);
        ASSERT_FALSE(error);
    }
    vorlan_header read_file(const std::string &file) {
        vorlan_header h;
        vorlan_null(h);
        h.file = file;
        bool error = false;
        qdf_read_header(h, error);
        EXPECT_FALSE(error);
        qdf_close_image(h, error);
        return h;
    }
};

// ---- members ---------------------------------------------------------------------

TEST_F(HeaderTest, MembersLieOnTheHeaderFieldsWithTheirTypesShapesAndFlags) {
    vorlan_header h = sample("UVT");
    bool error = false;
    zib_def_header("H", h, false, error);
    ASSERT_FALSE(error) << joined();

    struct expect { const char *name; const void *addr; int type; int ndim; std::int64_t d1, d2; bool ro; };
    const expect table[] = {
        {"H%VERSION_QDF", &h.vrl.version_qdf, zib_type_inte, 0, 1, 1, false},
        {"H%NDIM", &h.vrl.ndim, zib_type_inte, 0, 1, 1, true},
        {"H%DIM", h.vrl.dim.data(), zib_type_long, 1, 7, 1, true},
        {"H%CONVERT", h.vrl.convert.data(), zib_type_dble, 2, 3, 7, false},
        {"H%BLANK", h.vrl.blank.data(), zib_type_real, 1, 2, 1, false},
        {"H%MINLOC", h.vrl.minloc.data(), zib_type_long, 1, 7, 1, false},
        {"H%RA", &h.vrl.ra, zib_type_dble, 0, 1, 1, false},
        {"H%EQUINOX", &h.vrl.epoc, zib_type_real, 0, 1, 1, false},
        {"H%MU", &h.vrl.mura, zib_type_real, 1, 2, 1, false},
        {"H%NVISI", &h.vrl.nvisi, zib_type_long, 0, 1, 1, false},
        {"H%NTEL", &h.vrl.nteles, zib_type_inte, 0, 1, 1, true},
        {"H%TEL2%LON", &h.vrl.teles[1].lon, zib_type_dble, 0, 1, 1, false},
        {"H%TEL1%DIAM", &h.vrl.teles[0].diam, zib_type_real, 0, 1, 1, false},
    };
    for (const expect &e : table) {
        const zib_vardesc *d = find(e.name);
        ASSERT_NE(d, nullptr) << e.name;
        EXPECT_EQ(d->addr, e.addr) << e.name;
        EXPECT_EQ(d->type, e.type) << e.name;
        EXPECT_EQ(d->ndim, e.ndim) << e.name;
        EXPECT_EQ(d->dims[0], e.d1) << e.name;
        if (e.ndim == 2) {
            EXPECT_EQ(d->dims[1], e.d2) << e.name;
        }
        EXPECT_EQ(d->readonly, e.ro) << e.name;
        EXPECT_EQ(d->status, zib_status_program) << e.name;
    }
    EXPECT_EQ(text("H%UNIT3"), "FREQUENCY   ");
    EXPECT_EQ(text("H%TEL2%NAME"), "BETA        ");
    EXPECT_EQ(find("H%TEL3"), nullptr);
    EXPECT_EQ(find("H"), nullptr);  // the program interface makes no H itself
    EXPECT_EQ(values<std::int32_t>("H%RDONLY"), std::vector<std::int32_t>{0});

    ok("LET H%RA 2.5");
    EXPECT_EQ(h.vrl.ra, 2.5);
    ok("LET H%CONVERT[2,3] 7");
    EXPECT_EQ(h.vrl.convert[2][1], 7.0);
    EXPECT_TRUE(run("LET H%NDIM 2"));
    EXPECT_EQ(h.vrl.ndim, 3);
}

TEST_F(HeaderTest, UvMembersOnlyForUvHeaders) {
    vorlan_header img = sample(), tuv = sample("TUV");
    bool error = false;
    zib_def_header("I", img, true, error);
    zib_def_header("T", tuv, true, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(find("I%NCHAN"), nullptr);
    for (const char *m : {"NCHAN", "NVISI", "NSTOKES", "NATOM", "BASEMIN", "BASEMAX", "VERSION_UV"})
        EXPECT_NE(find(std::string("T%") + m), nullptr) << m;
    EXPECT_EQ(values<std::int32_t>("T%RDONLY"), std::vector<std::int32_t>{-1});
}

TEST_F(HeaderTest, TextsTravelBothWaysOnSync) {
    vorlan_header h = sample();
    bool error = false;
    zib_def_header("H", h, false, error);
    ASSERT_FALSE(error);
    ok("LET H%LINE \"CO10\"");
    ok("LET H%TEL1%NAME \"GAMMA\"");
    h.source = "ELSEWHERE";
    zib_header_sync(h);
    EXPECT_EQ(h.line, "CO10");
    EXPECT_EQ(h.vrl.teles[0].name, "GAMMA");
    EXPECT_EQ(text("H%SOURCE"), "ELSEWHERE   ");
    EXPECT_EQ(h.source, "ELSEWHERE");
    EXPECT_EQ(h.unit, "K");  // untouched texts stay as they were
}

TEST_F(HeaderTest, TextsAssignedBeforeTheMembersWentStillReachTheRecordOnce) {
    vorlan_header h = sample();
    bool error = false;
    zib_def_header("H", h, false, error);
    ok("LET H%SOURCE \"NEW\"");
    zib_varkey key;
    key.set("H");
    zib_del_header(key, error);
    ASSERT_EQ(find("H%SOURCE"), nullptr);
    ASSERT_EQ(find("H%RDONLY"), nullptr);
    zib_header_sync(h);  // as the release of a variable does before writing back
    EXPECT_EQ(h.source, "NEW");
    h.source = "LATER";
    zib_header_sync(h);
    EXPECT_EQ(h.source, "LATER");
}

TEST_F(HeaderTest, MissingBlankingIsSwitchedOffAndNanBlankingReplaced) {
    vorlan_header h = sample();
    h.vrl.blan_words = 0;
    h.vrl.blank = {std::numeric_limits<float>::quiet_NaN(), 0.5f};
    bool error = false;
    zib_def_header("H", h, false, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.vrl.blan_words, 2);
    EXPECT_EQ(h.vrl.blank[1], -1.0f);
    EXPECT_EQ(h.vrl.blank[0], 1.23456e34f);
}

TEST_F(HeaderTest, MappingAgainRebuildsMembersOnTheNewRecord) {
    vorlan_header first = sample("UVT"), second = sample();
    second.vrl.nteles = 1;
    second.vrl.teles.resize(1);
    bool error = false;
    zib_def_header("H", first, false, error);
    zib_def_header("H", second, true, error);
    ASSERT_FALSE(error) << joined();
    EXPECT_EQ(find("H%RA")->addr, &second.vrl.ra);
    EXPECT_EQ(find("H%TEL1%LON")->addr, &second.vrl.teles[0].lon);
    EXPECT_EQ(find("H%TEL2"), nullptr);
    EXPECT_EQ(find("H%TEL2%LON"), nullptr);
    EXPECT_EQ(find("H%NCHAN"), nullptr);
    EXPECT_TRUE(find("H%RA")->readonly);
    EXPECT_TRUE(run("LET H%LINE \"NEW\""));  // read-only now
}

TEST_F(HeaderTest, TelescopeMembersFollowAMovedTelescopeList) {
    vorlan_header h = sample();
    bool error = false;
    zib_def_header("H", h, false, error);
    ASSERT_FALSE(error);
    std::vector<vorlan_telescope> longer = h.vrl.teles;
    longer.push_back({0.5, 0.6, 300.0f, 7.0f, "DELTA"});
    h.vrl.teles = std::move(longer);
    h.vrl.nteles = 3;
    zib_header_sync(h);
    ASSERT_NE(find("H%TEL3%LON"), nullptr);
    EXPECT_EQ(find("H%TEL3%LON")->addr, &h.vrl.teles[2].lon);
    EXPECT_EQ(find("H%TEL1%LON")->addr, &h.vrl.teles[0].lon);
    EXPECT_EQ(text("H%TEL3%NAME"), "DELTA       ");
    // A header stored over the record by assignment keeps the list in place.
    vorlan_header other = sample();
    other.vrl.teles.resize(5);
    other.vrl.teles[4].lon = 4.5;
    other.vrl.nteles = 5;
    const vorlan_telescope *where = h.vrl.teles.data();
    h = other;
    EXPECT_EQ(h.vrl.teles.data(), where);
    zib_header_sync(h);
    EXPECT_EQ(values<double>("H%TEL5%LON"), std::vector<double>{4.5});
}

TEST_F(HeaderTest, MemberPrefixStopsAtPosition52) {
    const std::string name(52, 'N');
    vorlan_header h = sample();
    bool error = false;
    zib_def_header(name, h, false, error);
    ASSERT_FALSE(error) << joined();
    EXPECT_NE(find(std::string(51, 'N') + "%NDIM"), nullptr);
}

TEST_F(HeaderTest, StatusSwitchTurnsTheSwitchableMembersOnly) {
    vorlan_header h = sample("UVT");
    map_entry("IMG", h, nullptr, true);
    EXPECT_EQ(values<std::int32_t>("IMG%RDONLY"), std::vector<std::int32_t>{-1});
    zib_varkey key;
    key.set("IMG");
    const int slot = zib_findvar(key);
    bool error = false;
    zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc.readonly = false;
    zib_changeheader(key, slot, false, error);
    ASSERT_FALSE(error);
    for (const char *m : {"NDIM", "DIM", "GENE", "UNIT7", "RA", "MU", "PARALLAX"})
        EXPECT_FALSE(find(std::string("IMG%") + m)->readonly) << m;
    for (const char *m : {"VERSION_QDF", "TYPE_QDF", "TELE_SEC", "NTEL", "TEL1%LON", "TEL2%NAME", "NCHAN", "RDONLY"})
        EXPECT_TRUE(find(std::string("IMG%") + m)->readonly) << m;
    EXPECT_EQ(values<std::int32_t>("IMG%RDONLY"), std::vector<std::int32_t>{0});
}

TEST_F(HeaderTest, LetCopiesAHeaderButTheTargetKeepsItsShape) {
    vorlan_header a = sample("UVT"), b = sample();
    a.vrl.nvisi = 1000;
    b.vrl.ndim = 2;
    b.vrl.dim = {9, 8, 1, 1, 1, 1, 1};
    b.vrl.ra = 3.5;
    b.source = "OTHER";
    b.code[0] = "LII";
    b.vrl.nteles = 1;
    b.vrl.teles.resize(1);
    map_entry("A", a, nullptr);
    map_entry("B", b, nullptr);
    ok("LET A% B%");
    EXPECT_EQ(a.vrl.ndim, 3);
    EXPECT_EQ(a.vrl.dim, (std::array<std::int64_t, 7>{4, 3, 2, 1, 1, 1, 1}));
    EXPECT_EQ(a.vrl.nvisi, 1000);
    EXPECT_EQ(a.vrl.ra, 3.5);
    EXPECT_EQ(text("A%SOURCE"), "OTHER       ");
    EXPECT_EQ(text("A%UNIT1"), "LII         ");
    // The telescope members follow the copied list.
    EXPECT_EQ(find("A%TEL1%LON")->addr, &a.vrl.teles[0].lon);
    EXPECT_EQ(find("A%TEL2"), nullptr);

    map_entry("R", b, nullptr, true);
    all.clear();
    EXPECT_TRUE(run("LET R% A%"));
    EXPECT_TRUE(heard_text("E-LET,  Readonly headers cannot be modified"));
}

// ---- DEFINE HEADER ---------------------------------------------------------------

TEST_F(HeaderTest, DefineHeaderRefusesBadRequestsAndLeavesNothing) {
    struct bad { const char *line, *message; };
    const bad table[] = {
        {"DEFINE HEADER H * IMAGE", "E-DEFINE,  Missing dimension of new header"},
        {"DEFINE HEADER H file REAL", "E-DEFINE,  Missing dimension of new image"},
        {"DEFINE HEADER H[10] file REAL", "E-DEFINE HEADER,  Invalid status REAL    "},
        {"DEFINE HEADER H[10] file READ", "E-DEFINE,  Cannot specify dimension for existing image"},
        {"DEFINE HEADER H[3,4] file EXTEND", "E-DEFINE,  Only last dimension can be extended"},
        {"DEFINE HEADER H file READ /TRIM 0", "E-DEFINE /TRIM,  Invalid trim value, must be in range [-7,-1] or [1,7]"},
        {"DEFINE HEADER H[3] * NOSUCH", ""},
        {"DEFINE HEADER ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABC file READ",
         "E-DEFINE,  IMAGE names must be at most 52 char"},
    };
    for (const bad &b : table) {
        all.clear();
        EXPECT_TRUE(run(b.line)) << b.line;
        if (*b.message) {
            EXPECT_TRUE(heard_text(b.message)) << b.line;
        }
        EXPECT_EQ(find("H"), nullptr) << b.line;
        EXPECT_EQ(find("H%NDIM"), nullptr) << b.line;
    }
    ok("DEFINE REAL H");
    all.clear();
    EXPECT_TRUE(run("DEFINE HEADER H file READ"));
    EXPECT_TRUE(heard_text("E-DEFINE,  Variable H already exists"));
}

TEST_F(HeaderTest, DefineHeaderMapsFreshHeadersAndFileHeaders) {
    ok("DEFINE HEADER G[3,4] * UVDATA");
    const zib_vardesc *g = find("G");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type, 0);
    EXPECT_EQ(g->addr, nullptr);
    EXPECT_GT(g->status, 0);
    EXPECT_EQ(values<std::int32_t>("G%NDIM"), std::vector<std::int32_t>{2});
    EXPECT_EQ(values<std::int64_t>("G%DIM"), (std::vector<std::int64_t>{3, 4, 1, 1, 1, 1, 1}));
    EXPECT_NE(find("G%NCHAN"), nullptr);
    EXPECT_EQ(values<std::int32_t>("G%RDONLY"), std::vector<std::int32_t>{0});

    vorlan_header flat = sample();
    flat.vrl.dim = {4, 3, 1, 1, 1, 1, 1};
    write_file(path("flat.qdf"), flat, std::vector<float>(12));
    ok("DEFINE HEADER F " + arg("flat") + " READ /TRIM");
    EXPECT_EQ(values<std::int32_t>("F%NDIM"), std::vector<std::int32_t>{2});
    EXPECT_EQ(values<std::int32_t>("F%RDONLY"), std::vector<std::int32_t>{-1});

    int taken = 0;
    for (int s = 1; s <= qio_max_image_slots; ++s) taken += qdf_stis(s) != qio_empty;
    EXPECT_TRUE(run("DEFINE HEADER X " + arg("nosuch") + " READ"));
    EXPECT_EQ(find("X"), nullptr);
    int after = 0;
    for (int s = 1; s <= qio_max_image_slots; ++s) after += qdf_stis(s) != qio_empty;
    EXPECT_EQ(after, taken);
    ok("DELETE /VARIABLE G F");
}

// ---- MODIFY ---------------------------------------------------------------------

TEST_F(HeaderTest, ModifyFileChangesTheSpectroscopyAndKeepsTheData) {
    const std::string file = path("cube.qdf");
    std::vector<float> data(24);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i);
    write_file(file, sample(), data);

    ok("MODIFY " + arg("cube.qdf") + " /FREQUENCY CO10 100010");
    vorlan_header h = read_file(file);
    EXPECT_EQ(h.line, "CO10");
    EXPECT_EQ(h.vrl.restfre, 100010.0);
    const float before = h.vrl.veloff;

    ok("MODIFY " + arg("cube.qdf") + " /VELOCITY 10");
    h = read_file(file);
    EXPECT_EQ(h.line, "CO10");
    EXPECT_EQ(h.vrl.restfre, 100010.0);
    EXPECT_EQ(h.vrl.veloff, 10.0f);
    EXPECT_NE(before, 10.0f);

    ok("MODIFY " + arg("cube.qdf") + " /SPECUNIT VEL");
    EXPECT_EQ(read_file(file).code[2], "VELOCITY");

    vorlan_header back;
    vorlan_null(back);
    bool error = false;
    qdf_read_vorlan(back, file, ".qdf", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(back.r4_3d.data, data);
    qdf_close_image(back, error);
    EXPECT_EQ(qdf_stis(1), qio_empty);  // no slot left behind
}

TEST_F(HeaderTest, ModifySpecunitDefaultsToTheAxisWordOrVelocity) {
    vorlan_header lam = sample();
    lam.code[2] = "LAMBDA";
    write_file(path("lam.qdf"), lam, std::vector<float>(24));
    all.clear();
    EXPECT_TRUE(run("MODIFY " + arg("lam.qdf") + " /SPECUNIT"));
    EXPECT_EQ(read_file(path("lam.qdf")).code[2], "LAMBDA");

    vorlan_header flat = sample();
    flat.vrl.f_axis = 0;
    write_file(path("flat.qdf"), flat, std::vector<float>(24));
    all.clear();
    EXPECT_TRUE(run("MODIFY " + arg("flat.qdf") + " /SPECUNIT"));
    // VELOCITY was chosen; the library then finds no spectral axis.
    EXPECT_TRUE(heard_text("no Frequency/Velocity axis")) << all.size();
    EXPECT_TRUE(run("MODIFY " + arg("nosuch")));
}

TEST_F(HeaderTest, ModifyVariableChangesTheSlotHeaderAndItsMembers) {
    vorlan_header h = sample();
    map_entry("IMG", h, nullptr);
    ok("LET IMG%SOURCE \"S2\"");
    ok("MODIFY IMG /FREQUENCY CO21 100020");
    EXPECT_EQ(h.line, "CO21");
    EXPECT_EQ(text("IMG%LINE"), "CO21        ");
    EXPECT_EQ(h.source, "S2");
    EXPECT_EQ(values<double>("IMG%RESTFRE"), std::vector<double>{100020.0});

    vorlan_header r = sample();
    map_entry("RO", r, nullptr, true);
    all.clear();
    EXPECT_TRUE(run("MODIFY RO /VELOCITY 3"));
    EXPECT_TRUE(heard_text("E-MODIFY,  Can not modify read-only variables"));
    ok("DEFINE REAL X");
    all.clear();
    EXPECT_TRUE(run("MODIFY X /VELOCITY 3"));
    EXPECT_TRUE(heard_text("E-MODIFY,  Can only modify image variables"));
}

// ---- DIFF -----------------------------------------------------------------------

TEST_F(HeaderTest, DiffReportsDifferingSectionsAndItems) {
    vorlan_header a = sample(), b = sample();
    b.vrl.ra = 0.0;
    b.vrl.spec_words = 0;
    b.vrl.ndim = 2;
    b.vrl.dim = {4, 5, 1, 1, 1, 1, 1};
    std::vector<float> da(24, 1.0f), db(20, 1.0f);
    map_entry("A", a, da.data());
    map_entry("B", b, db.data());
    all.clear();
    ok("DIFF A A");
    EXPECT_TRUE(all.empty()) << all.front();

    ok("DIFF A B");
    const std::vector<std::string> expected = {
        "R-DIFF,  Dimension sections differ",
        "R-DIFF,    NDIM:                        3                   2",
        "R-DIFF,    DIM[2]:                      3                   5",
        "R-DIFF,  Position sections differ",
        "R-DIFF,    RA:                            1.25000000000       0.00000000000",
        "R-DIFF,  Only in first header: Spectroscopy section",
        "R-DIFF,  Data descriptor sections differ",
        "R-DIFF,    NDIM:                        3                   2",
        "R-DIFF,    DIM[2]:                      3                   5",
    };
    EXPECT_EQ(all, expected);
}

TEST_F(HeaderTest, DiffComparesRealDataWithinOnePartInAMillion) {
    vorlan_header a = sample(), b = sample();
    std::vector<float> da(24, 3.0f), db(24, 3.0f * (1.0f + 1.0e-7f));
    map_entry("A", a, da.data());
    map_entry("B", b, db.data());
    all.clear();
    ok("DIFF A B");
    EXPECT_TRUE(all.empty()) << all.front();
    db[5] = 3.0f * (1.0f + 1.0e-5f);
    ok("DIFF A B");
    EXPECT_EQ(all, std::vector<std::string>{"R-DIFF,  Data differ by 1.0E-06 relative difference at least"});

    all.clear();
    ok("DEFINE REAL X[3] Y[3]");
    ok("LET Y[2] 5");
    ok("DIFF X Y");
    EXPECT_EQ(all, std::vector<std::string>{"R-DIFF,  Data differ by 1.0E-06 relative difference at least"});
}

TEST_F(HeaderTest, DiffReadsFilesAndTellsWhatOnlyOneSideHas) {
    std::vector<float> data(24, 2.0f);
    write_file(path("a.qdf"), sample(), data);
    vorlan_header dbl = sample();
    dbl.vrl.form = zib_type_dble;
    std::vector<double> d8(24, 2.0);
    dbl.file = path("d.qdf");
    bool error = false;
    qdf_write_image(dbl, d8.data(), error);
    ASSERT_FALSE(error);

    all.clear();
    ok("DIFF " + arg("a.qdf") + " " + arg("a"));
    EXPECT_TRUE(all.empty()) << all.front();
    ok("DIFF " + arg("d.qdf") + " " + arg("d.qdf"));
    EXPECT_EQ(all, std::vector<std::string>{"W-DIFF,  Data not compared (only R*4 implemented)"});

    vorlan_header h = sample();
    map_entry("H", h, nullptr);
    all.clear();
    ok("DIFF H " + arg("a.qdf"));
    EXPECT_EQ(all, std::vector<std::string>{"R-DIFF,  Only second argument provides data"});
    all.clear();
    ok("DEFINE REAL X[24]");
    ok("DIFF " + arg("a.qdf") + " X");
    EXPECT_EQ(all.front(), "R-DIFF,  Only first argument provides a header");

    EXPECT_TRUE(run("DIFF " + arg("a.qdf") + " " + arg("nosuch")));
    for (int s = 1; s <= qio_max_image_slots; ++s) EXPECT_EQ(qdf_stis(s), qio_empty) << s;
}

TEST_F(HeaderTest, DiffOfUvTables) {
    // 10 columns (7 leading and one channel), visibilities along axis 2.
    auto uv = [](std::int64_t nvisi) {
        vorlan_header h;
        vorlan_null(h, "UVT");
        h.vrl.ndim = 2;
        h.vrl.dim = {10, nvisi, 1, 1, 1, 1, 1};
        h.code[0] = "UV-DATA";
        h.vrl.nvisi = nvisi;
        h.vrl.uvda_words = 18;
        h.vrl.column_pointer.fill(0);
        h.vrl.column_size.fill(0);
        h.vrl.fcol = 8;
        h.vrl.lcol = 10;
        h.vrl.column_pointer[0] = 1;
        h.vrl.column_size[0] = 1;
        h.vrl.column_pointer[1] = 2;
        h.vrl.column_size[1] = 1;
        return h;
    };
    vorlan_header a = uv(4), b = uv(4), c = uv(3);
    b.vrl.column_size[1] = 0;
    b.vrl.column_pointer[2] = 3;
    b.vrl.column_size[2] = 1;
    std::vector<float> da(40, 1.0f), db(40, 1.0f), dc(30, 1.0f);
    db[10] = 9.0f;  // U of visibility 2
    db[19] = 9.0f;  // last data word of visibility 2
    map_entry("A", a, da.data());
    map_entry("B", b, db.data());
    map_entry("C", c, dc.data());
    all.clear();
    ok("DIFF A B");
    const std::vector<std::string> expected = {
        "R-DIFF,  UV DAPS differ",
        "R-DIFF,    U        column data",
        "R-DIFF,    Only in first UV table: V        column",
        "R-DIFF,    Only in second UV table: W        column",
        "R-DIFF,  UV DATA differ",
    };
    EXPECT_EQ(all, expected);
    all.clear();
    ok("DIFF A C");
    EXPECT_EQ(all.back(), "W-DIFF,  Number of visibilities do not match, can not compare UV data");
    EXPECT_FALSE(heard_text("UV DAPS"));
}

} // namespace
