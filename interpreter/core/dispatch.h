#pragma once
// Command dispatch: the hand-over to a language's run routine, the command
// loops and the entry points through which program code executes lines.
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/languages.h"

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
