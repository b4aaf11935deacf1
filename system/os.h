#pragma once
// The operating-system layer: files by descriptor, whole files, directories,
// the shell, process arguments, environment, clocks, terminal, lock files,
// resources and locale. Status 0 means success unless said otherwise.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Files by descriptor (-1 on failure, reported "Open error on %s").
int zun_filnew(int &fd, std::string_view name);
int zun_filopen(int &fd, std::string_view name);
int zun_fillook(int &fd, std::string_view name);
int zun_filtest(std::string_view name);
int zun_filclose(int fd);
int64_t zun_filread(int fd, void *buffer, int64_t count);
int64_t zun_filwrite(int fd, const void *buffer, int64_t count);
int64_t zun_filseek(int fd, int64_t offset);

// Whole files. Seconds since the epoch are 64-bit.
int zun_inquire(std::string_view name);
int zun_isdir(std::string_view name);
int zun_filsize(std::string_view name, int64_t &size);
int zun_mdate(std::string_view name, int64_t &seconds);
int zun_mtime_c(std::string_view name, int64_t &seconds, int32_t &nanoseconds);
int zun_mtime(std::string_view name, int64_t &time); // nanoseconds since the epoch
int zun_filrm(std::string_view name);
int zun_filrename(std::string_view from, std::string_view to);
int zun_filcopy(std::string_view source, std::string_view destination);   // 0 or 1
int zun_filappend(std::string_view source, std::string_view destination); // 0 or 1
int zun_filmove(std::string_view source, std::string_view destination);
void zun_errno(int error_number, std::string &text);

// Directories.
int set_dir(std::string &directory);
int qsys_c_mkpath(std::string_view path);
void zun_mkpath(std::string_view path, int &status);
int zun_rmdir(std::string_view directory);
int zun_directory_remove(std::string_view directory);
int zun_directory_num_c(std::string_view directory, int &count);

// Shell and process.
int zun_system(std::string_view command);
int zun_debug_system(int flag);
// Runs a program with an argument vector, without a shell (the program is
// searched along PATH when its name holds no "/"); wait: its end is awaited.
// Returns the exit status (0 when not awaited), or -1 when it cannot start.
int zun_spawn(const std::vector<std::string> &arguments, bool wait = true);
// The environment variable through which the task runner gives a child task
// its own process id: the child signals its parent on a fatal end only when
// it was started by that interpreter.
inline constexpr const char *zun_task_parent_env = "ZUN_TASK_PARENT";
[[noreturn]] void zun_crash();
void zib_c_assert(int64_t condition, std::string_view text);
int zib_get_arg_count();
void zib_get_arg(int n, std::string &text);
void zib_get_program_name(std::string &text); // argument 0
// Replaces the argument list read from the process (for programs that
// rewrite their arguments, and for tests).
void zib_set_args(int argc, const char *const *argv);
void executable_extension(std::string &text);

// Environment.
void zib_getenv(std::string_view name, std::string &value);
int zib_setenv(std::string_view name, std::string_view value);
void zib_resolve_env(std::string_view text, std::string &result);

// Clocks and date texts (UTC unless said otherwise).
int zun_time_c(int64_t &seconds, int32_t &nanoseconds);
int zun_time(int64_t &time); // nanoseconds since the epoch
void zib_c_datetime(std::string &text);    // 17-Dec-2026 19:05:12
void zib_c_date(std::string &text);
void zib_c_time(std::string &text);
void zib_c_isodatetime(std::string &text); // 2026-12-17T19:05:12.123456
void zib_c_idatetime(std::array<int, 6> &values, float &fraction);
void zib_c_datetime_from_raw(int64_t seconds, std::string &text); // local time, 17Dec26 19:05
// wall clock, user and system time of the process, user and system time of its children
void zun_c_cputime(std::array<double, 5> &times);

// Terminal.
int zib_isatty();
int zib_ttyncol();
int zib_ttynlin();
void zib_wait(float seconds);

// Lock files, resources, locale, memory.
int zun_lock_file(std::string_view name);
void zun_show_locked_files();
void remove_locks();
void zun_resources();
int zun_setlocale(std::string_view name);
void zun_printlocale();
void zun_ramsize(int64_t &size); // MiB

// NUL-terminated entries to the logical names (private buffers, overwritten by the next call).
const char *zib_s_get_translation(const char *name);
const char *zib_s_get_logical_path(const char *name);
