#pragma once
// The suite's FITS library, data side: the descriptor of the data being read
// or written, and the conversions between FITS data and 4-byte reals.
#include <cstdint>

// BITPIX, scaling and blanking of the data unit being read or written.
struct qfits_desc {
    double bscal = 1.0;        // FITS BSCALE
    double bzero = 0.0;        // FITS BZERO
    std::int32_t nbit = 0;     // BITPIX of the data read: 8, 16, 32, -32 or -64
    std::int32_t nbit_out = 0; // BITPIX of the data written: 16, 32 or -32
    std::int32_t nfill = 0;    // values already in the current output record (fitreal)
    float bval = 0.0f;         // value of blanked pixels in converted input data
    // Integer input with a BLANK code: pixels that hold blank_code are read
    // as NaN, whatever value their scaling would give (a valid pixel may
    // scale to the same 4-byte real as the code).
    bool blank_coded = false;
    std::int64_t blank_code = 0;
    // The "Removing NaN" warning waits for the first NaN the data hold:
    // 0 none pending, 1 with the image's blanking value, 2 with the default one.
    mutable std::int8_t nan_warning = 0;
};

// Bytes per element of a BITPIX, 0 when not supported.
int qfits_element_size(std::int32_t nbit);

// Input converters: n FITS elements (big-endian; the integer and 8-byte
// inputs are swapped in place) into out after position ipos, never beyond
// nout; ipos is advanced by the number of values stored. Physical value =
// offset + scale x stored value, formed in 8-byte reals and rounded once;
// IEEE input is copied unchanged when scale is 1 and offset 0.
void byte_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                  std::int64_t &ipos, double scale, double offset);
void int2_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                  std::int64_t &ipos, double scale, double offset);
void int4_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                  std::int64_t &ipos, double scale, double offset);
void ieee32_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                    std::int64_t &ipos, double scale, double offset);
void ieee64_to_real(unsigned char *in, std::int64_t n, float *out, std::int64_t nout,
                    std::int64_t &ipos, double scale, double offset);
void ieee64_to_dble(unsigned char *in, std::int64_t n, double *out, std::int64_t nout,
                    std::int64_t &ipos, double scale, double offset);

// Output converters: n big-endian FITS values into out from in after
// position ipos (advanced). A value is blank when the tolerance eval is not
// negative and |v - bval| <= eval; blank values get the blank code of the
// type. With a negative tolerance the values past the end of the input are
// blank; otherwise production stops there (the rest of out is zero).
void real_to_int2(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                  std::int64_t &ipos, double scale, double offset, float bval, float eval);
void real_to_int4(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                  std::int64_t &ipos, double scale, double offset, float bval, float eval);
void real_to_real4(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                   std::int64_t &ipos, float bval, float eval);
void real_to_real8(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                   std::int64_t &ipos, float bval, float eval);
// Plain copies with the byte swap.
void real_to_ieee32(unsigned char *out, std::int64_t n, const float *in, std::int64_t nin,
                    std::int64_t &ipos);
void dble_to_ieee64(unsigned char *out, std::int64_t n, const double *in, std::int64_t nin,
                    std::int64_t &ipos);

// Reads the next n elements of the data unit as 4-byte reals (BLANK-coded
// integers as NaN when fd says so).
void qfits_getreal(const qfits_desc &fd, std::int64_t n, float *out, double bscal, double bzero,
                   bool &error);
// Reads a whole data unit, record by record, into out after ipos (set it to
// 0 first); the stream must be at a record boundary.
void read_allmap(const qfits_desc &fd, float *out, std::int64_t nout, std::int64_t &ipos,
                 bool &error);
// Reads the sub-cube blc..trc (7 axes; 0 in trc: to the end) of a data unit
// of dimensions dims, from its first data record.
void read_subset(const qfits_desc &fd, float *out, std::int64_t nout, const std::int64_t dims[7],
                 const std::int64_t blc[7], const std::int64_t trc[7], bool &error);
// Copies an outdims(1..4) block of elements of size bytes, starting at the
// 1-based offsets(1..4), out of a block of dimensions blockdims(1..3).
void qfits_extract_bytearray(const void *in, const std::int64_t blockdims[3],
                             const std::int64_t offsets[4], std::int64_t size, void *out,
                             const std::int64_t outdims[4]);

// Writes in(1..nin) as the data of an HDU in records of fd.nbit_out (16, 32
// or -32); the stream must be at a record boundary.
void write_all(qfits_desc &fd, const float *in, std::int64_t nin, std::int64_t &ipos, float bval,
               float eval, bool &error);
// Appends n values one by one to the output data ((in - bzero) / bscal,
// clipped to the range of integer output); fitreal_end completes the last
// record with zeros.
void fitreal(qfits_desc &fd, std::int64_t n, const float *in, float bscal, float bzero,
             bool &error);
void fitreal_end(qfits_desc &fd, bool &error);

// Releases the byte buffer of qfits_getreal: for tests.
void qfits_data_reset_for_tests();
