// The header of the backend-data table OMBF-backendTOVA, the time-series
// allocation of the scan, and the hand-over to the camera's loaders.
#include <cmath>
#include <cstdint>
#include <limits>

#include "karven/calibration/rec_febe.h"
#include "karven/core/data/ts_buffers.h"
#include "karven/core/message.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_dpointers.h"
#include "karven/core/rec_verbose.h"
#include "karven/formats/ts_alloc.h"
#include "karven/input/kid_readers.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_tdhea.h"
#include "karven/input/rec_tova.h"

namespace {
// The name of the table read last (20 characters).
karven_text<20> table_name;
} // namespace

void mcreaombfitss(int first_element, std::int32_t integer_null, double real_null, int ext, int &status) {
    auto &h = karven_tdhea;
    auto &ts = karven_dasts;
    const std::string tag = "reaOMBfitsS: ";
    if (h.ombfver < 10.0) {
        mimessage3(tag + "OMBFITS version < 10.0 not accepted for TOVA");
        status = 1;
        return;
    }
    if (h.nphases < 1) h.nphases = 1;
    if (h.nphases > 1) {
        mimessage3(tag + "Chopper data not supported for TOVA");
        status = 2;
        return;
    }
    ombf::move(ext, status);
    if (status != 0) {
        miprtfitserr(status);
        mimessage3(ombf::fmt("(A,I4)", {tag + "FATAL of FTMAHD for table", ext}));
        status = 3;
        return;
    }
    ombf::key("EXTNAME", table_name, status);
    if (status != 0) {
        // The table has no name yet: the message names it by its number.
        mimessage3(ombf::fmt("(A,I4,A)", {tag + "FATAL ! Keyword EXTNAME in table", ext, " not found !"}));
        return;
    }
    if (table_name.view().substr(0, 16) != "OMBF-backendTOVA") {
        mimessage3(ombf::fmt("(A,I4,A,A,A)", {tag + "FATAL ! EXTNAME of table", ext, " is ",
                                              table_name.trimmed(), " Expected OMBF-backendTOVA !"}));
        status = 4;
        return;
    }
    ombf::key("NAXIS2", ts.nmjdorig, status);
    if (status != 0) {
        mimessage3(tag + "Keyword NAXIS2 of " + std::string(table_name.trimmed()) + " not found !");
        return;
    }
    if (ts.nmjdorig <= 0) {
        mimessage3(
            ombf::fmt("(A,A,A,I4)", {tag + "FATAL ! NAXIS2=0 in ", table_name.trimmed(), " table", ext}));
        status = 5;
        return;
    }
    ts.nmjd = ts.nmjdorig;
    ombf::key("TSTAMPED", h.tstamped, status);
    if (status != 0) {
        mimessage3(tag + "FATAL ! Keyword TSTAMPED not found");
        status = 6;
        return;
    }
    mcsetts(status);
    if (status != 0) return;
    const double corr = karven_reaopt.tstampedcorr;
    if (std::fabs(corr) > 1e-35) {
        mimessage3(
            ombf::fmt("(A,F8.3,A,F8.3)", {tag + "Correct TSTAMPED by", corr, " to", h.tstamped + corr}));
        h.tstamped += corr;
    }
    int df_status = 0;
    ombf::key("DFFREQU", karven_tova.df, df_status);
    mcsetdf(df_status);
    if (karven_verbose.verboselevel >= 10) {
        mimessage3(
            ombf::fmt("(A,I2,A,I2)", {"reaombfitss: nrPhase", karven_reaopt.nrphase, " nPhases", h.nphases}));
        mimessage3(
            ombf::fmt("(A,F8.5,A,F8.5,A,F11.7,A,I7)", {"reaombfitss: phTimeS", h.phtimes, " tIncS", h.tincs,
                                                       " smplRateHz", h.smplratehz, " nMJD", ts.nmjd}));
    }
    mcdatalloc(status);
    if (status != 0) return;
    if (karven_reaopt.nrphase == 0) {
        mcreaombfitsstova(first_element, integer_null, real_null, ext, status);
    } else if (karven_reaopt.nrphase < 0) {
        mimessage3(tag + "Arithmetics on phases not possible for TOVA");
        status = 7;
    } else {
        mcreaombfitsstovai(ts.tss8, first_element, integer_null, real_null, ext, status);
    }
}

void mcdatalloc(int &status) {
    auto &ts = karven_dasts;
    auto &v = karven_dpointers;
    const auto &h = karven_tdhea;
    const int nz = karven_dasrg.nz;
    const int nrps = karven_febe.nrps;
    if (karven_verbose.verboselevel >= 4)
        mimessage3(ombf::fmt("(A,L2,A,L2)", {"datalloc: tovaData", static_cast<bool>(h.tovadata), " readSig",
                                             static_cast<bool>(karven_reaopt.readsig)}));
    if (!h.tovadata) {
        mimessage3("datAlloc: Internal ERROR ! Not TOVA data");
        status = 1;
    }
    if (nz != 1) {
        mimessage3(ombf::fmt("(A,I4,A)", {"datAlloc: ERROR ! Have", nz, " planes"}));
        status = 2;
    }
    if (nrps < 1) {
        mimessage3(ombf::fmt("(A,I4,A)", {"datAlloc: ERROR ! Have", nrps, " RPs"}));
        status = 3;
        return;
    }
    if (status != 0) return;
    // Sizes in 64 bits: a size the buffers' 4-byte lengths cannot hold is refused.
    const std::int64_t time = static_cast<std::int64_t>(ts.nmjd) * nz;
    const std::int64_t xy = static_cast<std::int64_t>(karven_febe.nurps) * time;
    if (time < 0 || xy < 0) {
        mimessage3(" datAlloc: dimT<0 or dimXY<0 or  dimSig<0 !");
        mimessage3("datAlloc: dimT " + std::to_string(time) + " nD " + std::to_string(ts.nmjd) + " nZ " +
                   std::to_string(nz) + " nUrps " + std::to_string(karven_febe.nurps));
        status = 1;
        return;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    if (xy > limit || time > limit) {
        mimessage3("datAlloc: ERROR ! " + std::to_string(karven_febe.nurps) + " RPs of " +
                   std::to_string(ts.nmjd) + " samples exceed the data buffers (" + std::to_string(limit) +
                   " values)");
        status = 1;
        return;
    }
    v.nd = ts.nmjd;
    v.ndrp = static_cast<std::int32_t>(time);
    struct step {
        void (*allocate)(std::int64_t, std::int64_t, int &);
        void (*release)();
        std::int64_t length;
    };
    const step steps[] = {{mialloctss8, midealloctss8, xy},     {mialloctsx8, midealloctsx8, xy},
                          {mialloctsy8, midealloctsy8, xy},     {mialloctsmjd8, midealloctsmjd8, time},
                          {mialloctsst8, midealloctsst8, time}, {mialloctsaz8, midealloctsaz8, time},
                          {mialloctsel8, midealloctsel8, time}};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        int error = 0;
        steps[k].allocate(0, steps[k].length, error);
        if (error != 0) {
            // No array of this call stays half made.
            for (std::size_t j = 0; j < k; ++j)
                steps[j].release();
            status = error;
            return;
        }
    }
    v.ds8 = ts.tss8;
    v.dx8 = ts.tsx8;
    v.dy8 = ts.tsy8;
    v.dmjd8 = ts.tsmjd8;
    v.dst8 = ts.tsst8;
    v.daz8 = ts.tsaz8;
    v.del8 = ts.tsel8;
    v.dimds8 = ts.dims;
    v.dimdx8 = ts.dimx;
    v.dimdy8 = ts.dimy;
    v.dimdmjd8 = ts.dimmjd;
    v.dimdst8 = ts.dimst;
    v.dimdaz8 = ts.dimaz;
    v.dimdel8 = ts.dimel;
    mimessage3("datAlloc: Allocated data buffers, dim. " + std::to_string(ts.dims));
}
