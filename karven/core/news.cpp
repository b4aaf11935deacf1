// NEWS [year]: the changes of one year; EXAMPLE: no example procedures.
#include <array>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/records.h"

namespace {

// clang-format off
constexpr std::array<std::string_view, 25> news_2018 = {
    "15.01.18 READ: new option /SORT to sort the subscans by time",
    "02.02.18 PLOT: new option /HISTORY to plot the history of the data",
    "19.02.18 CALCULATE: new argument TAU to compute opacities from skydips",
    "05.03.18 GRID: new option /WLIMIT to blank pixels of low weight",
    "21.03.18 MASK: new argument SPIKES with a threshold in units of the rms",
    "09.04.18 STATISTICS: new option /NEGATIVE to count negative values only",
    "23.04.18 SET: new argument SEEING, also as symbol SEEING",
    "14.05.18 WRITE: new option /OVERWRITE to replace an existing file",
    "30.05.18 TAU: new options /START and /END to select the time range",
    "12.06.18 SKYDIP: new option /PADDLE for the hot load of the calibration",
    "26.06.18 BASE: new option /HYSTERESIS for the tracking errors",
    "10.07.18 FIND: new option /BYPOSITION to find files by their position",
    "24.07.18 SMOOTH: the kinds B, CG, CH, G, M, T and X are forwarded to",
    "         BSMOOTH, CGSMOOTH, CHSMOOTH, GSMOOTH, MSMOOTH, TSMOOTH and XSMOOTH",
    "07.08.18 SHIFT: new option /RP to shift one receiver pixel only",
    "21.08.18 INTEGRATE: new option /CONTOUR for the flux inside a contour",
    "04.09.18 FLIP: new argument LIST to reverse the input list",
    "18.09.18 POWERSPEC: new options /XLOG and /YLOG",
    "02.10.18 new variables ATM% for the atmosphere calculations",
    "16.10.18 SCAN: new option /NAME to read a scan of another project",
    "30.10.18 LOAD: new option /INIT to clear the buffers before loading",
    "13.11.18 DBFILTER, DBRESTORE, DBCORRECT: disabled, the data are",
    "         corrected when they are read",
    "27.11.18 OO: disabled",
    "11.12.18 SELECT: new option /REDSHIFTS for the source catalogues",
};

constexpr std::array<std::string_view, 15> news_2019 = {
    "11.01.19 NEWS: new command, shows the changes of a year",
    "25.01.19 CSF: new sub-command SANDWICH for the sandwich filter",
    "08.02.19 AVERAGE: new option /SPECTRA",
    "22.02.19 GSOURCES: new options /POWER and /BH for the model sources",
    "08.03.19 CALIBRATE: new options /COMMONREG and /SLOPE",
    "22.03.19 LFITS: new sub-commands NEWMETHOD and SUBPIXELS",
    "05.04.19 PLOT: new options /2NDBAND and /2NDFRONTEND to compare two",
    "         bands or two receivers",
    "19.04.19 TREND: new argument BASE for the trend of the baselines",
    "03.05.19 INTERPOLATE: new option /KEEPPIX to keep the pixel size",
    "17.05.19 MOVE: disabled, use SHIFT",
    "31.05.19 RESAMPLE: new command, regrids the spectra in velocity",
    "14.06.19 BIN: new options /ANGWINDIRAZ and /STATION",
    "28.06.19 SLICE: new sub-command XUNIT",
    "12.07.19 symbol SUZ removed from the default settings",
};

constexpr std::array<std::string_view, 6> news_2020 = {
    "17.01.20 PLANETS: new sub-command GEODIST",
    "07.02.20 PLAIT: new sub-command TEMPLATE",
    "06.03.20 READ: new options /DOUBLE and /SINGLE to choose the precision",
    "         of the data",
    "03.04.20 MONTECARLO: disabled",
    "12.05.20 AEOBS: new sub-command WOBBLER",
};
// clang-format on

template <std::size_t N>
void show(const std::array<std::string_view, N> &lines) {
    for (auto l : lines) std::cout << l << '\n';
    std::cout.flush();
}

} // namespace

void minews(const std::string &line, bool &error) {
    std::int32_t year = karven_version.mcdate / 10000;
    if (zib_narg(0) > 0) {
        zib_i4(line, 0, 1, year, true, error);
        if (error) return;
    }
    switch (year) {
    case 2018: show(news_2018); break;
    case 2019: show(news_2019); break;
    case 2020: show(news_2020); break;
    default: {
        char b[16];
        std::snprintf(b, sizeof b, "%5d", year);
        std::cout << "news: No news for" << b << '\n';
        std::cout.flush();
    }
    }
}

void miexamples(const std::string & /*line*/, int &status) {
    mimessage3("examples: For TOVA2 no examples available");
    status = 1;
}
