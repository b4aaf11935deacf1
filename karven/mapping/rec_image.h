#pragma once
// Geometry of the current image.
#include "karven/core/record_types.h"

struct karven_image_t {
    double raoffas{};  // expected offsets of the source, arcsec
    double decoffas{};
    double oxblcas{};  // offsets of the bottom left-hand corner
    double oyblcas{};
    double xincrdas{};  // increments
    double yincrdas{};
    double extxas{};  // map extent
    double extyas{};
    double xincasinv{};
    double yincasinv{};
    double xmnas{};
    double ymnas{};
};
extern karven_image_t karven_image;
