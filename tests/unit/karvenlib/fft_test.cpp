// Fourier transforms: the mixed-radix transform against a direct discrete
// transform, its capacity failures, the 4-byte twin, the map and cube drivers
// and the work storage of karven_fft8.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "karven/core/numerics/fft.h"
#include "karven/formats/fft_storage.h"
#include "karven/formats/rec_fft8.h"
#include "karven_fixture.h"

namespace {

using cplx = std::complex<long double>;

std::vector<double> random_values(std::size_t n, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> v(n);
    for (auto &x : v) x = u(g);
    return v;
}

// Direct transform of an nx x ny array (first index fastest) with the kernel
// exp(sign 2 pi i (u x / nx + v y / ny)).
std::vector<cplx> direct(const std::vector<double> &re, const std::vector<double> &im, long nx, long ny, int sign) {
    const long double two_pi = 2 * 3.141592653589793238462643383279502884L;
    const auto roots = [&](long n) {
        std::vector<cplx> w(static_cast<std::size_t>(n));
        for (long k = 0; k < n; ++k) w[static_cast<std::size_t>(k)] = std::polar(1.0L, sign * two_pi * k / n);
        return w;
    };
    const auto wx = roots(nx), wy = roots(ny);
    std::vector<cplx> out(static_cast<std::size_t>(nx * ny));
    for (long v = 0; v < ny; ++v)
        for (long u = 0; u < nx; ++u) {
            cplx s = 0;
            for (long y = 0; y < ny; ++y) {
                const cplx ry = wy[static_cast<std::size_t>((v * y) % ny)];
                for (long x = 0; x < nx; ++x)
                    s += cplx(re[static_cast<std::size_t>(x + nx * y)], im[static_cast<std::size_t>(x + nx * y)]) *
                         (wx[static_cast<std::size_t>((u * x) % nx)] * ry);
            }
            out[static_cast<std::size_t>(u + nx * v)] = s;
        }
    return out;
}

template <class R> double relative_difference(const std::vector<cplx> &ref, const std::vector<R> &re, const std::vector<R> &im, long double scale = 1) {
    long double diff = 0, mag = 0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        diff = std::max(diff, std::abs(ref[k] * scale - cplx(re[k], im[k])));
        mag = std::max(mag, std::abs(ref[k] * scale));
    }
    return static_cast<double>(diff / mag);
}

struct Work8 {
    std::vector<std::int32_t> nfac = std::vector<std::int32_t>(999), np = std::vector<std::int32_t>(10000);
    std::vector<double> at = std::vector<double>(1000), ck = at, bt = at, sk = at;
    void run(std::vector<double> &re, std::vector<double> &im, int ntot, int n, int nspan, int &isn, int &error) {
        micft8(re, im, nfac, np, at, ck, bt, sk, ntot, n, nspan, isn, error);
    }
};

struct FftTest : KarvenTest {
    void TearDown() override {
        mift8alloc_fail_for_tests(0);
        KarvenTest::TearDown();
    }
};

} // namespace

TEST_F(FftTest, OneDimensionMatchesTheDirectTransform) {
    for (int n : {2, 3, 4, 5, 7, 8, 9, 12, 16, 25, 27, 49, 77, 121, 210, 480, 997, 1024}) {
        for (int sign : {-1, 1}) {
            auto re = random_values(static_cast<std::size_t>(n), 1), im = random_values(static_cast<std::size_t>(n), 2);
            const auto ref = direct(re, im, n, 1, sign);
            Work8 w;
            int isn = sign, error = 0;
            w.run(re, im, n, n, n, isn, error);
            EXPECT_EQ(error, 0);
            EXPECT_EQ(isn, sign);
            EXPECT_LT(relative_difference(ref, re, im), 1e-13) << n << ' ' << sign;
        }
    }
}

TEST_F(FftTest, EveryDimensionOfAMap) {
    // First dimension then last, as the map transforms call it; 7 x 11 has
    // prime sides, 2*3*5*16 mixes every special factor.
    struct shape {
        int nx, ny;
    };
    for (auto [nx, ny] : {shape{7, 11}, shape{480, 3}, shape{12, 10}, shape{16, 9}}) {
        for (int sign : {-1, 1}) {
            const int nt = nx * ny;
            auto re = random_values(static_cast<std::size_t>(nt), 3), im = random_values(static_cast<std::size_t>(nt), 4);
            const auto ref = direct(re, im, nx, ny, sign);
            Work8 w;
            int s1 = sign, s2 = sign, error = 0;
            w.run(re, im, nt, nx, nx, s1, error);
            w.run(re, im, nt, ny, nt, s2, error);
            EXPECT_EQ(error, 0);
            EXPECT_LT(relative_difference(ref, re, im), 1e-13) << nx << 'x' << ny;
        }
    }
}

TEST_F(FftTest, InterleavedValuesWithASpacingOfTwo) {
    const int n = 30;
    auto d = random_values(2 * n, 5);
    std::vector<double> re(n), im(n);
    for (int k = 0; k < n; ++k) {
        re[static_cast<std::size_t>(k)] = d[static_cast<std::size_t>(2 * k)];
        im[static_cast<std::size_t>(k)] = d[static_cast<std::size_t>(2 * k + 1)];
    }
    const auto ref = direct(re, im, n, 1, -1);
    Work8 w;
    int isn = -2, error = 0;
    micft8(std::span<double>(d), std::span<double>(d).subspan(1), w.nfac, w.np, w.at, w.ck, w.bt, w.sk, n, n, n, isn, error);
    ASSERT_EQ(error, 0);
    for (int k = 0; k < n; ++k) {
        re[static_cast<std::size_t>(k)] = d[static_cast<std::size_t>(2 * k)];
        im[static_cast<std::size_t>(k)] = d[static_cast<std::size_t>(2 * k + 1)];
    }
    EXPECT_LT(relative_difference(ref, re, im), 1e-13);
}

TEST_F(FftTest, LengthOneChangesNothing) {
    std::vector<double> re{3.5}, im{-1.25};
    Work8 w;
    int isn = 1, error = 0;
    w.run(re, im, 1, 1, 1, isn, error);
    EXPECT_EQ(re[0], 3.5);
    EXPECT_EQ(im[0], -1.25);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(isn, 1);
}

TEST_F(FftTest, CapacityFailuresReportAndLeaveTheData) {
    struct row {
        int n;
        std::size_t nfac, np, rot;
        const char *lines;
    };
    const row rows[] = {
        {1009, 999, 10000, 1000, "CFT8: Array bounds exceeded !\n      Parameter maxf =        1000 must be >        1009\n"},
        {2 * 3 * 5 * 7 * 11, 999, 1000, 1000,
         "CFT8: Array bounds exceeded !\n      Parameter maxp =        1000 must be >        2309 and >           1\n"},
        {16 * 16 * 16 * 9, 4, 10000, 1000, "CFT8: Too many factors of N !\n      Max. possible           4\n"},
        {2 * 3 * 5 * 7, 4, 10000, 1000, "CFT8: ERROR ! Too many factors of N\n      Max. possible           4\n"},
    };
    for (const auto &r : rows) {
        auto re = random_values(static_cast<std::size_t>(r.n), 6), im = random_values(static_cast<std::size_t>(r.n), 7);
        const auto re0 = re, im0 = im;
        std::vector<std::int32_t> nfac(r.nfac), np(r.np);
        std::vector<double> at(r.rot), ck(r.rot), bt(r.rot), sk(r.rot);
        int isn = 1, error = 0;
        karven_test::CaptureStdout cap;
        micft8(re, im, nfac, np, at, ck, bt, sk, r.n, r.n, r.n, isn, error);
        EXPECT_EQ(cap.take(), r.lines) << r.n;
        EXPECT_EQ(error, 1);
        EXPECT_EQ(isn, 0);
        EXPECT_EQ(re, re0);
        EXPECT_EQ(im, im0);
    }
}

TEST_F(FftTest, ShapesThatDoNotFitTheArraysAreRefused) {
    std::vector<double> re(10), im(9);
    Work8 w;
    int isn = 1, error = 0;
    karven_test::CaptureStdout cap;
    w.run(re, im, 10, 10, 10, isn, error);  // im too short
    EXPECT_EQ(cap.take(), "CFT8: Array bounds exceeded !\n");
    EXPECT_EQ(error, 1);
    isn = 1;
    error = 0;
    std::vector<double> im10(10);
    karven_test::CaptureStdout cap2;
    w.run(re, im10, 10, 4, 4, isn, error);  // 4 does not divide 10
    EXPECT_EQ(cap2.take(), "CFT8: Array bounds exceeded !\n");
    EXPECT_EQ(error, 1);
}

TEST_F(FftTest, FourByteTwin) {
    for (int n : {7, 77, 480, 997, 1024}) {
        auto r = random_values(static_cast<std::size_t>(n), 8), i = random_values(static_cast<std::size_t>(n), 9);
        std::vector<float> re(r.begin(), r.end()), im(i.begin(), i.end());
        std::vector<double> rr(re.begin(), re.end()), ii(im.begin(), im.end());
        const auto ref = direct(rr, ii, n, 1, 1);
        int isn = 1, error = 0;
        micft4(re, im, n, n, n, isn, error);
        EXPECT_EQ(error, 0);
        EXPECT_LT(relative_difference(ref, re, im), 1e-5) << n;
    }
    // Its own tables: an odd factor above 1001, a square-free product above 1000.
    std::vector<float> re(1009), im(1009);
    int isn = -1, error = 0;
    karven_test::CaptureStdout cap;
    micft4(re, im, 1009, 1009, 1009, isn, error);
    EXPECT_EQ(cap.take(), " array bounds exceeded within subroutine CFT4, parameter maxf =  1001 must be >= parameter jf =  1009\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(isn, 0);
    std::vector<float> re2(2310), im2(2310);
    isn = 1;
    error = 0;
    karven_test::CaptureStdout cap2;
    micft4(re2, im2, 2310, 2310, 2310, isn, error);
    EXPECT_EQ(cap2.take(), "");
    EXPECT_EQ(error, 1);
    std::vector<float> re3(210), im3(210);
    isn = 1;
    error = 0;
    micft4(re3, im3, 210, 210, 210, isn, error);
    EXPECT_EQ(error, 0);
}

TEST_F(FftTest, MapTransformOfFourByteReals) {
    // A constant map: c sqrt(ntot) at the first pixel, 0 elsewhere, whatever
    // the imaginary array held.
    const int nx = 12, ny = 10, nt = nx * ny;
    std::vector<float> re(nt, 2.0f), im(nt, 7.0f);
    int error = 0;
    mift44(re, im, nx, ny, nt, 1, error);
    ASSERT_EQ(error, 0);
    EXPECT_NEAR(re[0], 2.0f * std::sqrt(120.0f), 1e-4);
    for (int k = 1; k < nt; ++k) {
        ASSERT_NEAR(re[static_cast<std::size_t>(k)], 0.0f, 1e-5);
        ASSERT_NEAR(im[static_cast<std::size_t>(k)], 0.0f, 1e-5);
    }
    // Forward, then backward, gives the map back.
    for (auto [mx, my] : {std::pair{7, 11}, std::pair{64, 30}, std::pair{1, 9}}) {
        const int n = mx * my;
        auto r = random_values(static_cast<std::size_t>(n), 10);
        std::vector<float> map(r.begin(), r.end()), m2 = map, i2(static_cast<std::size_t>(n));
        mift44(m2, i2, mx, my, n, 1, error);
        mift44(m2, i2, mx, my, n, -1, error);
        ASSERT_EQ(error, 0);
        for (int k = 0; k < n; ++k) ASSERT_NEAR(m2[static_cast<std::size_t>(k)], map[static_cast<std::size_t>(k)], 2e-6);
    }
    std::vector<float> shortim(nt - 1);
    karven_test::CaptureStdout cap;
    mift44(re, shortim, nx, ny, nt, 1, error);
    EXPECT_EQ(cap.take(), "ft44: IMAGINARY part array too small\n");
    EXPECT_EQ(error, 1);
}

TEST_F(FftTest, CubeTransformPlaneByPlane) {
    const int nx = 12, ny = 10, planes = 2, np = nx * ny;
    auto r = random_values(static_cast<std::size_t>(np * planes), 11), i = random_values(static_cast<std::size_t>(np * planes), 12);
    std::vector<float> re4(r.begin(), r.end()), im4(i.begin(), i.end());
    const auto re0 = re4, im0 = im4;
    std::vector<double> re8(np), im8(np);
    int error = 0;
    mift448(re4, im4, re8, im8, nx, ny, planes, 1, error);
    ASSERT_EQ(error, 0);
    // Plane 2 against the direct transform, scaled by 1/sqrt(nx ny).
    std::vector<double> pr(re0.begin() + np, re0.end()), pi(im0.begin() + np, im0.end());
    const auto ref = direct(pr, pi, nx, ny, 1);
    std::vector<float> outr(re4.begin() + np, re4.end()), outi(im4.begin() + np, im4.end());
    EXPECT_LT(relative_difference(ref, outr, outi, 1 / std::sqrt(120.0L)), 1e-6);
    mift448(re4, im4, re8, im8, nx, ny, planes, -1, error);
    ASSERT_EQ(error, 0);
    for (std::size_t k = 0; k < re4.size(); ++k) {
        ASSERT_NEAR(re4[k], re0[k], 1e-6);
        ASSERT_NEAR(im4[k], im0[k], 1e-6);
    }
    EXPECT_TRUE(karven_fft8.nfac.empty() && karven_fft8.sk.empty());  // released again
}

TEST_F(FftTest, CubeOfOnePixelAndFailedStorage) {
    std::vector<float> re4{1.0f}, im4{0.0f};
    std::vector<double> re8(4), im8(4);
    int error = 0;
    {
        karven_test::CaptureStdout cap;
        mift448(re4, im4, re8, im8, 1, 1, 1, 1, error);
        EXPECT_EQ(cap.take(), "ft448: Not sufficient data !\n");
    }
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(karven_fft8.nfac.empty());
    std::vector<float> r2(4, 1.0f), i2(4, 0.0f);
    error = 0;
    mift448(r2, i2, re8, im8, 2, 2, 1, 1, error);  // the storage was released: a later call works
    EXPECT_EQ(error, 0);
    EXPECT_FLOAT_EQ(r2[0], 2.0f);
    mift8alloc_fail_for_tests(6);
    error = 0;
    karven_test::CaptureStdout cap;
    mift448(r2, i2, re8, im8, 2, 2, 1, 1, error);
    EXPECT_EQ(cap.take(), "ft8alloc: Can't get memory for SK\n");
    EXPECT_NE(error, 0);
    EXPECT_TRUE(karven_fft8.nfac.empty() && karven_fft8.npp.empty() && karven_fft8.at.empty() &&
                karven_fft8.ck.empty() && karven_fft8.bt.empty());
}

TEST_F(FftTest, StorageAllocation) {
    karven_fft8.maxnf = 5;
    karven_fft8.maxp = 7;
    karven_fft8.maxf = 3;
    int error = 9;
    mift8alloc(error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(karven_fft8.nfac.size(), 5u);
    EXPECT_EQ(karven_fft8.npp.size(), 7u);
    EXPECT_EQ(karven_fft8.sk.size(), 3u);
    mift8dealloc();
    const char *names[] = {"NFAC", "NPP", "AT", "CK", "BT", "SK"};
    for (int k = 1; k <= 6; ++k) {
        mift8alloc_fail_for_tests(k);
        error = 0;
        karven_test::CaptureStdout cap;
        mift8alloc(error);
        EXPECT_EQ(cap.take(), std::string("ft8alloc: Can't get memory for ") + names[k - 1] + "\n");
        EXPECT_NE(error, 0);
        EXPECT_TRUE(karven_fft8.nfac.empty() && karven_fft8.npp.empty() && karven_fft8.at.empty() &&
                    karven_fft8.ck.empty() && karven_fft8.bt.empty() && karven_fft8.sk.empty());
    }
}
