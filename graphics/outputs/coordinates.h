#pragma once
// Window sizes and positions given as two texts, each a number and a unit
// ("p" pixels, "%" percent of the screen, "r" ratio to the other coordinate).
#include <string_view>

#include "graphics/outputs/output.h"

void decode_coordinates(gt_coordinates &pair, std::string_view xtext, std::string_view ytext, bool &error);
// A size pair in pixels.
void compute_coordinates_geometry(const gt_coordinates &size, int &width, int &height, bool &error);
// A position pair to the pixel position of the output's window on the screen.
void compute_coordinates_position(const gt_output &output, int &px, int &py, bool &error);
// The two texts held by a logical name (both blank when it is not defined).
void zib_getlog_coordinates(std::string_view logical, std::string &xtext, std::string &ytext, bool &error);
