#pragma once
// Plot primitives of the data plots and the subscan marks of the telescope
// plots, as the diagnostic plots of the raw-scan reader use them.
#include <cstdint>
#include <span>

// Points as markers (x(1..n), y(1..n)).
void miplpv1(std::span<const double> x, std::span<const double> y, int n);
// values(1..n) as markers against their running number, limits from the data.
void miplpv2(std::span<const double> values, int n, double blankv, double blankt);
// The points joined, blanked values skipped.
void miplcov4(std::span<const double> x, std::span<const double> y, int n, double blankv, double blankt);
// Limits from the unblanked points of lhead+1 .. lhead+n with margins, box, joined points.
void miplcov6(std::span<const double> x, std::span<const double> y, int lhead, int n, double blankv,
              double blankt);
// Start and end marks of every subscan over the current plot.
void mipltm(int mode, int &status);
