#pragma once
// Settings and scratch shared by the FITS conversions of images and UV
// tables, and the header record of the file being converted.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/fits/fits_data.h"
#include "imageio/header/vorlan_header.h"

struct qio_fitsdef_module {
    qfits_desc fd;
    std::int32_t a_style = 0; // styles of the direction in use
    std::int32_t sort = 0;    // -1: AIPS-style visibilities are sorted
    bool question = false;
    std::string qdfname;      // name of the image file of the conversion
    // UVFITS: scales and offsets of the random parameters and data
    float uscal = 1.0f, uzero = 0.0f;
    float vscal = 1.0f, vzero = 0.0f;
    float wscal = 1.0f, wzero = 0.0f;
    float cscal = 1.0f, czero = 0.0f;
    float tscal = 1.0f, tzero = 0.0f;
    // UVFITS input: axes (1..9, index 0 unused) and random parameters
    // (index 1..PCOUNT, index 0 unused; the tables grow with the file).
    std::array<std::string, 10> ctype{};
    std::array<double, 10> crval{}, crpix{}, cdelt{};
    std::vector<std::string> ptype;
    std::vector<float> pscal, pzero;
    // Positions of the recognised random parameters, 0 when absent.
    std::int32_t luu = 0, lvv = 0, lww = 0, lbase = 0, ldate = 0, ltime = 0, lsour = 0,
                 linte = 0, lfreq = 0;
    float wps = 1.0f;  // weight factor (times 1e-6 when applied)
    float dzero = 0.0f;
};
extern qio_fitsdef_module qio_fitsdef;

// The header record of the file being converted.
extern vorlan_header fits;

void qio_fitsdef_reset_for_tests();
