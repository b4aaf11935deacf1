#include "karven/core/numerics/header_corrections.h"

#include <algorithm>
#include <cmath>

#include "karven/analysis/rec_rmspar.h"
#include "karven/calibration/rec_febe.h"
#include "karven/coordinates/position_messages.h"
#include "karven/core/numerics/direction.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/report.h"
#include "karven/core/system_matrices.h"
#include "karven/formats/lambda_text.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_tdhea.h"

namespace {

bool differ(double a, double b) { return std::fabs(a - b) > 1.0e-35; }

void correct_pixel(std::int32_t &pixel, std::int32_t correction, std::string_view text) {
    if (correction > 0 && correction != pixel) {
        karven_report_line("(2(A,I5))", {text, pixel, " correcting to", correction});
        pixel = correction;
    }
}

// Two values of which either or both may be corrected (beam widths, wobbler).
struct pair_texts {
    std::string_view both, first, second;
};

void correct_pair(double entry1, double entry2, double &value1, double &value2, const pair_texts &texts,
                  double *also1 = nullptr, double *also2 = nullptr) {
    const bool d1 = differ(entry1, value1), d2 = differ(entry2, value2);
    if (d1) {
        value1 = entry1;
        if (also1) *also1 = entry1;
    }
    if (d2) {
        value2 = entry2;
        if (also2) *also2 = entry2;
    }
    if (d1 && d2) karven_report_line("(A,2F8.3)", {texts.both, value1, value2});
    else if (d1) karven_report_line("(A,F8.3)", {texts.first, value1});
    else if (d2) karven_report_line("(A,F8.3)", {texts.second, value2});
}

}  // namespace

void micorrect(std::int32_t nx, std::int32_t ny, int &flag) {
    auto &f = karven_febe;
    correct_pixel(f.nronrp, f.nronrpcor, "correct: ON RP #");
    correct_pixel(f.nrrefrp, f.nrrefrpcor, "correct: Central RP #");

    auto &o = karven_obslist;
    const auto &r = karven_reaopt;
    const std::int32_t k = r.nrobj;
    if (k <= 0 || k > o.nobsin || static_cast<std::size_t>(k) > o.olnx.size()) return;
    const auto e = static_cast<std::size_t>(k - 1);
    auto &h = karven_tdhea;
    auto &c = karven_coord;

    // The entry's elevation is the correction of step "elevation" below:
    // kept before the entry takes the data's values.
    const double entry_elevation = o.olelev[e];
    o.olnx[e] = nx;
    o.olny[e] = ny;
    o.olnrps[e] = f.nrps;
    o.olnronrp[e] = f.nronrp;
    const std::string_view project = o.olprojid[e].view().substr(0, 3);
    if (project == "---" || project == "   ") o.olprojid[e] = h.projid.view();
    if (o.ollambdastr[e].view().starts_with("---"))
        miwrlambdastr(f.wavemue, std::span<char>(o.ollambdastr[e].data(), o.ollambdastr[e].size()));
    if (std::fabs(o.olxposcd[e]) < 1.0e-9 && std::fabs(o.olyposcd[e]) < 1.0e-9) {
        o.olxposcd[e] = c.xprocd;
        o.olyposcd[e] = c.yprocd;
    }
    o.ollst[e] = h.lststarts;
    o.olelev[e] = h.elstartd;
    o.olepochc[e] = c.epochc;
    o.olepocho[e] = c.epocho;
    if (differ(o.olrotcoord[e], h.rotcoorod)) o.olrotcoord[e] = h.rotcoorod;
    if (differ(o.olrotchopd[e], h.rotchopd)) o.olrotchopd[e] = h.rotchopd;

    if (r.corrproj != 0) {
        const double dx = (o.olxposcd[e] - c.xprocd) * 3600.0;
        const double dy = (o.olyposcd[e] - c.yprocd) * 3600.0;
        c.xprocd = o.olxposcd[e];
        c.yprocd = o.olyposcd[e];
        c.paprocd = o.olpaposcd[e];
        if (c.isyst2 != 6) c.isyst2 = o.olisyst2[e];
        if (std::fabs(dx) > 0.0001 || std::fabs(dy) > 0.0001) {
            const int system = c.isyst2 == 6 ? 1 : c.isyst2;
            misetproj2(c.eqdirmat, c.xprocd, c.yprocd, c.paprocd, system, c.kor, flag);
            if (flag != 0) return;
            migetdirmats(system, c.eqdirmat, c.galiidirmat, c.galidirmat, c.curdirmat, flag);
            if (flag != 0) return;
            karven_report_line("(A,2(1X,E14.6,A),A)",
                               {"correct: PROJ. CENTRE corrected by", dx, "\"", dy, "\"", " to:"});
            micntrmesd("correct: ", 9, c.isyst2, c.xprocd, c.yprocd, c.paprocd, 9);
        }
    }
    if (r.correl == 1 && differ(entry_elevation, h.elstartd)) {
        h.elstartd = entry_elevation;
        o.olelev[e] = h.elstartd;
        karven_report_line("(A,F8.3,A)", {"correct: ELEVATION corrected to", h.elstartd, " deg"});
    }
    if (r.corrjd && differ(o.oljd[e], c.jdobs)) {
        c.jdobs = o.oljd[e];
        karven_report_line("(A,F16.7)", {"correct: JULIAN DATE corrected to", c.jdobs});
    }
    if (r.corrhpbw)
        correct_pair(o.olhpbwx[e], o.olhpbwy[e], h.hpbwx, h.hpbwy,
                     {"correct: HPBW corrected to", "correct: HPBWx corrected to", "correct: HPBWy corrected to"},
                     &h.hpbwmajorigas, &h.hpbwminorigas);
    if (r.corrrms) {
        karven_rmspar.drms = o.olrms[e];
        karven_rmspar.dmean = 0.0;
    }
    if (r.corrwob) {
        auto &s = karven_sr;
        correct_pair(o.olbeamsep[e], o.olwobbper[e], s.beamsepas, s.wobbpers,
                     {"correct: WOBBLER PAR. corrected to", "correct: BEAM SEP. corrected to",
                      "correct: WOBBLER PERIOD corrected to"});
    }
}

void micorrectele(std::span<double> elevations, std::int64_t n, double lower, double upper) {
    const double offset = karven_reaopt.eleoffd;
    const std::int64_t m = std::min<std::int64_t>(n, static_cast<std::int64_t>(elevations.size()));
    for (std::int64_t i = 0; i < m; ++i) {
        double &v = elevations[static_cast<std::size_t>(i)];
        if (v < lower || v > upper) v += offset;
    }
    karven_report_line("(A,F9.4,A)", {"correctEle: Add to the elevations", offset, " deg"});
}
