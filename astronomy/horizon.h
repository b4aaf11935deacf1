#pragma once
// The horizon record: rise and set times, the Sun and the Moon.
#include <array>

inline constexpr int ast_max_rise = 1000;
inline constexpr double ast_always_up_rise = -3.141592653589793; // rise of an object always above the level
inline constexpr double ast_never_up_rise = 9.42477796076938;    // rise of an object never reaching it

struct ast_horizon_record {
    int n_rise = 0;
    std::array<std::array<char, 36>, ast_max_rise> c_rise{};
    std::array<std::array<double, 9>, ast_max_rise> rise{}, set{};
    std::array<double, ast_max_rise> transit{}, dsun{};
    std::array<std::array<char, 4>, ast_max_rise> c_proj{}, c_weig{};
    std::array<std::array<char, 8>, ast_max_rise> c_freq{};
    std::array<int, ast_max_rise> min_elev{};
    std::array<double, 9> horiz{};
    int n_horiz = 0;
    bool airmass = false, night_mark = false;
    std::array<int, 2> next_source{};
    std::array<double, 4> sunriz{}, sunset{}; // altitudes 0, -6, -12, -18 degrees
    double moonphse = 0.0, moonmag = 0.0;
};
extern ast_horizon_record ast_horizon;

// Angle in degrees between a frame-2 vector and the Sun.
double sun_distance(const double x[3]);
// Sidereal times of rise and set of (ra, dec) of date for a level sin_level.
void rise_set(double ra, double dec, double sin_level, double &rise, double &set);
// Place of date of body 1..9: s = ra, dec (radians), distance from the Sun (degrees).
void eq_planet(int body, double s[3], bool &error);
// Sunrise and sunset at the four altitudes, the Moon's phase and magnitude.
void sunrise(bool &error);
