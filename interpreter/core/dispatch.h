#pragma once
// Command dispatch: the hand-over to a language's run routine, the command
// loops and the entry points through which program code executes lines.
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/languages.h"

// A gate every command passes before it runs: control words, commands of
// every language and shell escapes ("$", language ""). None by default; the
// fuzzing harness keeps shell escapes, exits and terminal reads out with it.
// A refused command fails with "<LANGUAGE>\<COMMAND> is not allowed here".
using zib_command_gate = bool (*)(std::string_view language, std::string_view command, std::string_view line);
void zib_set_command_gate(zib_command_gate gate);
// False (after the message) when the gate refuses the command.
bool zib_command_allowed(std::string_view language, std::string_view command, std::string_view line);

void sub_program(zib_run_routine run, const std::string &line, std::string_view command, bool &error,
                 zib_error_routine err);
void enter_program();
void play_program(std::string_view line);
void exec_program(std::string_view line);
void exec_command(std::string_view line, bool &error);
void exec_string(std::string_view text, bool &error);
void zib_libr(std::string_view line, bool &error);
void exec_adjust(std::string_view line, bool &error);

void run_zib(const std::string &line, std::string_view command, bool &error);
bool zib_error();
void run_gui(const std::string &line, std::string_view command, bool &error);
bool err_gui();
void zib_execute(const std::string &line, bool &error);

// The vocabularies of ZIB\ (95 entries) and GUI\ (15 entries).
const std::vector<std::string> &zib_vocabulary();
const std::vector<std::string> &gui_vocabulary();
