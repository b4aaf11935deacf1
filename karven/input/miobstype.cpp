// Observation kind mappers: OBSTYPE to the observation-type number, the
// number to its procedure word, INSTRUME to the backend and the data kind,
// CTYPE1/CTYPE2 to the coordinate system.
#include "karven/buffers/milowtoup.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/message.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/ombfits.h"
#include "karven/input/rec_tdhea.h"

namespace {
bool starts(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

void miobstype(int nrtel, std::string_view source, std::string_view purpose, karven_text<20> &obstype,
               std::int32_t &nrobstype) {
    milowtoup(obstype);
    const std::string_view t = obstype.view();
    const bool focus = karven_trim(purpose) == "focus";
    if (starts(t, "SKYDIP") || starts(t, "BOLOTIP") || starts(t, "TIP"))
        nrobstype = 1;
    else if (starts(t, "ONOFF"))
        nrobstype = 2;
    else if (starts(t, "POINTING"))
        nrobstype = 3;
    else if (starts(t, "MAP") || starts(t, "RASTER") || starts(t, "ONTHEFLYMAP"))
        nrobstype = focus ? 9 : 4;
    else if (starts(t, "FOCUS"))
        nrobstype = 5;
    else if (starts(t, "CALIBRATE"))
        nrobstype = 6;
    else if (starts(t, "TRACK"))
        nrobstype = 7;
    else if (starts(t, "DIY") || starts(t, "LISSAJOUS")) {
        const std::string_view s = source.substr(0, 3);
        nrobstype = s == "TIP" || s == "Tip" || s == "tip" ? 1 : 8;
    } else {
        // An unknown kind is 0 for every user (not the previous scan's number).
        if (nrtel == 2) {
            if (karven_privileged_user(1) && !karven_privileged_user(3))
                mimessage3("obsType: WARNING - Unknown obsType " + std::string(obstype.trimmed()) + " !");
            else
                mimessage3("obsType: Unknown obsType " + std::string(obstype.trimmed()) + " !");
        }
        nrobstype = 0;
    }
}

void miobsproc(int nrobstype, karven_text<8> &word) {
    static constexpr std::string_view words[] = {"image", "??????", "skydip", "o-o", "point", "map",
                                                 "focus", "calib",  "track",  "Lis", "fMap"};
    word = nrobstype >= -1 && nrobstype <= 9 ? words[nrobstype + 1] : "??????";
}

void mifebe(std::string_view instrume) {
    if (starts(instrume, "TOVA")) {
        karven_febe.backend = karven_trim(instrume);
        karven_tdhea.bolodata = true;
        karven_tdhea.contdata = true;
        karven_tdhea.tovadata = true;
        karven_febe.nrrec = 12;
    } else {
        mimessage3("FeBe: Accept only TOVA2 data");
    }
    if (karven_verbose.verboselevel > 9)
        mimessage3("febe: backend " + std::string(karven_febe.backend.trimmed()));
}

void mictype2syst2(std::string_view ctype1, std::string_view ctype2, std::int32_t &nrsys) {
    if (starts(ctype1, "RA") && starts(ctype2, "DEC"))
        nrsys = 1;
    else if (starts(ctype1, "GLON") && starts(ctype2, "GLAT"))
        nrsys = 0;
}
