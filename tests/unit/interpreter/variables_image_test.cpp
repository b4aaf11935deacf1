// Variables mapped on image files: DEFINE IMAGE / TABLE / UVTABLE, write-back
// at release, LET /STATUS, program-mapped images and TRANSPOSE of files.
#include "variables_commands_fixture.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "imageio/fits/fits_records.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/image_variables.h"
#include "interpreter/variables/transpose.h"
#include "system/memory.h"

namespace {

std::vector<std::string> library_messages;
void library_sink(int kind, std::string_view routine, std::string_view text) {
    static const char letters[] = " FEWRIDTCU";
    library_messages.push_back(std::string(1, letters[kind]) + "-" + std::string(routine) + ",  " + std::string(text));
}

int slots_in_use() {
    int n = 0;
    for (int s = 1; s <= qio_max_image_slots; ++s)
        if (qio_image.slots[static_cast<std::size_t>(s)].islot != qio_empty) ++n;
    return n;
}

// A small FITS file: a primary HDU of BITPIX bitpix and the given axes,
// with optional extra cards and the raw big-endian data bytes.
void write_fits(const std::filesystem::path &file, int bitpix, std::vector<int> axes, const std::string &extra,
                const std::vector<unsigned char> &data, bool with_data = true) {
    std::string h;
    auto card = [&](const std::string &key, const std::string &value) {
        std::string c = key;
        c.resize(8, ' ');
        c += "= ";
        std::string v = value;
        if (v.size() < 20) v = std::string(20 - v.size(), ' ') + v;
        c += v;
        c.resize(80, ' ');
        h += c;
    };
    card("SIMPLE", "T");
    card("BITPIX", std::to_string(bitpix));
    card("NAXIS", std::to_string(axes.size()));
    for (std::size_t i = 0; i < axes.size(); ++i) card("NAXIS" + std::to_string(i + 1), std::to_string(axes[i]));
    h += extra;
    std::string end = "END";
    end.resize(80, ' ');
    h += end;
    h.resize((h.size() + 2879) / 2880 * 2880, ' ');
    std::string d(data.begin(), data.end());
    if (with_data) d.resize((d.size() + 2879) / 2880 * 2880, '\0');
    else d.clear();
    std::ofstream(file, std::ios::binary) << h << d;
}

std::vector<unsigned char> be_floats(const std::vector<float> &v) {
    std::vector<unsigned char> out;
    for (float f : v) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int k = 3; k >= 0; --k) out.push_back(static_cast<unsigned char>(u >> (8 * k)));
    }
    return out;
}

} // namespace

class ImageVarTest : public VarcmdTest {
protected:
    karven_test::TempDir dir;
    std::filesystem::path home = std::filesystem::current_path();

    // Files are named relative to the test's directory: a leading "/" would
    // read as an option on a command line.
    void SetUp() override {
        VarcmdTest::SetUp();
        std::filesystem::current_path(dir.path());
        qio_image_reset_for_tests();
        library_messages.clear();
        qio_message_set_sink_for_tests(library_sink);
    }
    void TearDown() override {
        del_ima_var();
        qio_image_reset_for_tests();
        qfits_records_reset_for_tests();
        qio_message_set_sink_for_tests(nullptr);
        std::filesystem::current_path(home);
        VarcmdTest::TearDown();
    }
    static std::string path(const std::string &name) { return name; }
    template <class T> T member(const std::string &name) { return *static_cast<const T *>(find(name)->addr); }
    // A new REAL image of the given shape whose pixel k (0-based) holds k+1,
    // written to its file.
    void make_image(const std::string &file, const std::string &dims) {
        ok("ZIB\\DEFINE IMAGE TMP" + dims + " " + path(file) + " REAL");
        const zib_vardesc *t = find("TMP");
        ASSERT_NE(t, nullptr);
        auto *p = static_cast<float *>(t->addr);
        for (std::int64_t k = 0; k < desc_nelem(*t); ++k) p[k] = static_cast<float>(k + 1);
        bool error = false;
        zib_delvariable("TMP", true, error);
        ASSERT_FALSE(error);
    }
};

TEST_F(ImageVarTest, NewImageIsWrittenAtDeleteAndReadBack) {
    ok("ZIB\\DEFINE IMAGE A[4,3] " + path("new") + " REAL");
    const zib_vardesc *a = find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, zib_type_real);
    EXPECT_EQ(a->ndim, 2);
    EXPECT_GT(a->status, 0);
    EXPECT_FALSE(member<zib_logical>("A%RDONLY"));
    EXPECT_EQ(values<float>("A"), std::vector<float>(12, 0.0f));
    const auto *conv = static_cast<const double *>(find("A%CONVERT")->addr);
    EXPECT_EQ((std::vector<double>(conv, conv + 9)), (std::vector<double>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
    ok("ZIB\\LET A[I,J] = I*10+J");
    ok("ZIB\\LET A%RESTFRE 2.5");
    ok("ZIB\\LET A%SOURCE \"ORION\"");
    ok("ZIB\\DELETE /VARIABLE A");
    EXPECT_EQ(slots_in_use(), 0);
    EXPECT_EQ(find("A%NDIM"), nullptr);

    ok("ZIB\\DEFINE IMAGE B " + path("new.qdf") + " READ");
    EXPECT_TRUE(member<zib_logical>("B%RDONLY"));
    EXPECT_EQ(find("B")->dims[0], 4);
    EXPECT_EQ(values<float>("B")[5], 22.0f);
    EXPECT_EQ(member<double>("B%RESTFRE"), 2.5);
    EXPECT_EQ(std::string(static_cast<const char *>(find("B%SOURCE")->addr), 5), "ORION");
    EXPECT_TRUE(run("ZIB\\LET B[1,1] 5"));

    // "*": a work image in memory, no file.
    ok("ZIB\\DEFINE IMAGE W[2,2] * REAL");
    ok("ZIB\\DEFINE UVTABLE UW[12,4] * REAL");
    EXPECT_EQ(member<std::int64_t>("UW%NVISI"), 4);
    ok("ZIB\\LET W 3");
    ok("ZIB\\DELETE /VARIABLE W UW");
    EXPECT_FALSE(std::filesystem::exists("*"));
    EXPECT_EQ(slots_in_use(), 1);
}

TEST_F(ImageVarTest, TypesOfNewFiles) {
    const std::pair<const char *, int> cases[] = {{"INTEGER", zib_type_inte}, {"LONG", zib_type_long},
                                                  {"DOUBLE", zib_type_dble}, {"COMP", zib_type_cplx},
                                                  {"REAL", zib_type_real}};
    for (const auto &[word, type] : cases) {
        ok(std::string("ZIB\\DEFINE IMAGE X[3] ") + path(word) + " " + word);
        EXPECT_EQ(find("X")->type, type) << word;
        EXPECT_EQ(find("X")->size, type == zib_type_real || type == zib_type_inte ? 3 : 6) << word;
        ok("ZIB\\DELETE /VARIABLE X");
        ok(std::string("ZIB\\DEFINE IMAGE X ") + path(word) + " WRITE");
        EXPECT_EQ(find("X")->type, type) << word;
        ok("ZIB\\DELETE /VARIABLE X");
    }
    // Several name triples in one command.
    ok("ZIB\\DEFINE IMAGE P[2] p REAL Q[3] q INTEGER");
    EXPECT_EQ(find("P")->type, zib_type_real);
    EXPECT_EQ(find("Q")->type, zib_type_inte);
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE R[2] r REAL S[3] s"));
    EXPECT_NE(find("R"), nullptr);
}

TEST_F(ImageVarTest, BadDefinitionsLeaveNoEntryAndNoSlot) {
    make_image("old", "[4,3]");
    write_fits(dir / "f.fits", -32, {2}, "", be_floats({1, 2}));
    ok("ZIB\\DEFINE REAL TAKEN");
    const std::string o = path("old.qdf"), f = path("f.fits");
    const std::pair<std::string, std::string> cases[] = {
        {"ZIB\\DEFINE IMAGE A[10] " + o + " READ", "E-DEFINE,  Cannot specify dimension for existing image"},
        {"ZIB\\DEFINE IMAGE A[10] " + o + " WRITE", "E-DEFINE,  Cannot specify dimension for existing image"},
        {"ZIB\\DEFINE IMAGE A " + path("n") + " REAL", "E-DEFINE,  Missing dimension of new image"},
        {"ZIB\\DEFINE IMAGE A " + o + " EXTEND", "E-DEFINE,  Missing dimension of new image"},
        {"ZIB\\DEFINE IMAGE A[4,5] " + o + " EXTEND", "E-DEFINE,  Only last dimension can be extended"},
        {"ZIB\\DEFINE IMAGE " + std::string(53, 'N') + " " + o + " READ",
         "E-DEFINE,  IMAGE names must be at most 52 char"},
        {"ZIB\\DEFINE IMAGE TAKEN " + o + " READ", "E-DEFINE,  Variable TAKEN already exists"},
        {"ZIB\\DEFINE IMAGE A " + o + " STATUS", ""},
        {"ZIB\\DEFINE IMAGE A " + f + " WRITE", "E-DEFINE,  FITS file can only be opened with READ status"},
        {"ZIB\\DEFINE IMAGE A[2,2,2,2,2,2,2,2] " + path("n") + " REAL",
         "E-DIMENSION,  Too many dimensions"},
        {"ZIB\\DEFINE UVTABLE A[20,100] " + path("n.uvt") + " INTEGER", "E-DEFINE,  Only REAL format for UV Tables"},
        {"ZIB\\DEFINE UVTABLE A[20] " + path("n.uvt") + " REAL", "E-DEFINE,  UV Tables must have 2 dimensions"},
        {"ZIB\\DEFINE UVTABLE A[9,100] " + path("n.uvt") + " REAL",
         "E-DEFINE,  UV tables Stokes dimension must be at least 10"},
        {"ZIB\\DEFINE UVTABLE A[100,9] " + path("n.tuv") + " REAL",
         "E-DEFINE,  UV tables Stokes dimension must be at least 10"},
        {"ZIB\\DEFINE TABLE A " + o + " READ /TRIM 1", ""},  // tables always ask for 2 dimensions
        {"ZIB\\DEFINE IMAGE A " + o + " READ /TRIM 1", "E-DEFINE IMAGE,  Cannot reduce array rank"},
        {"ZIB\\DEFINE IMAGE A " + path("missing") + " READ", ""},
        {"ZIB\\DEFINE UVTABLE A * WRITE",
         "E-DEFINE UVTABLE,  Work image * holds no data: give its dimensions and a data type"},
    };
    for (const auto &[line, message] : cases) {
        messages.clear();
        library_messages.clear();
        const bool failed = run(line);
        if (line.find("TRIM 1") != std::string::npos && line.find("TABLE") != std::string::npos) {
            EXPECT_FALSE(failed) << line << joined();
            ok("ZIB\\DELETE /VARIABLE A");
            continue;
        }
        EXPECT_TRUE(failed) << line;
        if (!message.empty()) {
            EXPECT_TRUE(said(message)) << line << "\n" << joined();
        }
        EXPECT_EQ(find("A"), nullptr) << line;
        EXPECT_EQ(slots_in_use(), 0) << line;
    }
    // The old-format header allows 4 dimensions only.
    bool error = false;
    qdf_stbl(1, error);
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE A[2,2,2,2,2] " + path("n") + " REAL"));
    EXPECT_TRUE(said("E-DEFINE,  Old Format Vorlan images can have at most 4 dimensions (5 given)"));
}

TEST_F(ImageVarTest, WriteBackAtLevelEndAndAtExitButNotWhenReadOnly) {
    make_image("lvl", "[3]");
    make_image("glob", "[3]");
    make_image("ro", "[3]");
    zib_enter_level(1);
    ok("ZIB\\DEFINE IMAGE L " + path("lvl.qdf") + " WRITE");
    EXPECT_NE(find("L")->status, 0);
    ok("ZIB\\LET L 7");
    ok("ZIB\\DEFINE IMAGE G " + path("glob.qdf") + " WRITE /GLOBAL");
    ok("ZIB\\LET G 8");
    ok("ZIB\\DEFINE IMAGE R " + path("ro.qdf") + " WRITE");
    ok("ZIB\\LET R 9");
    ok("ZIB\\LET R /STATUS READ");
    EXPECT_TRUE(member<zib_logical>("R%RDONLY"));
    erase_variables();
    EXPECT_EQ(find("L"), nullptr);
    EXPECT_EQ(slots_in_use(), 1);  // G stays
    del_ima_var();
    EXPECT_EQ(slots_in_use(), 0);
    zib_core_reset_for_tests();
    const std::pair<const char *, float> files[] = {{"lvl.qdf", 7}, {"glob.qdf", 8}, {"ro.qdf", 1}};
    for (const auto &[file, first] : files) {
        ok(std::string("ZIB\\DEFINE IMAGE X ") + path(file) + " READ");
        EXPECT_EQ(values<float>("X")[0], first) << file;
        ok("ZIB\\DELETE /VARIABLE X");
    }
}

TEST_F(ImageVarTest, ExtendGrowsTheLastAxisWithZerosAndNeverShrinks) {
    make_image("cube", "[3,4,3]");
    ok("ZIB\\DEFINE IMAGE C[5] " + path("cube.qdf") + " EXTEND");
    EXPECT_EQ(find("C")->dims[2], 5);
    EXPECT_EQ(find("C")->size, 60);
    std::vector<float> v = values<float>("C");
    ASSERT_EQ(v.size(), 60u);
    EXPECT_EQ(v[35], 36.0f);
    EXPECT_EQ(v[36], 0.0f);
    EXPECT_EQ(v[59], 0.0f);
    ok("ZIB\\LET C[1,1,5] 42");
    ok("ZIB\\DELETE /VARIABLE C");
    ok("ZIB\\DEFINE IMAGE C[2] " + path("cube.qdf") + " EXTEND");
    EXPECT_EQ(find("C")->dims[2], 5);
    EXPECT_EQ(values<float>("C")[48], 42.0f);
    EXPECT_EQ(member<std::int64_t>("C%DIM"), 3);
}

TEST_F(ImageVarTest, RefusedExtendLeavesTheFileByteForByte) {
    make_image("ext", "[4,10]");
    const auto bytes = [] {
        std::ifstream in("ext.qdf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string before = bytes();
    // 2.4e9 elements: too many for a variable; and a product that overflows
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE E[600000000] ext.qdf EXTEND"));
    EXPECT_TRUE(said("Image too large: 2400000000 elements")) << joined();
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE E[4611686018427387904] ext.qdf EXTEND"));
    // more than the machine gives
    zib_set_memory_limit(100);
    messages.clear();
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE E[20] ext.qdf EXTEND"));
    EXPECT_TRUE(said("Memory allocation failure")) << joined();
    zib_set_memory_limit(-1);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(find("E"), nullptr);
    EXPECT_EQ(slots_in_use(), 0);
    // a header that does not hold together is refused before anything is written
    {
        std::fstream f("ext.qdf", std::ios::in | std::ios::out | std::ios::binary);
        const std::int32_t code = 65536;
        f.seekp(12);
        f.write(reinterpret_cast<const char *>(&code), 4);
    }
    const std::string damaged = bytes();
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE E[20] ext.qdf EXTEND"));
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE E ext.qdf READ"));
    bool named = false;
    for (const auto &m : library_messages) named = named || m.find("ext.qdf: invalid data format code 65536") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(bytes(), damaged);
    EXPECT_EQ(slots_in_use(), 0);
}

TEST_F(ImageVarTest, TrimRankRequests) {
    struct Case {
        int ndim;
        std::vector<std::int64_t> dims;
        int rank;
        int want_ndim, want_rank;
        bool fails;
    } cases[] = {
        {4, {64, 64, 1, 1}, 0, 4, -1, false},     {4, {64, 64, 1, 1}, -10, 2, 2, false},
        {3, {100, 5, 1}, 2, 2, 2, false},         {3, {100, 5, 3}, 2, 3, 2, true},
        {2, {64, 64}, 4, 4, 4, false},            {4, {64, 1, 1, 1}, -3, 1, 1, false},
        {3, {64, 64, 3}, -2, 3, 2, true},         {2, {1, 1}, -10, 0, 0, false},
        {2, {64, 64}, -4, 2, 2, false},
    };
    for (const auto &c : cases) {
        std::int64_t dims[zib_maxdims] = {};
        for (std::size_t i = 0; i < c.dims.size(); ++i) dims[i] = c.dims[i];
        int ndim = c.ndim, rank = c.rank;
        bool error = false;
        trim_rank("DEFINE", ndim, dims, rank, error);
        EXPECT_EQ(error, c.fails) << c.rank;
        EXPECT_EQ(ndim, c.want_ndim) << c.rank;
        EXPECT_EQ(rank, c.want_rank) << c.rank;
        if (!c.fails && ndim > c.ndim) {
            EXPECT_EQ(dims[ndim - 1], 1);
        }
    }
    // Through DEFINE: a table of 100 x 5 x 1 is 2-D; /TRIM 4 pads with 1s.
    make_image("t", "[100,5,1]");
    ok("ZIB\\DEFINE TABLE T " + path("t.qdf") + " READ");
    EXPECT_EQ(find("T")->ndim, 2);
    EXPECT_EQ(find("T%RDONLY"), nullptr);
    make_image("t3", "[100,5,3]");
    EXPECT_TRUE(run("ZIB\\DEFINE TABLE U " + path("t3.qdf") + " READ"));
    EXPECT_TRUE(said("Cannot reduce array rank"));
    ok("ZIB\\DEFINE IMAGE Q " + path("t.qdf") + " READ /TRIM 4");
    EXPECT_EQ(find("Q")->ndim, 4);
    EXPECT_EQ(member<std::int32_t>("Q%NDIM"), 4);
}

TEST_F(ImageVarTest, UvTablesInBothOrders) {
    ok("ZIB\\DEFINE UVTABLE U[1000,13] " + path("new.tuv") + " REAL");
    EXPECT_EQ(member<std::int32_t>("U%TYPE_QDF"), -10);
    EXPECT_EQ(member<std::int32_t>("U%NCHAN"), 2);
    EXPECT_EQ(member<std::int64_t>("U%NVISI"), 1000);
    const zib_vardesc *u = find("U%U"), *v = find("U%V");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(u->dims[0], 1000);
    EXPECT_EQ(v->addr, static_cast<float *>(find("U")->addr) + 1000);
    ok("ZIB\\LET U%V[3] 4.5");
    EXPECT_EQ(values<float>("U")[1002], 4.5f);
    ok("ZIB\\DELETE /VARIABLE U");
    EXPECT_EQ(find("U%V"), nullptr);
    ok("ZIB\\DEFINE UVTABLE W " + path("new.tuv") + " READ");
    EXPECT_EQ(values<float>("W")[1002], 4.5f);
    EXPECT_TRUE(find("W%U")->readonly);

    ok("ZIB\\DEFINE UVTABLE O[13,1000] " + path("new.uvt") + " REAL");
    EXPECT_EQ(member<std::int32_t>("O%TYPE_QDF"), 10);
    EXPECT_EQ(member<std::int64_t>("O%NVISI"), 1000);
    EXPECT_EQ(find("O%U"), nullptr);
}

TEST_F(ImageVarTest, TitleMismatchIsAnErrorOnlyWhenStrict) {
    ok("ZIB\\DEFINE UVTABLE U[1000,13] " + path("t.tuv") + " REAL");
    ok("ZIB\\DELETE /VARIABLE U");
    EXPECT_TRUE(run("ZIB\\DEFINE IMAGE A " + path("t.tuv") + " READ"));
    EXPECT_TRUE(said("E-DEFINE IMAGE,  Mismatch VORLAN_UVFIL for Image"));
    EXPECT_TRUE(said("I-DEFINE IMAGE,  You can turn off checking with ZIB%DEFINE_STRICT = NO"));
    EXPECT_EQ(slots_in_use(), 0);
    make_image("img", "[12,20]");
    EXPECT_TRUE(run("ZIB\\DEFINE UVTABLE V " + path("img.qdf") + " READ"));
    EXPECT_TRUE(said("E-DEFINE UVTABLE,  Mismatch VORLAN_IMAGE for UV data"));
    ok("ZIB\\LET ZIB%DEFINE_STRICT NO");
    messages.clear();
    ok("ZIB\\DEFINE IMAGE A " + path("t.tuv") + " READ");
    EXPECT_TRUE(said("W-DEFINE IMAGE,  Mismatch VORLAN_UVFIL for Image"));
}

TEST_F(ImageVarTest, FitsFilesAreMappedReadOnlyAsReal) {
    write_fits(dir / "nan.fits", -32, {3, 2}, "", be_floats({1, NAN, 3, 4, 5, NAN}));
    ok("ZIB\\DEFINE IMAGE F " + path("nan.fits") + " READ");
    const zib_vardesc *f = find("F");
    EXPECT_EQ(f->type, zib_type_real);
    EXPECT_TRUE(f->readonly);
    EXPECT_EQ(f->dims[1], 2);
    const float blank = member<float>("F%BLANK");
    EXPECT_EQ(values<float>("F"), (std::vector<float>{1, blank, 3, 4, 5, blank}));
    EXPECT_TRUE(member<zib_logical>("F%RDONLY"));
    // 16-bit integers with scaling come in as reals too.
    std::vector<unsigned char> shorts = {0, 1, 0, 2, 0xff, 0xff};
    std::string extra;
    for (const std::string c : {"BSCALE  =                  0.5", "BZERO   =                 10.0"}) {
        std::string card = c;
        card.resize(80, ' ');
        extra += card;
    }
    write_fits(dir / "i2.fits", 16, {3}, extra, shorts);
    ok("ZIB\\DEFINE IMAGE S " + path("i2.fits") + " READ");
    EXPECT_EQ(find("S")->type, zib_type_real);
    EXPECT_EQ(values<float>("S"), (std::vector<float>{10.5f, 11.0f, 9.5f}));
    // Data missing: a warning, and the mapping goes on.
    write_fits(dir / "short.fits", -32, {3}, "", {}, false);
    ok("ZIB\\DEFINE IMAGE H " + path("short.fits") + " READ");
    EXPECT_TRUE(said("W-DEFINE,  FITS data file is incomplete"));
    ok("ZIB\\DELETE /VARIABLE F S H");
    EXPECT_EQ(slots_in_use(), 0);
}

TEST_F(ImageVarTest, StatusSwitchOfImageVariables) {
    make_image("sw", "[3]");
    ok("ZIB\\DEFINE IMAGE A " + path("sw.qdf") + " READ");
    EXPECT_TRUE(find("A%NDIM")->readonly);
    ok("ZIB\\LET A /STATUS WRITE");
    EXPECT_FALSE(find("A")->readonly);
    EXPECT_FALSE(member<zib_logical>("A%RDONLY"));
    EXPECT_FALSE(find("A%NOISE")->readonly);
    EXPECT_FALSE(find("A%NDIM")->readonly);
    EXPECT_FALSE(find("A%DIM")->readonly);
    EXPECT_TRUE(find("A%VERSION_QDF")->readonly);
    EXPECT_TRUE(find("A%NTEL")->readonly);
    EXPECT_EQ(qdf_stis(find("A")->status), qio_writeable);
    ok("ZIB\\LET A[2] 20");
    ok("ZIB\\LET A /STATUS READ");
    EXPECT_EQ(qdf_stis(find("A")->status), qio_read_only);
    messages.clear();
    ok("ZIB\\LET A /STATUS READ");
    EXPECT_TRUE(said("W-LET /STATUS,  A is already ReadOnly"));
    EXPECT_TRUE(run("ZIB\\LET A%NDIM /STATUS WRITE"));
    EXPECT_TRUE(said("E-LET /STATUS,  Program defined variables are protected"));
    ok("ZIB\\LET A /STATUS WRITE");
    ok("ZIB\\DELETE /VARIABLE A");
    ok("ZIB\\DEFINE IMAGE B " + path("sw.qdf") + " READ");
    EXPECT_EQ(values<float>("B")[1], 20.0f);
}

TEST_F(ImageVarTest, ProgramMappedImages) {
    vorlan_header h;
    vorlan_null(h);
    h.vrl.ndim = 2;
    h.vrl.dim = {100, 50, 1, 1, 1, 1, 1};
    std::vector<float> data(5000, 1.5f);
    bool error = false;
    zib_mapvorlan_2d("PM", h, error, data.data());
    ASSERT_FALSE(error);
    const zib_vardesc *pm = find("PM");
    EXPECT_EQ(pm->type, zib_type_real);
    EXPECT_EQ(pm->size, 5000);
    EXPECT_EQ(pm->dims[1], 50);
    EXPECT_TRUE(pm->readonly);
    EXPECT_EQ(pm->status, zib_status_program);
    ok("ZIB\\LET PM%NOISE 3");
    EXPECT_FLOAT_EQ(h.vrl.noise, 3.0f);
    EXPECT_TRUE(run("ZIB\\LET PM[1,1] 2"));

    // Mapping the name again moves its members to the new record.
    vorlan_header h2;
    vorlan_null(h2);
    zib_mapheader("PM", h2, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(find("PM")->type, 0);
    EXPECT_EQ(find("PM")->header_addr, &h2);
    ok("ZIB\\LET PM%NOISE 4");
    EXPECT_FLOAT_EQ(h2.vrl.noise, 4.0f);
    EXPECT_FLOAT_EQ(h.vrl.noise, 3.0f);

    // A user's variable of that name is neither destroyed nor leaked.
    ok("ZIB\\DEFINE REAL USER[4]");
    ok("ZIB\\LET USER 6");
    error = false;
    zib_mapvorlan_1d("USER", h, error, data.data());
    EXPECT_TRUE(error);
    EXPECT_EQ(find("USER")->status, zib_status_user);
    EXPECT_EQ(values<float>("USER"), std::vector<float>(4, 6.0f));

    // A header of more axes than the array never describes more values.
    vorlan_header h3;
    vorlan_null(h3);
    h3.vrl.ndim = 3;
    h3.vrl.dim = {10, 10, 4, 1, 1, 1, 1};
    error = false;
    zib_mapvorlan_2d("CUBE", h3, error, data.data());
    ASSERT_FALSE(error);
    EXPECT_EQ(find("CUBE")->size, 100);
    EXPECT_EQ(desc_nelem(*find("CUBE")), 100);

    bool derr = false;
    zib_delvariable("PM", false, derr);
    EXPECT_FALSE(derr);
    EXPECT_EQ(find("PM%NOISE"), nullptr);
}

TEST_F(ImageVarTest, TransposeOfFiles) {
    make_image("in", "[3,2]");
    bool error = false;
    zib_transpose_files(path("in"), path("out"), "21", error);
    ASSERT_FALSE(error);
    ok("ZIB\\DEFINE IMAGE T " + path("out.qdf") + " READ");
    EXPECT_EQ(find("T")->dims[0], 2);
    EXPECT_EQ(values<float>("T"), (std::vector<float>{1, 4, 2, 5, 3, 6}));
    error = false;
    zib_transpose_files(path("none"), path("out2"), "21", error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(std::filesystem::exists(dir / "out2.qdf"));
}

TEST_F(ImageVarTest, UvColumnVariablesFollowTheColumnPointers) {
    vorlan_header h;
    vorlan_null(h, "TUV");
    h.vrl.column_pointer[23] = 8;  // RA in 8-byte values over columns 8 and 9
    h.vrl.column_size[23] = 2;
    h.vrl.column_pointer[24] = 10;
    h.vrl.column_size[24] = 1;     // DEC of 4 bytes: no E_DEC
    std::vector<std::int32_t> words(5 * 13);
    zib_vardesc desc;
    desc.type = zib_type_real;
    desc.ndim = 2;
    desc.dims[0] = 5;
    desc.dims[1] = 13;
    desc.addr = words.data();
    desc.size = 65;
    zib_varkey key;
    key.set("UV");
    bool error = false;
    zib_def_uvcoor(key, h, desc, true, error);
    ASSERT_FALSE(error);
    const zib_vardesc *ra = find("UV%E_RA");
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(ra->type, zib_type_dble);
    EXPECT_EQ(ra->addr, words.data() + 35);
    EXPECT_EQ(ra->size, 10);
    EXPECT_TRUE(ra->readonly);
    EXPECT_EQ(find("UV%V")->addr, words.data() + 5);
    EXPECT_EQ(find("UV%E_DEC"), nullptr);
    // The ordinary order has no column variables.
    vorlan_null(h, "UVT");
    key.set("UW");
    zib_def_uvcoor(key, h, desc, true, error);
    EXPECT_EQ(find("UW%U"), nullptr);
}
