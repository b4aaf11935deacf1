#pragma once
// The suite's message system: severities, per-package rule records, the
// message file of the run, and the writer every library reports through.
//
// A library reports through its own one-line routine (zib_message,
// qio_message, qmath_message, ...) that calls qmessage_write with the
// package id it was given at start-up.
#include <cstdarg>
#include <string>
#include <string_view>

// Severity codes, named by their letters: seve.f (1) ... seve.u (9).
struct qmessage_severities {
    int f = 1, e = 2, w = 3, r = 4, i = 5, d = 6, t = 7, c = 8, u = 9;
};
inline constexpr qmessage_severities seve{};
inline constexpr std::string_view seve_levels = "FEWRIDTCU";

// Rule record: screen flags then message-file flags, indexed by severity code 1..9.
struct qmessage_rules {
    bool screen[10]{};
    bool mesfile[10]{};
};

// The package registry tells the message system how many packages exist and
// their names; it registers these hooks when it starts (the system library
// cannot call the registry directly). Until then only id 0 ("global") exists.
using qmessage_count_hook = int (*)();
using qmessage_name_hook = bool (*)(int id, std::string &name); // false when the id is unknown
void qmessage_set_registry_hooks(qmessage_count_hook count, qmessage_name_hook name);

void qmessage_write(int id, int kind, std::string_view routine, std::string_view text);
void qmessage_c_write(int id, int kind, const char *routine, const char *format, std::va_list args);
void qmessage_write_in_mesfile(int id, int kind, std::string_view routine, std::string_view text);
void zun_message(int kind, std::string_view routine, std::string_view text);
void qsys_message(int kind, std::string_view routine, std::string_view text);
void qsys_message_set_id(int id);
void qsys_c_message(int kind, const char *routine, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
void qsys_c_message_set_id(int id);

bool qmessage_isoff(int rule_index, int kind);
void qmessage_parse_and_set(int id, std::string_view rule, bool &error);
void qmessage_parse_and_set_all(std::string_view rule, bool &error);
void qmessage_translate(std::string_view kind_text, int &kind, bool &error);
void qmessage_print_id(int id, int kind, bool &error);
void qmessage_print_all(int kind, bool &error);
void qmessage_print_active(int kind, bool &error);
void qmessage_print(std::string_view package_name, bool &error);
void qmessage_gbl_filters_on(std::string_view rule);
void qmessage_gbl_filters_off();
void qmessage_quiet();
void qmessage_verbose();
void qmessage_standard();
void qmessage_debug_swap();
void qmessage_use_gbl_rules(bool on);
void qmessage_log_date(bool on);
void qmessage_log_append(bool on);
void qmessage_open(std::string_view file, bool &error);
void qmessage_close(bool &error);
void qmessage_init(std::string_view file, bool &error);
void qmessage_flush(bool &error);
void zunout(std::string_view text);

// State of the switches, for the settings command.
bool qmessage_gbl_rules_in_force();
bool qmessage_log_date_on();
int qmessage_mesfile_unit(); // 0 when no message file is open

// Sees every message handed to qmessage_write, before the rules decide where
// it goes (nullptr removes it): for tests that check what a routine reports.
using qmessage_listener = void (*)(int id, int kind, std::string_view routine, std::string_view text);
void qmessage_set_listener_for_tests(qmessage_listener listener);

// Restores every rule record, switch and the file state to their start values
// (closing nothing): for tests.
void qmessage_reset_for_tests();
