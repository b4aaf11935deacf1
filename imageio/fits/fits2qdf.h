#pragma once
// Automatic conversion of a FITS file met where an image file was expected:
// the image is written under the FITS name followed by ".qdf", or, when a
// file of that name already exists, into a new file of the scratch
// directory; name is replaced by the name of the converted file.
#include <string>
#include <string_view>

void fits2qdf(std::string &name, bool &error);

// The conversion itself, into the file output (created empty by the caller),
// which is removed again when the conversion fails.
void fits2qdf_into(std::string_view fitsname, const std::string &output, bool &error);
