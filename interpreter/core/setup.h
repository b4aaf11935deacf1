#pragma once
// The interpreter's package: its record and hooks, its one-time build, the
// directories of a run, the command log and the default procedure extension.
#include <string>
#include <string_view>

struct qpack_record;

void zib_pack_set(qpack_record &record);
void zib_pack_init(int id, bool &error);
void zib_pack_exec_on_child(const qpack_record &record, bool &error);
void zib_pack_clean(bool &error);
void zib_opt(std::string_view prompt, std::string_view log_file, bool history);
void zib_build();
void zib_build_environment();
void make_zun(std::string_view name);
void make_zun_magic(std::string_view name);
void zib_open_log(std::string_view name, bool &error);
void zib_flush_log(bool &error);
void zib_close_log(bool &error);
// Makes the process a process-group leader, then creates the command board
// (first true: no board yet, this process is the first) or opens the one it has.
void search_clients(bool &first);
// The terminal layer's exit listeners, and its exit with a status.
int zib_c_on_exit();
[[noreturn]] void zib_c_do_exit(int status);
// Default procedure extension (first of the list of 32).
void zib_set_default_extension(std::string_view extension);
std::string zib_default_extension();
// Puts an extension (a dot added when missing) in front of the list, taking
// an equal entry out of it; the 32nd entry is lost.
void zib_extension_front(std::string_view extension);
// The extensions in order, separated by one blank (482 characters at most).
std::string zib_extension_text();
// Defines ZIB%EXTENSION again over the list.
void zib_extension_variable();
// Extension i (0-based) of the procedure-file list; empty ends the list.
std::string zib_extension(int i);
// The first file of that name in the directories of a search-path logical name.
bool zib_find_on_path(std::string_view path_name, const std::string &file, std::string &found);
// Clean state of the whole interpreter core, built with ZIB\ registered
// unless build is false: for tests.
void zib_core_reset_for_tests(bool build = true);
