#pragma once
// Settings and scratch shared by the FITS conversions of images and UV
// tables, and the header record of the file being converted.
#include <cstdint>
#include <string>

#include "imageio/fits/fits_data.h"
#include "imageio/header/vorlan_header.h"

struct qio_fitsdef_module {
    qfits_desc fd;
    std::int32_t a_style = 0; // styles of the direction in use
    std::int32_t sort = 0;    // -1: AIPS-style visibilities are sorted
    bool question = false;
    std::string qdfname;      // name of the image file of the conversion
};
extern qio_fitsdef_module qio_fitsdef;

// The header record of the file being converted.
extern vorlan_header fits;

void qio_fitsdef_reset_for_tests();
