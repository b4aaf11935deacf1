// Procedures (the "@" command): finding the file, opening it on its logical
// unit as an input level with its arguments, the PRO% variables, reading its
// records and closing it; the units of procedures and temporary files.
#include "interpreter/control/procedures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "interpreter/control/begin_areas.h"
#include "interpreter/control/errors.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/state.h"
#include "interpreter/internal.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

zib_structures_t &S = zib_structures;

// Storage of the PRO% variables of the current procedure.
struct pro_storage {
    std::array<char, 512> name{};
    std::array<char, 32 * 256> args{};
    std::int32_t narg = 0;
    std::vector<std::vector<std::string>> given = std::vector<std::vector<std::string>>(zib_max_macros + 2);
};
pro_storage PRO;

}  // namespace

void find_procedure(std::string_view name, std::string &file, bool &found) {
    namespace fs = std::filesystem;
    found = true;
    const std::string n(core_trim(name));
    if (zib_defined_procedure(n, file)) return;
    std::error_code ec;
    const std::size_t slash = n.find_last_of('/');
    const std::size_t dot = n.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot != std::string::npos) {
        if (zib_find_on_path("MACRO#DIR:", n, file)) return;
        if (fs::is_regular_file(n, ec)) {
            file = n;
            return;
        }
    } else {
        for (int i = 0; i < 32; ++i) {
            const std::string ext = zib_extension(i);
            if (ext.empty()) break;
            if (zib_find_on_path("MACRO#DIR:", n + ext, file)) return;
            if (fs::is_regular_file(n + ext, ec)) {
                file = n + ext;
                return;
            }
        }
    }
    found = false;
}

void exemac(std::string_view line, bool &error) {
    if (S.nlire > 125) {
        zib_message(seve.e, "MACRO", "Input level too deep");
        error = true;
        return;
    }
    std::string name;
    int nl = 0;
    zib_ch(line, 0, 1, name, 512, nl, true, error);
    if (error) return;
    std::string file;
    bool found = false;
    find_procedure(name, file, found);
    if (!found) {
        zib_message(seve.e, "MACRO", "No such procedure " + std::string(core_trim(name)));
        error = true;
        return;
    }
    for (int i = 1; i <= S.nmacro; ++i)
        if (S.macnam[at(i)] == file) {
            zib_message(seve.e, "MACRO", "Recursive call to macro " + file);
            error = true;
            return;
        }
    bool unit_error = false;
    zib_lunmac_get(S.nmacro + 1, unit_error);
    if (unit_error) {
        error = true;
        return;
    }
    const int n = ++S.nmacro;
    ++S.nlire;
    S.mlire[at(S.nlire)] = n;
    S.macnam[at(n)] = file;
    if (const int status = zib_open(S.lunmac[at(n)], file, "OLD", true); status != 0) {
        zib_message(seve.e, "MACRO", "Unable to open macro " + file);
        std::string text;
        zun_iostat(text, status);
        zib_message(seve.e, "MACRO", std::string(10, ' ') + std::string(core_trim(text)));
        zib_lunmac_free(n);
        S.macnam[at(n)].clear();
        --S.nmacro;
        --S.nlire;
        error = true;
        return;
    }
    if (zib_present(0, 34))
        zib_message(seve.w, "MACRO", "Too many macro arguments. Only 32 will be used");
    std::vector<std::string> args;
    int given = 0;
    for (int k = 1; k <= 32 && zib_present(0, k + 1); ++k) {
        std::string a;
        int al = 0;
        bool aerr = false;
        zib_ch(line, 0, k + 1, a, 1024, al, false, aerr);
        args.push_back(a.substr(0, at(std::max(al, 0))));
        given = k;
    }
    core_set_macro_argument_list(n, args);
    S.manarg[at(n)] = given;
    S.jmac[at(n)] = 0;
    PRO.given[at(n)] = args;
    zib_enter_level(n);
    zib_error_enter_procedure(n);
    mac_variables();
    zib_step_enter(file, args);
}

const std::vector<std::string> &zib_macro_arguments(int procedure) {
    static const std::vector<std::string> none;
    return procedure >= 1 && procedure <= zib_max_macros ? PRO.given[at(procedure)] : none;
}

void mac_variables() {
    bool err = false;
    if (zib_varexist("PRO")) zib_delvariable("PRO", false, err);
    if (S.nmacro < 1) return;
    err = false;
    zib_defstructure("PRO", true, err);
    const std::string &file = S.macnam[at(S.nmacro)];
    PRO.name.fill(' ');
    std::copy_n(file.begin(), std::min(file.size(), PRO.name.size()), PRO.name.begin());
    zib_def_charn_addr("PRO%NAME", PRO.name.data(), 512, 0, nullptr, true, err);
    PRO.narg = S.manarg[at(S.nmacro)];
    zib_def_inte_addr("PRO%NARG", &PRO.narg, 0, nullptr, true, err);
    if (PRO.narg < 1) return;
    PRO.args.fill(' ');
    const auto &given = PRO.given[at(S.nmacro)];
    for (std::size_t k = 0; k < given.size() && k < 32; ++k)
        std::copy_n(given[k].begin(), std::min<std::size_t>(given[k].size(), 256), PRO.args.begin() + 256 * k);
    const std::int64_t dims[1] = {PRO.narg};
    zib_def_charn_addr("PRO%ARG", PRO.args.data(), 256, 1, dims, true, err);
}

void endmac() {
    if (S.nmacro < 1) return;
    zib_close_one(S.lunmac[at(S.nmacro)]);
    zib_lunmac_free(S.nmacro);
    zib_step_leave(S.macnam[at(S.nmacro)]);
    S.macnam[at(S.nmacro)].clear();
    zib_error_leave_procedure(S.nmacro);
    --S.nmacro;
    erase_variables();
    mac_variables();
}

bool zib_macro_record(int procedure, std::string &record, bool &error) {
    if (procedure < 1 || procedure > zib_max_macros) return false;
    const int unit = S.lunmac[at(procedure)];
    if (unit == 0) return false;
    for (;;) {
        const int status = zib_read_record(unit, record);
        if (status == zib_iostat::end_of_file) return false;
        if (status != 0) {
            zib_message(seve.e, "GETCOM", "Read error on macro file, unit " + std::to_string(unit) +
                                              " (opened on file " + S.macnam[at(procedure)] + ")");
            error = true;
            return false;
        }
        if (static_cast<int>(record.size()) > zib_line_width) record.resize(at(zib_line_width));
        ++S.jmac[at(procedure)];
        if (core_lenc(record) > 0) return true;
    }
}

// ---- units ---------------------------------------------------------------------

void zib_lunmac_init(bool &error) {
    if (S.luntem == 0) {
        if (zib_getlun(S.luntem) != 1) {
            S.luntem = 0;
            zib_message(seve.e, "MACRO", "Failed to pre-allocate lun for temporary files");
            error = true;
            return;
        }
        zib_message(seve.d, "MACRO", "Preallocated 1 lun (#" + std::to_string(S.luntem) + ") for temporary files");
    }
    for (int n = 1; n <= zib_preallocated_macro_units; ++n) {
        if (S.lunmac[at(n)] != 0) continue;
        if (zib_getlun(S.lunmac[at(n)]) != 1) {
            S.lunmac[at(n)] = 0;
            zib_message(seve.e, "MACRO", "Failed to pre-allocate luns for macros");
            error = true;
            return;
        }
    }
    zib_message(seve.d, "MACRO",
                "Preallocated " + std::to_string(zib_preallocated_macro_units) + " luns (between #" +
                    std::to_string(S.lunmac[1]) + " and #" + std::to_string(S.lunmac[at(zib_preallocated_macro_units)]) +
                    ") for macros");
}

void zib_lunmac_get(int procedure, bool &error) {
    if (procedure < 1 || procedure > zib_max_macros) {
        zib_message(seve.e, "MACRO", "Parameter MLUN is dimensioned too small");
        error = true;
        return;
    }
    // The preallocated units of the first eight procedures, or one from the
    // pool (also when the set-up did not preallocate them).
    if (S.lunmac[at(procedure)] != 0) return;
    if (zib_getlun(S.lunmac[at(procedure)]) != 1) {
        S.lunmac[at(procedure)] = 0;
        error = true;
    }
}

void zib_lunmac_free(int procedure) {
    if (procedure <= zib_preallocated_macro_units || procedure > zib_max_macros) return;
    int &unit = S.lunmac[at(procedure)];
    if (unit == 0) return;
    zib_frelun(unit);
    unit = 0;
}

void zib_lunmac_exit() {
    for (int n = 1; n <= zib_max_macros; ++n) zib_close_unit(S.lunmac[at(n)]);
    zib_close_unit(S.luntem);
}

int zib_open_temporary(std::string_view file, std::string_view status, bool readonly, int &io_status) {
    std::string open_name;
    if (S.luntem != 0 && !zib_unit_inquire(S.luntem, open_name)) {
        io_status = zib_open(S.luntem, file, status, readonly);
        return io_status == 0 ? S.luntem : 0;
    }
    return zib_open_unit(file, status, readonly, io_status);
}

void zib_close_temporary(int &unit) {
    if (unit == 0) return;
    if (unit == S.luntem) {
        zib_close_one(unit);
        unit = 0;
        return;
    }
    zib_close_unit(unit);
}
