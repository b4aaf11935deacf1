#pragma once
// Telescope table and the current telescope.
#include "karven/core/record_types.h"

struct karven_telescopes_t {
    std::array<karven_text<16>, 12> telnames{};  // names, by telescope number
    std::int32_t nrtel{};  // current telescope, -1 none
    karven_text<16> telname{};
    double tellond{};  // longitude and latitude, deg
    double tellatd{};
    double telzoneh{};  // time zone, h
    double telaltm{};  // altitude, m
    double teldiamm{};  // diameter, m
};
extern karven_telescopes_t karven_telescopes;
