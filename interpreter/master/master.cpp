// The package master: settings, command line, files of the run, build,
// loop, exit and clean-up.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "interpreter/master/master.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "system/lun.h"
#include "system/message.h"
#include "terminal/board.h"
#include "terminal/dialog.h"
#include "terminal/gtk/gtk_thread.h"
#include "terminal/history.h"
#include "terminal/keyboard.h"
#include "terminal/prompt.h"

namespace {

struct qmaster_private_t {
    std::string logname;
    std::string log_file;
    std::string message_file;
    bool append_date = false;
    std::string prompt;
    bool disable_gui = false;
    bool disable_log = false;
    bool disable_menu = false;
    bool hide_gui = false;
    bool hide_welcome = false;
    bool no_welcome_procedure = false;
    bool use_debug = false;
    bool usage = false;
    std::string display;
    int id = 0;
    std::string dated_logname;
    std::string log_path;
    std::string message_path;
    std::string history_path;
    std::string command_line;
    int exit_code = 0;
    bool exit_noprompt = false;
    bool ismaster = false;
    bool loop_started = false;
};
qmaster_private_t M;

void debug(std::string_view text) { zun_message(seve.d, "MASTER", text); }

void build_logname() {
    // ddmmmyyyy-hhmmss in UTC.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d%b%Y-%H%M%S", &tm);
    M.dated_logname = std::string(core_trim(M.logname)) + "-" + core_lower(buf);
}

// A name in the logical directory "zun_log:".
std::string in_log_dir(std::string_view file) {
    std::string dir;
    if (!core_getlog("zun_log:", dir)) dir = ".";
    dir = std::string(core_trim(dir));
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + std::string(file);
}

void custom_init() {
    std::string v;
    auto is = [&](std::string_view name, std::string_view value) {
        return core_getlog(name, v) && core_upper(core_trim(v.substr(0, std::min<std::size_t>(v.size(), 32)))) == value;
    };
    if (is("zib_initwindow", "NO")) qmaster_set_hide_gui();
    if (is("zun_widgets", "NONE")) qmaster_set_disable_gui();
    if (is("zib_window", "NO")) qmaster_set_disable_gui();
    if (core_getlog("display", v)) qmaster_set_display(v);
    if (is("zib_logfiles", "NO")) qmaster_set_disable_log();
}

void build_info(qpack_set_routine set) {
    qpack_record rec;
    set(rec);
    if (core_lenc(M.logname) == 0) qmaster_set_logname(core_trim(rec.name));
    if (core_lenc(M.prompt) == 0) M.prompt = core_upper(core_trim(rec.name));
}

void welcome(int id) {
    if (M.hide_welcome) return;
    const qpack_definition d = qpack_get_info(id);
    std::cout << "\n * Welcome to " << core_pad(core_upper(d.name), 10) << "\n\n * Loaded modules\n";
    for (int i = 1; i <= qpack_get_count(); ++i) {
        const qpack_definition p = qpack_get_info(i);
        std::cout << "    " << core_trim(p.name);
        if (core_lenc(p.authors) > 0) std::cout << " (" << core_trim(p.authors) << ")";
        std::cout << "\n";
    }
    std::cout.flush();
}

}  // namespace

void qmaster_reset_for_tests() { M = qmaster_private_t{}; }

void qmaster_set_hide_gui() {
    debug("Hiding gui");
    M.hide_gui = true;
    zib_interactions.zib_initwindow = false;
}
void qmaster_set_disable_gui() {
    debug("Disabling gui");
    M.disable_gui = true;
    zib_interactions.zib_window = false;
    qmaster_set_hide_gui();
}
void qmaster_set_disable_log() {
    debug("Disabling log");
    M.disable_log = true;
}
void qmaster_set_display(std::string_view text) {
    debug("Setting display to " + std::string(text));
    M.display = std::string(text);
    setenv("display", M.display.c_str(), 1);
}
void qmaster_set_use_debug() { M.use_debug = true; }
void qmaster_set_usage() {
    M.usage = true;
    qmaster_set_hide_welcome();
    qmaster_set_disable_gui();
}
void qmaster_set_hide_welcome() {
    debug("Hiding welcome");
    M.hide_welcome = true;
}
void qmaster_set_no_welcome_procedure() { M.no_welcome_procedure = true; }
void qmaster_set_disable_menu() {
    debug("Disabling menu");
    M.disable_menu = true;
}
void qmaster_set_prompt(std::string_view text) {
    debug("Setting prompt to " + std::string(text));
    M.prompt = std::string(text);
}
void qmaster_set_message_file(std::string_view name) { M.message_file = std::string(name); }
void qmaster_set_log_file(std::string_view name) { M.log_file = std::string(name); }
void qmaster_append_date_on_logname() { M.append_date = true; }
void qmaster_set_logname(std::string_view name) {
    M.logname = std::string(name);
    build_logname();
}
std::string qmaster_dated_logname() { return M.dated_logname; }

int qmaster_get_id() { return M.id; }
bool qmaster_hide_gui() { return M.hide_gui; }
std::string qmaster_get_command_line() { return M.command_line; }
void qmaster_set_exitcode(int code) { M.exit_code = code; }
int qmaster_get_exitcode() { return M.exit_code; }
void qmaster_set_exitnoprompt(bool flag) { M.exit_noprompt = flag; }
bool qmaster_get_exitnoprompt() { return M.exit_noprompt; }
void qmaster_set_ismaster(bool flag) {
    M.ismaster = flag;
    zib_vars.master = flag;
}
bool qmaster_get_ismaster() { return M.ismaster; }

void qmaster_on_exit(bool &error) {
    if (zib_interactions.inter_state) xzun_end_detach_all();
    for (int i = qpack_get_count(); i >= 1; --i) {
        const qpack_definition d = qpack_get_info(i);
        if (d.on_exit_routine) {
            d.on_exit_routine(error);
            if (error) return;
        }
    }
}

void qmaster_parse_command_line(int argc, const char *const *argv, bool &stop, bool &error) {
    bool words = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = std::string(argv[i]).substr(0, 512);
        if (words || a.empty() || a[0] != '-') {
            words = true;
            M.command_line += a + " ";
            continue;
        }
        if (a == "-nw") qmaster_set_disable_gui();
        else if (a == "-niw") qmaster_set_hide_gui();
        else if (a == "-nl") qmaster_set_disable_log();
        else if (a == "-display") {
            if (i + 1 < argc) qmaster_set_display(argv[++i]);
        } else if (a == "-d") qmaster_set_use_debug();
        else if (a == "-v") stop = true;
        else if (a == "-h") qmaster_set_usage();
        else {
            zun_message(seve.e, "qmaster_get_command_line", "unrecognized option " + a);
            error = true;
        }
    }
    if (M.command_line.size() > zib_line_width - 1) M.command_line.resize(zib_line_width - 1);
    qprompt_set_command_line(M.command_line);
}

void qmaster_raw_import(bool set_master_id, qpack_set_routine set, bool verbose, bool &error) {
    if (!verbose) qmessage_quiet();
    bool was = false;
    const int id = qpack_build(set, was, error);
    if (set_master_id) M.id = id;
    if (!error && !was) {
        bool gerr = false;
        qmaster_gui(gerr);
    }
    if (!verbose) qmessage_standard();
}

void qmaster_import(qpack_set_routine set, bool verbose, bool &error) { qmaster_raw_import(false, set, verbose, error); }

void qmaster_gui(bool & /*error*/) {
    // Without windows (options, or no display) the menu cannot be shown.
    if (M.disable_gui || M.disable_menu || !zib_interactions.zib_window) return;
    zun_message(seve.t, "qmaster_gui", "Welcome");
    int unit = 0;
    if (zib_getlun(unit) != 1) {
        // No unit free: report and go on without a menu.
        zun_message(seve.f, "qmaster_gui", "zib_getlun failed");
        zun_message(seve.t, "qmaster_gui", "Bye");
        return;
    }
    const qpack_definition main = qpack_get_info(M.id);
    if (core_lenc(main.extension) == 0) {
        zib_frelun(unit);
        return;
    }
    const std::string ext(core_trim(main.extension));
    std::string dir;
    if (!core_getlog("zun_proc:", dir)) dir = "./";
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string file = dir + "menu-proc" + ext;
    std::ofstream out(file);
    if (!out) {
        zun_message(seve.f, "qmaster_gui", "Unable to open " + file);
        zib_frelun(unit);
        return;
    }
    const std::string dq = "\"";
    auto found = [](const std::string &name) {
        std::string list;
        if (!core_getlog("macro#dir:", list)) return false;
        std::size_t s = 0;
        while (s <= list.size()) {
            std::size_t e = list.find(';', s);
            if (e == std::string::npos) e = list.size();
            std::string d(core_trim(list.substr(s, e - s)));
            if (!d.empty() && d.back() != '/') d += '/';
            std::error_code ec;
            if (!d.empty() && std::filesystem::is_regular_file(d + name, ec)) return true;
            s = e + 1;
        }
        return false;
    };
    out << "begin procedure menu\n";
    out << "gui\\panel " << dq << core_trim(main.name) << " GUI" << dq << " zun_pro:kurvo-menu.hlp /detach\n";
    for (int i = 1; i <= qpack_get_count(); ++i) {
        const std::string n = "submenu" + std::string(core_trim(qpack_get_info(i).extension));
        if (found(n)) out << "@ " << dq << n << dq << "\n";
    }
    out << "gui\\menu " << dq << "Demos" << dq << "\n";
    for (int i = qpack_get_count(); i >= 1; --i) {
        const std::string n = "subdemo" + std::string(core_trim(qpack_get_info(i).extension));
        if (found(n)) out << "@ " << dq << n << dq << "\n";
    }
    out << "gui\\menu /close\n";
    out << "gui\\menu " << dq << "Help" << dq << "\n";
    for (int i = qpack_get_count(); i >= 1; --i) {
        const std::string n = "subhelp" + std::string(core_trim(qpack_get_info(i).extension));
        if (found(n)) out << "@ " << dq << n << dq << "\n";
    }
    out << "gui\\submenu " << dq << "Languages" << dq << "\n";
    for (int j = 1; j <= zib_dictionaries.nlang; ++j) {
        const std::string &l = zib_dictionaries.languages[static_cast<std::size_t>(j)].name;
        out << "gui\\button " << dq << "zib\\help " << l << "\\" << dq << " " << dq << l << "\\" << dq << "\n";
    }
    out << "gui\\submenu /close\ngui\\menu /close\ngui\\go\nend procedure menu\n";
    out.close();
    exec_program("@ " + dq + file + dq);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (!M.hide_gui) exec_program("@ menu");
    zib_frelun(unit);
    zun_message(seve.t, "qmaster_gui", "Bye");
}

void qmaster_build(qpack_set_routine set, bool &error) {
    if (M.use_debug) qmessage_debug_swap();
    zun_message(seve.t, "qmaster_build", "Start package setting");
    init_gui();
    build_info(set);
    zib_build_environment();
    if (!M.disable_log) {
        M.message_path = core_lenc(M.message_file) > 0 ? M.message_file : in_log_dir(M.dated_logname + ".mes");
        qmessage_init(M.message_path, error);
        if (error) return;
        M.log_path = core_lenc(M.log_file) > 0 ? M.log_file : in_log_dir(M.dated_logname + ".log");
        zib_open_log(M.log_path, error);
        if (error) return;
    }
    qprompt_set(M.prompt);
    M.history_path = in_log_dir(std::string(core_trim(M.logname)) + ".hist");
    qkbd_f_histo_set_filename(M.history_path);
    qmaster_raw_import(true, set, M.use_debug, error);
    if (!error) welcome(M.id);
    if (error) return;
    zun_message(seve.t, "qmaster_build", "Stop package setting");
}

void qmaster_enter_loop(std::string_view command_line) {
    if (M.loop_started) return;
    M.loop_started = true;
    zun_message(seve.t, "ZUN_LOOP", "Welcome");
    if (core_lenc(command_line) > 0) play_program(command_line);
    else enter_program();
    // The keyboard thread saves the history as it leaves.
    keyboard_exit_loop();
    zun_message(seve.t, "ZUN_LOOP", "Bye");
}

void qmaster_clean(bool &error) {
    for (int i = qpack_get_count(); i >= 1; --i) {
        const qpack_definition d = qpack_get_info(i);
        if (d.clean_routine) {
            bool e = false;
            d.clean_routine(e);
            if (e) error = true;
        }
    }
    zib_close_log(error);
    qmessage_close(error);
    zib_close(0);
    if (M.disable_log || M.append_date) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (core_lenc(M.message_file) == 0 && !M.message_path.empty()) {
        fs::rename(M.message_path, in_log_dir(std::string(core_trim(M.logname)) + ".mes"), ec);
        if (ec) error = true;
    }
    if (core_lenc(M.log_file) == 0 && !M.log_path.empty()) {
        fs::rename(M.log_path, in_log_dir(std::string(core_trim(M.logname)) + ".log"), ec);
        if (ec) error = true;
    }
}

void qmaster_end_now(int status) {
    bool error = false;
    qmaster_on_exit(error);
    keyboard_exit_loop();
    bool cerr = false;
    qmaster_clean(cerr);
    std::fflush(stdout);
    zib_do_exit(status);
}

int qmaster_run(qpack_set_routine set, int argc, const char *const *argv) {
    zun_message(seve.t, "qmaster_run", "Welcome");
    std::string release;
    core_release(release);
    std::cout << core_trim(release) << "\n";
    std::cout.flush();
    custom_init();
    bool stop = false, error = false;
    qmaster_parse_command_line(argc, argv, stop, error);
    if (error) return 2;
    if (stop) return 0;
    if (M.usage) set_inter_state(false);
    else sense_inter_state();
    if (!zib_inter_state()) qmaster_set_disable_gui();
    qmaster_set_ismaster(true);
    bool berr = false;
    qmaster_build(set, berr);
    if (M.usage) exec_program("@ usage.zib");
    else if (!berr) qmaster_enter_loop(M.command_line);
    bool cerr = false;
    qmaster_clean(cerr);
    std::fflush(stdout);
    if (cerr) return 1;
    // A run whose packages could not be initialised did not do what was asked.
    if (berr && M.exit_code == 0) M.exit_code = 1;
    if (M.exit_code == 0) {
        zun_message(seve.t, "qmaster_run", "Bye");
        return 0;
    }
    return M.exit_code;
}
