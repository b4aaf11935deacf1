// The frontend and backend tables of a raw scan: their counts against the
// primary header, the camera's columns, the wavelength and nominal beam, and
// the ON and central receiver pixels.
#include <cmath>

#include "karven/calibration/rec_febe.h"
#include "karven/core/message.h"
#include "karven/core/rec_telescopes.h"
#include "karven/core/rec_verbose.h"
#include "karven/input/kid_readers.h"
#include "karven/input/migetfitsf.h"
#include "karven/input/ombfits.h"
#include "karven/input/ombfits_io.h"
#include "karven/input/rec_tdhea.h"

namespace {

// The table of that name from hdu + 1 on.
bool find_table(std::string_view name, const std::string &tag, int &hdu, int &status) {
    const auto r = ombf::find_table(name, hdu, status);
    if (r == ombf::table_search::no_extname) mimessage3(tag + "FATAL ! EXTNAME not found");
    return r == ombf::table_search::found;
}

template <class T> bool needed(const char *name, T &value, int &status, const std::string &message) {
    ombf::key(name, value, status);
    if (status == 0) return true;
    mimessage3(message);
    return false;
}

} // namespace

void mcreaombfitsfp(int &hdu, int &status) {
    auto &f = karven_febe;
    const std::string tag = "reaOMBfitsFP: ";
    if (karven_verbose.verboselevel > 9)
        mimessage3("reaombfitsfp: obsType " + std::string(karven_tdhea.obstype.trimmed()));
    if (!find_table("OMBF-frontend", tag, hdu, status)) return;
    if (!needed("NAXIS2", f.nfrontrecs, status, tag + "FATAL ! Keyword NAXIS2 in OMBF-frontend not found"))
        return;
    if (f.nfrontrecs < 1) {
        mimessage3(tag + "FATAL ! NAXIS2 in OMBF-frontend < 1");
        status = 2;
        return;
    }
    if (f.nfrontrecs > 1) {
        mimessage3(tag + "FATAL ! Do not know the format for > 1 bolometer frontends");
        status = 3;
        return;
    }
    if (!needed("FEBEFEED", f.ndefrps, status, tag + "FEBEFEED not found in OMBF-frontend !")) return;
    if (f.ndefrps != f.nrps) {
        mimessage3(ombf::fmt("(A,I5,A,I5)", {tag + "ERROR ! NUSEFEED in Primary Header", f.nrps,
                                             " FEBEFEED in OMBF-frontend", f.ndefrps}));
        status = 4;
        return;
    }
    std::int32_t nusefeed = 0;
    if (!needed("NUSEFEED", nusefeed, status, tag + "NUSEFEED not found in OMBF-frontend !")) return;
    if (nusefeed != f.nrps) {
        mimessage3(ombf::fmt("(A,I5,A,I5)", {tag + "ERROR ! NUSEFEED in Primary Header", f.nrps,
                                             " in OMBF-frontend", nusefeed}));
        status = 5;
        return;
    }
    if (karven_verbose.verboselevel > 8)
        mimessage3(ombf::fmt("(A,I5,A,I5,A,I5,A,I5)",
                             {"reaombfitsfp: FEBEFEED", f.ndefrps, " NUSEFEED in Primary", f.nrps,
                              " in OMBF-frontend", nusefeed, " nFrontRecs", f.nfrontrecs}));
    if (karven_tdhea.tovadata) {
        mcreaombfitsfptova(hdu, status);
        return;
    }
    mimessage3(tag + "Only TOVA data supported");
    status = 6;
}

void mcreaombfitsbp(int &hdu, int &status) {
    auto &f = karven_febe;
    auto &h = karven_tdhea;
    const std::string tag = "reaOMBfitsBP: ";
    if (!find_table("OMBF-backend", tag, hdu, status)) return;
    std::int32_t naxis2 = 0;
    if (!needed("NAXIS2", naxis2, status, tag + "FATAL ! Keyword NAXIS2 in OMBF-backend not found")) return;
    if (naxis2 != f.nrps) {
        mimessage3(ombf::fmt("(A,I5,A,I5)", {tag + "FATAL ! NUSEFEED in Primary Header", f.nrps,
                                             " NAXIS2 in OMBF-backend", naxis2}));
        status = 2;
        return;
    }
    std::string ttype1;
    if (!needed("TTYPE1", ttype1, status, tag + "FATAL ! Keyword TTYPE1 in table OMBF-backend not found"))
        return;
    const std::string_view first = karven_trim(ttype1);
    if (h.bolodata) {
        if (first != "array" && first != "name") {
            mimessage3(tag + "Expected table name, have " + std::string(first));
            status = 3;
            return;
        }
    } else if (first != "PART") {
        mimessage3(tag + "Expected table PART, have " + std::string(first));
        status = 4;
        return;
    }
    std::int32_t n = 0;
    if (!needed("FEBEFEED", n, status, tag + "FEBEFEED not found in OMBF-backend !")) return;
    if (n != f.nrps) {
        mimessage3(ombf::fmt("(A,I5,A,I5)", {tag + "FATAL ! NUSEFEED in Primary Header", f.nrps,
                                             " FEBEFEED in OMBF-backend", n}));
        status = 5;
        return;
    }
    if (!needed("NUSEFEED", n, status, tag + "NUSEFEED not found in OMBF-backend !")) return;
    if (n != f.nrps) {
        mimessage3(ombf::fmt("(A,I5,A,I5)",
                             {tag + "FATAL ! NUSEFEED in Primary Header", f.nrps, " in OMBF-backend", n}));
        status = 6;
        return;
    }
    if (karven_verbose.verboselevel > 8)
        mimessage3(ombf::fmt("(A,I5,A,I5)", {"reaombfitsbp: FEBEFEED", n, " NUSEFEED", f.nrps}));
    f.nnasrps = 0;
    f.nnrps = 0;
    f.ndefrps = 0;
    if (!needed("NVPPHASE", h.nvalsperphase, status, tag + "NVPPHASE not found in OMBF-backend")) return;
    mcreaombfitsbptova(hdu, status);
    if (status != 0) return;

    f.wavemue = 299792500.0 / std::fabs(f.freqghz * 1000.0);
    mirogetbp(karven_telescopes.nrtel, karven_telescopes.teldiamm, f.freqghz, h.hpbwmajorigas,
              h.hpbwminorigas, h.pabeamorigd);
    // The receiver-pixel table holds 3,200 pixels, 100 of them not AS pixels.
    if (f.nurps > 3200) {
        mimessage3(ombf::fmt("(A,I5,A)", {tag + "Not ready for", f.nurps, " RPs"}));
        status = 9;
    }
    if (f.nasrps > 3200) {
        mimessage3(ombf::fmt("(A,I5,A)", {tag + "Not ready for", f.nasrps, " AS RPs"}));
        status = 10;
    }
    if (f.nnasrps > 100) {
        mimessage3(ombf::fmt("(A,I5,A)", {tag + "Not ready for", f.nnasrps, " not AS RPs"}));
        status = 11;
        return;
    }
    if (status != 0) return;
    if (karven_verbose.verboselevel > 8)
        mimessage3(ombf::fmt("(A,I5,A,I5,A,I5,A,I5,A,I5,A,I5)",
                             {"reaombfitsbp: nAsRPs", f.nasrps, " nNasRPs", f.nnasrps, " nNrps", f.nnrps,
                              " nRPs", f.nrps, " nUrps", f.nurps, " nRPsU", f.nrpsu}));
    if (f.nronrp < 1 || f.nronrp > f.nasrps) {
        mimessage3(ombf::fmt("(A,I5,A)", {tag + "Don't accept RECON =", f.nronrp, " !"}));
        f.nronrp = 1;
        mimessage3("              Setting to 1");
    }
    if (f.nrrefrp < 1 || f.nrrefrp > f.nasrps) {
        mimessage3(ombf::fmt("(A,I5,A)", {tag + "Don't accept RECCNTRL =", f.nrrefrp, " !"}));
        f.nrrefrp = 1;
        mimessage3("              Setting to 1");
    }
    f.nrfrp = 1;
    f.nrlrp = f.nrps;
}

void mirogetbp(int nrtel, double diameter, double frequency, double &hpbwmajor, double &hpbwminor,
               double &pa) {
    hpbwmajor = hpbwminor = pa = 0.0;
    const double fr = std::fabs(frequency), d = std::fabs(diameter);
    const char *unknown = nullptr;
    switch (nrtel) {
    case 1:
        unknown = "roGetBP: Do not know RT receivers !";
        break;
    case 4:
        unknown = "roGetBP: Do not know HHT receivers !";
        break;
    case 5:
        unknown = "roGetBP: Do not know CSO receivers !";
        break;
    case 6:
        unknown = "roGetBP: Do not know JCMT receivers !";
        break;
    case 7:
        unknown = "roGetBP: Do not know APEX receivers !";
        break;
    default:
        break;
    }
    if (unknown != nullptr) {
        mimessage3(unknown);
        return;
    }
    if (fr <= 1e-9) return;
    hpbwmajor = hpbwminor = nrtel == 2 ? 2460.0 / fr : 75600.0 / (fr * d);
}
