#pragma once
// SHIFT values given to READ, arcsec (time shifts in s).
#include "karven/core/record_types.h"

struct karven_shifts_t {
    double azsh1as{};
    double azsh2as{};
    double elsh1as{};
    double elsh2as{};
    double azosh1as{};
    double azosh2as{};
    double elosh1as{};
    double elosh2as{};
    double xosh1as{};
    double xosh2as{};
    double yosh1as{};
    double yosh2as{};
    double tsh1s{};
    double tsh2s{};
    double xshas{};
    double yshas{};
    double xfrshas{};
    double yfrshas{};
};
extern karven_shifts_t karven_shifts;
