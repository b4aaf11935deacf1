#pragma once
// Automatic conversion of a FITS file met where an image file was expected:
// the image is written under the FITS name followed by ".qdf", and name is
// replaced by that name.
#include <string>

void fits2qdf(std::string &name, bool &error);
