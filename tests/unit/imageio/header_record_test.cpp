#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "imageio/data/ranges.h"
#include "imageio/data/sizes.h"
#include "imageio/header/spectral.h"
#include "imageio/header/vorlan_header.h"
#include "imageio_test.h"
#include "system/logname.h"

namespace {

TEST(HeaderRecord, NullDefaultsPerKind) {
    vorlan_header h;
    h.vrl.freqs = {1, 2};
    h.vrl.nfreq = 2;
    h.code[0] = "X";
    vorlan_null(h);
    const auto &v = h.vrl;
    EXPECT_EQ(h.type, "VORLAN_IMAGE");
    EXPECT_EQ(v.type_qdf, 0);
    EXPECT_EQ(v.form, -11);
    EXPECT_EQ(v.ndim, 0);
    EXPECT_EQ(v.blank[0], 1.23456e38f);
    EXPECT_EQ(v.blank[1], -1.0f);
    EXPECT_EQ(v.convert[6][2], 1.0);
    EXPECT_EQ(v.epoc, -1000.0f);
    EXPECT_EQ(v.vtype, 1);
    const int words[10] = {v.blan_words, v.extr_words, v.conv_words, v.desc_words, v.posi_words,
                           v.proj_words, v.spec_words, v.reso_words, v.nois_words, v.astr_words};
    const int expect[10] = {2, 0, 42, 24, 15, 9, 14, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(words[i], expect[i]) << i;
    EXPECT_TRUE(v.freqs.empty());
    EXPECT_EQ(v.nfreq, 0);
    EXPECT_EQ(h.code[0], "");
    EXPECT_EQ(h.status, 1);

    vorlan_null(h, "TUV");
    EXPECT_EQ(h.vrl.type_qdf, -10);
    EXPECT_EQ(h.type, "VORLAN_UVFIL");
    EXPECT_EQ(h.code[0], "RANDOM");
    EXPECT_EQ(h.code[1], "UV-DATA");
    for (int c = 1; c <= 28; ++c) {
        EXPECT_EQ(h.vrl.column_pointer[c - 1], c <= 7 ? c : 0);
        EXPECT_EQ(h.vrl.column_size[c - 1], c <= 7 ? 1 : 0);
    }
    EXPECT_EQ(h.vrl.uvda_words, 1);
    EXPECT_EQ(h.vrl.version_uv, code_version_uvt_current);
    EXPECT_EQ(h.vrl.natom, 3);
    EXPECT_EQ(h.vrl.fcol, 8);

    vorlan_null(h, "UVT");
    EXPECT_EQ(h.vrl.type_qdf, 10);
    EXPECT_EQ(h.code[0], "UV-DATA");

    vorlan_null(h, "VOTABLE   ");
    EXPECT_EQ(h.vrl.type_qdf, -20);
    EXPECT_EQ(h.vrl.dim[6], 1);
    EXPECT_EQ(h.vrl.conv_words, 0);
    EXPECT_EQ(h.vrl.nois_words, 0);
}

TEST(HeaderRecordDeathTest, UnsupportedKindEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    vorlan_header h;
    // the text goes to standard output: shown on the error stream for the check
    EXPECT_EXIT(
        {
            dup2(2, 1);
            vorlan_null(h, "CUBE");
        },
        ::testing::ExitedWithCode(1),
        "Programming error, unsupported type CUBE in call to VORLAN_NULL");
}

TEST(HeaderRecord, Trim) {
    vorlan_header h;
    auto set = [&](int ndim, std::vector<std::int64_t> dims) {
        h.vrl.ndim = ndim;
        h.vrl.dim = {};
        for (std::size_t i = 0; i < dims.size(); ++i) h.vrl.dim[i] = dims[i];
    };
    bool error = false;
    set(4, {10, 20, 1, 1});
    qdf_trim_header(h, 0, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(h.vrl.ndim, 2);
    set(4, {10, 20, 1, 1});
    qdf_trim_header(h, 3, error);
    EXPECT_EQ(h.vrl.ndim, 3);
    set(2, {10, 20});
    qdf_trim_header(h, 4, error);
    EXPECT_EQ(h.vrl.ndim, 2);
    EXPECT_EQ(h.vrl.dim[3], 1);
    EXPECT_FALSE(error);

    set(3, {10, 20, 5});
    std::string out = captured([&] { qdf_trim_header(h, 2, error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "E-QDF_TRIM_HEADER,  File has rank > 2\n");
    EXPECT_EQ(h.vrl.ndim, 3);

    error = false;
    set(2, {10, 20});
    out = captured([&] { sub_trim_header("QDF_READ_HEADER", h, -3, error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "E-QDF_READ_HEADER,  Rank mismatch: Image 2, Requested 3\n");

    error = false;
    set(2, {10, 20});
    out = captured([&] { qdf_trim_header(h, 0, error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "E-QDF_TRIM_HEADER,  Image cannot be trimmed\n");
    error = false;
    set(3, {1, 1, 1});
    qdf_trim_header(h, 0, error);
    EXPECT_EQ(h.vrl.ndim, 0);
    EXPECT_FALSE(error);
}

TEST(HeaderRecord, Extrema) {
    vorlan_header h;
    vorlan_null(h);
    bool error = false;
    std::string out = captured([&] { qdf_get_extrema(h, error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out, "E-GET_EXTREMA,  Image data is not defined\n");

    std::vector<float> data = {3, std::numeric_limits<float>::quiet_NaN(), -1, 99, 7, 5};
    h.vrl.ndim = 2;
    h.vrl.dim = {3, 2, 0, 0, 0, 0, 0};
    h.data_address = data.data();
    h.data_size = 6;
    h.vrl.blank = {99.0f, 0.0f};
    error = false;
    qdf_get_extrema(h, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(h.vrl.min, -1.0f);
    EXPECT_EQ(h.vrl.max, 7.0f);
    EXPECT_EQ(h.vrl.minloc[0], 3);
    EXPECT_EQ(h.vrl.minloc[1], 1);
    EXPECT_EQ(h.vrl.maxloc[0], 2);
    EXPECT_EQ(h.vrl.maxloc[1], 2);
    EXPECT_EQ(h.vrl.extr_words, 6);

    // everything blanked: extrema kept, positions 0
    std::vector<float> blanked(6, 99.0f);
    h.data_address = blanked.data();
    out = captured([&] { qdf_get_extrema(h, error); });
    EXPECT_NE(out.find("No valid value, extrema not updated"), std::string::npos);
    EXPECT_EQ(h.vrl.min, -1.0f);
    EXPECT_EQ(h.vrl.minloc[0], 0);
    h.vrl.form = -13;
    out = captured([&] { qdf_get_extrema(h, error); });
    EXPECT_EQ(out, "E-GET_EXTREMA,  Invalid format\n");
}

TEST(HeaderRecord, Baselines) {
    for (int kind : {10, -10}) {
        vorlan_header h;
        vorlan_null(h, kind == 10 ? "UVT" : "TUV");
        // two visibilities of 10 columns; U and V at columns 1 and 2
        std::vector<float> data(20, 0.0f);
        auto at = [&](int i, int c) -> float & {
            return kind == 10 ? data[(i - 1) * 10 + (c - 1)] : data[(c - 1) * 2 + (i - 1)];
        };
        at(1, 1) = 3;
        at(1, 2) = 4;
        at(2, 1) = 0;
        at(2, 2) = 1;
        h.vrl.dim = {kind == 10 ? 10 : 2, kind == 10 ? 2 : 10, 0, 0, 0, 0, 0};
        h.vrl.nvisi = 2;
        h.data_address = data.data();
        h.data_size = 20;
        bool error = false;
        qdf_get_baselines(h, error);
        EXPECT_FALSE(error);
        EXPECT_FLOAT_EQ(h.vrl.basemin, 1.0f);
        EXPECT_FLOAT_EQ(h.vrl.basemax, 5.0f);
    }
    vorlan_header img;
    std::vector<float> d(4);
    img.data_address = d.data();
    bool error = false;
    EXPECT_EQ(captured([&] { qdf_get_baselines(img, error); }),
              "E-GET_BASELINES,  This is not a UV data\n");
}

TEST(HeaderRecord, VorlanError) {
    vorlan_header h;
    h.file = "a.qdf";
    struct Case {
        int code;
        bool error;
        const char *out;
    } cases[] = {
        {0, false, ""},
        {-2, true, "E-CALLER,  Error in QDF_READ_HEADER\nE-CALLER,  File: a.qdf\n"},
        {-8, true, "E-CALLER,  Error in QDF_CREATE_IMAGE\nE-CALLER,  File: a.qdf\n"},
        {-9, true, "E-CALLER,  Missing column in table\nE-CALLER,  File: a.qdf\n"},
        {-19, true, "E-CALLER,  Missing column in table\nE-CALLER,  File: a.qdf\n"},
        {-10, false, "W-CALLER,  Extra column in table\n"},
        {3, true, "E-CALLER,  Allocate error\n"},
    };
    for (const auto &c : cases) {
        h.last_error = c.code;
        bool error = false;
        EXPECT_EQ(captured([&] { vorlan_error(h, "CALLER", error); }), c.out) << c.code;
        EXPECT_EQ(error, c.error) << c.code;
    }
    h.status = 0;
    bool error = false;
    EXPECT_EQ(captured([&] { vorlan_error(h, "CALLER", error); }),
              "E-CALLER,  Header not initialized by VORLAN_NULL\n");
    EXPECT_TRUE(error);
}

TEST(HeaderRecord, SizesAndWordLength) {
    vorlan_header h;
    EXPECT_EQ(qdf_nelem(h), 1);
    h.vrl.ndim = 3;
    h.vrl.dim = {100, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(qdf_nelem(h), 100);
    h.vrl.form = -18;
    EXPECT_EQ(qdf_size(h), 1600);
    EXPECT_EQ(qio_word_length(h), 16);
    h.vrl.ndim = 2;
    h.vrl.dim = {2147483647, 1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(qdf_2gelems(h));
    EXPECT_TRUE(qdf_2gbytes(h));
    h.vrl.dim[0] = 2147483648;
    EXPECT_TRUE(qdf_2gelems(h));
    const int codes[][2] = {{-12, 8}, {-17, 8}, {-19, 8}, {-18, 16}, {-6, 1},
                            {-15, 4}, {-16, 4}, {-11, 4}, {0, 4},    {12, 12}};
    for (const auto &c : codes) EXPECT_EQ(zun_sizeof(c[0]), c[1]) << c[0];
    std::int32_t n = 0;
    zib_logname_reset_for_tests();
    qdf_nitems_8("SPACE_VORLAN", n, 10);
    EXPECT_EQ(n, 3355443);
    ASSERT_EQ(zib_setlog("SPACE_VORLAN", "1"), 1);
    qdf_nitems_4("SPACE_VORLAN", n, 10);
    EXPECT_EQ(n, 26214);
    zib_logname_reset_for_tests();
}

TEST(Ranges, RuleInFourWidths) {
    struct Case {
        std::int64_t first, last, n;
        int status;
        std::int64_t f, l;
    } cases[] = {
        {0, 0, 10, 0, 1, 10},  {3, -2, 10, 0, 3, 8},  {-3, 0, 10, 0, 7, 10}, {5, 20, 10, 0, 5, 10},
        {25, 0, 10, 0, 10, 10}, {8, 3, 10, -2, 8, 3}, {0, 0, 0, -2, 0, 0},
        {-12, 0, 10, -2, -12, 0}, // counting back beyond the start
    };
    for (const auto &c : cases) {
        std::int64_t p88[2] = {c.first, c.last};
        std::int32_t p48[2] = {int(c.first), int(c.last)}, p44[2] = {int(c.first), int(c.last)};
        std::int64_t p84[2] = {c.first, c.last};
        std::string out = captured([&] {
            EXPECT_EQ(qdf_range(p88, c.n), c.status);
            EXPECT_EQ(qdf_range(p48, c.n), c.status);
            EXPECT_EQ(qdf_range(p44, std::int32_t(c.n)), c.status);
            EXPECT_EQ(qdf_range(p84, std::int32_t(c.n)), c.status);
        });
        for (auto *p : {p88, p84}) {
            EXPECT_EQ(p[0], c.f) << c.first << "," << c.last;
            EXPECT_EQ(p[1], c.l);
        }
        for (auto *p : {p48, p44}) {
            EXPECT_EQ(p[0], c.f);
            EXPECT_EQ(p[1], c.l);
        }
        if (c.status == 0) {
            EXPECT_EQ(out, "");
        }
    }
    std::int64_t p[2] = {8, 3};
    std::string out = captured([&] { qdf_range_88(p, 10); });
    EXPECT_EQ(out, "E-QDF_RANGE,  Invalid range: Last smaller than First\nMC 8 3\n");

    std::int64_t big[2] = {3000000000, 0};
    out = captured([&] { EXPECT_EQ(qdf_range_84(big, 5), -1); });
    EXPECT_EQ(out, "E-QDF_RANGE,  Range too large for an Integer(4)\n");
    EXPECT_EQ(big[0], 3000000000);
    std::int32_t q[2] = {0, 0};
    captured([&] { EXPECT_EQ(qdf_range_48(q, 3000000000LL), -1); });
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(qdf_range_48(q, 2147483647LL), 0);
    EXPECT_EQ(q[1], 2147483647);
}

TEST(Ranges, Allocate) {
    vorlan_header h;
    bool error = false;
    qdf_allocate(h, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(h.r4_1d.data.size(), 1u);

    h.vrl.form = -12;
    h.vrl.ndim = 3;
    h.vrl.dim = {4, 5, 6, 0, 0, 0, 0};
    qdf_allocate(h, error);
    EXPECT_EQ(h.r8_3d.data.size(), 120u);
    EXPECT_EQ(h.r8_3d.shape[2], 6);

    h.vrl.form = -14;
    qdf_allocate(h, error);
    EXPECT_FALSE(error);

    h.vrl.form = -11;
    h.vrl.ndim = 5;
    EXPECT_EQ(captured([&] { qdf_allocate(h, error); }),
              "E-QDF_ALLOCATE,  Rank 5 no yet supported\n");
    EXPECT_TRUE(error);

    vorlan_header uv;
    vorlan_null(uv, "UVT");
    uv.vrl.ndim = 3;
    error = false;
    EXPECT_EQ(captured([&] { qdf_allocate(uv, error); }),
              "E-QDF_ALLOCATE,  UV data sets must have 2 dimensions, found 3\n");
    uv.vrl.ndim = 2;
    uv.vrl.form = -12;
    EXPECT_EQ(captured([&] { qdf_allocate(uv, error); }),
              "E-QDF_ALLOCATE,  UV data sets are only Real*4\n");

    vorlan_header s;
    s.vrl.ndim = 2;
    s.vrl.dim = {10, 20, 0, 0, 0, 0, 0};
    s.blc[0] = 2;
    s.trc[0] = 4;
    error = false;
    EXPECT_EQ(captured([&] { qdf_allocate(s, error); }),
              "W-QDF_ALLOCATE,  Subset mode not tested yet\n");
    EXPECT_FALSE(error);
    EXPECT_EQ(s.r4_2d.shape[0], 3);
    EXPECT_EQ(s.r4_2d.shape[1], 20);
    EXPECT_EQ(s.blc[0], 2);
    EXPECT_EQ(s.trc[1], 0);

    // header copies never carry data
    vorlan_header c = s;
    EXPECT_TRUE(c.r4_2d.data.empty());
}

} // namespace
