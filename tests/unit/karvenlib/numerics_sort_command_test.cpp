// The SORT command: its checks, keys and messages.
#include <type_traits>
#include <gtest/gtest.h>

#include "interpreter/core/command_parser.h"
#include "karven/core/handlers.h"
#include "karven/core/records.h"
#include "numerics_fixture.h"

namespace {

struct SortCommandTest : NumericsTest {
    std::string line_;
    // Parses the arguments on a line of the interpreter's own language (the
    // argument readers see them as the command's) and runs SORT.
    std::string sort(const std::string &arguments, int &status) {
        line_ = "SAY " + arguments;
        int n = static_cast<int>(line_.size());
        std::string command;
        bool error = false;
        karven_test::CaptureStdout cap;
        zib_find(command, line_, n, error);
        line_.resize(static_cast<std::size_t>(n));
        status = 0;
        mioptnsort(line_, status);
        return cap.take();
    }
    // Three positions, two planes, weights of the given length.
    void fill(std::size_t weights) {
        auto &t = karven_dasts;
        t.dastsx8 = {3, 1, 2};
        t.dastsy8 = {1, 3, 2};
        t.dastss8 = {30, 31, 10, 11, 20, 21};
        t.dastsw8.assign(weights, 0);
        for (std::size_t i = 0; i < weights; ++i) t.dastsw8[i] = 100.0 * static_cast<double>(i + 1);
        t.tsx8 = t.dastsx8;
        t.tsy8 = t.dastsy8;
        t.tss8 = t.dastss8;
        t.dimx = t.dimy = 3;
        t.dims = 6;
        t.dimw = static_cast<std::int32_t>(weights);
        t.nxy = 3;
        karven_dasrg.nz = 2;
    }
};

using vec = std::remove_cvref_t<decltype(karven_dasts.dastsx8)>;

}  // namespace

TEST_F(SortCommandTest, RefusalsAndChecks) {
    int status = 0;
    EXPECT_EQ(sort("", status), "optnSort: Don't know what to SORT\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sort("z", status), "optnSort: Can't SORT Z\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sort("X", status),
              "optnSort: No XYSW data available\noptnSort: X not defined\noptnSort: Y not defined\n"
              "optnSort: SIGNALS not defined\noptnSort: WEIGHTS not defined\n");
    EXPECT_EQ(status, 1);

    fill(3);
    karven_dasts.dims = 0;
    karven_dasts.dimw = 0;
    EXPECT_EQ(sort("X", status), "optnSort: SIGNALS not defined\noptnSort: WEIGHTS not defined\n");
    EXPECT_EQ(karven_dasts.dastsx8, (vec{3, 1, 2}));
    EXPECT_EQ(karven_reaopt.nrsort, 0);

    fill(3);
    EXPECT_EQ(sort("XYSW IN", status), "optnSort: SORT XYSW data in X or Y ?\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sort("XYSW in z", status), "optnSort: Unknown argument Z for SORT XYS\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(karven_dasts.dastsx8, (vec{3, 1, 2}));
}

TEST_F(SortCommandTest, SortsInXAndY) {
    int status = 0;
    fill(3);
    EXPECT_EQ(sort("x", status), "optnSort: XYSW data sorted in X\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(karven_reaopt.nrsort, 1);
    EXPECT_EQ(karven_dasts.dastsx8, (vec{1, 2, 3}));
    EXPECT_EQ(karven_dasts.dastsy8, (vec{3, 2, 1}));
    EXPECT_EQ(karven_dasts.dastss8, (vec{10, 11, 20, 21, 30, 31}));
    EXPECT_EQ(karven_dasts.dastsw8, (vec{200, 300, 100}));

    EXPECT_EQ(sort("XYSW", status), "optnSort: XYSW data sorted in Y\n");
    EXPECT_EQ(karven_reaopt.nrsort, 2);
    EXPECT_EQ(karven_dasts.dastsy8, (vec{1, 2, 3}));
    EXPECT_EQ(karven_dasts.dastsx8, (vec{3, 2, 1}));

    EXPECT_EQ(sort("XYSW IN X", status), "optnSort: XYSW data sorted in X\n");
    EXPECT_EQ(karven_dasts.dastsx8, (vec{1, 2, 3}));
    EXPECT_EQ(sort("XYS y", status), "optnSort: XYSW data sorted in Y\n");
    EXPECT_EQ(karven_dasts.dastss8, (vec{30, 31, 20, 21, 10, 11}));

    // Weights shorter than the positions stay where they are.
    fill(2);
    EXPECT_EQ(sort("Y", status), "optnSort: XYSW data sorted in Y\n");
    EXPECT_EQ(karven_dasts.dastsy8, (vec{1, 2, 3}));
    EXPECT_EQ(karven_dasts.dastsx8, (vec{3, 2, 1}));
    EXPECT_EQ(karven_dasts.dastsw8, (vec{100, 200}));
}

TEST_F(SortCommandTest, InputListSortKeepsTheFlagOnFailure) {
    int status = 0;
    karven_defs.sortinlist = true;
    const std::string out = sort("INLIST", status);
    EXPECT_NE(status, 0) << out;
    EXPECT_TRUE(karven_defs.sortinlist.value != 0);
}
