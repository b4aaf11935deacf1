#pragma once
// IF blocks and assignments turned into LET: the parts of the control words
// that keep state across lines.
#include <string>
#include <string_view>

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
