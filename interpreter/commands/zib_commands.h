#pragma once
// The interpreter's own commands SAY, MESSAGE and SYSTEM, and the ZIB
// settings command with its keywords.
#include <cstdint>
#include <string>
#include <string_view>

// SAY output unit: 0 means the terminal (standard output).
extern int ziblun;

// The form in which the loop logs and stores the line of the command just
// run in place of the typed one, blank when the command kept its line: the
// canonical form of a ZIB line that changed a setting ("ZIB\ZIB EDIT ON"),
// a LET line completed by the value typed at its prompt, or the form a
// language's run routine gives its line (the graphics library's DEVICE).
extern std::string zib_canonical_line;

// SAY.
void zibsay(std::string_view line, bool &error);
void say_format_arg(std::string_view line, int value_index, int format_index, std::string &text, int &length,
                    bool &error);
void say_array_r4(const float *values, std::int64_t count, std::string_view format, int unit, bool &error);
void say_array_r8(const double *values, std::int64_t count, std::string_view format, int unit, bool &error);
void say_array_i4(const std::int32_t *values, std::int64_t count, std::string_view format, int unit,
                  bool &error);
void say_array_l4(const std::int32_t *values, std::int64_t count, std::string_view format, int unit,
                  bool &error);
void say_array_i8(const std::int64_t *values, std::int64_t count, std::string_view format, int unit,
                  bool &error);
void zibmsg(std::string_view text);
// Flushes standard output and the SAY file: called before every child process.
void zib_flush_outputs();

// ZIB OUTPUT.
void zib_output(std::string_view line, bool &error);
void zib_output_close(bool &error);

// MESSAGE and ZIB MESSAGE.
void zib_message_command(std::string_view line, bool &error);
void zibset_message(std::string_view line, bool &error);

// ZIB PRIORITY.
void parse_priority(std::string_view line, bool &error);

// SYSTEM.
void zib_dcl(std::string_view line, bool &error);

// ZIB.
// The line given to the argument getters must be the very buffer that was
// parsed. The first form rewrites it into the canonical form when a setting
// changed; the second leaves it and keeps the form in zib_canonical_line.
void zibset(std::string &line, int quiet, bool &error);
void zibset(std::string_view line, int quiet, bool &error);
void zib_switch(std::string_view line, std::string_view name, bool &value, int quiet, bool &error);
void zib_setverify(std::string_view line, int quiet, bool &error);
void zib_user(std::string &text);
void zib_delay(std::string_view line, bool &error);

// Settings that belong to these commands.
struct zibcmd_settings_t {
    std::int32_t zibinteger = -13;          // kind made by DEFINE INTEGER
    std::string verify_macro_text = "VERIFY MACRO is OFF";
    double delay_deadline = 0;              // ZIB DELAY, elapsed-clock seconds
};
extern zibcmd_settings_t zibcmd_settings;
void zibcmd_reset_for_tests();
