#pragma once
// The lambda text of an observation-list entry.
#include <span>

// Writes the 10-character lambda text from the receiver's wavelength.
void miwrlambdastr(double wavelength, std::span<char> text);
