#pragma once
// Report lines of the shared numeric routines that carry numbers: a
// list-directed ("*") or formatted write of the items (system/format.h),
// each record one line, on the terminal only, on the terminal and then in
// the run's message file, or in the message file only.
#include <initializer_list>
#include <string_view>

#include "system/format.h"

void numerics_terminal(std::string_view format, std::initializer_list<zfmt_item> items);
void numerics_both(std::string_view format, std::initializer_list<zfmt_item> items);
void numerics_mes_file(std::string_view format, std::initializer_list<zfmt_item> items);
