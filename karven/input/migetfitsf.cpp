#include "karven/input/migetfitsf.h"

#include <fitsio.h>

#include <algorithm>

#include "interpreter/core/arguments.h"
#include "karven/core/message.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_message.h"
#include "karven/core/rec_telazellim.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "karven/input/fitsunits.h"
#include "karven/input/rec_tdhea.h"

namespace {

// Telescope number of a lower-case name, 0 when no row matches.
int telescope_of(const std::string &w) {
    auto starts = [&](std::string_view p) { return w.compare(0, p.size(), p) == 0; };
    struct row {
        int number;
        std::string_view prefixes[3];
    };
    static constexpr row rows[] = {
        {1, {"eff", "rt", "100"}},      {2, {"krt", "okea", "kol"}}, {2, {"dur", "", ""}},
        {3, {"ses", "", ""}},           {4, {"hht", "smt", ""}},     {5, {"cso", "", ""}},
        {6, {"jcmt", "", ""}},          {7, {"apex", "", ""}},       {8, {"nob", "", ""}},
        {9, {"eso2", "", ""}},          {10, {"ntt", "", ""}},       {11, {"eso3", "", ""}},
        {12, {"vlt", "eso-vlt-u1", ""}}};
    for (const auto &r : rows)
        for (auto p : r.prefixes)
            if (!p.empty() && starts(p)) return r.number;
    return 0;
}

// The common steps of both lookups; tag is "getTelNr" or "getTelNr2".
void match(std::string_view tag, std::string_view indent, std::string_view text, int &first, int &last,
           int &nrtel, int &status) {
    int code = 0;
    first = 0;
    last = 0;
    if (!text.empty()) migetword(text, first, last, code);
    if (text.empty() || (code != 0 && code != -1)) {
        if (static_cast<unsigned>(nrtel) <= 12u) {
            status = -1;
            return;
        }
        mimessage3(std::string(tag) + ": Wrong telescope number !");
        mimessage3(std::string(indent) + "(" + std::to_string(nrtel) + ")");
        status = 1;
        return;
    }
    // The word, cut to 11 characters, in lower case.
    std::string w(
        text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
    if (w.size() > 11) w.resize(11);
    miuptolow(w);
    status = 0;
    if (const int n = telescope_of(w); n > 0) {
        nrtel = n;
        return;
    }
    if (w.size() >= 10 && w.find_first_not_of('-') >= 10) return;
    mimessage3(std::string(tag) + ": Unknown telescope: " + w);
    status = 2;
}

} // namespace

void migettelnr(std::string_view name, int &first, int &last, int &nrtel, int &status) {
    match("getTelNr", "         ", name, first, last, nrtel, status);
}

void migettelnr2(std::string_view line, int nargprev, int &nrtel, int &status) {
    std::string text;
    if (zib_narg(0) > nargprev) {
        int length = 0;
        bool error = false;
        zib_ch(line, 0, nargprev + 1, text, 80, length, false, error);
        if (error) {
            status = 999;
            return;
        }
        text.resize(static_cast<std::size_t>(std::max(0, length)));
    }
    int first = 0, last = 0;
    match("getTelNr2", "          ", text, first, last, nrtel, status);
}

void miprtfitserr(int status) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    mimessage3("FITSIO Error Status = " + std::to_string(status) + ": " + std::string(karven_trim(text)));
    char message[FLEN_ERRMSG] = {};
    while (fits_read_errmsg(message) != 0 && message[0] != '\0') {
        karven_message.mtext = karven_pad(message, 512);
        mimessage4();
    }
}

void mifrontend(std::string_view name, std::string &frontend, int &nrrec, int &ier) {
    frontend = std::string(karven_trim(name));
    if (name.substr(0, 4) == "TOVA") {
        nrrec = 11;
        karven_tdhea.tovadata = true;
    } else if (name.substr(0, 5) == "2MASS") {
        nrrec = 0;
    } else {
        mimessage3("frontEnd: Unknown frontend " + frontend);
        ier = 10;
    }
}

void misetaelim(int nrtel) {
    auto &l = karven_telazellim;
    l.telazmn = 53.0;
    l.telazmx = 465.55;
    l.telelmn = 0.0;
    l.telelmx = nrtel == 2 ? 88.5 : 89.9;
    if (nrtel == 1)
        mimessage3("setAElim: Do not have azim & elev limits for Effelsberg 100m");
    else if (nrtel != 2)
        mimessage3("setAElim: Do not have azim & elev limits for telescope # " + std::to_string(nrtel));
}

namespace {

// Keyword reads of the primary header: false when the keyword is missing.
bool key_logical(fitsfile *f, const char *key, bool &value) {
    int v = 0, st = 0;
    fits_read_key(f, TLOGICAL, key, &v, nullptr, &st);
    if (st == 0) value = v != 0;
    return st == 0;
}
bool key_text(fitsfile *f, const char *key, std::string &value, std::size_t width) {
    char v[FLEN_VALUE] = {};
    int st = 0;
    fits_read_key(f, TSTRING, key, v, nullptr, &st);
    if (st != 0) return false;
    value = karven_pad(v, width);
    return true;
}
bool key_exists(fitsfile *f, const char *key) {
    char v[FLEN_VALUE] = {};
    int st = 0;
    fits_read_keyword(f, key, v, nullptr, &st);
    return st == 0;
}

} // namespace

void migetfitsf(int unit, std::string_view filename, int &nrtel, bool &mbfits, bool &tdfits, bool &mcfits,
                bool &trfits, int &status) {
    mbfits = tdfits = mcfits = trfits = false;
    status = 0;
    mifitsopen(unit, karven_trim(filename), false, status);
    if (status != 0) {
        miprtfitserr(status);
        return;
    }
    // Every refusal closes the file and releases the unit.
    auto refuse = [&] {
        int st = 0;
        mifitsclose(unit, st);
        if (st != 0) miprtfitserr(st);
        status = 999;
    };
    fitsfile *f = mifitsfile(unit);
    int st = 0;
    int simple = 0;
    fits_read_key(f, TLOGICAL, "SIMPLE", &simple, nullptr, &st);
    if (st != 0) {
        miprtfitserr(st);
        mimessage3("getFitsF: SIMPLE keyword not found ! Expect problems");
    }
    std::string telescope = std::string(11, '-');
    if (!key_text(f, "TELESCOP", telescope, 11)) {
        mimessage3("getFitsF: Keyword TELESCOP not found ! Expect problems");
    } else {
        int first = 0, last = 0, s = 0;
        migettelnr(telescope, first, last, nrtel, s);
        if (nrtel == -1) nrtel = 0;
    }
    std::string creator;
    if (key_text(f, "CREATOR", creator, 11) &&
        (creator.compare(0, 6, "KARVEN") == 0 || creator.compare(0, 4, "OLVU") == 0))
        mcfits = true;
    if (key_exists(f, "MBFTSVER")) mbfits = true;
    if (key_exists(f, "OMBFTSVE")) {
        if (key_exists(f, "NRTDF")) {
            tdfits = true;
            mbfits = mcfits = false;
        } else {
            mbfits = true;
        }
    }
    bool extend = false;
    if (!key_logical(f, "EXTEND", extend)) {
        if (mbfits || tdfits) {
            mimessage3(mbfits ? "getFitsF: DO NOT KNOW this MBFITS !"
                              : "getFitsF: DO NOT KNOW this TDFITS !");
            mimessage3("          EXTEND not defined !");
            return refuse();
        }
        extend = false;
    }
    long naxis = 0;
    st = 0;
    fits_read_key(f, TLONG, "NAXIS", &naxis, nullptr, &st);
    if (st != 0) naxis = 0;
    if (!mbfits && !tdfits && !mcfits && naxis <= 0 && nrtel > 0) trfits = true;
    if (!extend && (mbfits || tdfits || trfits)) {
        mimessage3(mbfits   ? "getFitsF: DO NOT KNOW this MBFITS !"
                   : tdfits ? "getFitsF: DO NOT KNOW this TDFITS !"
                            : "getFitsF: DO NOT KNOW this trace FITS !");
        mimessage3("          EXTEND is .false. !");
        return refuse();
    }
    std::string receiver;
    const bool have = key_text(f, "FRONTEND", receiver, 11) || key_text(f, "INSTRUME", receiver, 11) ||
                      key_text(f, "INSTUME", receiver, 11);
    const bool privileged = karven_privileged_user(1);
    const bool accepted =
        have ? privileged || receiver.compare(0, 4, "TOVA") == 0 : !(mbfits || tdfits) || privileged;
    if (!accepted) {
        mimessage3("getFitsF: Data not supported");
        return refuse();
    }
}
