// Effective beam separation of a wobbler scan.
#include "karven/buffers/beam_separation.h"

#include <algorithm>
#include <cmath>

#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_telescopes.h"
#include "karven/input/rec_sr.h"
#include "karven/input/rec_tdhea.h"
#include "system/format.h"

void micalcefbmsep() {
    auto &sr = karven_sr;
    const auto &h = karven_tdhea;
    const auto &c = karven_coord;
    const int tel = karven_telescopes.nrtel;
    const double sep = std::abs(sr.beamsepas);
    if (sep <= 1.0e-35) {
        sr.efbeamsepas = 0.0;
        sr.beamsepnotok = 0;
        return;
    }
    sr.beamsepnotok = 0;
    if ((tel == 2 || tel == 4) && c.epocho >= 1994.0) {
        double v = std::abs(h.vazass);
        if (h.nrobstype == 3) v = std::max(v, std::abs(h.velass));
        if (std::abs(sr.wobbpers) <= 1.0e-35 || v <= 1.0e-35) {
            sr.efbeamsepas = sep;
        } else if (tel == 2 && c.jdobs > 2454418.1320833) {
            sr.efbeamsepas = 0.0;
            sr.beamsepnotok = 1;
        } else {
            sr.efbeamsepas = sep - v * sr.wobbpers / 2.0;
        }
    } else {
        sr.efbeamsepas = sep;
    }
    mimessage3(zfmt_string("*", {"calcEfBMsep: Effective beam sep.", sr.efbeamsepas, " arc sec"}));
}
