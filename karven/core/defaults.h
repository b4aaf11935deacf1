#pragma once
// Fixed logical units and start-up defaults of the program.

// Sets the program's fixed logical units.
void misetlun();
// Start-up defaults: the program's interpreter variables, the default values
// of the global records and the optional settings file of the data directory.
void misetdef(bool &error);
// False while misetdef is the placeholder that reports its absence: start-up
// then goes on after the report instead of refusing the run.
extern const bool karven_defaults_built;
