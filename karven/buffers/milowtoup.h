#pragma once
// Upper-casing of a text in place.
#include <string>

#include "karven/core/text.h"

// Turns the lower-case letters a-z of text(1:length), up to its last
// non-blank character, into upper case.
void milowtoup(char *text, int length);
inline void milowtoup(std::string &text) {
    milowtoup(text.data(), static_cast<int>(text.size()));
}
template <std::size_t N> void milowtoup(karven_text<N> &text) {
    milowtoup(text.data(), static_cast<int>(N));
}
