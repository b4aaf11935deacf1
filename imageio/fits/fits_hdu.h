#pragma once
// The suite's FITS library: walking a file HDU by HDU, and the data of an
// HDU as a byte stream independent of record boundaries.
#include <cstdint>
#include <string_view>

#include "imageio/fits/fits_data.h"

// Positions the input file at the start of HDU n (the primary HDU is 1).
void qfits_goto_hdu(qfits_desc &fd, std::int32_t n, bool &error);
// Reads the header of the HDU at the current position (HDU number given by
// the caller) and moves past its data; with list, writes its listing line.
void qfits_skip_hdu(qfits_desc &fd, std::int32_t number, bool list, bool &error);
// One listing line per HDU of a file.
void qfits_list_hdus(std::string_view name, bool &error);

// Input stream: skip n elements of fd.nbit, skip n bytes, read n bytes.
void qfits_skidat(const qfits_desc &fd, std::int64_t n, bool &error);
void qfits_skibuf(std::int64_t n, bool &error);
void qfits_getbuf(void *data, std::int64_t n, bool &error);
// Output stream: append n bytes.
void qfits_putbuf(const void *data, std::int32_t n, bool &error);
