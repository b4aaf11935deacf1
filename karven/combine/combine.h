#pragma once
// The COMBINE sub-language.
#include <string>
#include <string_view>

// Runs COMBINE with its messages prefixed by prompt(1:lprompt); with a
// prompt other than comb... or rePr... it first sets the output system of
// the map (equatorial data become galactic, galactic equatorial). The
// command line's first argument, when given, names an input file. On
// success the current data are the output map; a positive status is a
// failure.
void micombine(std::string_view prompt, int lprompt, std::string_view dnin, int ldnin, std::string_view dnou,
               int ldnou, std::string_view fnin, int lfnin, int lhead, int nurps, double blankv, double blankt,
               double bvmn, double bvmx, int nrobj, const std::string &line, int &status);
