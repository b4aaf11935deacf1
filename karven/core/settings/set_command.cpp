// The SET command: its keyword chain and the settings it makes itself.
#include "karven/core/settings/set_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "karven/buffers/milowtoup.h"
#include "karven/core/handlers.h"
#include "karven/core/map_axes.h"
#include "karven/core/message.h"
#include "astronomy/languages.h"
#include "plotting/kernel/interface.h"
#include "karven/core/numerics/search.h"
#include "karven/core/records.h"
#include "karven/core/report.h"
#include "karven/core/settings/set_workers.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "system/format.h"

// ---------------------------------------------------------------------------
// Suite settings: keywords of the plotting library and the astronomy package.

void michkzunset(std::string_view line, int &kind, int &error, int length) {
    const auto n = static_cast<std::size_t>(std::clamp(length, 0, 512));
    std::string copy(line.substr(0, std::min(n, line.size())));
    milowtoup(copy);
    int first = 0, last = 0, st = 0;
    int command_first = 0;
    for (;;) {
        migetword(copy, first, last, st);
        if (st > 0) {
            error = st;
            return;
        }
        const std::string_view w = std::string_view(copy).substr(static_cast<std::size_t>(first - 1),
                                                                 static_cast<std::size_t>(last - first + 1));
        if (w != "ZIB" && w != "OLVU" && w != "IMAGE") {
            command_first = first;
            break;
        }
    }
    migetword(copy, first, last, st);
    if (st > 0) {
        mimessage3("chkZUNset: ERROR !");
        error = st;
        return;
    }
    const std::string_view key = std::string_view(copy).substr(static_cast<std::size_t>(first - 1));
    auto begins = [&](std::string_view entry) { return key.substr(0, entry.size()) == entry; };
    constexpr std::string_view plotting[] = {"BOX", "CEN", "CHA", "DEC", "EXPA", "FON",
                                             "MAR", "ORI", "PLOT_P", "SEX", "TIC", "VIE"};
    constexpr std::string_view astronomy[] = {"ATM", "DUT", "DTD", "AZI", "FLU", "NAM"};
    const std::string_view body =
        karven_trim(std::string_view(copy).substr(static_cast<std::size_t>(command_first - 1)));
    if (std::any_of(std::begin(plotting), std::end(plotting), begins)) {
        kind = 2;
        gr_exec1(body);
        // A setting the library refused is SET's failure too.
        error = gr_error() ? 3 : 0;
        return;
    }
    if (std::any_of(std::begin(astronomy), std::end(astronomy), begins)) {
        kind = 3;
        bool failed = false;
        stelo_exec("stelo\\" + std::string(body), failed);
        const bool plot_failed = gr_error();
        error = failed || plot_failed ? 3 : 0;
        return;
    }
    kind = 0;
    error = 0;
}

// ---------------------------------------------------------------------------
// Argument reading shared by the keywords.

bool set_missing(std::string_view message, int &status) {
    if (karven_defs.iarg < karven_defs.narg) return false;
    mimessage3(message);
    status = 999;
    return true;
}

bool set_read_real(const std::string &line, int n, double &value, int &status) {
    bool error = false;
    zib_r8(line, 0, n, value, true, error);
    if (error) status = 999;
    return !error;
}

bool set_read_int(const std::string &line, int n, std::int32_t &value, int &status) {
    bool error = false;
    zib_i4(line, 0, n, value, true, error);
    if (error) status = 999;
    return !error;
}

bool set_read_text(const std::string &line, int n, std::string &text, int &length, int &status) {
    bool error = false;
    zib_ch(line, 0, n, text, length, true, error);
    if (error) {
        status = 999;
        return false;
    }
    text.resize(static_cast<std::size_t>(std::max(0, length)), ' ');
    return true;
}

bool set_read_key(const std::string &line, int n, std::string &text, int &status) {
    bool error = false;
    int length = 0;
    zib_ke(line, 0, n, text, length, true, error);
    if (error) {
        status = 999;
        return false;
    }
    text.resize(static_cast<std::size_t>(std::max(0, length)), ' ');
    return true;
}

namespace {

constexpr double tiny = 1e-35;

// ---------------------------------------------------------------------------
// Keywords of SET itself.

void set_alignment(const std::string &line, int &status) {
    auto &ol = karven_obslist;
    if (ol.nobsin < 1) {
        mimessage3("optnSet: Can't set ALIGNMENT pointers not having a LIST");
        status = 999;
        return;
    }
    std::int32_t first = 0, last = 0;
    if (!set_read_int(line, 2, first, status) || !set_read_int(line, 3, last, status)) return;
    if (first < 1 || last < 1) {
        karven_report_line("(A,2I5)", {"optnSet: Unresonable range:", first, last});
        status = 1;
    }
    if (ol.nobsin < first || ol.nobsin < last) {
        karven_report_line("(A,I5,A)", {"optnSet: Only", ol.nobsin, " observations in the LIST"});
        status = 1;
    }
    if (last < first) {
        mimessage3("optnSet: first > end number");
        status = 1;
    }
    if (status != 0) return;
    const auto size = static_cast<std::int32_t>(ol.olnrobj.size());
    for (std::int32_t i = first; i <= std::min(last, size); ++i) {
        auto &v = ol.olnrobj[static_cast<std::size_t>(i - 1)];
        v = -std::abs(v);
    }
    karven_alignpar.naligned = last - first + 1;
}

void set_blanking(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (set_missing("optnSet: BLANKING VALUE not defined", status)) return;
    double value = 0.0;
    if (!set_read_real(line, 2, value, status)) return;
    d.iarg = 2;
    if (set_missing("optnSet: BLANKING TOLERANCE not defined", status)) return;
    double tolerance = 0.0;
    if (!set_read_real(line, 3, tolerance, status)) return;
    d.blankv = value;
    d.blankt = tolerance;
    d.bvmn = value - tolerance;
    d.bvmx = value + tolerance;
}

void set_epoch(const std::string &line, int &status) {
    auto &c = karven_coord;
    if (set_missing("optnSet: EPOCH value not defined", status)) return;
    double epoch = 0.0, observed = c.epocho;
    if (!set_read_real(line, 2, epoch, status)) return;
    if (karven_defs.narg >= 3 && !set_read_real(line, 3, observed, status)) return;
    c.epochc = epoch;
    c.epocho = observed;
    karven_report_line("(A,F11.5)", {"optnSet: EPOCH of coordinates set to", c.epochc});
}

// OFF and ON names: stored cut to their 12-character field; a trailing "*"
// asks for a comparison of the leading characters only.
void set_off_on(const std::string &line, bool on, int &status) {
    auto &r = karven_reaopt;
    if (set_missing(on ? "optnSet: ON name not defined" : "optnSet: OFF name not defined", status)) return;
    std::string name;
    int length = 0;
    if (!set_read_text(line, 2, name, length, status)) return;
    if (length > 12) {
        mimessage3(std::string("optnSet: ") + (on ? "ON" : "OFF") + " name cut to 12 characters: " + name.substr(0, 12));
        length = 12;
        name.resize(12);
    }
    bool whole = true;
    if (length > 0 && name[static_cast<std::size_t>(length - 1)] == '*') {
        --length;
        whole = false;
    }
    if (on) {
        r.onname = name;
        r.lonname = length;
        r.wholeonname = whole;
    } else {
        r.ofname = name;
        r.lofname = length;
        r.wholeofname = whole;
    }
}

void set_plot(const std::string &line, std::string_view key, int &status) {
    auto &d = karven_defs;
    if (d.lw < 5) {
        mimessage3("optnSet: Ambiguous commad, could be: set plot_page, plotMode or plotRegion");
        status = 999;
        return;
    }
    const std::string_view five = key.substr(0, 5);
    if (five == "PLOT_") {
        int kind = 0, error = 0;
        michkzunset(line, kind, error, static_cast<int>(line.size()));
        if (kind != 2 || error != 0) status = 3;
    } else if (five == "PLOTM") {
        if (d.narg != 2) {
            mimessage3("optnSet: Only 1 argument for plotMode possible");
            status = 999;
            return;
        }
        std::string w;
        if (!set_read_key(line, 2, w, status)) return;
        auto &nrpl = karven_plmode.nrpl;
        if (w.starts_with("D")) nrpl = 0;
        else if (w.starts_with("CO")) nrpl = 1;
        else if (w.starts_with("CU")) nrpl = 4;
        else if (w.starts_with("H")) nrpl = 2;
        else if (w.starts_with("M") || w.starts_with("P")) nrpl = 3;
        else {
            mimessage3("optnSet: Unknown plotMode " + w);
            status = 1;
        }
    } else if (five == "PLOTR") {
        if (d.narg != 5) {
            mimessage3("optnSet: 4 values for plotRegion required");
            status = 999;
            return;
        }
        auto &b = karven_plregionpar;
        double *targets[] = {&b.boxlt, &b.boxrt, &b.boxbt, &b.boxtt};
        for (int i = 0; i < 4; ++i)
            if (!set_read_real(line, i + 2, *targets[i], status)) return;
    } else {
        mimessage3("optnSet: Cannot set " + std::string(key));
        status = 999;
    }
}

// The scan date inside the scan name: the first eight digits that read as
// a date of 19xx or 20xx.
std::int64_t date_in_name(std::string_view name) {
    for (std::size_t p = 0; p + 8 <= name.size(); ++p) {
        const std::string_view w = name.substr(p, 8);
        if (!std::all_of(w.begin(), w.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) continue;
        if (w.starts_with("19") || w.starts_with("20")) return static_cast<std::int64_t>(p) + 1;
    }
    return 0;
}

void set_scan_name(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (d.narg < 2) {
        mimessage3("optnSet: SCAN NAME missing");
        status = 1;
    } else if (d.narg >= 3) {
        mimessage3("optnSet: Only one argument for SET scanName !");
        status = 1;
    }
    if (status != 0) return;
    std::string name;
    int length = 0;
    if (!set_read_text(line, 2, name, length, status)) return;
    length = std::min(length, 128);
    d.scanname = name;
    d.lscanname = length;
    const std::int64_t p = date_in_name(std::string_view(name).substr(0, static_cast<std::size_t>(length)));
    if (p < 1) {
        mimessage3("findStr: Can't find the string: 19xxxxxx or 20xxxxxx");
        return;
    }
    d.lscandate = 8;
    d.scandate = std::string_view(name).substr(static_cast<std::size_t>(p - 1), 8);
}

void set_scan_date(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (d.lscanname < 1) {
        mimessage3("optnSet: SCAN NAME not defined so far -> can't apply a new date");
        status = 1;
    }
    if (d.narg < 2) {
        mimessage3("optnSet: SCAN DATE missing");
        status = 1;
    } else if (d.narg >= 3) {
        mimessage3("optnSet: Only one argument for SET scanDate !");
        status = 1;
    }
    if (status != 0) return;
    const std::string_view name =
        d.scanname.view().substr(0, static_cast<std::size_t>(std::clamp(d.lscanname, 0, 128)));
    std::int64_t p = 0;
    int flag = 0;
    mifindstr(name, d.scandate.view().substr(0, static_cast<std::size_t>(std::clamp(d.lscandate, 0, 8))), true, p,
              flag);
    if (flag != 0 || p < 1) {
        mimessage3("optnSet: ERROR ! Previous scanDate unknown");
        status = flag != 0 ? flag : 1;
        return;
    }
    std::string date;
    int length = 0;
    if (!set_read_text(line, 2, date, length, status)) return;
    length = std::min({length, 8, static_cast<int>(128 - (p - 1))});
    d.scandate = std::string_view(date).substr(0, static_cast<std::size_t>(length));
    d.lscandate = length;
    for (int i = 0; i < length; ++i) d.scanname[static_cast<std::size_t>(p - 1 + i)] = date[static_cast<std::size_t>(i)];
}

void set_frequency(const std::string &line, bool wavelength, int &status) {
    auto &f = karven_febe;
    if (set_missing(wavelength ? "optnSet: WAVELENGTH value missing" : "optnSet: FREQUENCY value missing", status))
        return;
    double v = 0.0;
    if (!set_read_real(line, 2, v, status)) return;
    if (wavelength) {
        f.wavemue = v;
        if (std::fabs(v) > tiny) f.freqghz = 2.997925e8 / (v * 1000.0);
    } else {
        f.freqghz = v;
        if (std::fabs(v) > tiny) f.wavemue = 2.997925e8 / std::fabs(v * 1000.0);
    }
}

void set_name20(const std::string &line, std::string_view missing, int &status) {
    if (set_missing(missing, status)) return;
    std::string name;
    int length = 0;
    if (!set_read_text(line, 2, name, length, status)) return;
    karven_febe.frontend = name;
}

void set_real(const std::string &line, std::string_view missing, double &target, int &status) {
    if (set_missing(missing, status)) return;
    double v = 0.0;
    if (set_read_real(line, 2, v, status)) target = v;
}

void set_bounded(const std::string &line, std::string_view missing, bool (*accept)(double), std::string_view refusal,
                 double &target, int &status) {
    if (set_missing(missing, status)) return;
    double v = 0.0;
    if (!set_read_real(line, 2, v, status)) return;
    if (!accept(v)) {
        mimessage3(refusal);
        status = 999;
        return;
    }
    target = v;
}

void set_keyword(const std::string &line, std::string_view k, int &status) {
    auto &d = karven_defs;
    auto &t = karven_tdhea;
    auto &c = karven_coord;
    auto is = [&](std::string_view letters) { return k.substr(0, letters.size()) == letters; };
    const std::string_view whole = k.substr(0, static_cast<std::size_t>(std::clamp(d.lw, 0, 128)));

    if (is("ALI")) set_alignment(line, status);
    else if (is("ANG")) set_angle(line, status);
    else if (whole == "AS") set_as(line, status);
    else if (is("BEA")) set_real(line, "optnSet: beamSeparation not defined", karven_sr.beamsepas, status);
    else if (is("BLA")) set_blanking(line, status);
    else if (is("CHE")) {
        std::int32_t v = 0;
        if (set_read_int(line, 2, v, status)) karven_verbose.checklevel = v;
    } else if (is("COL")) set_columns(line, status);
    else if (is("COO")) misetcoor(line, status);
    else if (is("DAT")) {
        if (set_missing("optnSet: dataFormat name missing", status)) return;
        std::string name;
        int length = 0;
        if (!set_read_text(line, 2, name, length, status)) return;
        if (name == "TOVA") {
            t.tovadata = true;
        } else {
            mimessage3("optnSet: Unknown data dataFormat " + name);
            status = 1;
        }
    } else if (is("ELE")) {
        set_bounded(line, "optnSet: ELEVATION value not defined", [](double v) { return v > 0.0 && v < 90.0; },
                    "optnSet: Only values 0<elev<90 !", t.elstartd, status);
    } else if (is("EPO")) set_epoch(line, status);
    else if (is("EXP")) {
        set_bounded(line, "optnSet: EXPIRATION time interval not defined", [](double v) { return v > 0.0; },
                    "optnSet: EXPIRATION time interval must be > 0", karven_exppar.exptrppd, status);
    } else if (is("FF")) set_ff(line, status);
    else if (is("FLA")) set_flags(line, status);
    else if (is("FRE")) set_frequency(line, false, status);
    else if (is("FEB")) set_name20(line, "optnSet: feBand name missing", status);
    else if (is("FRO") || is("REC")) set_name20(line, "optnSet: FRONTEND name missing", status);
    else if (is("GRI")) set_grided(status);
    else if (is("HEA")) set_header(line, status);
    else if (is("HPB") || is("RES") || is("SEE")) misetres(line, status);
    else if (is("HYS")) {
        double v = 0.0;
        if (!set_read_real(line, 2, v, status)) return;
        if (v >= tiny && v <= 1e38) {
            t.hysteresiss = v;
            karven_free_message({"optnSet: HYTHERESIS set to", v});
        } else {
            karven_free_message({"optnSet: Possible values: > 0 and <", 1e38});
            status = 999;
        }
    } else if (is("JUL") || is("JD")) {
        set_bounded(line, "optnSet: Julian Date value missing", [](double v) { return v > 0.0; },
                    "optnSet: Only values > 0 for JD !", c.jdobs, status);
    } else if (is("LAM") || is("WAV")) set_frequency(line, true, status);
    else if (is("LIM")) mioptnlim(line, status);
    else if (is("LEF")) set_edge(line, true, status);
    else if (is("RIG")) set_edge(line, false, status);
    else if (is("LIS") || is("INL")) {
        if (set_missing("optnSet: SET inList what ?!", status)) return;
        std::string w;
        if (!set_read_key(line, 2, w, status)) return;
        if (w.starts_with("SOR")) {
            d.sortinlist = false;
        } else {
            mimessage3("optnSet: SET inList " + w + " ?");
            status = 1;
        }
    } else if (is("LST") || is("ST")) set_lst(line, status);
    else if (is("MAS")) set_mask(line, status);
    else if (is("NDA")) set_ndata(line, status);
    else if (is("NRP")) set_nrps(line, false, status);
    else if (is("NUR")) set_nrps(line, true, status);
    else if (is("OF")) set_off_on(line, false, status);
    else if (is("ON")) set_off_on(line, true, status);
    else if (is("PLA")) set_planes(line, status);
    else if (is("PLO")) set_plot(line, k, status);
    else if (is("POS")) misetproj_args(line, 1, status);
    else if (is("RGD")) {
        d.irg = 1;
        karven_reaopt.nrfin = 4;
    } else if (is("RG_") || is("RGV")) set_rgvalue(line, status);
    else if (is("ROT")) {
        double v = 0.0;
        if (!set_read_real(line, 2, v, status)) return;
        t.rotcoord = v;
        t.rotcoorod = v;
        t.rotchopd = -v;
        if (d.narg >= 3) {
            double chop = 0.0;
            if (set_read_real(line, 3, chop, status)) t.rotchopd = chop;
        }
    } else if (is("ROW")) set_rows(line, status);
    else if (is("SCAN_D") || is("SCAND")) set_scan_date(line, status);
    else if (is("SCAN_N") || is("SCANN")) set_scan_name(line, status);
    else if (is("SKE")) set_real(line, "optnSet: SKEW value missing", t.skew, status);
    else if (is("SYS")) set_system(line, status);
    else if (is("TEL") || is("OBS")) set_telescope(line, status);
    else if (is("TIT")) mititle(line, status);
    else if (is("TYP")) set_type(line, status);
    else if (is("PRI") || is("USE")) misetu(line, status);
    else if (is("VER")) {
        std::int32_t v = 0;
        if (set_read_int(line, 2, v, status)) karven_verbose.verboselevel = v;
    } else if (is("VIN")) set_increment(line, 'V', status);
    else if (is("XIN")) set_increment(line, 'X', status);
    else if (is("YIN")) set_increment(line, 'Y', status);
    else if (is("ZPM")) set_real(line, "optnSet: zpMAG not defined", t.magzp, status);
    else {
        mimessage3("optnSet: Can't set " + std::string(whole));
        status = 1;
    }
}

} // namespace

void mioptnset(const std::string &line, int &status) {
    auto &d = karven_defs;
    if (d.narg < 1) {
        mimessage3("optnSet: SET what ?");
        status = 1;
        return;
    }
    int kind = 0, error = 0;
    michkzunset(line, kind, error, static_cast<int>(line.size()));
    if (error != 0) {
        status = error;
        return;
    }
    if (kind == 2 || kind == 3) return;
    d.iarg = 1;
    if (!karven_read_word(line, 1, status)) return;
    const std::string key(d.word.view());
    set_keyword(line, key, status);
}
