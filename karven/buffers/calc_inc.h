#pragma once
// The increment of a series: median and robust mean of the differences of
// consecutive values.
#include <span>

// Uses x(offset+1 .. offset+n). The size of x below offset + n: "calcInc:
// Dimension ERROR !" and a line with the sizes, status 1; n < 2: "calcInc:
// ERROR ! nD =" n, status 2; no work buffer: "calcInc: Can't allocate
// working buffer", status of the allocation. The mean is that of the
// differences within half the absolute median of the plain mean, or the
// plain mean when fewer than two (or all) of them lie that close.
void micalcinc(std::span<const double> x, int offset, int n, double &mean_inc, double &median_inc, int &status);
