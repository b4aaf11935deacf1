// Grid and vector utilities, buffer and vector arithmetic with their blank
// rules, and row and column profiles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "karven/core/numerics/arithmetic.h"
#include "karven/core/numerics/grid_utils.h"
#include "karven/core/numerics/profiles.h"
#include "karven_fixture.h"

namespace {

constexpr double B = -99999999.5, lo = B - 0.01, hi = B + 0.01;
constexpr float B4 = -99999999.5f;

struct VectorTest : KarvenTest {};

} // namespace

TEST_F(VectorTest, TransposeTwiceGivesTheInput) {
    std::vector<float> map{9, 1, 2, 3, 4, 5, 6};  // offset 1, rows (1, 2), (3, 4), (5, 6)
    int nx = 2, ny = 3, error = 5;
    std::array<double, 5> a1{1, 2, 3, 4, 5}, a2{6, 7, 8, 9, 10};
    mitranspmap4(map, 1, nx, ny, 6, a1, a2, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(map, (std::vector<float>{9, 1, 3, 5, 2, 4, 6}));
    EXPECT_EQ(nx, 3);
    EXPECT_EQ(ny, 2);
    EXPECT_EQ(a1, (std::array<double, 5>{6, 7, 8, 9, 10}));
    mitranspmap4(map, 1, nx, ny, 6, a1, a2, error);
    EXPECT_EQ(map, (std::vector<float>{9, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(a1, (std::array<double, 5>{1, 2, 3, 4, 5}));
}

TEST_F(VectorTest, SmallGridUtilities) {
    std::vector<float> a4(4, -1.0f);
    const std::vector<double> a8{0.1, 0.2, 0.3};
    mir8tor4v(a8, a4, 1, 2, 2);
    EXPECT_EQ(a4, (std::vector<float>{-1.0f, -1.0f, 0.2f, 0.3f}));
    mir8tor4v(a8, a4, 0, 0, 0);
    EXPECT_EQ(a4[0], -1.0f);
    // Element (2, 1, 2) of a 2 x 2 x 2 grid after an offset of 1.
    const std::vector<double> g{0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(mirgvr8(g, 1, 2, 4, 2, 1, 2), 6.0);
    const std::vector<float> g4(g.begin(), g.end());
    EXPECT_EQ(mirgvr4(g4, 1, 2, 4, 1, 2, 1), 3.0f);
    // misub2 keeps blanked values and those on the window's bounds.
    std::vector<double> s{100, 10, lo, 30, hi, 50, B};
    const std::vector<double> surface{1, 2, 3, 4, 5, 6};
    misub2(s, surface, 1, 3, lo, hi, 1, 1, 3, 2);
    EXPECT_EQ(s, (std::vector<double>{100, 9, lo, 27, hi, 45, B}));
    const std::vector<double> x{1, 2}, y{3, 4};
    EXPECT_TRUE(mixyrange(x, y, 2, 2, 4, 4, 2));
    EXPECT_FALSE(mixyrange(x, y, 2, 2, 4, 4, 1));
    const std::vector<double> nanx{std::nan("")};
    EXPECT_FALSE(mixyrange(nanx, nanx, -1e9, 1e9, -1e9, 1e9, 1));
}

TEST_F(VectorTest, RuleAWithItsCount) {
    // Element 2 blanked in a, element 3 blanked in b, element 4 on the bound.
    std::vector<double> a{1, B, 3, lo}, b{10, 20, B, 40};
    int count = -1;
    miadd18(a, b, 4, B, lo, hi, count);
    EXPECT_EQ(a, (std::vector<double>{11, B, B, lo}));
    EXPECT_EQ(count, 1);
    std::vector<float> a4{1, B4, 3}, b4{10, 20, B4};
    misubt14(a4, b4, 3, B4, static_cast<float>(lo), static_cast<float>(hi), count);
    EXPECT_EQ(a4, (std::vector<float>{-9, B4, B4}));
    miadd14(a4, b4, 0, B4, static_cast<float>(lo), static_cast<float>(hi), count);
    EXPECT_EQ(count, 0);
    std::vector<double> c{0, 1, 2}, d8{5, 7};
    const std::vector<float> d4{0.5f, 0.25f};
    miadd284(c, d4, 1, 0, 2, B, lo, hi, count);
    EXPECT_EQ(c, (std::vector<double>{0, 1.5, 2.25}));
    misubt18(c, std::vector<double>{1, 1, 1}, 3, B, lo, hi, count);
    miadd288(c, d8, 0, 0, 2, B, lo, hi, count);
    EXPECT_EQ(c, (std::vector<double>{4, 7.5, 1.25}));
    std::vector<float> planes{1, 2, 10, 20};
    miaddpl14(planes, 2, B4, static_cast<float>(lo), static_cast<float>(hi), count);
    EXPECT_EQ(planes, (std::vector<float>{11, 22, 10, 20}));
    misubtpl14(planes, 2, B4, static_cast<float>(lo), static_cast<float>(hi), count);
    EXPECT_EQ(planes, (std::vector<float>{1, 2, 10, 20}));
    EXPECT_EQ(count, 2);
}

TEST_F(VectorTest, ValuesOffsetsAndDifferences) {
    std::vector<double> v{1, B, 3, 4};
    miadv2(v, 1, 3, lo, hi, 0.5);
    EXPECT_EQ(v, (std::vector<double>{1, B, 3.5, 4.5}));
    miadr8tor8vbl(v, -0.5, 0, 4, lo, hi);
    EXPECT_EQ(v, (std::vector<double>{0.5, B, 3, 4}));
    std::vector<float> acc{1, 1, 1};
    misumrg42(std::vector<float>{5, 6, 7}, acc, 1, 1, 2);
    EXPECT_EQ(acc, (std::vector<float>{1, 7, 8}));
    // Rule C from b's first element: offsets 0, then an offset of b of 1.
    const std::vector<double> a{10, B, 30};
    std::vector<double> b{1, 2, B};
    misur8vr8v3(a, b, lo, hi, lo, hi, B, 0, 0, 3);
    EXPECT_EQ(b, (std::vector<double>{9, B, B}));
    std::vector<double> shifted{0, 1, 2, 3};
    misur8vr8v3(a, shifted, lo, hi, lo, hi, B, 0, 1, 3);
    EXPECT_EQ(shifted, (std::vector<double>{9, B, 27, 3}));
    std::vector<double> out(3, 0);
    misur8vr8vr82(a, 5, out, B, lo, hi, 0, 0, 3);
    EXPECT_EQ(out, (std::vector<double>{5, B, 25}));
    std::vector<double> y{3, 3};
    misubtlin1(std::vector<double>{1, 2}, y, 2, 1.5);
    EXPECT_EQ(y, (std::vector<double>{1.5, 0}));
}

TEST_F(VectorTest, StoredBuffersOntoPlanesAndSpectra) {
    const double bb = -1000, bt = 0.5;
    // Rule E: blanked data take the buffer; a blanked buffer value leaves the data.
    std::vector<double> d{1, B, 3, B};
    const std::vector<double> buf{9, 10, 20, -1000.2, 40};
    int boff = 1;
    miadbufpl(d, buf, 0, 4, boff, B, lo, hi, bb, bt);
    EXPECT_EQ(d, (std::vector<double>{11, 20, 3, 40}));
    EXPECT_EQ(boff, 5);
    // Rule F: a blanked buffer value blanks the data; blanked data stay.
    std::vector<double> e{1, B, 3};
    boff = 1;
    misubufpl(e, buf, 0, 3, boff, B, lo, hi, bb, bt);
    EXPECT_EQ(e, (std::vector<double>{-9, B, B}));
    // The buffer vector onto every spectrum, or those in the box.
    std::vector<double> spectra{1, 1, 2, 2, 3, 3};
    const std::vector<double> vec{0.5, 0.25};
    int error = 0;
    miadbufvec(spectra, vec, 0, 3, 2, 0, B, lo, hi, bb, bt, false, 0, 0, 0, 0, error);
    EXPECT_EQ(spectra, (std::vector<double>{1.5, 1.25, 2.5, 2.25, 3.5, 3.25}));
    misubufvec(spectra, vec, 0, 3, 2, 0, B, lo, hi, bb, bt, true, 0, 0, 0, 0);
    EXPECT_EQ(spectra, (std::vector<double>{1, 1, 2, 2, 3, 3}));
    std::vector<double> dx{0, 5, 10}, dy{0, 5, 10};
    karven_dpointers.dx8 = dx;
    karven_dpointers.dimdx8 = 3;
    karven_dpointers.dy8 = std::span<double>(dy).first(2);
    karven_dpointers.dimdy8 = 2;
    karven_test::CaptureStdout cap;
    miadbufvec(spectra, vec, 0, 3, 2, 0, B, lo, hi, bb, bt, true, 4, 10, 4, 10, error);
    EXPECT_EQ(cap.take(), "adBufVec: Dont have any Y !\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(spectra, (std::vector<double>{1, 1, 2, 2, 3, 3}));
    karven_dpointers.dy8 = dy;
    karven_dpointers.dimdy8 = 3;
    error = 0;
    miadbufvec(spectra, vec, 0, 3, 2, 0, B, lo, hi, bb, bt, true, 4, 10, 4, 10, error);
    EXPECT_EQ(spectra, (std::vector<double>{1, 1, 2.5, 2.25, 3.5, 3.25}));
}

TEST_F(VectorTest, MedianDifferenceLevelling) {
    std::vector<double> a{3.5, 4.5, 5.5, 6.5, B}, b{1, 2, 3, 4, 7};
    karven_test::CaptureStdout cap;
    miadmeddif(a, b, 0, 5, lo, hi);
    EXPECT_EQ(a, (std::vector<double>{1, 2, 3, 4, B}));
    std::vector<double> three{1, 2, 3, B}, same{0, 0, 0, 0};
    miadmeddif(three, same, 0, 4, lo, hi);
    std::vector<double> none{B};
    miadmeddif(none, same, 0, 1, lo, hi);
    miadmeddif(none, same, 0, 0, lo, hi);
    EXPECT_EQ(cap.take(), "adMedDif: Not sufficient not blanked data\nadMedDif: Only blanked data\nadMedDif: NO data !\n");
    EXPECT_EQ(three, (std::vector<double>{1, 2, 3, B}));
    // A median of 0 changes nothing.
    std::vector<double> zero{1, -1, 0, 5}, base{1, -1, 0, 0};
    miadmeddif(zero, base, 0, 4, lo, hi);
    EXPECT_EQ(zero, (std::vector<double>{1, -1, 0, 5}));
}

TEST_F(VectorTest, RowAndColumnProfiles) {
    // 3 x 2 plane after one header value.
    const std::vector<double> g{0, 1, 2, B, 4, 5, 6};
    std::vector<double> rows(2), cols(3);
    int error = 0;
    miavrgxy8(g, rows, 1, 3, 2, B, lo, hi, true, false, 0, 0, error);
    EXPECT_EQ(rows, (std::vector<double>{1.5, 5}));
    miavrgxy8(g, cols, 1, 3, 2, B, lo, hi, false, true, 2, 5, error);
    EXPECT_EQ(cols, (std::vector<double>{4, 3.5, B}));  // clip bounds included, the empty column blanked
    EXPECT_EQ(error, 0);
    std::vector<double> short_rows(1, 7);
    karven_test::CaptureStdout cap;
    miavrgxy8(g, short_rows, 1, 3, 2, B, lo, hi, true, false, 0, 0, error);
    EXPECT_EQ(cap.take(), "avRGxy8: Buffer for averaged columns too small\n"
                          "         Required           2 available           1\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(short_rows[0], 7);
    const std::vector<float> g4(g.begin(), g.end());
    std::vector<float> c4(2);
    int e4 = 0;
    karven_test::CaptureStdout cap4;
    miavrgxy4(g4, c4, 1, 3, 2, B4, static_cast<float>(lo), static_cast<float>(hi), false, false, 0, 0, e4);
    EXPECT_EQ(cap4.take().substr(0, 43), "avRGxy4: Buffer for averaged rows too small");
    EXPECT_EQ(e4, 2);
    // A line along X added and removed again.
    std::vector<double> plane{1, 2, B, 4}, keep = plane;
    karven_test::CaptureStdout cap2;
    miadrgxy8(plane, 0, 2, 2, lo, hi, 10, 0, 2, 1, false, 1.5, 0.25);
    EXPECT_EQ(plane, (std::vector<double>{5, 6.5, B, 8.5}));
    miadrgxy8(plane, 0, 2, 2, lo, hi, 10, 0, 2, 1, false, -1.5, -0.25);
    EXPECT_EQ(plane, keep);
    const std::string out = cap2.take();
    EXPECT_EQ(out.substr(0, 28), "         along rows:   4.000");
}
