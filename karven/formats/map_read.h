#pragma once
// Reading one gridded map of a MIAC, MIBC or FITS file.
#include <span>
#include <string_view>

// Reads the map of the file open on unit (format code 2, 3 or 16) into
// values after the header and returns the header length, the grid sizes and
// the blanking value and tolerance. error set on failure.
void mirearg18(std::span<double> values, int unit, int format, int &lhead, int &nx, int &ny, int &nz, int &nrps,
               int &np, double &blankv, double &blankt, std::string_view filename, int namelength, int &error);
