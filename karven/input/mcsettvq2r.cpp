// Per-date defaults of the camera: run number, DAQ version, tone modulation
// step DFFREQU and the time-stamp value TSTAMPED.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "karven/core/message.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_coord.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"

namespace {

struct run_window {
    double from, to; // open at both ends
    int run;
};
// The camera runs by modified Julian date; the first row that matches wins.
constexpr run_window runs[] = {
    {-1.0e300, 57784, 8},   {57804, 57814, 9},      {57856, 57870, 10},     {57871, 58044, 11},
    {58045, 58058, 12},     {58059, 58130, 13},     {58131, 58142, 14},     {58162, 58169, 15},
    {58170, 58214, 16},     {58215, 58258, 17},     {58259, 58267.5, 18},   {58281, 58287.5, 19},
    {58365.5, 58368, 20},   {58379.6, 58385.6, 21}, {58393.6, 58400.2, 22}, {58423.4, 58428.4, 23},
    {58445.6, 58449.5, 24}, {58456.6, 58463.4, 25}, {58498.6, 58505.5, 26}, {58512.6, 58520.5, 27},
    {58526.6, 58533.5, 28}, {58547.6, 58554.5, 29}, {58561.6, 58568.5, 30}, {58619.1, 58621.2, 31},
    {58732, 58736.5, 32},   {58743.8, 58750.1, 33}, {58763.5, 58771.5, 34}, {58771.5, 58778.5, 35},
    {58785.5, 58792.5, 36}, {58792.5, 58799.5, 37}, {58827.5, 58834.5, 38}, {58862.5, 58869.5, 39},
    {58876.5, 58883.5, 40}, {58890.5, 58897.5, 41}};

std::string run_line(std::string_view daq_label) {
    const auto &v = karven_tova;
    const auto &h = karven_tdhea;
    return ombf::fmt("(A,I3,A,I3,A,I3,A,A)", {"reaOMBfitsHP: tvqCryoRrun", v.tvqcryorrun, " TVQ2run",
                                              v.tvq2run, daq_label, h.daqvnr, " source ", h.sourcen.view()});
}

} // namespace

void mcsettvq2r() {
    auto &v = karven_tova;
    if (v.tvqcryorrun > 0) {
        v.tvq2run = v.tvqcryorrun - 12;
        return;
    }
    const double m = karven_coord.mjdobs;
    for (const auto &w : runs) {
        if (m > w.from && m < w.to) {
            v.tvq2run = w.run;
            return;
        }
    }
}

void mcsetdaqv() {
    auto &h = karven_tdhea;
    if (h.daqvnr != 0) {
        const std::string line = run_line(" DAQ");
        mimessage3(line);
        return;
    }
    if (karven_privileged_user(1)) {
        const int r = karven_tova.tvq2run;
        const double m = karven_coord.mjdobs;
        if (r < 19)
            h.daqvnr = 1;
        else if (r <= 22)
            h.daqvnr = 2;
        else if (r <= 24)
            h.daqvnr = 1;
        else if (r == 25)
            h.daqvnr = 3;
        else if (r == 26)
            h.daqvnr = m > 58499.55 && m < 58499.63 ? 3 : 1;
        else if (r <= 29)
            h.daqvnr = 1;
        else if (r == 30)
            h.daqvnr = m > 58561.5 && m < 58564.28 ? 3 : 1;
        else
            h.daqvnr = 1;
    } else {
        h.daqvnr = 1;
    }
    mimessage3(run_line(" assume DAQ version"));
}

void mcsetdf(int &status) {
    auto &v = karven_tova;
    const int a = v.tvqarraynr;
    if (status != 0) {
        status = 0;
        const double m = karven_coord.jdobs - 2400000.5;
        // A date that is not a number counts as a late one.
        const char *value = m < 57668 ? (a == 2 ? "5000" : "10000") : (a == 2 ? "4000" : "8000");
        v.df = std::atof(value);
        mimessage3(std::string("reaOMBfitsS: WARNING - DFFREQU not defined, assume ") + value);
    }
    if (v.df <= 0) {
        v.df = a == 2 ? 4000 : 8000;
        mimessage3(std::string("reaOMBfitsS: WARNING - DFFREQU <= 0, assume ") + (a == 2 ? "4000" : "8000"));
    }
    char b[32];
    std::snprintf(b, sizeof b, "%15.7G", static_cast<double>(static_cast<float>(v.df)));
    mimessage_mes(ombf::fmt("(A,I2,A)", {"reaombfitss: tvqArrayNr", a, " dF"}) + b);
}

void mcsetts(int &status) {
    auto &h = karven_tdhea;
    const double t = h.tstamped;
    if (!(std::fabs(t - 0.5) < 1e-35)) {
        mimessage3(ombf::fmt("(A,F7.3)", {"reaOMBfitsS: TSTAMPED =", t}));
        return;
    }
    const double j = karven_coord.jdobs;
    const int a = karven_tova.tvqarraynr;
    const char *set = nullptr;
    if (j < 2457415) {
        if (karven_privileged_user(1)) {
            mimessage3("reaOMBfitsS: WARNING - don't have correct TSTAMPED");
        } else {
            mimessage3("reaOMBfitsS: FATAL - don't have correct TSTAMPED");
            status = 1;
        }
        return;
    }
    if (j < 2457657)
        set = a == 2 ? "0.549" : "0.27518117";
    else if (j < 2457867)
        set = "0.35";
    else
        set = "0.23";
    h.tstamped = std::atof(set);
    mimessage3(std::string("reaOMBfitsS: Don't accept TSTAMPED = 0.5, overwrite to ") + set);
}
