#include "karven/core/data/list_criteria.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "karven/analysis/histogram_rms.h"
#include "karven/calibration/rec_febe.h"
#include "karven/coordinates/epochs.h"
#include "karven/core/data_formats.h"
#include "karven/core/numerics/means.h"
#include "karven/core/numerics/noise_rms.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_lun.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "karven/input/files.h"
#include "karven/input/fitsunits.h"
#include "karven/input/read_data.h"
#include "karven/input/rec_reaopt.h"
#include "system/format.h"
#include "system/lun.h"

namespace karven_crit {

list_name star_name(std::string text) {
    list_name n;
    n.text = std::move(text);
    n.length = n.text.size();
    if (!n.text.empty() && n.text.back() == '*') {
        n.text.pop_back();
        n.length = n.text.size();
        n.whole = false;
    }
    return n;
}

bool read_names(const karven_excl_args &args, std::int32_t a, const name_rules &rules, std::vector<list_name> &names,
                int &code) {
    const std::int32_t count = args.narg - a;
    if (count < 1) {
        mimessage3(rules.missing);
        code = 4;
        return false;
    }
    if (count > 9) {
        mimessage3(rules.too_many);
        code = 4;
        return false;
    }
    for (std::int32_t k = a + 1; k <= args.narg; ++k) {
        std::string text;
        if (!args.text(k, text, code)) return false;
        if (rules.star_prefix) {
            names.push_back(star_name(std::move(text)));
        } else {
            list_name n;
            n.length = text.size();
            n.text = std::move(text);
            names.push_back(std::move(n));
        }
    }
    return true;
}

std::string printed(const std::vector<list_name> &names, bool one_more, bool at_least_one) {
    std::string out;
    for (const auto &n : names) {
        std::string t = n.text.substr(0, n.length);
        if (one_more) t += n.whole ? ' ' : '*';
        if (at_least_one && t.empty()) t = " ";
        out += t + ", ";
    }
    return out;
}

bool lambda_number(std::string_view word, double &value) {
    std::string w(word);
    for (char &ch : w)
        if (ch == 'd' || ch == 'D' || ch == 'q' || ch == 'Q') ch = 'E';
    if (w.empty()) return false;
    const char *begin = w.c_str();
    char *end = nullptr;
    value = std::strtod(begin, &end);
    if (end == begin || *end != '\0') return false;
    // Only the forms of a number (no "inf", "nan" or hexadecimal words).
    return std::all_of(w.begin(), w.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || ch == '.' || ch == '+' || ch == '-' || ch == 'e' || ch == 'E';
    });
}

const band *find_band(std::string_view word) {
    const auto b = std::find_if(bands.begin(), bands.end(), [&](const band &x) { return word == x.name; });
    return b == bands.end() ? nullptr : &*b;
}

bool entry_lambda_word(std::size_t j, std::string_view prefix, std::string_view &word, int &status) {
    const std::string_view text = karven_obslist.ollambdastr[j].view();
    int first = 0, last = 0, st = 0;
    migetword(text, first, last, st);
    if (st != 0) {
        mimessage3(std::string(prefix) + " Status =" + zfmt_string("(I5)", {st}));
        status = st;
        return false;
    }
    word = text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    return true;
}

void type_word(list_name &n) {
    const std::string_view w = n.text;
    if (w == "OO" || begins(w, "O_") || begins(w, "O-"))
        n.text = "o-o";
    else if (begins(w, "PO") || begins(w, "SC"))
        n.text = "poi";
    n.length = n.text.size();
}

std::string sexagesimal(double value) {
    int units = 0, minutes = 0;
    double seconds = 0;
    midecompangd(value, units, minutes, seconds);
    return zfmt_string("(2I4,F6.2)", {units, minutes, seconds});
}

bool read_rms(const karven_excl_args &args, std::int32_t a, std::string_view prefix, std::string_view missing,
              rms_request &r, int &code) {
    const std::string p(prefix);
    if (args.narg - a < 1) {
        mimessage3(p + " " + std::string(missing));
        code = 1;
        return false;
    }
    if (!args.keyword(a + 1, r.sign, code)) return false;
    if (r.sign != "<" && r.sign != ">") {
        mimessage3(p + " Don't understand: " + r.sign);
        code = 1;
        return false;
    }
    if (!args.real(a + 2, r.value, code)) return false;
    bool list = false, median = false, ps = false;
    for (std::int32_t k = a + 3; k <= args.narg; ++k) {
        std::string word;
        if (!args.keyword(k, word, code)) return false;
        const char first = word.empty() ? ' ' : word[0];
        if (first == 'L') {
            list = true;
        } else if (first == 'M') {
            median = true;
        } else if (first == 'P') {
            ps = true;
        } else if (first == 'B' || first == 'W') {
            if (!args.real(++k, r.bins, code)) return false;
        } else {
            mimessage3(p + " Don't understand: " + word);
            code = 1;
            return false;
        }
    }
    r.method = list ? rms_method::list : median ? rms_method::median : ps ? rms_method::ps : rms_method::mean;
    return true;
}

void read_entry(std::size_t j, std::string_view prefix, int &status) {
    auto &d = karven_defs;
    const std::string_view text = karven_obslist.olfnin[j].view();
    const std::string p(prefix);
    int first = 0, last = 0, st = 0;
    migetword(text, first, last, st);
    if (st != 0) {
        mimessage3(p + " ERROR in input name #" + zfmt_string("(I5)", {static_cast<int>(j + 1)}));
        status = st;
        return;
    }
    const std::string_view name = text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    d.fnin = name;
    d.lfnin = static_cast<std::int32_t>(name.size());
    mimessage3(p + " Reading " + std::string(name));
    int ff = first, fl = last, format = -1;
    std::array<char, 6> format_text{};
    std::int32_t fst = 0;
    migetdff2(text, ff, fl, format, format_text, fst);
    if (fst != 0) {
        status = fst;
        return;
    }
    karven_reaopt.nrfin = format;
    std::string path;
    int path_length = 0, pst = 0;
    miaddirn(d.dnin.view(), d.ldnin, text, first, last, path, path_length, pst);
    if (pst != 0) {
        status = pst;
        return;
    }
    d.fnop = path;
    d.lfnop = path_length;
    const int unit = karven_lun.lunin;
    if (format != 16) {
        int ost = 0;
        miopfile(unit, format, 1, path, 1, path_length, ost);
        if (ost != 0) {
            zib_close_one(unit);
            status = ost;
            return;
        }
    }
    auto &r = karven_reaopt;
    r.nriz1 = r.nriz2 = 0;
    karven_febe.lfnrpp = 0;
    r.corrproj = 0;
    r.corrjd = r.corrhpbw = r.corrrms = r.corrwob = false;
    r.nrphase = r.nrdcphase = r.nsubscansdef = 0;
    r.appffjd = false;
    r.chkeltr = false;
    r.nrsort = 0;
    r.ignorelster = false;
    r.timefmt = 0;
    r.plot = r.plpaus = false;
    r.correl = 0;
    r.apprpp = r.chkdaps = r.chksync = r.chkexpi = r.prmes = r.doplace = r.dozig = true;
    r.eleoffd = 0;
    int rst = 0;
    mireadat(rst);
    int cst = 0;
    if (format == 16)
        mifitsclose(unit, cst);
    else
        cst = zib_close_one(unit);
    if (rst != 0 || cst != 0) {
        status = rst != 0 ? rst : cst;
        return;
    }
    d.irdat = 1;
}

void data_rms(rms_method method, double bins, std::size_t j, double &rms, int &status) {
    const auto &rg = karven_dasrg;
    const auto &d = karven_defs;
    const std::span<const double> data(rg.rgs8.data(),
                                       std::min<std::size_t>(rg.rgs8.size(), static_cast<std::size_t>(std::max(rg.dimrg, 0))));
    double level = 0;
    switch (method) {
    case rms_method::list: rms = karven_obslist.olrms[j]; return;
    case rms_method::median:
        mirmsnmerg(data, d.lhead, rg.nx, rg.ny, rg.nprp, d.bvmn, d.bvmx, 1, 1, false, 0, 0, 0, rms, level, status);
        return;
    case rms_method::ps:
        mirmsnpsrg(data, d.lhead, rg.nx, rg.ny, rg.nprp, d.bvmn, d.bvmx, 1, 1, bins, false, 0, 0, 0, rms, level, status);
        return;
    case rms_method::mean: break;
    }
    // The mean of the pixels' rms values, each pixel's block read only where the data hold it.
    double sum = 0, last = 0;
    int used = 0;
    const std::int64_t block = rg.nprp;
    for (std::int32_t k = 1; k <= karven_febe.nasrps; ++k) {
        const std::int64_t offset = d.lhead + (k - 1) * block;
        if (block < 1 || offset < 0 || offset + block > static_cast<std::int64_t>(data.size())) break;
        double mean = 0, r = 0;
        int flag = 0;
        mimeanrms3(data, offset, block, d.bvmn, d.bvmx, mean, r, flag);
        if (flag != 0) {
            status = flag;
            return;
        }
        last = r;
        if (!std::isnan(r) && r >= 1e-35) {
            sum += r;
            ++used;
        }
    }
    rms = used > 0 ? sum / used : last;
}

}  // namespace karven_crit
