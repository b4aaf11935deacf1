// SELECT SPECTRA: spectra by numbers, a range with a step, and the rectangle of /RANGE.
#include <gtest/gtest.h>

#include <vector>

#include "karven/core/data/select_spectra.h"
#include "data_fixture.h"

namespace {

struct SelectSpectraTest : DataTest {
    // n spectra of 2 values: spectrum k at x = k, y = -k, values 10k and 10k + 1.
    std::vector<double> x, y, s;
    std::int32_t nxy = 0;

    void spectra(int n) {
        x.clear(), y.clear(), s.clear();
        for (int k = 1; k <= n; ++k) {
            x.push_back(k);
            y.push_back(-k);
            s.push_back(10.0 * k);
            s.push_back(10.0 * k + 1);
        }
        nxy = n;
    }
    std::string select(const std::string &words, int &error) {
        parse("SELECT SPECTRA " + words);
        std::int32_t iarg = 1;
        error = 0;
        karven_test::CaptureStdout cap;
        miselspec(x, y, s, nxy, 2, line_, zib_narg(0), iarg, error);
        return cap.take();
    }
    std::vector<double> kept_x() const { return {x.begin(), x.begin() + nxy}; }
};

}  // namespace

TEST_F(SelectSpectraTest, NumbersAndRanges) {
    struct {
        const char *words;
        std::vector<double> kept;
    } rows[] = {{"7 2 5", {2, 5, 7}},  {"2 TO 4", {2, 3, 4}},         {"2 TO 9 BY 3", {2, 5, 8}},
                {"4 TO 2 BY -1", {2, 3, 4}}, {"1 3 6 TO 8", {1, 3, 6, 7, 8}}};
    for (const auto &r : rows) {
        spectra(10);
        int error = 0;
        const std::string out = select(r.words, error);
        EXPECT_EQ(error, 0) << r.words;
        EXPECT_EQ(kept_x(), r.kept) << r.words;
        for (std::size_t p = 0; p < r.kept.size(); ++p) EXPECT_EQ(s[2 * p + 1], 10 * r.kept[p] + 1) << r.words;
    }
    spectra(10);
    int error = 0;
    EXPECT_EQ(select("7 2 5", error),
              "selSpec: SPECTRUM #           2 selected\nselSpec: SPECTRUM #           5 selected\n"
              "selSpec: SPECTRUM #           7 selected\n");
}

TEST_F(SelectSpectraTest, EverySpectrumComesFromItsPlaceBeforeTheSelection) {
    spectra(5);
    int error = 0;
    select("2 3 2", error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(kept_x(), (std::vector<double>{2, 2, 3}));
    EXPECT_EQ(std::vector<double>(s.begin(), s.begin() + 6), (std::vector<double>{20, 21, 20, 21, 30, 31}));
}

TEST_F(SelectSpectraTest, RefusalsChangeNothing) {
    struct {
        int n;
        const char *words;
        const char *message;
        int error;
    } rows[] = {
        {10, "3 TO 3", "selSpec: SPECTRA    3 to   3 by   1 ?\n", 1},
        {10, "4 TO 2", "selSpec: SPECTRA    4 to   2 by   1 ?\n", 1},
        {10, "10 TO 5", "selSpec: SPECTRA   10 to   5 by   1 ?\n", 1},
        {10, "2 TO 6 BY 0", "selSpec: SPECTRA    2 to   6 by   0 ?\n", 1},
        {3, "1 2 3", "selSpec: Would select ALL SPECTRA !\n", 2},
        {3, "1 1 1", "selSpec: Would select ALL SPECTRA !\n", 2},
        {10, "0", "selSpec: SPECTRUM #   0 does not exist\n", 1},
        {10, "12", "selSpec: SPECTRUM #  12 does not exist\n", 1},
        {10, "ABC", "selSpec: Invalid keyword ABC\n", 2},
        {1200, "1 TO 1000", "selSpec: Can select only 999 spectra\n", 1},
        {10, "/LIST", "selSpec: Option LIST is invalid in this context\nselSpec: Don't know how to select the SPECTRA !\n", 1},
        {10, "", "selSpec: Don't know how to select the SPECTRA !\n", 1},
    };
    for (const auto &r : rows) {
        spectra(r.n);
        const auto before = s;
        int error = 0;
        EXPECT_EQ(select(r.words, error), r.message) << r.words;
        EXPECT_EQ(error, r.error) << r.words;
        EXPECT_EQ(nxy, r.n) << r.words;
        EXPECT_EQ(s, before) << r.words;
    }
    spectra(1200);
    int error = 0;
    karven_test::CaptureStdout quiet;
    select("1 TO 999", error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(nxy, 999);
}

TEST_F(SelectSpectraTest, TheRectangleOfRange) {
    spectra(10);
    int error = 0;
    std::string out = select("/RANGE 3 10 -8 -2", error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(kept_x(), (std::vector<double>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(out.substr(0, 31), "selSpec:           6 Spectra in");
    // Numbers first, then the rectangle on what they kept.
    spectra(10);
    select("2 5 /RANGE 4 10 -10 0", error);
    EXPECT_EQ(kept_x(), (std::vector<double>{5}));
    // Nothing inside: no spectra left, and no error.
    spectra(10);
    out = select("/RANGE 20 30 0 1", error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(nxy, 0);
    EXPECT_EQ(out.substr(0, 31), "selSpec: No spectra in range X:");
    // A spectrum on the edge stays.
    spectra(10);
    select("/RANGE 0 10 -10 -10", error);
    EXPECT_EQ(kept_x(), (std::vector<double>{10}));
    spectra(10);
    EXPECT_EQ(select("2 /POSITION", error),
              "selSpec: SPECTRUM #           2 selected\nselSpec: Option POSITION is invalid in this context\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(kept_x(), (std::vector<double>{2}));
}
