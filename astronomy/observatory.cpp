// STELO\OBSERVATORY and the observatory table.
#include "astronomy/observatory.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "astronomy/handlers.h"
#include "astronomy/package.h"
#include "astronomy/settings.h"
#include "astronomy/state.h"
#include "astronomy/time_state.h"
#include "imageio/wcs/wcs_observatory.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/message.h"

namespace {

constexpr std::string_view routine = "OBSERVATORY";
constexpr std::array<std::string_view, 38> names = {
    "SARV",     "SVKI",     "ULMOR",    "KOLMDURMONT", "DURMONT", "40M",     "ACA",     "ALMA",
    "APEX",     "ATF",      "CARMA",    "CSO",         "EFFELSBERG", "FAST", "FCRAO",   "GBT",
    "GI2T",     "HAYSTACK", "HHT",      "IOTA",        "JCMT",    "KITTPEAK", "KOSMA",  "LASILLA",
    "MAUNAKEA", "MEDICINA", "NRO",      "NOBEYAMA",    "PARANAL", "PTI",     "SEST",    "SMA",
    "SMT",      "TRAO",     "VLA",      "VLT",         "WESTFORD", "YEBES"};

void info(std::string_view text) { stelo_message(seve.i, routine, text); }
void fail(std::string_view text, bool &error) {
    stelo_message(seve.e, routine, text);
    error = true;
}
void run_all(std::initializer_list<const char *> lines) {
    for (const char *l : lines) {
        bool ignored = false;
        exec_string(l, ignored);
    }
}

// A status word matched against a list; empty and error when it matches none.
std::string match(std::string_view word, std::span<const std::string_view> list, bool &error) {
    std::string full;
    int index = 0;
    bool failed = false;
    zib_ambigs_sub(routine, word, full, index, list, failed);
    if (failed || index == 0) {
        error = true;
        return {};
    }
    return full;
}

void svki_status(const std::string &line, bool &error) {
    static constexpr std::array<std::string_view, 7> years = {"1995", "2000", "2006", "2010", "2013", "2015", "NOW"};
    if (zib_narg(0) > 2) return fail("Too many arguments for this observatory", error);
    std::string word = "2015";
    int length = 0;
    zib_ke(line, 0, 2, word, length, false, error);
    if (error) return;
    bool unmatched = false;
    std::string year = match(word, years, unmatched);
    if (unmatched) {
        fail("Keyword " + word + " not understood", error);
        zib_ambigs_list(routine, seve.e, "Choices for SVKI are:", years);
        stelo_message(seve.e, routine, "You might be looking for ULMOR Versions. Try:");
        stelo_message(seve.e, routine, "OBSERVATORY ULMOR Version");
        return;
    }
    if (year == "NOW") year = "2015";
    ast_line.svki_year = year[0] == '1' ? (year == "1995" ? 1995 : 2000) : 2000 + std::atoi(year.c_str() + 2);
    info("SVKI status is set to year " + year);
    const auto r = [](const char *t) { stelo_message(seve.r, routine, t); };
    const int y = ast_line.svki_year;
    if (y <= 2000) {
        r("   >> Old generation receivers");
        r(y == 1995 ? "   >> Usable IF = 100-600 MHz" : "   >> Usable IF = 100-680 MHz");
    } else {
        r("   >> New generation receivers (2006-2017)");
        if (y == 2010) r("   >> New LO system (2010)");
        if (y >= 2013) r("   >> New LO system (2010) with 2013 update");
        if (y == 2015) r("   >> Tuning optimized on a grid of LO frequencies");
    }
    run_all({"ZIB  KOLM\\ OFF", "ZIB  ALMA\\ OFF", "ZIB  ULMOROFFLINE\\ OFF", "ZIB  ULMORONLINE\\ OFF",
             "ZIB  SVKI\\ ON", "ZIB  PRIO 1 SVKI"});
    ast_put(ast_stelo.obsname, "SARV");
}

void ulmor_status(const std::string &line, std::string_view previous, bool &error) {
    static constexpr std::array<std::string_view, 1> versions = {"2017"};
    static constexpr std::array<std::string_view, 2> modes = {"OFFLINE", "ONLINE"};
    ast_line.svki_year = 2017;
    ast_put(ast_line.ulmor_mode, "OFFLINE");
    const int n = zib_narg(0);
    if (n > 3) return fail("Too many arguments. Aborted", error);
    bool version_found = false, mode_found = false;
    for (int k = 2; k <= n; ++k) {
        std::string word;
        int length = 0;
        zib_ke(line, 0, k, word, length, true, error);
        if (error) return;
        bool unmatched = false;
        const std::string version = match(word, versions, unmatched);
        if (!unmatched) {
            if (version_found) return fail("ULMOR VERSION already found !", error);
            version_found = true;
            continue;
        }
        unmatched = false;
        const std::string mode = match(word, modes, unmatched);
        if (!unmatched) {
            if (mode_found) return fail("ULMOR MODE already found !", error);
            mode_found = true;
            ast_put(ast_line.ulmor_mode, mode);
            continue;
        }
        fail("Keyword " + word + " not understood", error);
        zib_ambigs_list(routine, seve.e, "Choices for ULMOR are:", versions);
        stelo_message(seve.e, routine, "You might be looking for SVKI Versions ? Try:");
        stelo_message(seve.e, routine, "OBSERVATORY SVKI Version");
        return;
    }
    info("ULMOR status is set to year 2017");
    stelo_message(seve.r, routine, "   >> ULMOR receivers with Corvax backend");
    run_all({"ZIB  KOLM\\ OFF", "ZIB  ALMA\\ OFF", "ZIB  SVKI\\ OFF"});
    if (ast_get(ast_line.ulmor_mode) == "ONLINE") {
        info("Selecting ONLINE (i.e. OBS-like) language");
        if (frequency_axis_globals.freq_axis[0] != "REST") {
            fail("Main frequency axis must be REST to work with ULMOR ONLINE", error);
            fail("Please type SET FREQUENCY REST [IF1,IF2,...] and try again", error);
            return;
        }
        run_all({"ZIB  ULMOROFFLINE\\ OFF", "ZIB  ULMORONLINE\\ ON", "ZIB  PRIO 1 ULMORONLINE"});
    } else {
        run_all({"ZIB  ULMORONLINE\\ OFF", "ZIB  ULMOROFFLINE\\ ON", "ZIB  PRIO 1 ULMOROFFLINE"});
    }
    if (previous != "ULMOR") ulmor_reset_setup(true, error);
}

void alma_status(const std::string &line, bool &error) {
    static constexpr std::array<std::string_view, 1> full = {"FULL"};
    if (zib_narg(0) > 2) return fail("Too many arguments for this observatory", error);
    std::string word = "FULL";
    int length = 0;
    zib_ke(line, 0, 2, word, length, false, error);
    if (error) return;
    int cycle = 666;
    bool unmatched = false;
    match(word, full, unmatched);
    if (!unmatched) {
        info("Using Full ALMA capabilities");
    } else {
        bool bad = false;
        std::int32_t value = 0;
        zib_i4(line, 0, 2, value, true, bad);
        if (bad) return fail("Problem with Cycle", error);
        if (value < 0) return fail("ALMA Cycles start with 0", error);
        info("Found ALMA cycle " + std::to_string(value));
        cycle = value;
    }
    ast_line.alma_cycle = cycle;
    if (cycle == 666) {
        info("Using FULL ALMA capabilities");
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "Using ALMA Cycle %2d capabilities", cycle);
        info(text);
    }
    run_all({"ZIB  SVKI\\ OFF", "ZIB  KOLM\\ OFF", "ZIB  ULMOROFFLINE\\ OFF", "ZIB  ULMORONLINE\\ OFF",
             "ZIB  ALMA\\ ON", "ZIB  PRIO 1 ALMA"});
}

void single_dish_status(std::string_view previous, bool &error) {
    if (zib_narg(0) > 1) return fail("Too many arguments. Aborted", error);
    run_all({"ZIB  SVKI\\ OFF", "ZIB  ALMA\\ OFF", "ZIB  ULMOROFFLINE\\ OFF", "ZIB  ULMORONLINE\\ OFF",
             "ZIB  KOLM\\ ON", "ZIB  PRIO 1 KOLM"});
    ast_put(ast_stelo.obsname, "DURMONT");
    if (previous != "KOLMDURMONT" && previous != "DURMONT") kolm_reset_oska(true, error);
}

} // namespace

void stelo_observatory_byname(std::string_view name, bool &error) {
    auto &s = ast_stelo;
    s.freq = 100.0;
    float diameter = 0.0f;
    double lonlat[2] = {s.lonlat[0], s.lonlat[1]};
    qwcs_observatory_parameters(name, lonlat, s.altitude, s.slimit, diameter, error);
    if (error) return;
    s.lonlat = {lonlat[0], lonlat[1]};
    const std::string key = (std::string(name) + "    ").substr(0, 4);
    if (key == "PARA" || key == "VLT " || key == "VLTI") {
        s.freq = 299792.458;
        info("Frequency set to 299.792458 THz = 1 micron");
    } else if (key == "IOTA") {
        s.freq = 187370.286;
        info("Frequency set to 187.370286 THz = 1.6 micron");
    } else if (key == "PTI ") {
        s.freq = 136269.299;
        info("Frequency set to 136.269299 THz = 2.2 micron");
    } else if (key == "GI2T") {
        s.freq = 499653.8397;
        info("Frequency set to 500 THz = 0.6 micron");
    }
}

void stelo_observatory_bychcoords(std::string_view longitude, std::string_view latitude, double altitude,
                                  double sun_limit, bool &error) {
    double lon = 0.0, lat = 0.0;
    zib_sexa(longitude, static_cast<int>(longitude.size()), lon, error);
    if (error) return;
    zib_sexa(latitude, static_cast<int>(latitude.size()), lat, error);
    if (error) return;
    stelo_observatory_byr8coords(lon, lat, altitude, sun_limit, error);
}

void stelo_observatory_byr8coords(double longitude, double latitude, double altitude, double sun_limit,
                                  bool &error) {
    if (std::abs(latitude) > 90.0) return fail("Latitude must be < 90 degrees", error);
    auto &s = ast_stelo;
    s.slimit = sun_limit;
    s.lonlat = {longitude, latitude};
    s.altitude = altitude;
    ast_put(s.obsname, "User defined");
    double xyz[3];
    qwcs_lonlat2geo(longitude, latitude, altitude, xyz);
    char text[96];
    std::snprintf(text, sizeof text, "XYZ %.6f %.6f %.6f", xyz[0], xyz[1], xyz[2]);
    info(text);
}

void do_tele_beam(double &beam, double user_beam, double frequency, std::string_view name) {
    if (user_beam != 0.0) {
        beam = user_beam;
        return;
    }
    struct row {
        std::string_view key;
        double factor;
    };
    static constexpr row rows[] = {{"ALMA", 70},    {"ACA ", 120}, {"ATF ", 70},  {"CARM", 80.76923076923077},
                                   {"CSO ", 80.76923076923077},   {"FCRA", 60}, {"JCMT", 56},
                                   {"KITT", 70},    {"SEST", 56},  {"SMA ", 140}, {"SMT ", 84},
                                   {"OVRO", 80.76923076923077},   {"45-M", 18.666666666666664},
                                   {"NRO ", 84},    {"BIMA", 137.70491803278688}, {"SARV", 56},
                                   {"SVKI", 56},    {"ULMO", 56}};
    const std::string key = (std::string(name) + "    ").substr(0, 4);
    if (key == "KOLM" || key == "DURM") {
        beam = 2398.0 / frequency;
        return;
    }
    if (key == "EFFE") {
        beam = 22.0 / frequency * 43.0;
        return;
    }
    for (const row &r : rows)
        if (r.key == key) {
            beam = 88.0 / frequency * r.factor;
            return;
        }
    stelo_message(seve.w, "STELO", "No default primary beam available for observatory " + std::string(name));
    beam = 0.0;
}

void nullify_stelo_source(bool &error) {
    auto &s = ast_stelo;
    s.parallactic_angle = 0.0;
    s.soukind = 1;
    if (zib_varexist("STELO%SOURCE")) zib_delvariable("STELO%SOURCE", false, error);
}

void delete_stelo_source(bool &error) {
    if (!zib_varexist("STELO%SOURCE")) {
        stelo_message(seve.w, "SOURCE", "No source defined, nothing to reset");
        return;
    }
    zib_delvariable("STELO%SOURCE", false, error);
    if (!error) stelo_message(seve.d, "SOURCE", "Variable STELO%SOURCE deleted");
}

void stelo_observatory_command(const std::string &line, bool &error) {
    auto &s = ast_stelo;
    const std::string previous(ast_get(s.obsname).substr(0, 12));
    error = false;
    std::string word;
    int length = 0;
    if (zib_narg(0) == 0) {
        if (zib_getlog_ch("ZUN_STELO_OBS", word) != 0)
            return fail("Failure in translation of ZUN_STELO_OBS logical", error);
    } else {
        zib_ke(line, 0, 1, word, 12, length, true, error);
        if (error) return;
    }
    if (word == "?") {
        zib_ambigs_list(routine, seve.i, "Choices are:", names);
        return;
    }
    std::string full;
    int index = 0;
    bool unmatched = false;
    zib_ambigs_sub(routine, word, full, index, names, unmatched);
    if (unmatched && index != 0) { // ambiguous: the candidates are listed
        error = true;
        return;
    }
    if (index == 0) {
        ast_put(s.obsname, "");
        std::string longitude, latitude;
        zib_ch(line, 0, 1, longitude, 24, length, true, error);
        if (error) return;
        zib_ch(line, 0, 2, latitude, 24, length, true, error);
        if (error) return;
        double altitude = 0.0, sun_limit = 30.0;
        zib_r8(line, 0, 3, altitude, true, error);
        if (error) return;
        zib_r8(line, 0, 4, sun_limit, false, error);
        if (error) return;
        stelo_observatory_bychcoords(longitude, latitude, altitude, sun_limit, error);
        if (error) return;
        do_stelo_time(s.jnow_utc, s.d_ut1, s.d_tdt, error);
        return;
    }
    ast_put(s.obsname, full);
    stelo_observatory_byname(full, error);
    if (error) return;
    info("Selected " + full + " observatory");
    if (!s.library_mode) {
        if (full == "ULMOR") ulmor_status(line, previous, error);
        else if (full == "SARV" || full == "SVKI") svki_status(line, error);
        else if (full == "ALMA" || full == "ACA") alma_status(line, error);
        else if (full == "KOLMDURMONT" || full == "DURMONT" || full == "40M") single_dish_status(previous, error);
        if (error) return;
    }
    if (previous != ast_get(s.obsname)) {
        stelo_message(seve.d, routine, "Reset source information");
        stelo_message(seve.d, routine, "Redo Time");
        nullify_stelo_source(error);
        if (error) return;
        delete_stelo_source(error);
        if (error) return;
        do_stelo_time(s.jnow_utc, s.d_ut1, s.d_tdt, error);
    } else {
        stelo_message(seve.d, routine, "Projection matrix already ok");
    }
}
