#pragma once
// Storages of the time-series buffer karven_dasts: allocation and release.
// Every quantity has a storage and its second copy, a pointer onto each and
// their lengths (the dates have one pointer and one length). Sizes are
// computed in 64 bits; a size the 4-byte length fields cannot hold is
// refused like a size of 0.
#include <cstdint>
#include <span>
#include <string_view>

#include "karven/core/data/quantity.h"
#include "karven/core/rec_dasts.h"

// One quantity of karven_dasts.
using karven_ts_quantity = karven_quantity<karven_dasts_t, double>;

// Releases both storages of the quantity, detaches its pointers, zeroes its lengths.
void karven_ts_release(const karven_ts_quantity &q);
// The allocation of one quantity with head + count values: a size below 1 (or
// beyond 4 bytes) is reported with "<tag>: Can't allocate negative or 0
// memory !" and the requested dimension (indent blanks before "Requested
// dimension"; on the terminal too unless mes_only), releases the quantity
// and sets error 1; the same size keeps the storage and its values; else the
// quantity is released and allocated anew, and a failure is reported with
// "<tag>: <failure>", leaves the length 0 and sets error 1.
void karven_ts_allocate(const karven_ts_quantity &q, std::string_view tag, int indent,
                        std::string_view failure, bool mes_only, std::int64_t head, std::int64_t count,
                        int &error);

// The 8-byte signals: the 4-byte signals are released first.
void mialloctss8(std::int64_t lhead, std::int64_t ndata, int &error);

void midealloctss4();
void midealloctss8();
void midealloctsx8();
void midealloctsy8();
void midealloctsw8();
void midealloctsst8();
void midealloctsaz8();
void midealloctsel8();

extern const karven_ts_quantity karven_ts_s8, karven_ts_x8, karven_ts_y8, karven_ts_w8, karven_ts_st8,
    karven_ts_az8, karven_ts_el8, karven_ts_mjd8;
