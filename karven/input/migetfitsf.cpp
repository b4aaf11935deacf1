#include "karven/input/migetfitsf.h"

#include <fitsio.h>

#include <algorithm>

#include "interpreter/core/arguments.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"

namespace {

// Telescope number of a lower-case name, 0 when no row matches.
int telescope_of(const std::string &w) {
    auto starts = [&](std::string_view p) { return w.compare(0, p.size(), p) == 0; };
    struct row {
        int number;
        std::string_view prefixes[3];
    };
    static constexpr row rows[] = {
        {1, {"eff", "rt", "100"}}, {2, {"krt", "okea", "kol"}}, {2, {"dur", "", ""}},   {3, {"ses", "", ""}},
        {4, {"hht", "smt", ""}},   {5, {"cso", "", ""}},         {6, {"jcmt", "", ""}}, {7, {"apex", "", ""}},
        {8, {"nob", "", ""}},      {9, {"eso2", "", ""}},        {10, {"ntt", "", ""}}, {11, {"eso3", "", ""}},
        {12, {"vlt", "eso-vlt-u1", ""}}};
    for (const auto &r : rows)
        for (auto p : r.prefixes)
            if (!p.empty() && starts(p)) return r.number;
    return 0;
}

// The common steps of both lookups; tag is "getTelNr" or "getTelNr2".
void match(std::string_view tag, std::string_view indent, std::string_view text, int &first, int &last, int &nrtel,
           int &status) {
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
    std::string w(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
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
