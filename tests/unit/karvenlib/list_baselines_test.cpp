// Sums of the input list's maps, baselines of vectors, binning of scattered
// samples and averaging of neighbouring samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "karven/core/numerics/averaging.h"
#include "karven/core/numerics/baselines.h"
#include "karven/core/numerics/binning.h"
#include "karven/core/numerics/list_sums.h"
#include "karven_fixture.h"

namespace {

constexpr double B = -99999999.5, lo = B - 0.01, hi = B + 0.01;

struct ListTest : KarvenTest {
    void list_of(std::initializer_list<const char *> names) {
        auto &l = karven_obslist;
        l.nobsin = static_cast<std::int32_t>(names.size());
        l.olfnin.assign(names.size(), {});
        std::size_t k = 0;
        for (const char *n : names) l.olfnin[k++] = n;
    }
    void ranges(std::initializer_list<std::pair<int, int>> r) {
        auto &br = karven_baserange;
        br.modebr = 1;
        br.nrangesn = static_cast<std::int32_t>(r.size());
        int h = 0;
        for (auto [f, l] : r) {
            if (h < 5) {
                br.brnf[static_cast<std::size_t>(h)] = f;
                br.brnl[static_cast<std::size_t>(h)] = l;
            }
            ++h;
        }
    }
};

} // namespace

TEST_F(ListTest, CurrentMapAsTheListsOnlyMember) {
    list_of({"current.miac"});
    // Header of 2, a map of 4 values, one blanked.
    std::vector<double> data{7, 7, 1.5, B, 3, 4};
    std::vector<float> sums(6, -5.0f), weights(6, -5.0f);
    std::string fnin(128, ' '), fnou(128, ' '), fkin;
    int lfnin = 0, lfnou = 0, nrfin = 0, irdat = 1, lhead = 2, nx = 2, ny = 2, nz = 1, nrps = 1, np = 4, npt = 4;
    double blankv = B, blankt = 0.01, bvmn = lo, bvmx = hi;
    int error = 0;
    {
        karven_test::CaptureStdout cap;
        miadwtrg4ol(10, 11, data, sums, weights, "", 0, fnin, lfnin, fnou, lfnou, nrfin, fkin, irdat, lhead, nx, ny, nz,
                    nrps, np, npt, blankv, blankt, bvmn, bvmx, false, error);
        EXPECT_EQ(cap.take(), "adWtRG4ol: Calculating the SUM of data in the INPUT LIST\n");
    }
    EXPECT_EQ(error, 0);
    EXPECT_EQ(data, (std::vector<double>{7, 7, 1.5, 0, 3, 4}));  // the blanked pixel becomes 0
    data = {7, 7, 1.5, B, 3, 4};
    karven_test::CaptureStdout cap;
    miadwtrg4ol(10, 11, data, sums, weights, "", 0, fnin, lfnin, fnou, lfnou, nrfin, fkin, irdat, lhead, nx, ny, nz,
                nrps, np, npt, blankv, blankt, bvmn, bvmx, true, error);
    EXPECT_EQ(cap.take(), "adWtRG4ol: Calculating the AVERAGE of data in the INPUT LIST\nsNorm44: 1 low-weight pixels\n");
    EXPECT_EQ(sums, (std::vector<float>{-5, -5, 1.5f, static_cast<float>(B), 3, 4}));
}

TEST_F(ListTest, ListFailures) {
    std::vector<double> data(6, 1.0);
    std::vector<float> sums(5), weights(6);
    std::string fnin(128, ' '), fnou(128, ' '), fkin;
    int lfnin = 0, lfnou = 0, nrfin = 0, irdat = 1, lhead = 2, nx = 2, ny = 2, nz = 1, nrps = 1, np = 4, npt = 4;
    double blankv = B, blankt = 0.01, bvmn = lo, bvmx = hi;
    const auto run = [&](int &error) {
        karven_test::CaptureStdout cap;
        miadwtrg4ol(10, 11, data, sums, weights, "/data/", 6, fnin, lfnin, fnou, lfnou, nrfin, fkin, irdat, lhead, nx,
                    ny, nz, nrps, np, npt, blankv, blankt, bvmn, bvmx, true, error);
        return cap.take();
    };
    int error = 0;
    EXPECT_EQ(run(error), "adWtRG4ol: Input LIST is empty\n");
    EXPECT_EQ(error, 1);
    list_of({"a.miac", "b.miac"});
    error = 0;
    EXPECT_EQ(run(error), "adWtRG4ol: Calculating the AVERAGE of data in the INPUT LIST\n"
                          "adWtRG4ol: SIGNALS buffer too small\n");
    EXPECT_EQ(error, 2);
    sums.resize(6);
    list_of({"a.miac", "  "});
    error = 0;
    EXPECT_EQ(run(error), "adWtRG4ol: Calculating the AVERAGE of data in the INPUT LIST\n"
                          "adWtRG4ol: ERROR in input fName #    2\n");
    EXPECT_EQ(error, 4);
    // A listed map needs the file opener, not part of this build yet.
    list_of({"a.miac", "b.miac"});
    error = 0;
    EXPECT_EQ(run(error), "adWtRG4ol: Calculating the AVERAGE of data in the INPUT LIST\n"
                          "mifilin: not available in this build\n");
    EXPECT_NE(error, 0);
    EXPECT_EQ(fnin.substr(0, 12), "/data/b.miac");
    std::vector<double> d{0, 1, B, 3};
    std::vector<float> s(3, 1), w(3, 0);
    int start = 1;
    miadwtrg4(d, s, w, start, 0, 3, lo, hi);
    EXPECT_EQ(s, (std::vector<float>{2, 1, 4}));
    EXPECT_EQ(w, (std::vector<float>{1, 0, 1}));
    EXPECT_EQ(start, 4);
}

TEST_F(ListTest, BaselinesOfOrderZeroAndOne) {
    ranges({{1, 2}, {5, 6}});
    std::vector<double> v{1, 3, 10, B, 5, 7}, plot(6);
    int error = 0;
    mivecbas0(v, plot, 6, true, lo, hi, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(v, (std::vector<double>{-3, -1, 6, B, 1, 3}));
    EXPECT_EQ(plot, std::vector<double>(6, 4));
    // Two ranges of two points: one straight line through the four points.
    std::vector<double> line{3, 5, 100, B, 11, 13}, xw(6), yw(6);
    mivecbas1(line, plot, xw, yw, 6, true, lo, hi, error);
    EXPECT_EQ(error, 0);
    for (int k : {0, 1, 4, 5}) EXPECT_NEAR(line[static_cast<std::size_t>(k)], 0.0, 1e-12);
    EXPECT_NEAR(line[2], 100 - 7, 1e-12);
    EXPECT_EQ(line[3], B);
    EXPECT_NEAR(plot[3], 9, 1e-12);
    // A short plot buffer: warned, still subtracted.
    std::vector<double> small(2), w2{2, 2, 2, 2, 2, 2};
    karven_test::CaptureStdout cap;
    mivecbas0(w2, small, 6, true, lo, hi, error);
    EXPECT_EQ(cap.take(), "vecBas0: Can't plot the base\n");
    EXPECT_EQ(w2, std::vector<double>(6, 0));
}

TEST_F(ListTest, BaselineRangeFailures) {
    std::vector<double> v{1, 2, 3, 4, 5, 6}, plot(6), xw(6), yw(6);
    const auto keep = v;
    struct row {
        std::vector<std::pair<int, int>> r;
        int order;
        const char *out;
        int error;
    };
    const row rows[] = {
        {{}, 0, "vecBas0: RANGE not defined !\n", 1},
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 0, "vecBas0: Only   5 RANGEs are possible !\n", 2},
        {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 1, "vecBas1: Only   5 RANGEs are possible !\n", 3},
        {{{0, 3}}, 0, "vecBas0: Wrong base RANGE #  1:   0 to   3\n", 3},
        {{{5, 3}}, 0, "vecBas0: Only blanked data in  1 baseline range !\n         No action.\n", 4},
        {{{1, 2}, {4, 4}}, 1, "vecBas1: Only blanked data in  2 baseline range\n         No action.\n", 5},
        {{}, 1, "vecBas1: Base RANGE not defined !\n", 2},
    };
    for (const auto &r : rows) {
        auto &br = karven_baserange;
        br.nrangesn = static_cast<std::int32_t>(r.r.size());
        for (std::size_t h = 0; h < r.r.size() && h < 5; ++h) {
            br.brnf[h] = r.r[h].first;
            br.brnl[h] = r.r[h].second;
        }
        int error = 0;
        karven_test::CaptureStdout cap;
        if (r.order == 0) mivecbas0(v, plot, 6, false, lo, hi, error);
        else mivecbas1(v, plot, xw, yw, 6, false, lo, hi, error);
        EXPECT_EQ(cap.take(), r.out);
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(v, keep);
    }
}

TEST_F(ListTest, BaselinesOfAnyOrder) {
    // A parabola through ranges by numbers comes off exactly.
    ranges({{1, 3}, {8, 10}});
    std::vector<double> v(10), x(10), fit(10), w(10);
    for (int k = 1; k <= 10; ++k) v[static_cast<std::size_t>(k - 1)] = 1 + 0.5 * k - 0.1 * k * k;
    v[1] = B;  // weight 0, kept
    int error = 0;
    mivecbas(x, v, fit, w, 10, 0, 2, lo, hi, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(v[1], B);
    for (int k : {0, 2, 4, 9}) EXPECT_NEAR(v[static_cast<std::size_t>(k)], 0.0, 1e-12);
    EXPECT_EQ(w[1], 0.0);
    // Points marked in the pointer array after an offset.
    karven_baserange.modebr = 2;
    auto &pb = karven_brbuf;
    pb.brbuf = {0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0};
    pb.lheadbr = 2;
    pb.ndtbr = 10;
    std::vector<double> line{2, 3, 40, 50, 6, 7, 8, 9, 10, 11};
    mivecbas(x, line, fit, w, 10, 2, 1, lo, hi, error);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(line[0], 0, 1e-12);
    EXPECT_NEAR(line[6], 0, 1e-12);
    EXPECT_NEAR(line[2], 40 - 4, 1e-12);
    // One usable point, an unknown kind, a short pointer array.
    pb.brbuf = {1, 0, 0};
    pb.lheadbr = 0;
    pb.ndtbr = 3;
    std::vector<double> three{1, 2, 3}, x3(3), f3(3), w3(3);
    karven_test::CaptureStdout cap;
    mivecbas(x3, three, f3, w3, 3, 0, 1, lo, hi, error);
    EXPECT_EQ(error, 12);
    karven_baserange.modebr = 5;
    int e2 = 0, e3 = 0;
    mivecbas(x3, three, f3, w3, 3, 0, 1, lo, hi, e2);
    karven_baserange.modebr = 3;
    mivecbas(x3, three, f3, w3, 3, 1, 1, lo, hi, e3);
    EXPECT_EQ(cap.take(), "vecBas: Only one not blanked point in BASE RANGE\nvecBas: Unknown BASE RANGE #:  5\n"
                          "vecBas: Pointer array too smal\n");
    EXPECT_EQ(e2, 13);
    EXPECT_EQ(e3, 1);
    EXPECT_EQ(three, (std::vector<double>{1, 2, 3}));
}

TEST_F(ListTest, CountingSamplesInCells) {
    // Limits 0 to 10, cells of 1: nx = ny = 12.
    std::vector<double> x{10, 4, 2.5}, y{3, 10, 0};
    std::vector<double> grid(1 + 144, -1.0);
    int nx = 0, ny = 0, nxy = 0, i1 = 0, i2 = 0, error = 0;
    double dx = 0, dy = 0;
    mibin2(x, y, grid, 1, 3, nx, ny, nxy, 0, 10, dx, 0, 10, dy, "pixel 1 1", i1, i2, error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(nx, 12);
    EXPECT_EQ(ny, 12);
    EXPECT_EQ(nxy, 144);
    EXPECT_EQ(dx, 1.0);
    EXPECT_EQ(grid[0], -1.0);  // before the offset
    const auto cell = [&](int c, int r) { return grid[static_cast<std::size_t>(1 + r * 12 + c)]; };
    EXPECT_EQ(cell(10, 3), 1.0);
    EXPECT_EQ(cell(11, 3), 1.0);  // the far X limit, in the row of its strip
    EXPECT_EQ(cell(11, 2), 0.0);
    EXPECT_EQ(cell(4, 10), 1.0);
    EXPECT_EQ(cell(4, 11), 0.0);  // no top-row band for ordinary limits
    EXPECT_EQ(cell(2, 0), 1.0);
    double total = 0;
    for (int k = 1; k <= 144; ++k) total += grid[static_cast<std::size_t>(k)];
    EXPECT_EQ(total, 4.0);
    EXPECT_EQ(y, (std::vector<double>{0, 3, 10}));  // sorted by Y, X following
    EXPECT_EQ(x, (std::vector<double>{2.5, 10, 4}));
    // A negative X size: columns run toward smaller x; an edge value belongs
    // to its own column.
    std::vector<double> nxs{8, 7.5}, nys{0.5, 0.5};
    std::vector<double> g2(50);
    i1 = i2 = 0;
    mibin2(nxs, nys, g2, 0, 2, nx, ny, nxy, 10, 0, dx, 0, 2, dy, "p -1 1", i1, i2, error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(g2[2], 2.0);  // x1 + 2 dx = 8 >= x > 7
}

TEST_F(ListTest, BinningFailures) {
    std::vector<double> x{1}, y{1}, grid(4);
    int nx = 0, ny = 0, nxy = 0, i1 = 0, i2 = 0;
    double dx = 0, dy = 0;
    struct row {
        const char *line;
        int n;
        double x2;
        int error;
        const char *out;
    };
    const row rows[] = {
        {"p 0 1", 1, 10, 2, "bin2: XINC too small\n"},
        {"p 1 0", 1, 10, 3, "bin2: YINC too small\n"},
        {"", 1, 10, 5, "bin2: PIXEL size for binning must be defined\n"},
        {"size 1 1", 1, 10, 4, "bin2: Unknown option: size\n"},
        {"p 1 1", 0, 0, 2, "bin2: NO X,Y data available !\nbin2: Define the LIMITS first\n"},
        {"p 1 1", 1, 10, 6, "bin2: RG buffer too small\n      Required          12 *          12 =         144\n"
                            "      Available           4\n"},
    };
    for (const auto &r : rows) {
        int error = 0;
        i1 = i2 = 0;
        karven_test::CaptureStdout cap;
        mibin2(x, y, grid, 0, r.n, nx, ny, nxy, 0, r.x2, dx, 0, 10, dy, r.line, i1, i2, error);
        EXPECT_EQ(cap.take(), r.out) << r.line;
        EXPECT_EQ(error, r.error) << r.line;
    }
}

TEST_F(ListTest, CommonCellsOfTwoLists) {
    const std::vector<double> x1{0.1, 0.2, 1.1, 5.0}, y1{0.1, 0.2, 0.3, 0.4}, v1{1, 3, 10, 99};
    const std::vector<double> x2{0.3, 2.1, 4.9}, y2{0.15, 0.25, 0.35}, v2{7, 8, 9};
    std::vector<double> o1(8), o2(8);
    int ncells = -1;
    mifcfbin(x1, y1, v1, x2, y2, v2, 4, 3, o1, o2, ncells, 1.0, 1.0);
    ASSERT_EQ(ncells, 2);
    EXPECT_EQ(o1[0], 2.0);  // cell x in [-0.5, 0.5)
    EXPECT_EQ(o2[0], 7.0);
    EXPECT_EQ(o1[1], 99.0);  // cell [4.5, 5.5)
    EXPECT_EQ(o2[1], 9.0);
    std::vector<double> one(1);
    karven_test::CaptureStdout cap;
    mifcfbin(x1, y1, v1, x2, y2, v2, 4, 3, one, one, ncells, 1.0, 1.0);
    EXPECT_EQ(ncells, 1);
    ncells = -1;
    mifcfbin(x1, y1, v1, x2, y2, v2, 0, 3, o1, o2, ncells, 1.0, 1.0);
    EXPECT_EQ(cap.take(), "fcfBin: Output buffers too small !\nmnMx1R8: No data !\n");
    EXPECT_EQ(ncells, -1);
}

TEST_F(ListTest, MergingAlongX) {
    std::vector<double> x{2.0, 1.05, 1.3, 1.0, B}, y{4, 2, 3, 1, 100}, c(5);
    int n = 5, error = 0;
    miavxy_x(x, y, c, 0, n, B, lo, hi, 0.1, error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ((std::vector<double>(x.begin(), x.begin() + 3)), (std::vector<double>{1.0, 1.3, 2.0}));
    EXPECT_EQ((std::vector<double>(y.begin(), y.begin() + 3)), (std::vector<double>{1.5, 3, 4}));
    EXPECT_EQ((std::vector<double>(c.begin(), c.begin() + 3)), (std::vector<double>{2, 1, 1}));
    // Compared with the run's first sample, not with a running mean.
    std::vector<double> x2{1.0, 1.08, 1.16}, y2{1, 2, 3}, c2(3);
    n = 3;
    miavxy_x(x2, y2, c2, 0, n, B, lo, hi, 0.1, error);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(c2[0], 2.0);
    EXPECT_EQ(x2[1], 1.16);
    karven_test::CaptureStdout cap;
    miavxy_x(x2, y2, c2, 0, n, B, lo, hi, 0, error);
    EXPECT_EQ(cap.take(), "avXY_X: Tolerance < or = 0 !\n");
    EXPECT_EQ(error, 1);
}

TEST_F(ListTest, NeighbourGroupsInThePlane) {
    // Two samples 0.5 apart in X and Y merge with tolerances 1; with an X
    // tolerance of exactly 0.5 they stay apart.
    for (double xtol : {1.0, 0.5}) {
        std::vector<double> x{0, 0.5, 9}, y{0, 0.5, 9}, s{2, 4, 6}, w{1, 3, 5}, gx(3), gy(3), gs(3), gw(3);
        std::vector<int> flags(3);
        int last = 3, error = 0;
        karven_test::CaptureStdout cap;
        miavf2nb1(x, y, s, w, gx, gy, gs, gw, flags, 0, last, xtol, 1.0, true, error);
        cap.take();
        EXPECT_EQ(error, 0);
        if (xtol == 1.0) {
            ASSERT_EQ(last, 2);
            EXPECT_EQ(x[0], 0.25);
            EXPECT_EQ(y[0], 0.25);
            EXPECT_EQ(s[0], 3.0);
            EXPECT_EQ(w[0], 2.0);
            EXPECT_EQ(gx[1], 9.0);
        } else {
            EXPECT_EQ(last, 3);
        }
    }
    // Merging off: every sample is reported as included and kept.
    std::vector<double> x{0, 0.5}, y{0, 0.5}, s{2, 4}, w{1, 3}, g(2);
    std::vector<int> flags(2);
    int last = 2, error = 0;
    karven_test::CaptureStdout cap;
    miavf2nb1(x, y, s, w, g, g, g, g, flags, 0, last, 1.0, 1.0, false, error);
    const std::string out = cap.take();
    EXPECT_NE(out.find("avF2NB1: Include, #      1"), std::string::npos) << out;
    EXPECT_NE(out.find("avF2NB1: Include, #      2"), std::string::npos) << out;
    EXPECT_EQ(last, 2);
    std::vector<int> none(1);
    karven_test::CaptureStdout cap2;
    miavf2nb1(x, y, s, w, g, g, g, g, none, 0, last, 1.0, 1.0, true, error);
    EXPECT_NE(cap2.take().find("avF2NB1: Working buffers too small !"), std::string::npos);
    EXPECT_EQ(error, 1);
}
