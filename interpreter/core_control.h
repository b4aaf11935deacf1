#pragma once
// IF blocks, assignments turned into LET, and procedures (the "@" command):
// the parts of the control words that keep state across lines.
#include <string>
#include <string_view>
#include <vector>

// IF blocks. code: 10 finish the line, 20 skip it, 50 an IF-block word was handled, 0 execute it.
void zib_ifblock(std::string &line, int &length, std::string_view command, int &code, bool &error);
void zib_ifblock_elseend(std::string &line, int &length, std::string_view command, bool &handled, bool &error);
void zib_ifconstruct(std::string_view name, std::string &line, int argument, bool one_line_allowed, bool &then_found,
                     bool &error);
void reset_if(bool &error);
void zib_if(bool flag);
// The IF control word itself (follow is 1 when a true one-line IF hands on its command).
void zib_if_command(std::string &line, int &length, int &follow, bool &error);

// Free syntax: "name = expression" on an existing variable becomes "ZIB\LET name = expression".
void setlet(std::string &line, int &length, bool &freelet, bool &error);

// Procedures.
void exemac(std::string_view line, bool &error);
void endmac();
// Defines PRO (NAME, NARG, ARG) again for the current procedure, none when at the keyboard.
void mac_variables();
void find_procedure(std::string_view name, std::string &file, bool &found);
// The arguments given to open procedure n.
const std::vector<std::string> &zib_macro_arguments(int procedure);
// Next non-empty record of procedure n; false at its end.
bool zib_macro_record(int procedure, std::string &record, bool &error);
