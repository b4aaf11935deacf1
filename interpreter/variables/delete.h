#pragma once
// Deleting variables: by name, structures with their members, the end of a
// procedure level, the end of the run.
#include <string_view>

#include "interpreter/variables/descriptor.h"

// user: asked by a user command (true) or by program code (false).
void zib_delvariable(std::string_view name, bool user, bool &error);
void zib_delstructure(const zib_varkey &key, bool user, bool &error);
// Deletes the variables of the level being left and steps one level down.
void erase_variables();
// Releases every variable mapped on an image file (end of the run).
void del_ima_var();
// Discards the dictionary.
void zib_free_variable();

void del_alias(int slot, bool local);
void zap_alias(int slot);
