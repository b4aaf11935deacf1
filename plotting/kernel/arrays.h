#pragma once
// Array arguments of plotting commands: interpreter variables fetched as
// contiguous arrays of the type a command needs. The descriptors returned
// may be scratch copies: the command releases them with zib_volatile.
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/variables/descriptor.h"

// X and Y of a command: arguments 1 and 2 when it has two or more, else the
// variables X and Y. type 0 on entry: REAL*4 when both are, else REAL*8.
void get_incarnation(std::string_view command, const std::string &line, int &type, std::int64_t &n,
                     zib_vardesc &xcopy, zib_vardesc &ycopy, bool &error);
// The variable named by argument iarg of option iopt, of the given type,
// its size checked against count (0: set from the variable).
void get_same_inca(std::string_view rname, const std::string &line, int iopt, int iarg, int type,
                   std::int64_t &count, zib_vardesc &inca, bool &error);
// The same for a variable given by name; while the column buffers hold
// points, count is the smaller of their point count and the variable's size.
void get_kurvo_inca(std::string_view rname, std::string_view name, int type, std::int64_t &count,
                    zib_vardesc &inca, bool &error);
