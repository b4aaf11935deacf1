#pragma once
// The plotting library's programmatic interface: command lines executed
// from code (test and clear the error flag with gr_error after each), the
// column buffers X, Y, Z, the regular grid, blanking, projection and
// coordinate system, and segments around direct drawing.
#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <string_view>

#include "imageio/wcs/wcs_projection.h"

// Command lines: KURVO1\, KURVO2\, ORBUL\, and any of KURVO1\, KURVO2\ and
// ORBUL\ (a KURVO3\ or GUI\ command is refused). An error left unread by
// gr_error ends the program at the next call (exit code 44).
void gr_exec1(std::string_view line);
void gr_exec2(std::string_view line);
void gr_execl(std::string_view line);
void gr_exec(std::string_view line);
// Returns the error flag and clears it.
bool gr_error();
// Tests: while a listener is set, every line handed to the gr_exec family
// goes to it (with the routine's name, "GR_EXEC1" ...) instead of the
// library; an empty function ends this.
void gr_exec_set_listener_for_tests(std::function<void(std::string_view routine, std::string_view line)> listener);

// Column buffers; name "X", "Y" or "Z".
void gr8_give(std::string_view name, std::int64_t n, const double *array);
void gr4_give(std::string_view name, std::int64_t n, const float *array);
// n: the caller's capacity on entry, the number returned on exit.
void gr8_get(std::string_view name, std::int64_t &n, double *array);
void gr4_get(std::string_view name, std::int64_t &n, float *array);

// Regular grid; conv: X reference pixel, X value there, X increment, the
// same for Y. A null array with nx or ny below 2 unloads the grid.
using kurvo_conversion = std::array<double, 6>;
void gr8_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const double *array);
void gr4_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const float *array);
void gi4_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const std::int32_t *array);
void gi8_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const std::int64_t *array);
// The grid refers to the caller's array, which must outlive its use.
void gr4_rgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, float *array);
void gr8_tgivesub(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const double *array,
                  std::int32_t i1, std::int32_t i2, std::int32_t j1, std::int32_t j2);
void gr4_rgivesub(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const float *array,
                  std::int32_t i1, std::int32_t i2, std::int32_t j1, std::int32_t j2);

// Settings.
void gr8_blanking(double value, double tolerance);
void kurvo_projec(std::int32_t type, const std::array<double, 3> &centre);
void kurvo_projec_get(qwcs_projection &projection);
void gr8_system(std::int32_t code, bool &error, std::optional<float> equinox = std::nullopt);
void gr4_sub_extrema(const float *array, std::int32_t nx, std::int32_t ny, float bval, float eval, float &rmin,
                     float &rmax, std::int32_t i1, std::int32_t i2, std::int32_t j1, std::int32_t j2);

// Segments.
void gr_segm(std::string_view name, bool &error);
// Returns the current pen; a pen 0..15 other than the current one becomes
// current for the next segment; a negative one or one above 15 only asks.
int gr_spen(int pen);
void gr_out();
void gr_segm_close(bool &error);

// Forgets the last line and the error flag: for tests.
void kurvo_interface_reset_for_tests();
