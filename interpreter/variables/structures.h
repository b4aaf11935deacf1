#pragma once
// Structures: entries of type 0 whose members are the entries named
// structure%member.
#include <string_view>

// A structure made by a user (DEFINE STRUCTURE): removed with its level.
void zib_crestructure(std::string_view name, bool global, bool &error);
// A structure made by program code: stays until the dictionary ends.
void zib_defstructure(std::string_view name, bool global, bool &error);
