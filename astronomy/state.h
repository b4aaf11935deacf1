#pragma once
// The astronomy package's state: the module ast_stelo (observatory, time and
// the rotation matrices derived from it, Sun and Earth vectors, sky-plot
// settings, the current source) and the fields of the set-up state ast_line
// that the package core uses. Every routine of the package reads and writes
// the fields directly.
//
// Frames: 0 mean ecliptic and equinox J2000, 2 local horizontal (x south,
// z zenith), 3 true equator and equinox of date, 4 local hour-angle frame,
// 5 mean ecliptic and equinox of date. trfm_AB takes a frame-B vector into
// frame A; matrices are stored column by column (m[column][row]).
#include <array>
#include <cstdint>
#include <string_view>

#include "interpreter/variables/program_variables.h"

using ast_matrix = std::array<std::array<double, 3>, 3>;
using ast_vector = std::array<double, 3>;

inline constexpr int ast_max_plotted = 2000;

struct ast_stelo_record {
    char obsname[16] = {};          // current observatory, upper case, blank-padded
    std::array<double, 2> lonlat{}; // site longitude (east positive) and latitude, degrees
    double altitude = 0.0;          // site altitude, km
    double slimit = 0.0;            // Sun avoidance radius, degrees
    bool library_mode = false;
    double freq = 0.0;              // observing frequency, GHz
    double fshift = 0.0;            // Doppler factor of the current source
    double jnow_utc = 0.0, jnow_ut1 = 0.0, jnow_tdt = 0.0; // Julian dates
    double d_ut1 = 0.0;             // UT1 - UTC, s
    double d_tdt = 0.0;             // TDT - UTC, s
    double lst = 0.0;               // local apparent sidereal time, radians
    ast_matrix trfm_05{}, trfm_30{}, trfm_43{}, trfm_23{}, trfm_20{};
    ast_vector xsun_0{}, xsun_2{}, xg_0{}, vg_0{};
    char frame[12] = {};            // "HORIZONTAL" or "EQUATORIAL"
    bool projection = false;
    char azref = ' ';               // zero of azimuth: 'S' or 'N'
    int nsplot = 0;                 // entries in use in the table of plotted sources
    std::array<double, ast_max_plotted> xsplot{}, ysplot{}, zsplot{};
    std::array<std::array<char, 36>, ast_max_plotted> splot{};
    std::array<std::array<char, 80>, ast_max_plotted> ccplot{};
    double azimuth = 0.0, elevation = 0.0, azimuth_old = 0.0, elevation_old = 0.0;
    double ra = 0.0, dec = 0.0, ra_old = 0.0, dec_old = 0.0;
    std::array<double, 2> s_1{};    // LAMBDA and BETA of the last computed object
    double parallactic_angle = 0.0;
    char catalog_name[2][512] = {}; // current and alternate source catalogue
    std::int32_t name_out = 0;      // naming convention of catalogue sources
    int soukind = 1;                // kind of the current source (1-based in soukinds)
    char source_name[36] = {};      // last body computed by PLANET
    double primbeam = 0.0;          // arcseconds
    float planet_tmb = 0.0f, planet_flux = 0.0f;
    std::array<float, 3> planet_size{};
    float z_axis = 0.0f;
    char z_axis_type[2] = {};
};
extern ast_stelo_record ast_stelo;

inline constexpr std::array<const char *, 4> ast_soukinds = {"NO SOURCE", "STELO SOURCE", "LSR", "REDSHIFT"};

// The set-up state, as far as the package core uses it.
struct ast_line_record {
    char ulmor_mode[8] = {};        // "OFFLINE" or "ONLINE", blank-padded
    std::int32_t svki_year = 2015;
    std::int32_t alma_cycle = 1;    // 666: full capabilities
    std::int32_t plot_mode = 0;
    std::int32_t recband = 0;       // receiver band
    float tolerance_freq = 1.0f;
};
extern ast_line_record ast_line;

// Blank-padded fixed fields: store a text, read it back without trailing blanks.
template <std::size_t N> void ast_put(char (&field)[N], std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : ' ';
}
template <std::size_t N> std::string_view ast_get(const char (&field)[N]) {
    std::size_t n = N;
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
    return {field, n};
}

// Sets the package state to its start values (all zero or blank, soukind 1,
// the set-up defaults); used at initialisation and by tests.
void ast_state_reset();
