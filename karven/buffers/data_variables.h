#pragma once
// The interpreter variables of the current data: the signals, offsets, times and angles of the
// gridded or time-series data, their counts, and the antenna traces, laid on the program's own
// arrays (no copy). A command that replaces, reallocates or reshapes the data deletes them
// first (midelvardat) and defines them again afterwards (midefvardat).
//
// An array is defined only when it holds as many values as the shape states; otherwise its
// definition fails like a name that exists already. error is 0 on entry and 1 after a
// failure, which is reported as "<prefix> Can't define the variable <name>".
#include <cstdint>
#include <span>

// The layout of the current data: a map (nrtdformat below 2), time-domain data on the grid
// (irg above 0) or time series.
void midefvardat(std::int32_t irg, int &error);
// nR, nP, nY, nX (read-only scalars on the counts given) and rgData (nX, nY, nP, nR).
void midefvarrg(std::span<double> signals, std::int32_t &nx, std::int32_t &ny, std::int32_t &nz, std::int32_t &nr,
                int &error);
// Time-domain data on the grid: the map layout, yData, xData (nX, nY, nP, nR), azData, elData,
// mjdData, stData (nX, nY, nP), then the antenna traces.
void midefvartdrg(std::span<double> x, std::span<double> y, std::span<double> signals, std::span<double> mjd,
                  std::span<double> st, std::span<double> az, std::span<double> el, std::int32_t &nx,
                  std::int32_t &ny, std::int32_t &nz, std::int32_t &nr, int &error);
// Time series: nR, nP, nDts, tsData, yData, xData (nDts, nP, nR), elData, azData, mjdData,
// stData (nDts, nP), then the antenna traces.
void midefvartdxys(std::span<double> x, std::span<double> y, std::span<double> signals, std::span<double> mjd,
                   std::span<double> st, std::span<double> az, std::span<double> el, std::int32_t &samples,
                   std::int32_t &planes, std::int32_t &nr, int &error);
// An FFT result in time-series form: nR, nP, nDts and tsData.
void midefvarts(std::span<double> signals, std::int32_t &samples, std::int32_t &planes, std::int32_t &nr, int &error);
// The slow (nAS, ASt ...) and the fast (nAF, AFt ...) antenna traces; stop at the first failure.
void mideftdas(bool &error);
void mideftdaf(bool &error);
// Deletes the data, trace and subreflector variables (silently where one does not exist).
void midelvardat();
// Deletes the receiver-pixel variables.
void midelvarrp();
