#pragma once
// Lines that carry numbers: free-format messages composed in
// karven_message.mtext, and formatted report lines written first on the
// terminal and then, with the same layout, in the run's message file.
#include <initializer_list>
#include <string_view>

#include "system/format.h"

// Free-format (list-directed) output of the items into mtext, handed to
// mimessage3 from its second character on (without the leading blank).
void karven_free_message(std::initializer_list<zfmt_item> items);
// One line under the format ("*" for free format) on the terminal and in the
// message file.
void karven_report_line(std::string_view format, std::initializer_list<zfmt_item> items);
// One line under the format on the terminal only.
void karven_terminal_line(std::string_view format, std::initializer_list<zfmt_item> items);
