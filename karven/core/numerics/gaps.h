#pragma once
// The time-stamp check of a subscan's backend records.
#include <cstdint>
#include <span>

// Checks the n time stamps t(start+1 .. start+n): the differences go into
// dt, the numbers i of the differences that are gaps (records lost between
// records i and i+1) into gaps, in increasing order; both hold the
// differences' capacity. A difference that deviates from the increment
// tinc by more than half of it is a gap when positive, an error of the
// second kind otherwise, and is marked -99999999.5 in dt. tinc <= 0 asks for
// the increment to be derived (the median of the differences). The records
// lost in the gaps are added to nslost of karven_dlost; the first
// privileged user also gets the report lines and tErrBck. Flag 1 for too
// small buffers, 2 for an increment that is not positive or cannot be
// derived, or the difference routine's flag.
void miterr3(std::span<const double> t, std::span<double> dt, std::span<std::int32_t> gaps, std::int64_t start,
             std::int64_t n, std::int32_t subscan, double &tinc, std::int32_t &ngaps, std::int32_t &nerrors2,
             int &flag);
