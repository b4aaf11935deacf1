#pragma once
// Line input: the next command line from the keyboard, a procedure or a
// loop buffer, with continuation lines, ";" splitting, "@" spacing and the
// arguments of procedures.
#include <string>
#include <string_view>
#include <vector>

void getcom(std::string &line, int &length, int source, std::string &prompt, int &prompt_length, bool &error);
void putcom(std::string &line, int &length, bool &error);
void delcom();
void aroba(std::string &line, int &length, bool &error);
void zib_echo(std::string_view prompt, std::string_view line);
void replace_macarg(std::string &line, int &length, int procedure, bool &error);
int sub_kbdline(std::string_view prompt, std::string &line, int &code, int wait);
void read_line(std::string &line, int &length, std::string_view prompt);
void get_line(std::string &answer, int &length, std::string_view prompt);
// Offers the line for editing after the prompt; length -1 at end of input.
void edit_line(std::string &line, int &length, std::string_view prompt);
void zib_edit(std::string &line, int &length, std::string_view prompt);
bool history_old_behaviour();
void find_edit();
void core_input_reset_for_tests();
// Procedure arguments (filled by the procedure layer): the argument line and
// the columns of arguments 1..32 of procedure n.
void core_set_macro_arguments(int procedure, std::string_view args);
// The same from the arguments as read, copied one after the other.
void core_set_macro_argument_list(int procedure, const std::vector<std::string> &args);
