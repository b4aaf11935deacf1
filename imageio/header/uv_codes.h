#pragma once
// Codes of UV tables: the column codes 1..28, the Stokes and polarisation
// product codes -16..4 and the polarisation letters 1..8.
#include <array>
#include <span>
#include <string>
#include <string_view>

// Column codes (index of column_pointer and column_size, 1-based).
inline constexpr int code_uvt_u = 1, code_uvt_v = 2, code_uvt_w = 3, code_uvt_date = 4,
                     code_uvt_time = 5, code_uvt_anti = 6, code_uvt_antj = 7, code_uvt_scan = 8,
                     code_uvt_topo = 9, code_uvt_xoff = 12, code_uvt_yoff = 13;

struct qio_params_t {
    std::array<std::string_view, 28> qio_column_names{
        "U",           "V",           "W",            "DATE",         "TIME",        "IANT",
        "JANT",        "SCAN",        "DOPPLER",      "L_PHASE_OFF",  "M_PHASE_OFF", "X_POINT_OFF",
        "Y_POINT_OFF", "STOKES",      "ELEVATION",    "HOUR_ANGLE",   "PARA_ANGLE",  "ON_TIME",
        "WEIGHT",      "X_POINT_IANT", "Y_POINT_IANT", "X_POINT_JANT", "Y_POINT_JANT", "RA",
        "DEC",         "CASA_IF",     "TELESCOPE",    "SOURCE_ID"};
    // codes -16 .. 4
    std::array<std::string_view, 21> qio_stokes_names{"VH", "HV", "VV", "HH", "SD", "DS", "SS",
                                                      "DD", "YX", "XY", "YY", "XX", "LR", "RL",
                                                      "LL", "RR", "NONE", "I", "Q", "U", "V"};
    std::array<char, 8> qio_polar_names{'H', 'V', 'X', 'Y', 'R', 'L', 'D', 'S'};
};
inline constexpr qio_params_t qio_params{};

// 12-character, blank-padded names (as shown and stored).
std::string uv_column_name(int code);
void uv_column_names(std::span<std::string> names);
std::string qdf_stokes_name(int code); // 4 characters, blank-padded
void qdf_stokes_code(std::string_view name, int &code, bool &error);
char qdf_polar_name(int code);
void qdf_polar_code(char letter, int &code, bool &error);
