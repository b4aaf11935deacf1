#pragma once
// Helpers shared by the variable sources only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "interpreter/variables/descriptor.h"
#include "system/convert.h"
#include "system/logname.h"
#include "system/message.h"
#include "system/sysio.h"

// Every message of the variables goes through here (severities seve.e ...,
// system/message.h): to zib_message, or to the tap a test installs.
using var_message_tap = std::function<void(int kind, std::string_view routine, std::string_view text)>;
void var_message(int kind, std::string_view routine, std::string_view text);
void var_set_message_tap(var_message_tap tap);

std::string_view var_trim(std::string_view text);   // without trailing blanks
std::string_view var_strip(std::string_view text);  // without leading and trailing blanks
char var_upper(char c);
// The extents of a descriptor as [d1,d2,...], empty for a scalar.
std::string var_dims_text(const zib_vardesc &desc);
// Reads a decimal integer (leading blanks and sign allowed, trailing blanks too).
bool var_read_integer(std::string_view text, std::int64_t &value);

// Back pointers: pushes slot on the local or global stack; removes it when
// present (answers whether it was there).
void var_push_pointer(int slot, bool global);
bool var_pop_pointer(int slot, bool local);

void var_forget_pointer(int slot);
