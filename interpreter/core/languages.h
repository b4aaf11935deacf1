#pragma once
// Command languages: the registry of languages, the single vocabulary of
// their commands and options, the run and error routines of each language,
// the command lookup and the user languages of DEFINE LANGUAGE/COMMAND.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/symbols.h"
#include "interpreter/variables/descriptor.h"

inline constexpr int zib_max_languages = 32;
inline constexpr int zib_max_vocab = 2048;
inline constexpr int zib_vocab_width = 16;
inline constexpr int zib_language_width = 12;

// Run routine of a language: the normalised line, the command name, the error flag.
using zib_run_routine = void (*)(const std::string &line, std::string_view command, bool &error);
// Error routine: OR-ed into the error flag after the run routine.
using zib_error_routine = bool (*)();

struct zib_language {
    std::string name;       // as registered (user languages upper-cased), at most 12 characters
    int name_length = 0;
    std::string version;
    std::string help_file;
    int priority = 0;
    bool disabled = false;
    bool library_only = false;
    bool user_language = false;
    std::unique_ptr<zib_symbol_dictionary> user_commands;
};

// One vocabulary entry: flag character then a 15-character name, blank-padded.
using zib_vocab_entry = std::array<char, zib_vocab_width>;

struct zib_dictionaries_t {
    int nlang = 0;
    std::array<zib_language, zib_max_languages + 1> languages;  // 1-based
    std::array<int, zib_max_languages + 1> mbuilt{};
    std::array<zib_vocab_entry, zib_max_vocab + 1> vocab{};     // 1-based
    std::array<int, zib_max_vocab + 1> nopt{};
    std::array<int, zib_max_vocab + 1> hasopt{};
    std::vector<std::string> help_text = std::vector<std::string>(zib_max_vocab + 1);
    int nprio = 0;
    std::array<int, zib_max_languages + 1> klang{};                                  // 1-based levels
    std::array<std::array<int, zib_max_languages + 1>, zib_max_languages + 1> olang{};
    zib_symbol_dictionary symbols;
    // Lookup index, rebuilt with the options: per language, the command
    // entries in vocabulary order, all of them and by first character.
    std::array<std::vector<int>, zib_max_languages + 1> commands;
    std::array<std::array<std::vector<int>, 128>, zib_max_languages + 1> commands_by_first;
};
extern zib_dictionaries_t zib_dictionaries;

struct zib_runs_t {
    std::array<zib_run_routine, 65> run{};
    std::array<zib_error_routine, 65> err{};
    int zib_icall = 0;
    std::array<std::string, 65> zib_stack;
    zib_logical debug_mode = false;  // DEBUG_RECURSIVE
    bool debug_defined = false;
};
extern zib_runs_t zib_runs;

// Registration. words: entries of at most 16 characters (flag then name);
// count <= 0 registers |count| entries as a library-only language.
void zib_begin(std::string_view name, std::string_view help_file, int count, const std::vector<std::string> &words,
               std::string_view version, zib_run_routine run, zib_error_routine err);
void zib_load(std::string_view name, std::string_view help_file, int count, const std::vector<std::string> &words,
              std::string_view version);
void zib_load_options();
[[noreturn]] void fatal(int code, std::string_view name);

// Lookup of an upper-cased command word. status: 0 found, 1 unknown, 2 no
// language, 3 several exact matches, 4 ambiguous abbreviation.
void zib_parse_command(std::string_view word, int quiet, bool find_mode, int &language, int &command_index,
                       int &status, bool &error);

void zib_define_language(std::string_view name, std::string_view help_file, bool &error);
void zib_loadcom(std::string_view help_file, std::string_view name, std::string_view translation, int count,
                 bool &error);
void zib_free_languages(bool &error);
void parse_priority_recompute(bool &error);

// The name of a vocabulary entry without its flag, trailing blanks dropped.
std::string_view zib_vocab_name(int k);
inline char zib_vocab_flag(int k) { return zib_dictionaries.vocab[static_cast<std::size_t>(k)][0]; }
// Language number (1-based) of the language whose name equals the text, 0 if none.
int zib_language_number(std::string_view name);
