// STELO\SET and STELO\SHOW.
#include <array>
#include <cstdio>
#include <string_view>

#include "astronomy/handlers.h"
#include "astronomy/package.h"
#include "astronomy/settings.h"
#include "astronomy/state.h"
#include "astronomy/time.h"
#include "atmosphere/atm.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/dispatch.h"
#include "system/keyword.h"
#include "system/message.h"
#include "system/text.h"

frequency_axis_record frequency_axis_globals;
plot_molecules_record plot_molecules_globals;

namespace {

constexpr std::string_view set_routine = "STELO_SET";
constexpr std::array<std::string_view, 7> set_keywords = {"DUT1", "DTDT", "AZIMUTH", "NAME",
                                                          "ATM",  "LINES", "FREQUENCY"};
constexpr std::array<std::string_view, 10> show_keywords = {"DUT1", "DTDT", "AZIMUTH", "NAME",  "ATM",
                                                            "LINES", "FREQUENCY", "ALL", "TIME", "OBSERVATORY"};
constexpr std::array<std::string_view, 11> axis_names = {"DEFAULT", "REST",   "RF",     "LSR",   "IF1",  "IF2",
                                                         "CHUNKS",  "IMREST", "IMRF",   "IMLSR", "NULL"};

std::string fixed(double value, const char *format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void set_error(std::string_view text, bool &error) {
    stelo_message(seve.e, set_routine, text);
    error = true;
}

// The keyword of argument k, matched against a list; empty on failure.
std::string keyword(const std::string &line, int k, std::span<const std::string_view> list, bool &error) {
    std::string word, full;
    int length = 0, index = 0;
    zib_ke(line, 0, k, word, length, true, error);
    if (error) return {};
    if (word == "?") {
        zib_ambigs_list(set_routine, seve.i, "Choices are:", list);
        error = true;
        return {};
    }
    zib_ambigs_sub(set_routine, word, full, index, list, error);
    if (index == 0) {
        set_error("Keyword " + word + " not understood", error);
        return {};
    }
    return error ? std::string() : full;
}

void result(std::string_view text) { stelo_message(seve.r, "SHOW", text); }

void show_time(bool &error) {
    const auto &s = ast_stelo;
    std::string u, u1, t;
    jdate_to_datetime(s.jnow_utc, u, error);
    jdate_to_datetime(s.jnow_ut1, u1, error);
    jdate_to_datetime(s.jnow_tdt, t, error);
    if (error) return;
    result("UTC : " + u);
    result("UT1 : " + u1 + " D_UT1 : " + fixed(s.d_ut1, "%.3f"));
    result("TDT : " + t + " D_TDT : " + fixed(s.d_tdt, "%.3f"));
    result(" Julian date : " + fixed(s.jnow_tdt, "%16.2f"));
    std::string lst;
    rad2sexa(s.lst, 24, lst, 16, 4, true);
    while (!lst.empty() && lst.back() == ' ') lst.pop_back();
    result("LST :             " + lst);
}

void show_observatory(bool &error) {
    const auto &s = ast_stelo;
    std::string lon, lat;
    deg2sexa(s.lonlat[0], 360, lon, 14, 3);
    deg2sexa(s.lonlat[1], 360, lat, 14, 3);
    result("");
    result(" OBS :    " + std::string(ast_get(s.obsname)) + "   " + lon + "   " + lat);
    result(" Alt.:    " + fixed(s.altitude, "%5.3f") + " km     Sun Avoidance:   " + fixed(s.slimit, "%5.1f") +
           " deg.");
    if (ast_get(s.obsname) != "ULMOR") return;
    const std::string_view mode = ast_get(ast_line.ulmor_mode);
    if (mode == "ONLINE") result(" ONLINE MODE: OBS-like syntax for frequency setups");
    else if (mode == "OFFLINE") result(" OFFLINE MODE: STELO syntax for frequency setups");
    else {
        stelo_message(seve.e, "SHOW", "ULMOR MODE not understood");
        error = true;
    }
}

} // namespace

void stelo_set_command(const std::string &line, bool &error) {
    error = false;
    std::string word;
    int length = 0;
    zib_ke(line, 0, 1, word, length, true, error);
    if (error) return;
    std::string full;
    int index = 0;
    if (word == "?") {
        zib_ambigs_list(set_routine, seve.i, "Choices are:", set_keywords);
        return;
    }
    bool unknown = false;
    zib_ambigs_sub(set_routine, word, full, index, set_keywords, unknown);
    if (unknown && index != 0) { // ambiguous: listed by the matcher
        error = true;
        return;
    }
    auto &s = ast_stelo;
    if (index == 0) {
        // A keyword of the plotting library's SET.
        const std::size_t slash = line.find('\\');
        std::string plot = "KURVO1" + line.substr(slash == std::string::npos ? 0 : slash);
        if (slash == std::string::npos) plot = "KURVO1\\" + line;
        exec_command(plot, error);
        return;
    }
    if (full == "DUT1" || full == "DTDT") {
        // The offsets are given as 4-byte reals: SET DUT1 0.9 is within the limit.
        float value = 0.0f;
        zib_r4(line, 0, 2, value, true, error);
        if (error) return;
        const double v = value;
        const bool dut1 = full == "DUT1";
        const bool ok = dut1 ? (v >= -0.8999999761581421 && v <= 0.8999999761581421) : (v >= 0.0 && v <= 100.0);
        if (!ok) return set_error("Invalid value " + fixed(v, "%g"), error);
        (dut1 ? s.d_ut1 : s.d_tdt) = v;
        stelo_message(seve.i, set_routine, std::string(dut1 ? "D_UT1 set to " : "D_TDT set to ") + fixed(v, "%.3f"));
    } else if (full == "AZIMUTH") {
        std::string ref;
        zib_ke(line, 0, 2, ref, length, true, error);
        if (error) return;
        ref = ref.substr(0, 2);
        if (ref.empty() || (ref[0] != 'S' && ref[0] != 'N'))
            return set_error("Invalid Azimuth reference " + ref, error);
        s.azref = ref[0];
    } else if (full == "NAME") {
        std::string arg;
        zib_ke(line, 0, 2, arg, length, true, error);
        if (error) return;
        if (arg == "*") s.name_out = 0;
        else if (arg.rfind("AL", 0) == 0) s.name_out = -1;
        else {
            std::int32_t n = 0;
            zib_i4(line, 0, 2, n, true, error);
            if (error) return;
            s.name_out = n;
        }
    } else if (full == "ATM") {
        std::string version;
        zib_ke(line, 0, 2, version, 12, length, true, error);
        if (error) return;
        atm_setup(version, error);
    } else if (full == "LINES") {
        stelo_set_lines(line, plot_molecules_globals.molecules, error);
    } else {
        stelo_set_frequency(line, frequency_axis_globals.freq_axis, error);
    }
}

void stelo_set_lines(const std::string &line, molecules_record &molecules, bool &error) {
    static constexpr std::array<std::string_view, 5> modes = {"ON", "OFF", "GAUSS", "BOXCAR", "MARKER"};
    const std::string mode = keyword(line, 2, modes, error);
    if (error) return;
    const int n = zib_narg(0);
    if (mode == "GAUSS" || mode == "BOXCAR") {
        if (n > 3) return set_error("Too many arguments", error);
        double width = 0.0;
        zib_r8(line, 0, 3, width, true, error);
        if (error) return;
        molecules = {molecules.catalog, true, mode, width};
        return;
    }
    if (n > 2) return set_error("Too many arguments", error);
    if (mode == "MARKER") molecules = {molecules.catalog, true, "BOXCAR", 0.0};
    else molecules.display = mode == "ON";
}

void stelo_set_frequency(const std::string &line, std::array<std::string, 2> &freq_axis, bool &error) {
    const int n = zib_narg(0);
    if (n == 0 || n > 3) return set_error("Wrong number of arguments", error);
    if (n == 1) {
        stelo_message(seve.i, set_routine, "Current frequency axis are:");
        stelo_message(seve.r, set_routine, "Main (lower) axis: " + freq_axis[0]);
        stelo_message(seve.r, set_routine, "Secondary (upper) axis: " + freq_axis[1]);
        return;
    }
    const std::string main = keyword(line, 2, axis_names, error);
    if (error) return;
    if (main != "DEFAULT" && main != "REST" && main != "RF" && main != "LSR") {
        char field[16];
        std::snprintf(field, sizeof field, "%-12s", main.c_str());
        set_error(std::string(field) + " Axis cannot be selected as main axis", error);
        stelo_message(seve.i, set_routine, "Possible choices are: REST RF LSR");
        return;
    }
    if (ast_get(ast_stelo.obsname) == "ULMOR" && ast_get(ast_line.ulmor_mode) == "ONLINE" && main != "REST") {
        set_error("MAIN frequency axis must be REST to work with ULMOR ONLINE", error);
        stelo_message(seve.e, set_routine, "SECONDARY frequency is free: SET FREQUENCY REST IF1|IF2|RF|...");
        return;
    }
    if (main == "DEFAULT") {
        freq_axis = {"REST", "NULL"};
        return;
    }
    if (n == 2) {
        freq_axis[0] = main;
        return;
    }
    std::string second = keyword(line, 3, axis_names, error);
    if (error) return;
    const std::string_view obs = ast_get(ast_stelo.obsname);
    if ((obs == "DURMONT" || obs == "KOLMDURMONT") && second == "IF2") {
        stelo_message(seve.w, set_routine, "IF2 frequencies not available for KOLM instruments");
        second = "NULL";
    }
    if (second == "DEFAULT") second = "NULL";
    freq_axis = {main, second};
}

void stelo_show(const std::string &line, bool &error) {
    error = false;
    std::string item = "ALL";
    if (zib_narg(0) >= 1) {
        std::string word;
        int length = 0, index = 0;
        zib_ke(line, 0, 1, word, length, true, error);
        if (error) return;
        zib_ambigs("SHOW", word, item, index, show_keywords, error);
        if (error) return;
    }
    const auto &s = ast_stelo;
    const bool all = item == "ALL";
    if (all || item == "TIME") show_time(error);
    if (error) return;
    if (all || item == "OBSERVATORY") show_observatory(error);
    if (error) return;
    if (item == "DUT1") result("DUT1 = UT1-UTC = " + fixed(s.d_ut1, "%.8f") + " s");
    if (item == "DTDT") result("DTDT = TDT-UTC = " + fixed(s.d_tdt, "%.8f") + " s");
    if (all || item == "AZIMUTH") result(std::string("Zero azimuth is ") + s.azref);
    if (all || item == "NAME") {
        if (s.name_out == -1) result("Naming convention is ALL (all names displayed)");
        else if (s.name_out == 0) result("Naming convention is *, (i.e. as searched for)");
        else {
            const std::string n = std::to_string(s.name_out);
            result("Naming convention is " + n + " (print name #" + n + ")");
        }
    }
    if (all || item == "ATM") result("ATM version is " + atm_get_version().substr(0, 4));
    if (all || item == "LINES") {
        const auto &m = plot_molecules_globals.molecules;
        if (m.display) {
            result("Molecular lines display is ON");
            result("Line profile: " + m.profile);
            result("Line width: " + fixed(m.width, "%.3f") + " MHz");
        } else {
            result("Molecular lines display is OFF");
        }
    }
    if (all || item == "FREQUENCY") {
        result("Main (lower) frequency axis is " + frequency_axis_globals.freq_axis[0]);
        result("Secondary (upper) frequency axis is " + frequency_axis_globals.freq_axis[1]);
    }
}
