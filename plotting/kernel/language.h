#pragma once
// The plotting library's languages KURVO1\, KURVO2\ and KURVO3\: loading,
// the run routines of the first two, execution of lines from program code
// and the library's exit.
#include <string>
#include <string_view>
#include <vector>

// mode: INTERACTIVE or LIBRARY, optionally followed by a blank and a
// language name (blank: KURVO1\ and KURVO2\; KURVO3: that one only).
void load_kurvo(std::string_view mode);
void exit_kurvo();
void run_kurvo1(const std::string &line, std::string_view command, bool &error);
void run_kurvo2(const std::string &line, std::string_view command, bool &error);
// Runs a line of plotting commands (procedures and control flow allowed).
void exec_kurvo(std::string_view line);

const std::vector<std::string> &kurvo1_vocabulary();
const std::vector<std::string> &kurvo2_vocabulary();
const std::vector<std::string> &kurvo3_vocabulary();

// The library's variables (defined once, at the first load).
void kurvo_variables();
void kurvo_set_structure(bool &error);

// Forgets that the library was loaded (its units released, every record
// fresh, its variables to be defined again): for tests.
void kurvo_reset_for_tests();
void kurvo_variables_reset_for_tests();
