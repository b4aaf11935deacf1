#pragma once
// The check of a sub-field of an nx by ny image.
#include <cstdint>
#include <string_view>

// First corners of 0 or below become 1, last corners nx (ny); error 1 when
// a corner lies outside the image, 2 when a last corner lies before the
// first ("chkSubfDim: Wrong subfield" messages naming the text when it is
// not empty).
void michksubfdim(int nx, int ny, std::int32_t &left, std::int32_t &bottom, std::int32_t &right, std::int32_t &top,
                  std::string_view text, int &error);
