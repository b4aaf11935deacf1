#pragma once
// Symbols: the dictionary of abbreviations (SYMBOL), also one per user
// language for its user commands, and the substitution steps applied to a
// line before and after parsing.
#include <map>
#include <string>
#include <string_view>

inline constexpr int zib_symbol_name_width = 12;
inline constexpr int zib_symbol_text_width = 512;
inline constexpr int zib_global_symbols = 400;
inline constexpr int zib_user_commands = 100;

struct zib_symbol_dictionary {
    int capacity = 0;
    std::map<std::string, std::string> names;  // upper-case name -> translation (sorted)
};

void zib_symdict_init(zib_symbol_dictionary &dict, int capacity, bool &error);
void zib_symdict_free(zib_symbol_dictionary &dict, bool &error);
void zib_symdict_set(zib_symbol_dictionary &dict, std::string_view name, std::string_view translation, bool &error);
// Missing name: error flag raised without a message.
void zib_symdict_get(const zib_symbol_dictionary &dict, std::string_view name, std::string &translation, bool &error);
void zib_symdict_del(zib_symbol_dictionary &dict, std::string_view name, bool &error);

// The global dictionary.
void zib_inisymbol(bool &error);
void zib_freesymbol(bool &error);
void zib_getsymbol(std::string_view name, std::string &translation, bool &error);
void zib_setsymbol(std::string_view name, std::string_view translation, bool &error);
void zib_delsymbol(std::string_view name, bool &error);
int zib_symbol_count();

// SYMBOL command.
void define_symbol(const std::string &line, int length, bool &error);

// Substitution steps; line holds exactly the line's text.
void replace_symbol(std::string &line, int &length, bool &error);
void replace_logical(std::string &line, int &length, bool &error);
void replace_usercom(int language, std::string_view command, std::string &line, int &length, bool &error);
// Replaces old_length characters from column start (1-based) by text;
// length and start grow by the difference.
void replace_symlog(std::string &line, int old_length, std::string_view text, int &start, int &length, bool &error);
