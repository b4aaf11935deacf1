#pragma once
// The task side of the parameter file: a stand-alone task reads its
// parameters one by one, in a fixed order, from standard input. Each
// parameter is a 16-character name line followed by its values; a name that
// differs from the one asked for, or a value that cannot be read, ends the
// program with exit code 44.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Program-wide state, set by vorlan_open.
struct vorlan_tasks_io_t {
    int ilun = 0; // input channel: 5, standard input, once open
};
extern vorlan_tasks_io_t vorlan_tasks_io;

// Source of input lines: gives the next line (without its end) and returns
// 0, or -1 at the end of the input. Tests replace standard input with it
// (an empty function restores standard input).
using vorlan_line_source = std::function<int(std::string &line)>;
void vorlan_set_input_for_tests(vorlan_line_source source);
void vorlan_tasks_io_reset_for_tests();

void vorlan_open();
void vorlan_close();
[[noreturn]] void vorlan_fatale(std::string_view name);

// Readers. n below 0 counts as 0; the arrays hold at least n values.
void vorlan_char(std::string_view name, std::string &value, int length = 512);
void vorlan_charn(std::string_view name, std::span<std::string> values, int n, int length = 512);
void vorlan_real(std::string_view name, std::span<float> values, int n);
void vorlan_inte4_0d(std::string_view name, std::int32_t &value, int n = 1);
void vorlan_inte4_1d(std::string_view name, std::span<std::int32_t> values, int n);
void vorlan_inte8_1d(std::string_view name, std::span<std::int64_t> values, int n);
void vorlan_logi(std::string_view name, std::span<std::int32_t> values, int n);
void vorlan_dble(std::string_view name, std::span<double> values, int n);

// The reading steps behind the readers, without ending the program: for
// the readers themselves and for tests. vorlan_read_name returns true when
// the name line read matches the name (the line is kept, blank-padded to
// 16 characters, in `line`); -1 in status at the end of the input.
bool vorlan_read_name(std::string_view name, std::string &line, int &status);
// Reads n values of one kind in free form; returns the I/O status (0 success).
int vorlan_read_reals(std::span<float> values, int n);
int vorlan_read_doubles(std::span<double> values, int n);
int vorlan_read_ints(std::span<std::int32_t> values, int n);
int vorlan_read_longs(std::span<std::int64_t> values, int n);
int vorlan_read_logicals(std::span<std::int32_t> values, int n);
// Reads one whole line as a character value of the given length.
int vorlan_read_line(std::string &value, int length);
