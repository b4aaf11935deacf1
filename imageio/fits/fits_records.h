#pragma once
// The suite's FITS library, record layer: one FITS file open at a time,
// read and written as direct-access 2880-byte records through a one-record
// buffer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int qfits_record_size = 2880;
inline constexpr int qfits_card_size = 80;

// State of the open FITS file.
struct qfits_buf_record {
    std::int64_t irec = 1;                                 // next record (1-based)
    std::array<unsigned char, qfits_record_size> buffer{}; // header cards and data pass here
    // Input: bytes of buffer already consumed (2880: the next access reads
    // record irec). Output: bytes of buffer already filled.
    std::int32_t ib = qfits_record_size;
    std::int32_t unit = 0;    // logical unit, 0 when no file is open
    bool stdio = false;       // a file was opened successfully
    bool read = false;        // open for input
    std::int64_t hdurec = 1;  // first record of the current HDU
    std::int32_t dev_type = 0;
    std::int32_t ifile = 0;
};
extern qfits_buf_record qfits_buf;

// Opens a file for input (mode "I...") or creates a new one for output
// ("O..."). A name starting with "!" is taken literally, others get ".fits".
void qfits_open(std::string_view name, std::string_view mode, bool &error);
// Closes the file; an output file is flushed first. The file and its unit
// are always released; a failed flush sets error.
void qfits_close(bool &error);
// The file a name stands for in qfits_open.
std::string qfits_file_name(std::string_view name);
// Output that appears whole or not at all: the file is written under a new
// temporary name in the folder of name (as in qfits_open); an existing file
// of that name refuses the opening unless replace is given.
// qfits_close_commit closes it and, when error is false and every write
// succeeded, renames it to its name (replacing the old file only with
// replace); otherwise it removes the temporary file and leaves any old file
// as it was.
void qfits_open_temporary(std::string_view name, bool replace, bool &error);
void qfits_close_commit(bool &error);
void qfits_rewind_file();
void qfits_rewind_hdu();

// Record transfers at irec.
void qfits_putrec(const unsigned char *buf, bool &error);
void fgetrec_sub(unsigned char *buf, bool &error, bool &eof, bool quiet);
void fgetrecquiet(unsigned char *buf, bool &error, bool &eof);
void qfits_getrec(unsigned char *buf, bool &error);
void qfits_getstdrec(bool &error);
// Passes over n records of an input file without reading them.
void qfits_skirec(std::int64_t n, bool &error);

void qfits_getrecnum(std::int64_t &n);
void qfits_setrecnum(std::int64_t n);
void qfits_getrecoffset(std::int32_t &n);
void qfits_setrecoffset(std::int32_t n);

// True when no record can be read at irec; the position is unchanged.
bool qfits_iseof();

// End the current record: input drops its rest; output pads it with blanks
// (header) or zero bytes (data) and writes it.
void qfits_flush_header(bool &error);
void qfits_flush_data(bool &error);

// Diagnostic: compares the file position with irec (debug messages).
void fseefilepos();

// Closes any open file and restores the start state: for tests.
void qfits_records_reset_for_tests();
