#pragma once
// Lines that show a centre position in the notation of its system.
#include <string_view>

// Writes the first label_length characters of label and the centre (degrees)
// with its position angle, to the terminal and the message file.
void micntrmesd(std::string_view label, int label_length, int system_code, double longitude, double latitude,
                double position_angle, int label_declared_length);
// The same for a centre in radians.
void micntrmesr(std::string_view label, int label_length, int system_code, double longitude, double latitude,
                double position_angle, int label_declared_length);
