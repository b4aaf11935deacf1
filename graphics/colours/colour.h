#pragma once
// Colours: the RGB and HSV conversions, the named pen colours with their
// ids and numbers, and the line-weight codes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Hexcone model; hue in degrees, the rest 0 to 1.
void rgb_to_hsv(float red, float green, float blue, float &hue, float &saturation, float &value);
void hsv_to_rgb(float hue, float saturation, float value, float &red, float &green, float &blue);
float rgb_to_grey(float red, float green, float blue);

// Colour ids: 1 to 142 named colours, 143 BACKGROUND, 144 FOREGROUND,
// 145 NEGATIVE, -8 to -23 the user colours of the pen colour table.
inline constexpr int orbu_colour_count = 145;
inline constexpr int orbu_colour_background = 143;
inline constexpr int orbu_colour_foreground = 144;
inline constexpr int orbu_colour_negative = 145;
extern const std::array<std::string_view, orbu_colour_count> orbu_pen_colors;
extern const std::array<std::array<std::uint8_t, 3>, 142> orbu_x11_rgb;

// Command arguments as colour ids and line widths (routine names the command).
void orbu_pencol_arg2id(std::string_view routine, std::string_view line, int option, int argument, int &id,
                        bool &error);
void orbu_pencol_name2id(std::string_view routine, std::string_view name, int &id, bool &error);
void orbu_pencol_num2id(std::string_view routine, int number, int &id, bool &error);
std::string orbu_pencol_id2name(int id);  // 19 characters
void orbu_penwei_arg2val(std::string_view routine, std::string_view line, int option, int argument, float &width,
                         bool &error);
void orbu_penwei_num2val(std::string_view routine, int code, float &width, bool &error);
std::string orbu_penwei_tostr(float width); // 8 characters
