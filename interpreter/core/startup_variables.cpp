// The interpreter's start-up variables.
#include "interpreter/core/startup_variables.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/message.h"
#include "system/sysio.h"

zib_variables_store zib_vars;

void zib_vars_set_text(char *field, std::size_t width, std::string_view text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

namespace {

struct code_member {
    const char *name;
    std::int32_t value;
};
struct code_group {
    const char *name;
    std::vector<code_member> members;
};

const std::vector<code_group> &code_groups() {
    static const std::vector<code_group> g = {
        {"PROJ", {{"NONE", 0}, {"GNOMONIC", 1}, {"ORTHO", 2}, {"AZIMUTHAL", 3}, {"STEREO", 4}, {"LAMBERT", 5},
                  {"AITOFF", 6}, {"RADIO", 7}, {"SFL", 8}, {"MOLLWEIDE", 9}, {"NCP", 10}, {"CARTESIAN", 11}}},
        {"COORD", {{"UNK", 1}, {"EQU", 2}, {"GAL", 3}, {"HOR", 4}, {"ICRS", 5}}},
        {"VELO", {{"UNK", 0}, {"LSR", 1}, {"HELIO", 2}, {"OBS", 3}, {"EARTH", 4}, {"AUTO", -1}}},
        {"CONV", {{"UNK", 0}, {"RAD", 1}, {"OPT", 2}, {"40M", -1}}},
        {"KIND", {{"SPEC", 0}, {"CONT", 1}, {"SKY", 2}, {"ONOFF", 3}, {"FOCUS", 4}}},
        {"XUNIT", {{"VELO", 1}, {"FREQ", 2}, {"WAVE", 3}}},
        {"SWITCH", {{"FREQ", 0}, {"POSI", 1}, {"FOLD", 2}}},
    };
    return g;
}

// Storage of the code constants, one per member, stable for the whole run.
std::vector<std::int32_t> &code_values() {
    static std::vector<std::int32_t> v;
    return v;
}

struct ansi_code {
    const char *name;
    const char *parameters;
};
constexpr ansi_code ansi_codes[] = {
    {"RED", "31"},  {"GREEN", "32"},     {"YELLOW", "33"}, {"ORANGE", "38;5;208"}, {"BLUE", "34"},
    {"MAGENTA", "35"}, {"CYAN", "36"},   {"WHITE", "37"},  {"BLACK", "30"},       {"NONE", "0"},
    {"ZERO", "0"},  {"BOLD", "1"},       {"UNDERLINE", "4"}, {"REVERSE", "7"},    {"BLINK", "5"},
};
std::array<std::array<char, 16>, std::size(ansi_codes)> ansi_texts{};

}  // namespace

void zib_variables_codes(std::string_view prefix, bool &error) {
    const std::string base = std::string(prefix) + "%CODE";
    zib_defstructure(base, true, error);
    if (error) return;
    auto &values = code_values();
    std::size_t total = 0;
    for (const auto &g : code_groups()) total += g.members.size();
    values.assign(total, 0);
    std::size_t k = 0;
    for (const auto &g : code_groups()) {
        const std::string sub = base + "%" + g.name;
        zib_defstructure(sub, true, error);
        if (error) return;
        for (const auto &m : g.members) {
            values[k] = m.value;
            zib_def_inte_0d_1i4(sub + "%" + m.name, values[k], 0, 0, true, error);
            ++k;
            if (error) return;
        }
    }
}

void zib_ansi_termcodes(bool &error) {
    zib_defstructure("ANSI", true, error);
    if (error) return;
    for (std::size_t i = 0; i < std::size(ansi_codes); ++i) {
        const std::string seq = std::string("\x1b[") + ansi_codes[i].parameters + "m";
        std::memcpy(ansi_texts[i].data(), seq.data(), seq.size());
        zib_def_strn(std::string("ANSI%") + ansi_codes[i].name, ansi_texts[i].data(),
                     static_cast<std::int32_t>(seq.size()), true, error);
        if (error) return;
    }
}

void zib_variables(bool &error) {
    zib_variables_store &V = zib_vars;
    zib_def_dble_0d_1i4("PI", V.pi, 0, 0, true, error);
    zib_def_logi("YES", V.yes, true, error);
    zib_def_logi("NO", V.no, true, error);
    zib_def_inte_0d_1i4("TYPE_INTE", V.type_inte, 0, 0, true, error);
    zib_def_inte_0d_1i4("TYPE_LONG", V.type_long, 0, 0, true, error);
    zib_def_inte_0d_1i4("TYPE_REAL", V.type_real, 0, 0, true, error);
    zib_def_inte_0d_1i4("TYPE_DBLE", V.type_dble, 0, 0, true, error);
    zib_def_inte_0d_1i4("TYPE_LOGI", V.type_logi, 0, 0, true, error);
    zib_defstructure("ZIB", true, error);
    zib_def_logi("ZIB%VERIFY", zib_structures.lverif, false, error);
    zib_def_logi("ZIB%EXIST", V.exist, true, error);
    zib_def_logi("ZIB%INTERACTIVE", zib_interactions.inter_state, true, error);
    zib_def_inte_0d_1i4("ZIB%CHECK_MACRO", zib_structures.zib_stepin, 0, 0, false, error);
    zib_def_logi("ZIB%DEFINE_STRICT", V.define_strict, false, error);
    zib_def_char("ZIB%EDITOR", V.editor, true, error);
    zib_def_char("ZIB%DIRECTORY", V.directory, true, error);
    zib_def_char("ZIB%PRECISION", V.precision, true, error);
    zib_def_logi("ZIB%INITWINDOW", zib_interactions.zib_initwindow, false, error);
    zib_def_logi("ZIB%ERROR", V.error, true, error);
    zib_def_logi("ZIB%SYSTEMERROR", V.systemerror, false, error);
    zib_vars_set_text(V.version, sizeof V.version, "Generic-Unix");
    zib_def_char("ZIB%VERSION", V.version, true, error);
    zib_vars_set_text(V.program, sizeof V.program,
                      core_lower(std::string_view(zib_interactions.qprompt_base).substr(0, 12)));
    zib_def_char("ZIB%PROGRAM", V.program, true, error);
    std::string text;
    zib_username(text);
    zib_vars_set_text(V.user, sizeof V.user, text);
    zib_def_char("ZIB%USER", V.user, true, error);
    zib_hostname(text);
    zib_vars_set_text(V.host, sizeof V.host, text);
    zib_def_char("ZIB%HOST", V.host, true, error);
    zib_def_logi("ZIB%WINDOW", zib_interactions.zib_window, !zib_interactions.zib_window, error);
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    V.ramsize = (pages > 0 && page > 0) ? static_cast<std::int64_t>(pages) * page / (1024 * 1024) : 0;
    zib_def_long_0d_1i4("ZIB%RAMSIZE", V.ramsize, 0, 0, true, error);
    zib_defstructure("ZIB%OPENMP", true, error);
    if (error) return;
    zib_def_logi("ZIB%OPENMP%ACTIVE", V.omp_active, true, error);
    zib_def_inte_0d_1i4("ZIB%OPENMP%MTHREADS", V.omp_mthreads, 0, 0, true, error);
    zib_def_inte_0d_1i4("ZIB%OPENMP%NTHREADS", V.omp_nthreads, 0, 0, true, error);
    if (error) return;
    zib_def_logi("ZIB%MASTER", V.master, true, error);
    zib_variables_codes("ZIB", error);
    if (!error) zib_ansi_termcodes(error);
}
