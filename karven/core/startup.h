#pragma once
// Start-up of the program inside the package master, its error routine and
// the DEVICE command.
#include <string>
#include <string_view>

// Version, prompt, banner, units, LOG/MES files, languages, priorities and the rest of the start-up.
void karven_start(bool &error);
// Defaults, then the initial procedure "init.karven" in ZUN_INIT: when it exists.
void karven_init(bool &error);
// Error routine of the nine languages: adds no error.
bool karven_error();

// The run's initial procedure line ("@ "quoted name"") for a file name;
// empty (after a message) when the name cannot be run.
std::string karven_procedure_line(std::string_view file);
