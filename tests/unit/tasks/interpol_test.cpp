#include "tasks/interpolate/interpol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const std::vector<float> spectrum = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
float in(int c) { return spectrum[c - 1]; }

// Output channel 1 at input position `start`, g = |xinc| with yinc 1.
std::vector<float> resample(std::int64_t nx, double start, double xinc) {
    std::vector<float> out(nx);
    interpolate(out, nx, xinc, 1.0, start, spectrum, 10, 1.0, 1.0, 1.0);
    return out;
}

TEST(Interpolate, HalfAndDoubleWidthChannels) {
    // g = 0.5: between centres, plain interpolation; on a centre, the mean
    // over the width.
    auto half = resample(3, 4.5, 0.5);
    EXPECT_FLOAT_EQ(half[0], (in(4) + in(5)) / 2);
    EXPECT_FLOAT_EQ(half[1], (in(4) + 14 * in(5) + in(6)) / 16);
    // g = 2, centred on channel 5
    auto twice = resample(1, 5.0, 2.0);
    EXPECT_FLOAT_EQ(twice[0], (in(4) + 2 * in(5) + in(6)) / 4);
    // g = 1 on the centres: the mean over one channel's width
    auto same = resample(10, 1.0, 1.0);
    for (int c = 2; c <= 9; ++c) EXPECT_FLOAT_EQ(same[c - 1], (in(c - 1) + 6 * in(c) + in(c + 1)) / 8);
}

TEST(Interpolate, ReversedAxisRunsBackwards) {
    std::vector<float> out(3);
    interpolate(out, 3, -0.5, 1.0, 5.0, spectrum, 10, 1.0, 1.0, 1.0);
    auto forward = resample(3, 4.0, 0.5);
    EXPECT_FLOAT_EQ(out[0], forward[2]);
    EXPECT_FLOAT_EQ(out[2], forward[0]);
}

TEST(Interpolate, ZeroIncrementIsLinearInterpolationEverywhere) {
    auto out = resample(4, 2.25, 0.0);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.75f * in(2) + 0.25f * in(3));
}

TEST(Interpolate, EndsNeverReadOutsideTheSpectrum) {
    // On channel 1 and channel 10 with wide windows: the window reaches
    // beyond the ends, which hold the end values.
    auto first = resample(1, 1.0, 3.0);
    // mean over [-0.5, 2.5] of the interpolant held at in(1) below channel 1
    EXPECT_FLOAT_EQ(first[0], 14.75f / 6);
    EXPECT_TRUE(std::isfinite(first[0]));
    // Linear interpolation exactly on channel 1 takes channel 0 with weight 0.
    auto exact = resample(1, 1.0, 0.0);
    EXPECT_FLOAT_EQ(exact[0], in(1));
    auto last = resample(1, 10.0, 0.5);
    EXPECT_FLOAT_EQ(last[0], (in(9) + 15 * in(10)) / 16);
}

TEST(Interpolate, VeryWideChannelEndsQuicklyOnTheEndValues) {
    // Half the window below channel 1, half above channel 10: the mean
    // tends to the mean of the two end values.
    auto out = resample(1, 5.5, 1e12);
    EXPECT_NEAR(out[0], (in(1) + in(10)) / 2, 1e-3);
}

TEST(Interpolate, ExtrapolationCheckOnTheEndChannels) {
    struct Case {
        double start;
        std::int64_t nx;
        bool inside;
    } cases[] = {
        {1.0 - 1e-7, 10, true}, {1.0 - 1e-6, 10, false}, {1.0, 10, true},
        {1.0, 11, false},       {10.0, 1, true},         {10.5, 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(interpol_inside(c.nx, 1.0, 1.0, c.start, 10, 1.0, 1.0, 1.0), c.inside) << c.start;
}

} // namespace
