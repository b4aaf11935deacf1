#pragma once
// The suite's FITS library, data side: the descriptor of the data being read
// or written, and the conversions between FITS data and 4-byte reals.
#include <cstdint>

// BITPIX, scaling and blanking of the data unit being read or written.
struct qfits_desc {
    float bscal = 1.0f;        // FITS BSCALE
    float bzero = 0.0f;        // FITS BZERO
    std::int32_t nbit = 0;     // BITPIX of the data read: 8, 16, 32, -32 or -64
    std::int32_t nbit_out = 0; // BITPIX of the data written: 16, 32 or -32
    std::int32_t nfill = 0;    // values already in the current output record (fitreal)
    float bval = 0.0f;         // value of blanked pixels in converted input data
};

// Bytes per element of a BITPIX, 0 when not supported.
int qfits_element_size(std::int32_t nbit);
