#include "tasks/taskio/vorlan_tasks_io.h"

#include "imageio/slots/qio_image.h"
#include "system/logname.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Feeds the readers from a text instead of standard input.
class ParamStream : public ::testing::Test {
protected:
    void TearDown() override { vorlan_tasks_io_reset_for_tests(); }
    void feed(const std::string &text) {
        lines_.clear();
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines_.push_back(l);
        next_ = 0;
        vorlan_set_input_for_tests([this](std::string &line) {
            if (next_ >= lines_.size()) return -1;
            line = lines_[next_++];
            return 0;
        });
    }
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

TEST_F(ParamStream, NameLinesMatchOnSixteenColumnsCaseSensitive) {
    struct Case {
        const char *line;
        const char *name;
        bool match;
    } cases[] = {
        {"NITER$", "NITER$", true},
        {"NITER$          ", "NITER$", true},
        {"NITER$          anything after column 16", "NITER$", true},
        {"niter$", "NITER$", false},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", false}, // longer than 16: never
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", true},
    };
    for (const auto &c : cases) {
        feed(c.line);
        std::string line;
        int status = 0;
        EXPECT_EQ(vorlan_read_name(c.name, line, status), c.match) << c.line;
        EXPECT_EQ(line.size(), 16u);
    }
}

TEST_F(ParamStream, ValuesOnOneOrSeveralLinesLeaveTheNextNameLine) {
    for (const char *text : {"1 2.5 3 rest ignored\nNEXT$\n", "1\n2.5,\n3\nNEXT$\n"}) {
        feed(text);
        float v[3] = {};
        ASSERT_EQ(vorlan_read_reals(v, 3), 0);
        EXPECT_FLOAT_EQ(v[0], 1.0f);
        EXPECT_FLOAT_EQ(v[1], 2.5f);
        EXPECT_FLOAT_EQ(v[2], 3.0f);
        std::string line;
        int status = 0;
        EXPECT_TRUE(vorlan_read_name("NEXT$", line, status)) << text;
    }
}

TEST_F(ParamStream, NoValueStillTakesItsLine) {
    feed("whatever\nNEXT$\n");
    double none[1] = {};
    EXPECT_EQ(vorlan_read_doubles(none, 0), 0);
    std::string line;
    int status = 0;
    EXPECT_TRUE(vorlan_read_name("NEXT$", line, status));
}

TEST_F(ParamStream, TypedValuesAndTheirFailures) {
    feed("3\n-7 9000000000\nT F .TRUE.\n1.25D2\n3.5\n12345678901\n");
    std::int32_t i = 0;
    std::int64_t l[2] = {};
    std::int32_t b[3] = {};
    double d = 0;
    EXPECT_EQ(vorlan_read_ints(std::span(&i, 1), 1), 0);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(vorlan_read_longs(l, 2), 0);
    EXPECT_EQ(l[1], 9000000000LL);
    EXPECT_EQ(vorlan_read_logicals(b, 3), 0);
    EXPECT_EQ(b[0] & 1, 1);
    EXPECT_EQ(b[1] & 1, 0);
    EXPECT_EQ(b[2] & 1, 1);
    EXPECT_EQ(vorlan_read_doubles(std::span(&d, 1), 1), 0);
    EXPECT_DOUBLE_EQ(d, 125.0);
    EXPECT_NE(vorlan_read_ints(std::span(&i, 1), 1), 0); // 3.5 is no integer
    EXPECT_NE(vorlan_read_ints(std::span(&i, 1), 1), 0); // out of range
    EXPECT_EQ(vorlan_read_reals(std::span<float>(), 0), -1); // end of input
}

TEST_F(ParamStream, CharacterValuesAreWholeLinesCutToTheirLength) {
    feed("a name with  blanks   \n\n0123456789\n");
    std::string a, b, c;
    EXPECT_EQ(vorlan_read_line(a, 512), 0);
    EXPECT_EQ(a, "a name with  blanks");
    EXPECT_EQ(vorlan_read_line(b, 512), 0);
    EXPECT_EQ(b, "");
    EXPECT_EQ(vorlan_read_line(c, 4), 0);
    EXPECT_EQ(c, "0123");
    EXPECT_EQ(vorlan_read_line(c, 4), -1);
}

TEST_F(ParamStream, ReadersTakeAWholeParameterFile) {
    feed("P$\n0.5\nNITER$\n10\nNAMES$\nfirst\nsecond\nFLAGS$\nF T\nDONE$\n1 2\n");
    float p = 0;
    std::int32_t niter = 0;
    std::string names[2];
    std::int32_t flags[2] = {};
    double two[2] = {};
    vorlan_open();
    vorlan_real("P$", std::span(&p, 1), 1);
    vorlan_inte4_0d("NITER$", niter, 1);
    vorlan_charn("NAMES$", names, 2);
    vorlan_logi("FLAGS$", flags, 2);
    vorlan_dble("DONE$", two, 2);
    vorlan_close();
    EXPECT_FLOAT_EQ(p, 0.5f);
    EXPECT_EQ(niter, 10);
    EXPECT_EQ(names[1], "second");
    EXPECT_EQ(flags[1] & 1, 1);
    EXPECT_DOUBLE_EQ(two[1], 2.0);
}

TEST_F(ParamStream, OpenSetsTheHeaderBlocksOfNewFiles) {
    qio_image_reset_for_tests();
    for (auto [value, blocks] : {std::pair{"5", 5}, {"0", 2}, {"11", 2}}) {
        qio_image_reset_for_tests();
        ASSERT_EQ(zib_setlog("VORLAN_HEADERS", value), 1);
        vorlan_open();
        EXPECT_EQ(qdf_stbl_get(), blocks) << value;
    }
    qio_image_reset_for_tests();
}

using ParamStreamDeath = ParamStream;

TEST_F(ParamStreamDeath, MissingParameterAndBadValueEndWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            feed("OTHER$\n1\n");
            std::int32_t v = 0;
            vorlan_inte4_0d("NITER$", v, 1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            feed("NITER$\n3.5\n");
            std::int32_t v = 0;
            vorlan_inte4_0d("NITER$", v, 1);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
