// INLIST, APPEND and DROP.
#include <algorithm>
#include <cmath>
#include <string>

#include "interpreter/core/arguments.h"
#include "karven/analysis/rec_rmspar.h"
#include "karven/calibration/rec_febe.h"
#include "karven/core/data/buffers.h"
#include "karven/core/handlers.h"
#include "karven/core/message.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_lun.h"
#include "karven/core/rec_status.h"
#include "karven/input/list_loader.h"
#include "karven/input/rec_reaopt.h"
#include "karven/input/rec_tdhea.h"
#include "system/format.h"
#include "system/lun.h"

namespace {

// Reads argument 1 as a keyword into word/lw; false when it cannot be read.
bool first_keyword(const std::string &line, std::string &word) {
    auto &d = karven_defs;
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, 1, word, 128, length, true, failed);
    if (failed) return false;
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    d.word = word;
    d.lw = length;
    return true;
}

// A name that goes unquoted into a command line another program runs: letters, digits and
// "._+-/" only.
bool plain_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '+' || c == '-' || c == '/';
    });
}

}  // namespace

void mioptninlist(const std::string &line, int &status) {
    auto &d = karven_defs;
    d.iopt = 0;
    d.iarg = 0;
    miloadlist(karven_lun.lastlun + 1, d.dnin.view(), d.ldnin, d.blankv, d.iopt, d.iarg, line, status);
    if (status == 0) {
        karven_reaopt.nrobj = 0;
        karven_reaopt.corrproj = 0;
    }
}

void miappend(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (d.irdat < 0) {
        mimessage3("append: Read or create the data first");
        status = 1;
        return;
    }
    if (zib_narg(0) < 1) {
        mimessage3("append: APPEND what ?");
        status = 2;
        return;
    }
    std::string word;
    if (!first_keyword(line, word)) {
        status = 3;
        return;
    }
    const bool daofind = word.substr(0, 4) == "DAOF", phot = word.substr(0, 4) == "PHOT";
    if (!daofind && !phot) {
        mimessage3("append: Can't APPEND: " + word);
        status = 1;
        return;
    }
    const int unit = karven_lun.luncol;
    std::string open_file;
    if (!zib_unit_inquire(unit, open_file)) {
        mimessage3("append: OPEN the column file first");
        status = 1;
        return;
    }
    const std::string name(d.fnin.view().substr(0, static_cast<std::size_t>(std::clamp(d.lfnin, 0, 128))));
    if (!plain_name(name)) {
        mimessage3("append: Can't use this file name in a command line: " + name);
        status = 1;
        return;
    }
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot + 1);
    std::string text;
    if (daofind) {
        const auto &t = karven_tdhea;
        const auto &k = karven_coord;
        const double pixels = std::sqrt(std::abs(t.hpbwx / k.xinc) * (t.hpbwy / k.yinc));
        text = "daofind " + name + " " + stem + "coo.1 fwhmpsf=" + zfmt_string("(1PE9.3)", {pixels}) +
               " sigma=" + zfmt_string("(1PE9.3)", {karven_rmspar.drms});
    } else {
        text = "phot " + name + " " + stem + "coo.1 " + stem + "mag.1 ";
    }
    if (zib_write_record(unit, text) != 0) {
        mimessage3("append: Can't write to the column file " + open_file);
        status = 1;
    }
}

void mioptndrop(const std::string &line, bool &error) {
    auto &st = karven_status.stat;
    const auto fail = [&](int code) {
        st = code;
        error = true;
    };
    if (zib_narg(0) < 1) {
        mimessage3("optnDrop: DROP WHAT ?");
        return fail(-1);
    }
    std::string word;
    int length = 0;
    bool failed = false;
    zib_ke(line, 0, 1, word, 128, length, true, failed);
    if (failed) return fail(1);
    word.resize(static_cast<std::size_t>(std::max(length, 0)));
    karven_defs.word = word;
    karven_defs.lw = length;
    if (word.substr(0, 2) == "GR" || word.substr(0, 2) == "RG") {
        karven_defs.irg = 0;
        karven_reaopt.nrfin = 1;
    } else if (word.substr(0, 3) == "WEI") {
        mideallocgrw();
    } else if (word == "RPW") {
        auto &f = karven_febe;
        const auto used = static_cast<std::size_t>(std::clamp<std::int32_t>(f.nurps, 0, static_cast<std::int32_t>(f.nrrps.size())));
        for (std::size_t k = 0; k < used; ++k) {
            const std::int32_t pixel = f.nrrps[k];
            if (pixel >= 1 && static_cast<std::size_t>(pixel) <= f.rpw.size()) f.rpw[static_cast<std::size_t>(pixel - 1)] = 1.0;
        }
    } else {
        mimessage3("optnDrop: Don't understand: DROP " + word);
        fail(-1);
    }
}
