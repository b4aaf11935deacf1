// Interpreter set-up: package hooks, build, directories, command log.
#include "interpreter/control/procedures.h"
#include "interpreter/core/setup.h"
#include "interpreter/commands/vector_language.h"
#include "interpreter/gui/gui_language.h"
#include "interpreter/variables/lock.h"
#include "terminal/dialog.h"

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <array>
#include <filesystem>

#include <unistd.h>

#include "imageio/fits/qfits_message.h"
#include "imageio/format/qio_message.h"
#include "imageio/slots/qio_image.h"
#include "imageio/wcs/wcs_message.h"
#include "interpreter/control/begin_areas.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/history.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/main_loop.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/state.h"
#include "interpreter/core/symbols.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/master/master.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "system/interrupt.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/math/message.h"
#include "system/math/random.h"
#include "system/message.h"
#include "system/sysio.h"
#include "terminal/board.h"
#include "terminal/prompt.h"

namespace {
float noise_r4(const float *a) { return s_noise(a[0]); }
double noise_r8(const double *a) { return d_noise(a[0]); }
float random_r4(const float *a) { return s_random(a[0]); }
double random_r8(const double *a) { return d_random(a[0]); }

std::string default_extensions[32] = {".pro"};
const char *const dq = "\"";

std::string translate_dir(std::string_view name) {
    std::string v;
    if (!core_getlog(name, v)) return std::string(name);
    v = std::string(core_trim(v));
    while (!v.empty() && (v.back() == '/' || v.back() == '\\')) v.pop_back();
    return v;
}

}  // namespace

// The first file of that name found in the directories of a path name.
bool zib_find_on_path(std::string_view path_name, const std::string &file, std::string &found) {
    std::string list;
    if (!core_getlog(path_name, list)) return false;
    std::size_t s = 0;
    while (s <= list.size()) {
        std::size_t e = list.find(';', s);
        if (e == std::string::npos) e = list.size();
        std::string dir(core_trim(list.substr(s, e - s)));
        if (!dir.empty()) {
            if (dir.back() != '/') dir += '/';
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir + file, ec)) {
                found = dir + file;
                return true;
            }
        }
        s = e + 1;
    }
    return false;
}
std::string zib_extension(int i) { return (i >= 0 && i < 32) ? default_extensions[i] : std::string(); }

void zib_set_default_extension(std::string_view extension) {
    zib_extension_front(extension);
    zib_extension_variable();
}

void zib_extension_front(std::string_view extension) {
    std::string e(core_trim(extension));
    if (e.empty()) return;
    if (e[0] != '.') e.insert(0, 1, '.');
    if (e.size() > 12) e.resize(12);
    std::string *const first = default_extensions, *const last = default_extensions + 32;
    std::string *const end = std::remove(first, last, e);
    std::fill(end, last, std::string());
    std::move_backward(first, last - 1, last);
    *first = e;
}

std::string zib_extension_text() {
    std::string text;
    for (const std::string &e : default_extensions) {
        if (e.empty()) break;
        if (!text.empty()) text += ' ';
        text += e;
    }
    return text.substr(0, 482);
}

void zib_extension_variable() {
    static std::array<char, 32 * 12> storage;
    storage.fill(' ');
    std::int64_t count = 0;
    for (const std::string &e : default_extensions) {
        if (e.empty()) break;
        e.copy(storage.data() + 12 * count, 12);
        ++count;
    }
    bool err = false;
    if (zib_varexist("ZIB%EXTENSION")) zib_delvariable("ZIB%EXTENSION", false, err);
    if (count == 0 || !zib_varexist("ZIB")) return;
    err = false;
    const std::int64_t dims[1] = {count};
    zib_def_charn_addr("ZIB%EXTENSION", storage.data(), 12, 1, dims, true, err);
}
std::string zib_default_extension() { return default_extensions[0]; }

void zib_pack_set(qpack_record &r) {
    r.name = "zib";
    r.extension = ".zib";
    r.authors = "the interpreter team";
    r.init_routine = zib_pack_init;
    r.exec_on_child_routine = zib_pack_exec_on_child;
    r.clean_routine = zib_pack_clean;
}

void zib_pack_init(int id, bool & /*error*/) {
    qsys_message_set_id(id);
    qsys_c_message_set_id(id);
    qmath_message_set_id(id);
    qwcs_message_set_id(id);
    qfits_message_set_id(id);
    qio_message_set_id(id);
    zib_message_set_id(id);
    zib_build();
    zib_set_default_extension(".pro");
}

void zib_pack_exec_on_child(const qpack_record &r, bool & /*error*/) {
    if (core_lenc(r.extension) == 0) return;
    zib_set_default_extension(r.extension);
    const std::string ext(core_trim(r.extension));
    std::string found;
    if (zib_find_on_path("macro#dir:", "define" + std::string(core_trim(r.procedure_suffix)) + ext, found))
        exec_program("@ " + std::string(dq) + found + dq);
    if (zib_find_on_path("zun_init:", "init" + ext, found)) exec_program("@ " + std::string(dq) + found + dq);
}

void zib_pack_clean(bool &error) {
    namespace fs = std::filesystem;
    end_procedure();
    for (const char *name : {"ZUN_SCRATCH:"}) {
        const std::string dir = translate_dir(name);
        std::error_code ec;
        if (dir.empty() || dir.back() == ':') continue;
        if (fs::exists(dir, ec)) {
            fs::remove_all(dir, ec);
            if (ec) zib_message(seve.w, "ZIB", "Error removing directory " + dir);
        }
    }
    del_ima_var();
    end_dialog();
    zib_free_variable();
    zib_freesymbol(error);
    zib_free_languages(error);
    zib_lunmac_exit();
}

void zib_opt(std::string_view prompt, std::string_view log_file, bool history) {
    qprompt_set(prompt);
    zib_interactions.logbuf = history;
    if (zib_interpreter.loaded) return;
    zib_build_environment();
    bool e = false;
    zib_open_log(log_file, e);
    sense_inter_state();
    zib_build();
}

void make_zun(std::string_view name) {
    auto fail = [&](const std::string &text) {
        zib_message(seve.e, "ZIB", text);
        zib_message(seve.f, "ZIB", "Cannot create " + std::string(dq) + std::string(name) + dq + " directory");
        core_sysexi(44);
    };
    if (name.empty() || name.back() != ':') fail(std::string(dq) + std::string(name) + dq + " is not a symbolic name");
    const std::string dir = translate_dir(name);
    if (!dir.empty() && dir.back() == ':') fail("Could not parse " + std::string(dq) + std::string(name) + dq);
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return;
    std::filesystem::create_directories(dir, ec);
    if (ec) fail("Cannot create directory " + std::string(dq) + dir + dq);
}

void make_zun_magic(std::string_view name) {
    std::string tr;
    if (!core_getlog(name, tr)) tr = std::string(name);
    tr = std::string(core_trim(tr));
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char hms[8];
    std::strftime(hms, sizeof hms, "%H%M%S", &tm);
    if (tr.size() >= 502) {
        zib_message(seve.f, "ZIB", std::string(name) + " translation longer than 512 characters");
        core_sysexi(44);
    }
    std::string dir = tr + hms;
    for (int attempt = 0;; ++attempt) {
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec) && !ec) break;
        if (attempt == 26) {
            zib_message(seve.f, "ZIB", "Cannot create " + std::string(name) + " after 26 attempts");
            core_sysexi(44);
        }
        dir.back() = static_cast<char>('A' + attempt);
    }
    core_setlog(name, dir + "/");
}

void zib_build_environment() {
    for (const char *n : {"zun_zun:", "zun_log:", "zun_scratch:", "zun_init:", "zun_tmp:", "zun_proc:"}) make_zun(n);
    make_zun_magic("ZUN_SCRATCH:");
    make_zun_magic("ZUN_PROC:");
    zib_procdefs_set_dir();
}

void zib_open_log(std::string_view name, bool &error) {
    if (zib_structures.lunlog != 0 || core_lenc(name) == 0) return;
    int unit = 0;
    if (zib_getlun(unit) != 1) core_sysexi(0);
    std::string file;
    zib_parse_file(core_trim(name), "ZUN_LOG:", ".LOG", file);
    const int status = zib_open(unit, file, "NEW", false);
    if (status != 0) {
        zib_message(seve.e, "ZIB_OPEN_LOG", "Error opening " + std::string(core_trim(name)));
        putios("E-ZIB,  ", status);
        error = true;
        zib_frelun(unit);
        return;
    }
    zib_structures.lunlog = unit;
    zib_log_file = zib_unit_stream(unit);
}

void zib_flush_log(bool &error) {
    if (zib_structures.lunlog == 0) return;
    if (zib_log_file && std::fflush(zib_log_file) != 0) {
        zib_message(seve.e, "ZIB_FLUSH_LOG", "Error flushing log file buffer onto disk");
        error = true;
    }
}

void zib_close_log(bool &error) {
    if (zib_structures.lunlog == 0) return;
    const bool bad = zib_close(zib_structures.lunlog) != 0;
    if (bad) error = true;
    zib_frelun(zib_structures.lunlog);
    zib_structures.lunlog = 0;
    zib_log_file = nullptr;
    zib_message(seve.d, "ZIB_CLOSE_LOG", bad ? "ERROR" : "SUCCESS");
}

void search_clients(bool &first) {
    first = zib_get_comm_id() == -1;
    // Leading a group of its own lets the exit hook end the program's
    // children with it. A process in the terminal's foreground group stays
    // there: a group of its own would be stopped at its first read.
    const bool foreground = isatty(STDIN_FILENO) != 0 && tcgetpgrp(STDIN_FILENO) == getpgrp();
    if (!foreground || getpgrp() == getpid()) setpgid(0, 0);
    if (first) zib_create_comm_board();
    else zib_open_comm_board(zib_get_comm_id());
}

int zib_c_on_exit() { return zib_on_exit(); }

void zib_c_do_exit(int status) { zib_do_exit(status); }

void zib_build() {
    if (zib_interpreter.loaded) return;
    zib_interpreter.loaded = true;
    zib_dictionary_take();
    zib_structures.if_depth[1] = 1;
    zib_structures.if_current = 0;
    zib_structures.nlire = 0;
    init_stack();
    {
        bool unit_error = false;
        zib_lunmac_init(unit_error);
    }
    zib_load("ZIB", "ZUN_HELP_ZIB", static_cast<int>(zib_vocabulary().size()), zib_vocabulary(), "9.3    10-Apr-2016");
    zib_runs.run[1] = run_zib;
    zib_runs.err[1] = zib_error;
    trap_ctrlc();
    if (zib_interactions.edit_mode) {
        std::string mode;
        if (!core_getlog("ZUN_HELP_MODE", mode)) mode.clear();
        mode = core_upper(core_trim(mode));
        zib_interactions.help_mode = mode == "HTML" ? 3 : (mode == "SCROLL" ? 1 : 2);
    } else {
        zib_interactions.help_mode = 1;
    }
    default_extensions[0] = ".pro";
    for (int i = 1; i < 32; ++i) default_extensions[i].clear();
    bool e = false;
    zib_inisymbol(e);
    if (e) return;
    zib_inivariable();
    zib_inifunction();
    zib_setsymbol("SHELL", "ZIB\\SYSTEM", e);
    zib_setsymbol("ENDIF", "ZIB\\end if", e);
    zib_setsymbol("ZIB\\ENDIF", "ZIB\\end if", e);
    {
        std::error_code ec;
        const std::string cwd = std::filesystem::current_path(ec).string();
        zib_vars_set_text(zib_vars.directory, sizeof zib_vars.directory, cwd);
        zib_vars_set_text(zib_vars.precision, sizeof zib_vars.precision, "DOUBLE");
        zibprecis = -12;
        zib_vars.systemerror = true;
    }
    {
        bool verr = false;
        zib_variables(verr);
        if (verr) zib_message(seve.e, "ZIB", "Error in variables definition");
        zib_extension_variable();
        bool ferr = false;
        zib_def_func("NOISE", noise_r4, noise_r8, 1, ferr, "ZUN_HELP_FUNC_ZIB");
        zib_def_func("RANDOM", random_r4, random_r8, 1, ferr, "ZUN_HELP_FUNC_ZIB");
        if (ferr) zib_message(seve.e, "ZIB", "Error in function definition");
    }
    std::string syntax;
    zib_interpreter.lsynt = (core_getlog("ZUN_SYNTAX", syntax) && core_upper(core_trim(syntax)) == "FIXED") ? 1 : 2;
    std::string editor;
    if (core_getlog("ZUN_EDIT", editor)) zib_vars_set_text(zib_vars.editor, sizeof zib_vars.editor, editor);
    if (!zib_interactions.inter_state) zib_interactions.zib_window = false;
    {
        bool first = false;
        search_clients(first);
    }
    if (zib_interactions.zib_window) {
        std::string w, disp;
        if (!core_getlog("ZUN_WIDGETS", w)) w = "NONE";
        if (core_upper(core_trim(w)) == "NONE") zib_interactions.zib_window = false;
        // "$DISPLAY" always translates (an unset variable expands to
        // nothing): only a non-blank display keeps the windows on.
        else if (!core_getlog("$DISPLAY", disp) || core_trim(disp).empty()) zib_interactions.zib_window = false;
        else {
            std::int32_t hours = 0;
            if (zib_getlog_i4("ZIB_TIMER", hours) == 0) xzun_settimer(hours * 3600);
        }
    }
    if (zib_interactions.edit_mode && zib_interactions.inter_state && qmaster_get_ismaster()) {
        int result = 0;
        prompt_loop(result);
        if (result == -1) zib_interactions.zib_window = false;
    }
    if (zib_interactions.zib_window) {
        zib_message(seve.d, "ZIB", "X-Window mode active");
        zib_begin("GUI", "ZUN_HELP_GUI", -static_cast<int>(gui_vocabulary().size()), gui_vocabulary(),
                  "1.2    10-Sep-2003", run_gui, err_gui);
    } else {
        zib_message(seve.d, "ZIB", "Normal keyboard mode");
    }
    load_vector();
    std::int32_t blocks = 2;
    zib_getlog_i4("VORLAN_HEADERS", blocks);
    bool herr = false;
    qdf_stbl(blocks, herr);
}

void zib_core_reset_for_tests(bool build) {
    zib_dictionary_give();
    zib_vardict_reset_for_tests();
    expr_reset_for_tests();
    zib_vars = zib_variables_store{};
    zib_dictionaries = zib_dictionaries_t{};
    zib_runs = zib_runs_t{};
    ccomm = zib_command_record{};
    zib_interpreter = zib_interpreter_t{};
    zib_lunmac_exit();
    zib_structures = zib_structures_t{};
    zib_interactions = zib_interactions_t{};
    zib_interactions.zib_window = false;
    zib_gui_reset_for_tests();
    sblanc_reset_for_tests();
    core_input_reset_for_tests();
    core_loop_reset_for_tests();
    core_history_reset_for_tests();
    core_begin_reset_for_tests();
    if (build) zib_build();
}
