#pragma once
// Options of READ and SCAN (most reset before every read).
#include "karven/core/record_types.h"

struct karven_reaopt_t {
    std::int32_t nrfin{};  // data-format number of the input file
    karven_text<6> fkin{};  // kind of the input file
    std::int32_t nrobj{};  // current entry number of the input observation list
    std::int32_t nrtable{};  // HDU number chosen with the table option; 0 none
    std::int32_t nrphase{};  // selected phase; -1, -2, -3 special
    std::int32_t nrdcphase{};
    zib_logical reaphas{};  // the data were read with phases
    std::int32_t nxplace{};  // column count of /COLUMNS; -1 after the reset
    std::int32_t nrsort{};  // sort state of the placed samples
    std::int32_t corrproj{};
    std::int32_t correl{};
    std::int32_t nriz1{};  // plane numbers of the plane form
    std::int32_t nriz2{};
    std::int32_t nsubscansdef{};
    std::int32_t timefmt{};
    double eleoffd{};  // elevation offset, deg
    double tdapcorrs{};  // antenna-trace time correction, s
    double t2ont1shifts{};  // encoder time shift, s
    double tstampedcorr{};  // correction added to TSTAMPED
    karven_text<12> ofname{};  // OFF and ON names and the number of their leading characters compared
    std::int32_t lofname{};
    karven_text<12> onname{};
    std::int32_t lonname{};
    zib_logical wholeofname{};  // compare all 12 characters
    zib_logical wholeonname{};
    karven_text<12> ignoresubscname{};  // type of subscan to ignore
    zib_logical ignoresubscans{};
    zib_logical alldata{};
    zib_logical apprpp{};  // apply the receiver-pixel parameters after reading
    zib_logical appffjd{};
    zib_logical chkrpo{};  // check that no two good pixels have the same offsets
    zib_logical disaffmb{};  // main-beam and forward-beam flat fields disabled
    zib_logical disafffb{};
    zib_logical disarppnexisterr{};  // missing parameter files are no error
    zib_logical chkt{};  // time checks of the traces
    zib_logical chkdaps{};  // per-subscan checks of the traces
    zib_logical chktrerr{};  // tracking-error check
    zib_logical chksync{};  // synchronisation check
    zib_logical chkaztr{};
    zib_logical chkeltr{};
    zib_logical chkexpi{};
    zib_logical chktvqfr{};  // frequency-sweep check
    zib_logical ignorefirstfasttr{};
    zib_logical ignorelastfasttr{};
    zib_logical ignorelster{};
    zib_logical corrjd{};
    zib_logical corrhpbw{};
    zib_logical corrrms{};
    zib_logical corrwob{};
    zib_logical corrtjump{};  // correct and plot time jumps
    zib_logical pltjump{};
    zib_logical dozig{};  // apply the backend time correction
    zib_logical readsig{};  // detector signals are read
    zib_logical doplace{};  // placing switched on
    zib_logical ut2lst{};
    zib_logical usetrackingcorr{};  // the tracking correction
    zib_logical plot{};  // plot the steps of the read
    zib_logical plpaus{};  // pause after each diagnostic plot
    zib_logical prmes{};  // print READ's messages
    zib_logical reafitshistory{};  // take over the HISTORY cards of FITS files
    zib_logical sum{};
};
extern karven_reaopt_t karven_reaopt;
