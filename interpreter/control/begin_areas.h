#pragma once
// BEGIN areas: procedures defined inline (kept in the run's procedure
// directory, found by "@" before any file on disk), help texts of procedures
// and data files; their clean-up; ZIB EXPAND.
#include <string>
#include <string_view>
#include <vector>

inline constexpr int zib_max_procedures = 512;

struct zib_procdefs_t {
    int nproc = 0;
    std::vector<std::string> proc_name;  // names as given (64 characters at most)
    std::vector<std::string> proc_file;  // their definition files
    int iproc = 0;                       // 1-based: the one being defined
    int unit = 0;                        // unit of the definition being recorded
    bool saved_quiet = false;            // zib_quiet at BEGIN PROCEDURE
    std::string zun_proc;                // ZUN_PROC: as translated at start
    std::vector<std::string> help_files; // written by BEGIN HELP
};
extern zib_procdefs_t zib_procdefs;

// Records the translation of ZUN_PROC: (at start).
void zib_procdefs_set_dir();
void begin_area(std::string_view line, bool &error);
void open_procedure(std::string_view line, bool &error);
void write_procedure(std::string_view line, int length, bool &error);
void close_procedure(std::string_view line, bool &error);
// Deletes the definitions, help texts and the procedure directory.
void end_procedure();
// A line read while a definition is recorded (freelet: an assignment kept as typed).
void zib_proced(std::string &line, int &length, bool freelet, bool &error);
// The definition file of a procedure defined with BEGIN PROCEDURE.
bool zib_defined_procedure(std::string_view name, std::string &file);
void expand_macro(std::string_view line, bool &error);
// Step mode: shows a procedure line and waits for the user; announces
// entering and leaving a procedure.
void zib_step_question(std::string_view line);
void zib_step_enter(std::string_view file, const std::vector<std::string> &args);
void zib_step_leave(std::string_view file);
// PARSE: a procedure checks its own arguments against option declarations.
void macarg_parse(std::string_view line, bool &error);

void core_begin_reset_for_tests();
