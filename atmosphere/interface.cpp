// The procedural interface: version choice and dispatch, the settings of
// the 2009 profile and their ATM%MODEL% variables, the printout, the
// package record and the message routines.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "atmosphere/atm.h"
#include "atmosphere/atm1985.h"
#include "atmosphere/atm_data_tables.h"
#include "atmosphere/atm_table.h"
#include "interpreter/master/master.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/keyword.h"
#include "system/message.h"
#include "system/text.h"

namespace {

constexpr std::array<std::string_view, 4> version_words = {"OLD", "NEW", "1985", "2009"};
constexpr std::array<std::string_view, 5> ctypes = {"TROPICAL", "MIDLATSUMMER", "MIDLATWINTER", "SUBARCTICSUMMER",
                                                    "SUBARCTICWINTER"};

int atm_message_id = 0;
int atm_c_message_id = 0;

template <std::size_t N> void put_text(char (&field)[N], std::string_view text) {
    std::memset(field, ' ', N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

template <std::size_t N> std::string_view field_text(const char (&field)[N]) { return {field, N}; }

std::string trimmed(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

atm_version_record initial_version() {
    atm_version_record v;
    put_text(v.version, atm_default_version());
    // The copy of the 2009 side's initial settings, as start-up makes it.
    put_text(v.ctype, "MIDLATSUMMER");
    v.humidity = 1.0f;
    v.wvsh = 2.0f;
    v.tlr = -5.6f;
    v.top = 48.0f;
    v.p_step = 10.0f;
    v.p_step_factor = 1.2f;
    return v;
}

bool is_1985() { return field_text(atm_version.version) == "1985"; }

} // namespace

atm_version_record atm_version = initial_version();

std::string_view atm_default_version() { return atm_tables::catalogues_complete ? "2009" : "1985"; }

std::string atm_catalogue_warning() {
    if (atm_tables::catalogues_complete) return {};
    char text[200];
    std::snprintf(text, sizeof text,
                  "Version 2009: line catalogues incomplete (H2O %d/%d, HDO %d/%d, O3 %d/%d lines), "
                  "opacities approximate",
                  atm_tables::h2o_lines, atm_tables::h2o_total, atm_tables::hdo_lines, atm_tables::hdo_total,
                  atm_tables::o3_lines, atm_tables::o3_total);
    return text;
}

// ---- version choice ------------------------------------------------------------

void atm_setup(std::string_view keyword, bool &error) {
    std::string full;
    int index = 0;
    bool failed = false;
    zib_ambigs("ATM", keyword, full, index, std::span<const std::string_view>(version_words), failed);
    if (failed || index == 0) {
        error = true;
        return;
    }
    const bool old = index == 1 || index == 3;
    put_text(atm_version.version, old ? "1985" : "2009");
    if (!old) {
        const std::string warning = atm_catalogue_warning();
        if (!warning.empty()) atm_message(seve.w, "ATM", warning);
    }
}

std::string atm_get_version() { return std::string(field_text(atm_version.version)); }

void atm_get_version(std::string &version) { version = atm_get_version(); }

// ---- dispatch -------------------------------------------------------------------

void atm_atmosp(float t, float p, float h) {
    bool error = false;
    atm_atmosp_variables_set(error);
    if (error) return;
    if (is_1985()) atm_1985_atmosp(t, p, h);
    else atm_2009_atmosp(t, p, h);
}

void atm_transm_0d(float water, float airmass, float freq, float &temi, float &tatm, float &tauox, float &tauw,
                   float &taut, std::int32_t &ier) {
    if (is_1985()) atm_1985_transm(water, airmass, freq, temi, tatm, tauox, tauw, taut, ier);
    else atm_2009_transm(water, airmass, freq, temi, tatm, tauox, tauw, taut, ier);
}

void atm_transm_1d(float water, float airmass, std::span<const float> freq, std::span<float> temi,
                   std::span<float> tatm, std::span<float> tauox, std::span<float> tauw, std::span<float> taut,
                   std::span<std::int32_t> ier) {
    const std::size_t n = freq.size();
    if (temi.size() != n || tatm.size() != n || tauox.size() != n || tauw.size() != n || taut.size() != n ||
        ier.size() != n) {
        zunout("E-ATM_TRANSM_1D,  Frequency array and output arrays do not match");
        std::fill(ier.begin(), ier.end(), 1);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        atm_transm_0d(water, airmass, freq[i], temi[i], tatm[i], tauox[i], tauw[i], taut[i], ier[i]);
}

void atm_path(float water, float airmass, float freq, float &path, std::int32_t &ier) {
    ier = 0;
    if (is_1985()) atm_1985_path(water, airmass, freq, path, ier);
    else atm_2009_path(water, airmass, freq, path, ier);
}

// ---- settings of the 2009 profile ---------------------------------------------------------

void atm_20xx_atmosp_type(std::int32_t &code, std::string &name, bool direction, bool &error) {
    if (direction) {
        if (code >= 1 && code <= 5) {
            name = std::string(ctypes[static_cast<std::size_t>(code - 1)]);
            name.resize(20, ' ');
            return;
        }
        zunout("E-ATM_ATMOSP,  Unrecognized atmosphere type " + std::to_string(code));
        error = true;
        return;
    }
    code = 0;
    std::string upper = name.substr(0, std::min<std::size_t>(20, name.size()));
    zib_upper(upper);
    upper = trimmed(upper);
    std::string full;
    int index = 0;
    bool failed = false;
    zib_ambigs("ATM_ATMOSP", upper, full, index, std::span<const std::string_view>(ctypes), failed);
    if (failed || index == 0) {
        zunout("E-ATM_ATMOSP,  Unrecognized atmosphere type \"" + trimmed(name) + "\"");
        error = true;
        return;
    }
    code = index;
}

void atm_atmosp_variables_get(bool &error) {
    std::int32_t code = 0;
    auto &v = atm_version;
    atm_2009_atmosp_get(code, v.humidity, v.wvsh, v.tlr, v.top, v.p_step, v.p_step_factor);
    std::string name;
    atm_20xx_atmosp_type(code, name, true, error);
    if (!error) put_text(v.ctype, name);
}

void atm_atmosp_variables_set(bool &error) {
    if (is_1985()) return;
    auto &v = atm_version;
    std::int32_t code = 0;
    std::string name(field_text(v.ctype));
    bool failed = false;
    atm_20xx_atmosp_type(code, name, false, failed);
    if (failed) {
        error = true;
        return;
    }
    atm_2009_atmosp_set(code, v.humidity, v.wvsh, v.tlr, v.top, v.p_step, v.p_step_factor);
}

void atm_atmosp_get(std::string &ctype, float &humidity, float &wvsh, float &tlr, float &top, float &dp,
                    float &dp_factor, bool &error) {
    bool failed = false;
    atm_atmosp_variables_get(failed);
    if (failed) {
        error = true;
        return;
    }
    const auto &v = atm_version;
    ctype = std::string(field_text(v.ctype));
    humidity = v.humidity;
    wvsh = v.wvsh;
    tlr = v.tlr;
    top = v.top;
    dp = v.p_step;
    dp_factor = v.p_step_factor;
}

void atm_atmosp_set(std::string_view ctype, float humidity, float wvsh, float tlr, float top, float dp,
                    float dp_factor, bool &error) {
    auto &v = atm_version;
    put_text(v.ctype, ctype);
    v.humidity = humidity;
    v.wvsh = wvsh;
    v.tlr = tlr;
    v.top = top;
    v.p_step = dp;
    v.p_step_factor = dp_factor;
    atm_atmosp_variables_set(error);
}

void atm_zibvariables(bool &error) {
    auto &v = atm_version;
    zib_defstructure("ATM", true, error);
    if (error) return;
    zib_defstructure("ATM%MODEL", true, error);
    if (error) return;
    zib_defstructure("ATM%MODEL%PROFILE", true, error);
    if (error) return;
    zib_def_char("ATM%MODEL%VERSION", v.version, true, error);
    if (error) return;
    atm_atmosp_variables_get(error);
    if (error) return;
    zib_def_char("ATM%MODEL%PROFILE%TYPE", v.ctype, false, error);
    if (error) return;
    const std::pair<const char *, float *> reals[] = {
        {"ATM%MODEL%PROFILE%HUMIDITY", &v.humidity}, {"ATM%MODEL%PROFILE%WVSH", &v.wvsh},
        {"ATM%MODEL%PROFILE%TLR", &v.tlr},           {"ATM%MODEL%PROFILE%TOP", &v.top},
        {"ATM%MODEL%PROFILE%DP", &v.p_step},         {"ATM%MODEL%PROFILE%DP_FACTOR", &v.p_step_factor}};
    for (const auto &[name, value] : reals) {
        zib_def_real(name, *value, 0, 0, false, error);
        if (error) return;
    }
}

// ---- printout ---------------------------------------------------------------------------

namespace {
void print_line(std::string_view label, std::string_view value, std::string_view unit, std::string_view text) {
    char line[256];
    const std::string l(label), val(value), u(unit), t(text);
    std::snprintf(line, sizeof line, "%-22s%12s %6s %s", l.c_str(), val.c_str(), u.c_str(), t.c_str());
    zunout(line);
}

std::string number(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%12.3f", static_cast<double>(v));
    return text;
}
} // namespace

void atm_print(bool & /*error*/) {
    const auto &v = atm_version;
    print_line("ATM%VERSION", field_text(v.version), "", "Current version in use");
    if (is_1985()) return;
    // The type's field cut to 12 characters: left-aligned, a longer name loses its end.
    print_line("ATM%PROFILE%TYPE", std::string_view(v.ctype, 12), "", "Atmospheric type");
    print_line("ATM%PROFILE%HUMIDITY", number(v.humidity), "[%]", "Ground relative humidity (indication)");
    print_line("ATM%PROFILE%WVSH", number(v.wvsh), "[km]", "Water vapor scale height");
    print_line("ATM%PROFILE%TLR", number(v.tlr), "[K/km]", "Tropospheric lapse rate");
    print_line("ATM%PROFILE%TOP", number(v.top), "[km]", "Upper atm. boundary for calculations");
    print_line("ATM%PROFILE%DP", number(v.p_step), "[hPa]", "Primary pressure step");
    print_line("ATM%PROFILE%DP_FACTOR", number(v.p_step_factor), "[]",
               "Pressure step ratio between two consecutive layers");
}

// ---- package and messages ------------------------------------------------------------------------

void atm_pack_set(qpack_record &record) {
    static_cast<qpack_definition &>(record) = qpack_definition{};
    record.name = "atm";
    record.init_routine = atm_pack_init;
}

void atm_pack_init(int /*id*/, bool &error) { atm_atmosp_variables_get(error); }

void atm_message_set_id(int id) {
    atm_message_id = id;
    char text[32];
    std::snprintf(text, sizeof text, "Now use id #%3d", id);
    atm_message(seve.d, "atm_message_set_id", text);
}

void atm_message(int severity, std::string_view routine, std::string_view text) {
    qmessage_write(atm_message_id, severity, routine, text);
}

void atm_c_message_set_id(int id) { atm_c_message_id = id; }

void atm_c_message(int severity, const char *routine, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    qmessage_c_write(atm_c_message_id, severity, routine, format, args);
    va_end(args);
}

void atm_2009_reset_for_tests();

void atm_reset_for_tests() {
    atm_version = initial_version();
    atm_1985_layers = atm_1985_layers_record{};
    atm_message_id = 0;
    atm_c_message_id = 0;
    atm_2009_reset_for_tests();
    atm_table_reset_for_tests();
}
