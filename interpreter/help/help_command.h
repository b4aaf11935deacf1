#pragma once
// The HELP command: the help-file reader and its terminal pager, the forms
// of HELP (general, language, command, task, function, procedure, syntax),
// the browser help with its fall-back to the terminal, and the dialog help.
#include <string>
#include <string_view>
#include <vector>

// Output routine of the reader, called once per line; the one-character
// texts NUL and SOH start and end a help.
using help_output = void (*)(std::string_view text);

void zib_help(const std::string &line, bool &error);
void help_general(bool &error);
void help_language(std::string_view topic, bool &error);
void help_command(std::string_view topic, std::string_view subtopic, bool &error);
void help_task(std::string_view name, bool &error);
void help_function(std::string_view name, bool &error);
void help_procedure(std::string_view name, std::string_view subtopic, bool &error);
void help_syntax();
void help_run(std::string_view topic, std::string_view subtopic, int mode, bool &error);
void help_run_html(std::string_view topic, std::string_view subtopic, bool &error);
void tkeys(std::string_view name, std::string_view subtopic);

// True when something was shown.
bool zibhelp(help_output output, std::string_view topic, std::string_view subtopic, std::string_view file,
             bool reset, bool quiet);
void puthelp(std::string_view text);

// False: fall back to terminal help.
bool html_help(std::string_view topic, std::string_view subtopic, std::string_view language);

// Dialog help, callable from the window thread: fills text (at most
// capacity characters), each line ended by a carriage return.
void help_button(std::string_view file, std::string_view variable, std::string &text, std::size_t capacity = 32768);

// The full name of a help file given as a logical name or a file name
// (default extension ".hlp"); ".hlp" when none is given.
std::string help_file_name(std::string_view name);

// The commands of a language that the program has not built yet (empty when
// it has built them all). The program registers the routine; HELP lists the
// commands and says so in their help. None registered: nothing is said.
using help_unbuilt_routine = std::vector<std::string> (*)(std::string_view language);
void help_set_unbuilt(help_unbuilt_routine routine);

// Tests: the pager's terminal height and key reader.
void help_set_pager_for_tests(int lines, int (*more)());
