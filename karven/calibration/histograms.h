#pragma once
// Histograms of values and the position of their peak (CALCULATE).
#include <span>

// The histogram of the n values after offset that lie outside lo..hi and
// within minimum..maximum, in bins of width binwidth from the minimum:
// positions into hx, counts into hy (capacity entries). error set on failure.
void micalcpsb(std::span<const double> values, std::span<double> hx, std::span<double> hy, int capacity, int offset,
               int n, double lo, double hi, double minimum, double maximum, double binwidth, int &error);
// The peak of the histogram, refined by a parabola through the bins around
// its maximum; w1 .. w5 are work vectors. error set on failure.
void micalcpsmx8(std::span<const double> hx, std::span<const double> hy, int capacity, std::span<double> w1,
                 std::span<double> w2, std::span<double> w3, std::span<double> w4, std::span<double> w5,
                 double &peak, int offset, int &error);
