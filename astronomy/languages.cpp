// The astronomy package's languages: STELO\ and the five set-up languages.
#include "astronomy/languages.h"

#include <cstdio>

#include "astronomy/handlers.h"
#include "astronomy/package.h"
#include "astronomy/state.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/languages.h"
#include "system/message.h"

namespace {

std::vector<std::string> words(std::initializer_list<const char *> list) { return {list.begin(), list.end()}; }

void command_echo(std::string_view language, const std::string &line) { stelo_message(seve.c, language, line); }

// The observatory error of the set-up languages.
bool wrong_observatory(std::string_view routine, std::string_view wanted, std::string_view separator,
                       bool &error) {
    const std::string_view name = ast_get(ast_stelo.obsname);
    if (name == wanted) return false;
    stelo_message(seve.e, routine,
                  "Command invalid with current observatory" + std::string(separator) + " " + std::string(name));
    error = true;
    return true;
}

// PLOT of SVKI\ and ALMA\: the old generation receivers have no set-up plot.
void setup_plot(std::string_view routine, const std::string &line, bool &error) {
    if (ast_line.plot_mode > 9 || ast_line.svki_year > 2005) {
        svki_plot(line, error);
        return;
    }
    stelo_message(seve.i, routine, "Command invalid in this context");
    stelo_message(seve.i, routine, "You have selected the old  generation receivers");
    error = true;
}

struct dispatch_row {
    std::string_view command;
    stelo_handler handler;
};

bool dispatch(std::initializer_list<dispatch_row> table, std::string_view command, const std::string &line,
              bool &error) {
    for (const auto &row : table)
        if (row.command == command) {
            row.handler(line, error);
            return true;
        }
    return false;
}

// Planner languages: the observatory and the planner mode must match.
bool ulmor_refused(std::string_view routine, std::string_view mode, bool &error) {
    if (wrong_observatory(routine, "ULMOR", ":", error)) return true;
    const std::string_view current = ast_get(ast_line.ulmor_mode);
    if (current == mode) return false;
    stelo_message(seve.e, routine, "Command invalid with current ULMOR mode: " + std::string(current));
    error = true;
    return true;
}

} // namespace

const std::vector<std::string> &stelo_vocabulary() {
    static const auto v = words(
        {" ATMOSPHERE", "/PRINT", "/FREQUENCIES", " CATALOG", "/DURMONT", "/ALTERNATE", "/LINE", "/SOURCE",
         " CONVERT", "/ALTERNATE", "/J2000", "/B1950", "/PRECESSION", "/OBSINP", "/GALACTIC", "/FLUX", "/NAME",
         "/INPUT", " CONSTELL", "/DRAW", "/NAME", "/BOUNDARIES", " FRAME", " HORIZON", "/SOURCE", "/PLANET",
         "/ALTERNATE", "/AIRMASSES", "/PROJECT", "/FLUX", "/NIGHT_MARKS", "/ELEVATION", " HEADER", " OBSERVATORY",
         " PLANET", "/DRAW", "/EPHEMERIS", "/QUIET", "/BEAM", "/NOCLIP", " SET", " SHOW", " SOURCE", "/DRAW",
         "/ALTERNATE", "/FLUX", "/SUN", "/PRINT", "/CURSOR", "/QUIET", "/VARIABLE", "/NOCLIP", "/RESET",
         "/DOPPLER", " TIME", "/UT1", "/TDT", "/NODRAW", "/ZONE", " UV_DOPPLER", " UV_TRACKS", "/FRAME",
         "/HOUR_ANGLE", "/TABLE", "/HORIZON", "/INTEGRATION", "/STATIONS", "/SIZES", "/OFFSET", "/WEIGHT"});
    return v;
}

const std::vector<std::string> &svki_vocabulary() {
    static const auto v = words({" LINE", "/MOLECULES", "/SPECTRAL", "/WIDTH", "/IF_LIMITS", "/BEST", "/AUTO",
                                 "/VLBI", "/RECEIVER", "/FIXED_FREQ", "/ONGRID", " PLOT", "/LIMITS", "/MOLECULES",
                                 "/WIDTH", "/ATMOSPHERE", "/SPURIOUS", " NARROW_INPU", "/RECEIVER", " PRINT",
                                 " SPECTRAL", "/NARROW_INPU", "/BAND", "/RECEIVER", "/RF", " BROMA", "/RECEIVER"});
    return v;
}

const std::vector<std::string> &ulmoroffline_vocabulary() {
    static const auto v = words({" BASEBANDS", "/RESET", " LIST", "/CONFLICT", "/INDEX", " NEWVEL", "/FIXED_FREQ",
                                 "/SETUP", "/LINES", "/TRACKSH", " PLOT", "/RECEIVER", "/PROPOSAL", "/LINES",
                                 " PROPOSAL", "/FILE", "/TIME", " RESET", " SETUP", "/FILE", " SPW", "/RANGE",
                                 "/FREQUENCY", "/CHUNK", "/LABEL", " TSYS", "/CONTINUUM", " TUNING", "/ZOOM",
                                 "/PAGEWIDTH", "/FIXED_FREQ", "/INFO"});
    return v;
}

const std::vector<std::string> &ulmoronline_vocabulary() {
    static const auto v = words({" BASEBANDS", "/RECEIVER", " LINE", "/RECEIVER", " PROPOSAL", "/FILE", " SHOW",
                                 "/PLOT", " SPW", "/RANGE", "/FREQUENCY", "/CHUNK", "/LABEL", "/BASEBAND",
                                 "/RECEIVER"});
    return v;
}

const std::vector<std::string> &alma_vocabulary() {
    static const auto v = words({" PLOT", "/LIMITS", "/MOLECULES", "/WIDTH", "/ATMOSPHERE", "/SPURIOUS",
                                 " FREQUENCY", " BASEBAND", " SPWINDOW", "/BASEBAND/", "/POLAR", "/USE", "/RESET",
                                 "/RESTRICT"});
    return v;
}

const std::vector<std::string> &kolm_vocabulary() {
    static const auto v = words(
        {"/SPURIOUS", " BACKEND", " OSKA", "/ZOOM", "/PAGEWIDTH", "/INFO", " BASEBANDS", "/SINGLEPOLAR"});
    return v;
}

bool stelo_plot_error() {
    // The plotting library's pending error is read here once its kernel is
    // part of the build; until then no plotting call can leave one.
    return false;
}

void load_stelo(std::string_view mode) {
    stelo_plot_error();
    ast_stelo.freq = 100.0;
    ast_stelo.library_mode = mode == "LIBRARY";
    const auto begin = [](std::string_view name, std::string_view help, const std::vector<std::string> &v,
                          std::string_view version, zib_run_routine run) {
        zib_begin(name, help, static_cast<int>(v.size()), v, version, run, stelo_plot_error);
    };
    if (ast_stelo.library_mode) {
        begin("STELO", "ZUN_HELP_STELO", stelo_vocabulary(), " ", run_stelo);
        return;
    }
    begin("STELO", "ZUN_HELP_STELO", stelo_vocabulary(), "3.1    30-Nov-2006 ", run_stelo);
    begin("SVKI", "ZUN_HELP_SVKI", svki_vocabulary(), "1.0   30-Jun-2006", run_svki);
    begin("ULMOROFFLINE", "ZUN_HELP_ULMOROFFLINE", ulmoroffline_vocabulary(), "1.0", run_ulmoroffline);
    begin("ULMORONLINE", "ZUN_HELP_ULMORONLINE", ulmoronline_vocabulary(), "1.0", run_ulmoronline);
    begin("ALMA", "ZUN_HELP_SVKI", alma_vocabulary(), "1.0   30-Jun-2012", run_alma);
    begin("KOLM", "ZUN_HELP_KOLM", kolm_vocabulary(), "1.0   10-Aug-2013", run_40m);
    // The sky plots' marker ("SET MARKER 5 2 0.5") is set with the plotting
    // kernel's command interface once that is part of the build.
}

void run_stelo(const std::string &line, std::string_view command, bool &error) {
    command_echo("STELO", line);
    if (command == "CONVERT") {
        // Options of CONVERT: 1 /ALTERNATE and 5 /OBSINP keep the catalogue
        // conversion; any other one asks for the coordinate conversion.
        bool any = false;
        for (int k : {2, 3, 4, 6, 7, 8, 9}) any = any || zib_present(k, 0);
        (any ? stelo_j2000 : stelo_convert)(line, error);
        return;
    }
    if (dispatch({{"ATMOSPHERE", stelo_atm},
                  {"CATALOG", stelo_catalog},
                  {"CONSTELL", stelo_constell},
                  {"HEADER", stelo_header},
                  {"FRAME", stelo_frame},
                  {"HORIZON", stelo_horizon},
                  {"OBSERVATORY", stelo_observatory_command},
                  {"PLANET", stelo_planet},
                  {"SET", stelo_set_command},
                  {"SHOW", stelo_show},
                  {"SOURCE", stelo_source},
                  {"TIME", stelo_time},
                  {"UV_TRACKS", stelo_uv},
                  {"UV_DOPPLER", stelo_uv_doppler}},
                 command, line, error))
        return;
    char name[13];
    std::snprintf(name, sizeof name, "%-12.12s", std::string(command).c_str());
    stelo_message(seve.e, "RUN_STELO", std::string("Unimplemented command ") + name);
    error = true;
}

void run_svki(const std::string &line, std::string_view command, bool &error) {
    command_echo("SVKI", line);
    if (wrong_observatory("SVKI", "SARV", "", error)) return;
    if (command == "PLOT") {
        setup_plot("SVKI", line, error);
        return;
    }
    if (ast_line.svki_year <= 2005) {
        char year[16];
        std::snprintf(year, sizeof year, "%4d", ast_line.svki_year);
        stelo_message(seve.i, "SVKI", std::string("Using SVKI status as of ") + year);
        if (command == "LINE") (zib_present(6, 0) ? line_auto : stelo_line)(line, error);
        else stelo_message(seve.i, "SVKI", "Command invalid in this context");
        return;
    }
    dispatch({{"LINE", svki_line},
              {"NARROW_INPU", svki_narrow},
              {"PRINT", svki_print},
              {"SPECTRAL", svki_spectral},
              {"BROMA", svki_broma}},
             command, line, error);
}

void run_alma(const std::string &line, std::string_view command, bool &error) {
    command_echo("ALMA", line);
    if (wrong_observatory("ALMA", "ALMA", "", error)) return;
    if (command == "PLOT") {
        setup_plot("ALMA", line, error);
        return;
    }
    dispatch({{"FREQUENCY", alma_line}, {"BASEBAND", alma_baseband}, {"SPWINDOW", alma_spectral}}, command, line,
             error);
}

void run_40m(const std::string &line, std::string_view command, bool &error) {
    command_echo("40M ", line);
    if (wrong_observatory("40M ", "DURMONT", "", error)) return;
    dispatch({{"BACKEND", kolm_backend}, {"OSKA", kolm_oska}, {"BASEBANDS", stelo_baseband}}, command, line,
             error);
}

void run_ulmoroffline(const std::string &line, std::string_view command, bool &error) {
    command_echo("ULMOROFFLINE", line);
    if (ulmor_refused("ULMOROFFLINE", "OFFLINE", error)) return;
    if (command == "PROPOSAL" || command == "SETUP") {
        ulmor_setup_file(command, line, command == "SETUP", error);
        return;
    }
    dispatch({{"BASEBANDS", stelo_baseband},
              {"LIST", ulmor_list},
              {"NEWVEL", ulmor_changevelo},
              {"PLOT", ulmor_plot},
              {"RESET", ulmor_reset},
              {"SPW", ulmor_spw},
              {"TSYS", ulmor_tsys},
              {"TUNING", rec_ulmor}},
             command, line, error);
}

void run_ulmoronline(const std::string &line, std::string_view command, bool &error) {
    command_echo("ULMORONLINE", line);
    if (ulmor_refused("ULMORONLINE", "ONLINE", error)) return;
    if (command == "PROPOSAL") {
        ulmor_setup_file(command, line, false, error);
        return;
    }
    dispatch({{"BASEBANDS", stelo_baseband},
              {"LINE", rec_ulmor_online},
              {"SHOW", ulmor_show_online},
              {"SPW", ulmor_spw_online}},
             command, line, error);
}

void stelo_exec(std::string_view text, bool &error) {
    std::string line(text.substr(0, std::min<std::size_t>(text.size(), 255)));
    int length = static_cast<int>(line.find_last_not_of(' ') + 1);
    line.resize(static_cast<std::size_t>(length));
    const std::string typed = line;
    const auto fail = [&](std::string_view what) {
        stelo_message(seve.f, "STELO_EXEC", what);
        stelo_message(seve.f, "STELO_EXEC", typed);
        error = true;
    };
    zib_format(line, length);
    std::string command;
    bool failed = false;
    zib_analyse(command, line, length, failed);
    if (failed) return fail("Error Interpreting Line");
    std::string language = zib_lang();
    language.erase(language.find_last_not_of(' ') + 1);
    if (language != "STELO") return fail("Language Mismatch Line");
    run_stelo(line, command, failed);
    if (failed) fail("Error Executing Line");
}
