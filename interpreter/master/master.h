#pragma once
// The package registry and the package master: packages describe
// themselves in a record, the registry registers them depth first and
// initialises them once each, and the master runs a whole session from
// the command line to the exit status.
#include <array>
#include <string>
#include <string_view>

struct qpack_record;
using qpack_set_routine = void (*)(qpack_record &record);
using qpack_init_routine = void (*)(int id, bool &error);
using qpack_child_routine = void (*)(const qpack_record &child, bool &error);
using qpack_plain_routine = void (*)(bool &error);

inline constexpr int qpack_max_count = 32;

// What a set routine fills.
struct qpack_definition {
    std::string name;              // lower case, at most 10 characters
    std::string extension;         // with its dot, blank when none
    std::string procedure_suffix;
    std::string authors;
    std::string message_rules_1, message_rules_2;
    std::array<qpack_set_routine, qpack_max_count> depend{};
    qpack_init_routine init_routine = nullptr;
    qpack_child_routine exec_on_child_routine = nullptr;
    qpack_plain_routine on_exit_routine = nullptr;
    qpack_plain_routine clean_routine = nullptr;
};

struct qpack_record : qpack_definition {
    int id = 0;
    std::array<int, qpack_max_count> depend_id{};
    bool initialized = false;
};

using qpack_walk_routine = void (*)(qpack_record &visited, qpack_record &start, bool &error);

int qpack_set(qpack_set_routine set, bool &was_registered, bool &error);
void qpack_set_dependencies(qpack_record &record, bool &error);
int qpack_register(qpack_record &record, bool &error);
int qpack_build(qpack_set_routine set, bool &was_registered, bool &error);
void qpack_recurse(qpack_walk_routine routine, int id, bool &error);
void qpack_recurse_high_first(qpack_walk_routine routine, int id, bool &error);
void qpack_init(qpack_record &visited, qpack_record &start, bool &error);
void qpack_exec_on_child(qpack_record &visited, qpack_record &child, bool &error);
void qpack_clean(qpack_record &record, bool &error);
int qpack_get_id(std::string_view name, bool verbose, bool &error);
bool qpack_is_registered(const qpack_record &record);
void qpack_get_name(int id, std::string &name, bool &error);
qpack_definition qpack_get_info(int id);
qpack_record &qpack_get_record(int id);
int qpack_get_count();
void qpack_resolve(std::string &name, bool &found, bool &error);
void qpack_reset_for_tests();

// Master option setters (before qmaster_run).
void qmaster_set_hide_gui();
void qmaster_set_disable_gui();
void qmaster_set_disable_log();
void qmaster_set_display(std::string_view text);
void qmaster_set_use_debug();
void qmaster_set_usage();
void qmaster_set_hide_welcome();
void qmaster_set_no_welcome_procedure();
void qmaster_set_disable_menu();
void qmaster_set_prompt(std::string_view text);
void qmaster_set_message_file(std::string_view name);
void qmaster_set_log_file(std::string_view name);
void qmaster_append_date_on_logname();
void qmaster_set_logname(std::string_view name);

int qmaster_get_id();
bool qmaster_hide_gui();
std::string qmaster_get_command_line();
void qmaster_set_exitcode(int code);
int qmaster_get_exitcode();
void qmaster_set_exitnoprompt(bool flag);
bool qmaster_get_exitnoprompt();
void qmaster_on_exit(bool &error);
void qmaster_import(qpack_set_routine set, bool verbose, bool &error);
void qmaster_raw_import(bool set_master_id, qpack_set_routine set, bool verbose, bool &error);
void qmaster_set_ismaster(bool flag);
bool qmaster_get_ismaster();

// Runs the whole session and returns the process exit status: 0 after a
// normal end (also for "-v"), the EXIT code when it is not 0, 2 for a
// usage error on the command line, 1 when clean-up failed.
int qmaster_run(qpack_set_routine set, int argc, const char *const *argv);
void qmaster_parse_command_line(int argc, const char *const *argv, bool &stop, bool &error);
void qmaster_build(qpack_set_routine set, bool &error);
void qmaster_enter_loop(std::string_view command_line);
void qmaster_clean(bool &error);
// Ends the run at once from inside a command, as EXIT ends it at the prompt:
// the packages' exit and clean-up routines run, the log files are closed and
// kept, and the process ends with the status.
[[noreturn]] void qmaster_end_now(int status);
void qmaster_gui(bool &error);
std::string qmaster_dated_logname();
void qmaster_reset_for_tests();
