#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "math_capture.h"
#include "system/math/fourt.h"
#include "system/message.h"

namespace {

using cd = std::complex<double>;

std::vector<float> random_data(int64_t ncomplex, unsigned seed, bool real = false) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> v(static_cast<size_t>(2 * ncomplex));
    for (int64_t k = 0; k < ncomplex; ++k) {
        v[size_t(2 * k)] = u(g);
        v[size_t(2 * k + 1)] = real ? 0.0f : u(g);
    }
    return v;
}

// Direct transform along every dimension, in double precision.
std::vector<cd> direct(const std::vector<float> &in, const std::vector<int32_t> &nn, int sign) {
    int64_t total = 1;
    for (int32_t n : nn)
        total *= n;
    std::vector<cd> a(static_cast<size_t>(total));
    for (int64_t k = 0; k < total; ++k)
        a[size_t(k)] = {in[size_t(2 * k)], in[size_t(2 * k + 1)]};
    int64_t nprev = 1;
    for (int32_t n : nn) {
        std::vector<cd> line(static_cast<size_t>(n)), out(static_cast<size_t>(n));
        const int64_t nnext = total / (nprev * n);
        for (int64_t o = 0; o < nnext; ++o)
            for (int64_t c = 0; c < nprev; ++c) {
                const int64_t base = c + o * nprev * n;
                for (int64_t j = 0; j < n; ++j)
                    line[size_t(j)] = a[size_t(base + j * nprev)];
                for (int64_t k = 0; k < n; ++k) {
                    cd s = 0;
                    for (int64_t j = 0; j < n; ++j)
                        s += line[size_t(j)] *
                             std::polar(1.0, sign * 2 * M_PI * double((j * k) % n) / n);
                    out[size_t(k)] = s;
                }
                for (int64_t j = 0; j < n; ++j)
                    a[size_t(base + j * nprev)] = out[size_t(j)];
            }
        nprev *= n;
    }
    return a;
}

// Largest error relative to the largest magnitude of the expected spectrum.
double relative_error(const std::vector<float> &got, const std::vector<cd> &want) {
    double err = 0, mag = 0;
    for (size_t k = 0; k < want.size(); ++k) {
        err = std::max(err, std::abs(cd(got[2 * k], got[2 * k + 1]) - want[k]));
        mag = std::max(mag, std::abs(want[k]));
    }
    return err / mag;
}

void run_fourt(std::vector<float> &data, const std::vector<int32_t> &nn, int isign, int iform) {
    int32_t nmax = 1;
    for (int32_t n : nn)
        nmax = std::max(nmax, n);
    std::vector<float> work(static_cast<size_t>(2 * nmax));
    fourt(data.data(), nn.data(), int32_t(nn.size()), isign, iform, work.data());
}

struct shape_case {
    std::vector<int32_t> nn;
    int isign;
    int iform;
};

TEST(MathFourt, MatchesDirectTransformOnManyShapes) {
    const std::vector<shape_case> cases = {
        {{1}, -1, 1},         {{2}, -1, 1},          {{3}, 1, 1},         {{5}, -1, 1},
        {{7}, 1, 1},          {{8}, -1, 1},          {{12}, 1, 1},        {{15}, -1, 1},
        {{16}, 0, 1},         {{30}, -1, 1},         {{64}, 1, 1},        {{97}, -1, 1},
        {{100}, 1, 1},        {{128}, -1, 1},        {{243}, 1, 1},       {{1000}, -1, 1},
        {{1001}, 1, 1},       {{1024}, -1, 1},       {{6, 10}, -1, 1},    {{16, 16}, 1, 1},
        {{32, 8}, -1, 1},     {{3, 4, 5}, 1, 1},     {{2, 3, 2, 5}, -1, 1}, {{1, 7}, 1, 1},
        {{9, 1, 11}, -1, 1},  {{13}, -1, 0},         {{14}, 1, 0},        {{6, 5}, -1, -1},
        {{40, 36}, 1, 1},     {{2, 2, 2, 2, 2}, -1, 1},
        // Real input: even first dimensions are packed, the rest by symmetry.
        {{2}, 1, 0},          {{1000}, -1, 0},       {{2, 3}, 1, 0},      {{4, 3, 5}, -1, 0},
        {{10, 6, 2, 3}, 1, 0}, {{12, 1, 4}, -1, 0},  {{64, 64}, -1, 0},   {{30, 7}, 0, 0},
        // Large prime factors go through a chirp convolution.
        {{257}, -1, 1},       {{2 * 263}, 1, 1},     {{1031}, 1, 1},      {{3, 263}, -1, 1},
        {{526}, -1, 0},       {{263, 4}, 1, 0},      {{2053}, -1, 1},
    };
    unsigned seed = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << c.nn[0] << " ndim " << c.nn.size()
                                          << " isign " << c.isign << " iform " << c.iform);
        int64_t total = 1;
        for (int32_t n : c.nn)
            total *= n;
        auto data = random_data(total, seed++, c.iform <= 0);
        const auto want = direct(data, c.nn, c.isign < 0 ? -1 : 1);
        run_fourt(data, c.nn, c.isign, c.iform);
        EXPECT_LT(relative_error(data, want), 2e-6);
    }
}

TEST(MathFourt, ImpulsesGiveOnesAndPhaseRamp) {
    std::vector<float> d(16, 0.0f);
    d[0] = 1;
    run_fourt(d, {8}, -1, 1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(d[size_t(2 * k)], 1.0f);
        EXPECT_FLOAT_EQ(d[size_t(2 * k + 1)], 0.0f);
    }
    std::fill(d.begin(), d.end(), 0.0f);
    d[2] = 1; // position 2
    run_fourt(d, {8}, -1, 1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(d[size_t(2 * k)], std::cos(-2 * M_PI * k / 8), 1e-6);
        EXPECT_NEAR(d[size_t(2 * k + 1)], std::sin(-2 * M_PI * k / 8), 1e-6);
    }
}

TEST(MathFourt, RoundTripMultipliesBySizeAndRepeatsExactly) {
    for (std::vector<int32_t> nn : {std::vector<int32_t>{8192}, {16384}, {1000}, {12, 18}}) {
        int64_t total = 1;
        for (int32_t n : nn)
            total *= n;
        const auto orig = random_data(total, 7);
        auto d = orig;
        run_fourt(d, nn, -1, 1);
        auto first = d;
        run_fourt(d, nn, 1, 1);
        double err = 0;
        for (size_t k = 0; k < d.size(); ++k)
            err = std::max(err, std::abs(d[k] / double(total) - orig[k]));
        EXPECT_LT(err, 1e-5) << nn[0];
        // A second call of the same size gives bit-identical results.
        d = orig;
        run_fourt(d, nn, -1, 1);
        EXPECT_EQ(d, first);
    }
}

TEST(MathFourt, RepeatedSizesReuseTheirTables) {
    auto d = random_data(777 * 3, 4);
    run_fourt(d, {777, 3}, -1, 1);
    const int64_t cached = fourt_cached_sizes();
    run_fourt(d, {777, 3}, 1, 1);
    run_fourt(d, {3, 777}, -1, 0);
    EXPECT_EQ(fourt_cached_sizes(), cached);
}

TEST(MathFourt, FastAndGeneralPathsAgree) {
    // 8192 takes the power-of-two path, the same data padded to 16384 would
    // not compare; compare instead 8192 through fourt and through fourct.
    auto a = random_data(8192, 3);
    auto b = a;
    run_fourt(a, {8192}, -1, 1);
    std::vector<float> work(2 * 8192);
    const int32_t nn[1] = {8192};
    fourct(b.data(), nn, 1, -1, 1, work.data());
    for (size_t k = 0; k < a.size(); ++k)
        ASSERT_NEAR(a[k], b[k], 1e-3) << k;
}

TEST(MathFourt, FastPathsWithSeparateWorkHalves) {
    // wr and wi need not be the two halves of one array.
    auto d = random_data(64, 12);
    const auto want = direct(d, {64}, 1);
    std::vector<float> wr(64), wi(64);
    fft1d(d.data(), 64, 1, 6, wr.data(), wi.data());
    EXPECT_LT(relative_error(d, want), 2e-6);
    auto e = random_data(8 * 32, 13);
    const auto want2 = direct(e, {8, 32}, -1);
    std::vector<float> xr(32), xi(32);
    fft2d(e.data(), 8, 32, -1, 3, 5, xr.data(), xi.data(), 32);
    EXPECT_LT(relative_error(e, want2), 2e-6);
}

TEST(MathFourt, InvalidDimensionsLeaveDataUntouched) {
    auto d = random_data(6, 5);
    const auto orig = d;
    std::vector<float> work(64);
    const int32_t zero[2] = {3, 0};
    fourt(d.data(), zero, 2, -1, 1, work.data());
    EXPECT_EQ(d, orig);
    const int32_t one[1] = {6};
    fourt(d.data(), one, 0, -1, 1, work.data());
    EXPECT_EQ(d, orig);
}

TEST(MathFourt, SplitRadixKernelAndTables) {
    EXPECT_EQ(power_of_two(2), 1);
    EXPECT_EQ(power_of_two(8192), 13);
    EXPECT_EQ(power_of_two(16384), -1);
    EXPECT_EQ(power_of_two(1), -1);
    EXPECT_EQ(power_of_two(12), -1);
    // fftcfr: sign -1, output in bit-reversed order.
    const int n = 16;
    auto d = random_data(n, 9);
    std::vector<float> re(n), im(n);
    for (int k = 0; k < n; ++k) {
        re[size_t(k)] = d[size_t(2 * k)];
        im[size_t(k)] = d[size_t(2 * k + 1)];
    }
    const auto want = direct(d, {n}, -1);
    inifft(qmath_fourt.bitrev, 4, n);
    EXPECT_EQ(qmath_fourt.idfft, 4);
    EXPECT_EQ(qmath_fourt.bitrev[1], 9); // 0001 -> 1000, plus one
    EXPECT_NEAR(qmath_fourt.w1c[0], std::cos(2 * M_PI / 16), 1e-7);
    fftcfr(re.data(), im.data(), 4, n);
    for (int k = 0; k < n; ++k) {
        const int j = qmath_fourt.bitrev[k] - 1;
        EXPECT_NEAR(re[size_t(j)], want[size_t(k)].real(), 1e-5);
        EXPECT_NEAR(im[size_t(j)], want[size_t(k)].imag(), 1e-5);
    }
}

TEST(MathFourt, UsageSwitchesStayOff) {
    MathMessages msgs;
    fourt_usage u{true, true};
    fourt_set_usage(u);
    EXPECT_FALSE(u.fast);
    EXPECT_FALSE(u.debug);
    ASSERT_EQ(msgs.all().size(), 1u);
    EXPECT_EQ(msgs.all()[0],
              (math_message{seve.w, "FFT", "Not compiled with FFTW, FAST mode not available"}));
    fourt_usage v{true, true};
    fourt_get_usage(v);
    EXPECT_FALSE(v.fast);
    EXPECT_FALSE(v.debug);
    u = {false, true};
    fourt_set_usage(u);
    EXPECT_EQ(msgs.all().size(), 1u);
}

TEST(MathFourt, RoundsMapSizes) {
    struct rc {
        int32_t in;
        int32_t out;
        bool error;
        int kind; // 0 for no message
        const char *text;
    };
    const float tol = 0.1f;
    const int32_t e0 = 0;
    bool error = false;
    int32_t out = -1;
    gi4_round_forfft(1000, out, error, &tol, &e0);
    const rc cases[] = {
        {1000, 1024, false, 0, ""},
        {1100, 1024, false, 0, ""},
        {1200, 2048, false, 0, ""},
        {64, 64, false, 0, ""},
        {40, 64, false, seve.d, "Size rounded upwards to 64"},
        {20, -1, true, seve.e, "Size below 32 pixels"},
        {30000, 16384, false, seve.w, "Size exceeds capability, has been truncated"},
    };
    for (const rc &c : cases) {
        MathMessages msgs;
        error = false;
        out = -1;
        gi4_round_forfft(c.in, out, error);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(error, c.error) << c.in;
        if (c.kind == 0) {
            EXPECT_TRUE(msgs.all().empty()) << c.in;
        } else {
            ASSERT_EQ(msgs.all().size(), 1u) << c.in;
            EXPECT_EQ(msgs.all()[0], (math_message{c.kind, "ROUND_MAPSIZE", c.text}));
        }
    }
    // Exponents 1 and 2 use sizes with factors 3 and 5.
    const int32_t e1 = 1, e2 = 2;
    error = false;
    gi4_round_forfft(1000, out, error, nullptr, &e1);
    EXPECT_EQ(out, 960); // 1000 - 960 < 100
    gi4_round_forfft(19000, out, error, nullptr, &e2);
    EXPECT_EQ(out, 18432);
    gi4_round_forfft(70, out, error);
    EXPECT_EQ(out, 64); // kept exponent 2: 64, 72 ... 70 - 64 < 7
    EXPECT_FALSE(error);
    gi4_round_forfft(1000, out, error, nullptr, &e0);

    // Tolerances outside ]0, 0.3] and other exponents are refused.
    for (float bad : {0.0f, 0.31f, -1.0f}) {
        MathMessages msgs;
        error = false;
        gi4_round_forfft(1000, out, error, &bad);
        EXPECT_TRUE(error);
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Tolerance out of range ]0,0.3]"});
    }
    const int32_t e3 = 3;
    error = false;
    gi4_round_forfft(1000, out, error, nullptr, &e3);
    EXPECT_TRUE(error);
    // Tolerance 0.3 is accepted and kept: 1300 - 1024 < 390.
    const float t3 = 0.3f;
    error = false;
    gi4_round_forfft(1000, out, error, &t3);
    gi4_round_forfft(1300, out, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(out, 1024);
    gi4_round_forfft(1000, out, error, &tol);
}

} // namespace
