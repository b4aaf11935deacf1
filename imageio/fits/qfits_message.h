#pragma once
// Message routine of the FITS library: its messages go to the suite's
// message writer under the package id given at start-up.
#include <string_view>

void qfits_message(int kind, std::string_view routine, std::string_view text);
void qfits_message_set_id(int id);
