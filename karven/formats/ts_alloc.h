#pragma once
// Allocators of the time-series positions, dates, sidereal times, azimuths
// and elevations (head + count 8-byte reals each), and the release of the dates.
#include <cstdint>

void mialloctsx8(std::int64_t lhead, std::int64_t ndata, int &error);
void mialloctsy8(std::int64_t lhead, std::int64_t ndata, int &error);
void mialloctsmjd8(std::int64_t lhead, std::int64_t ndata, int &error);
void mialloctsst8(std::int64_t lhead, std::int64_t ndata, int &error);
void mialloctsaz8(std::int64_t lhead, std::int64_t ndata, int &error);
void mialloctsel8(std::int64_t lhead, std::int64_t ndata, int &error);
void midealloctsmjd8();
