#pragma once
// The PNG file writer: rows of byte planes turned into a PNG stream through
// libpng, written to a file or collected in memory. One writer at a time.
#include <cstdint>
#include <string_view>

// Opens the writer: 0 ready, -1 when the file cannot be opened, else the
// status of the libpng set-up (2 libpng error, 4 no memory, 11 bad channel
// count), each reported on standard error. An empty name writes to memory.
std::int32_t qpng_zopen(std::string_view name, int length, std::int64_t width, std::int64_t height, int channels);
// Writes one row from the planes (a plane that does not exist is not read).
// Returns 0, or 2 (libpng) / 5 (memory) after the standard-error line; the
// writer is then cleaned up.
std::int32_t qpng_copy_data(std::int64_t row, const std::uint8_t *first, const std::uint8_t *second,
                            const std::uint8_t *third, const std::uint8_t *fourth);
// Ends the stream: 0, or 2 after the standard-error line.
// Writes one row already interleaved (channel count × width bytes); the
// same statuses as qpng_copy_data.
std::int32_t qpng_write_row(std::int64_t row, const std::uint8_t *interleaved);
std::int32_t qpng_finish();
void qpng_cleanup();
// The stream collected in memory.
void qpng_getbuf(std::int32_t &length, const std::uint8_t *&address);
