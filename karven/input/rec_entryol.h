#pragma once
// The observation-list entry under construction: the list loader's header readers fill it from
// one listed file, and milistentry copies it into the input or the OFF list. The loader sets
// every field to its default before each file.
#include "karven/core/record_types.h"

struct karven_entryol_t {
    karven_text<12> sournameol{};  // source name
    karven_text<8> projidol{};  // project identifier
    karven_text<8> obsprocol{};  // observing procedure (the list keeps 6 characters)
    karven_text<10> lambdastrol{};  // wavelength or filter name, as text
    karven_text<10> lensestrol{};  // lens or camera optics
    karven_text<8> datestrol{};  // date of observation YYYYMMDD
    double jdool{};  // Julian date of the observation
    double epochool{};  // epoch of the observation, years
    double epochcol{};  // epoch (equinox) of the coordinates
    double lststartol{};  // local sidereal time at the start, s
    double utstartol{};  // universal time at the start
    double elstartol{};  // elevation at the start, deg
    double xprocdol{};  // centre position and position angle, deg
    double yprocdol{};
    double paprocdol{};
    std::int32_t isyst2ol{};  // coordinate-system code
    double freqghzol{};  // frequency, GHz
    double hpbwxol{};  // beam widths, arcsec
    double hpbwyol{};
    double beamsepol{};  // beam separation, arcsec
    double wobbperol{};  // wobbler cycle time
    double rotcool{};  // rotations of the coordinates and of the chopper
    double rotchol{};
    double pambienthpaol{};  // ambient pressure (hPa), temperature (K), humidity (%)
    double tambientkol{};
    double hambientol{};
    std::int32_t nrpsol{};  // receiver pixels
    std::int32_t nnasrpsol{};  // DC receiver pixels
    std::int32_t nronrpol{};  // the ON receiver pixel
    double drmsol{};  // rms of the data
    std::int32_t nrscanol{};  // scan number
    std::int32_t nxol{};  // dumps and subscans, or columns and rows of a map
    std::int32_t nyol{};
    std::int32_t nrobstypeol{};  // observation type number
};
extern karven_entryol_t karven_entryol;
