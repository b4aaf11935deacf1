#pragma once
// Baselines of one data vector (channels 1..n) from the base ranges
// (karven_baserange: ranges by channel numbers, at most 5; karven_brbuf:
// points marked in the pointer array). A value v is blanked when
// lower <= v <= upper (or not a number) and is never changed. Every failure
// is found before the subtraction and leaves the vector unchanged.
#include <span>

// Order 0: the mean of the ranges' unblanked values is subtracted from every
// unblanked value (and, with plot, stored into plot(1..n)). error: 1 no
// ranges, 2 more than 5, 3 an invalid range, 4 a range without data; the
// routine computes nothing when error is set on entry.
void mivecbas0(std::span<double> data, std::span<double> plot, int n, bool doplot, double lower, double upper,
               int &error);
// Order 1: a straight line fitted to the ranges' unblanked (channel, value)
// pairs (work vectors xw, yw of at least n values). error: 1 work vectors too
// small, 2 no ranges, 3 more than 5, 4 an invalid range, 5 a range with fewer
// than 2 points, 6 no regression.
void mivecbas1(std::span<double> data, std::span<double> plot, std::span<double> xw, std::span<double> yw, int n,
               bool doplot, double lower, double upper, int &error);
// Any order: a polynomial (mipolyfit1) fitted with weight 1 on the base
// range's unblanked channels, of every kind of base range that marks points
// (ranges by numbers, or the pointer array from entry poffset+1 on).
// error: 1 vectors or pointer array too small, 2-5 as order 1 for ranges by
// numbers, 11 no usable point, 12 one usable point, 13 a kind of base range
// it cannot use, or the polynomial fit's own error.
void mivecbas(std::span<double> x, std::span<double> data, std::span<double> fit, std::span<double> weights, int n,
              int poffset, int order, double lower, double upper, int &error);
// x(k) = k and the weights (1 for an unblanked point marked in the pointer
// array, else 0) of mivecbas; errors 11 and 12.
void mivecbasbrpo(std::span<double> x, std::span<const double> data, std::span<double> weights, int n, int poffset,
                  double lower, double upper, int &error);
