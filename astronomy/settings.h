#pragma once
// Settings of the tuning plots that STELO\SET changes: the two frequency
// axes and the display of molecular lines.
#include <array>
#include <string>

struct frequency_axis_record {
    std::array<std::string, 2> freq_axis{"REST", "NULL"}; // main (lower) and secondary (upper) axis
};
extern frequency_axis_record frequency_axis_globals;

struct molecules_record {
    std::string catalog;           // line catalogue file
    bool display = false;
    std::string profile = "BOXCAR";
    double width = 0.0;            // MHz
};
struct plot_molecules_record {
    molecules_record molecules;
};
extern plot_molecules_record plot_molecules_globals;

void stelo_set_lines(const std::string &line, molecules_record &molecules, bool &error);
void stelo_set_frequency(const std::string &line, std::array<std::string, 2> &freq_axis, bool &error);
