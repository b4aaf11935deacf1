#pragma once
// The program's nine command languages, its symbols and the language priorities.
#include <string>
#include <string_view>
#include <vector>

// Registers the nine languages, then defines the symbols.
void load_karven();
// Searches the program's languages before the libraries' ones.
void misicprior();

// Logical name of the installation setting that names the user whose
// settings the SUZ symbol selects; SUZ exists only when it is set.
inline constexpr std::string_view karven_suz_setting = "KARVEN_SUZ_USER";
// The SUZ translation for a user name, empty when the name is not a plain
// login name (letters, digits, ".", "_", "-").
std::string karven_suz_translation(std::string_view user);

// The commands of one of the program's languages that are not built yet: the
// OLVU\ commands whose handler is still pending, and every command of a small
// language whose sub-dialog is. Empty for other languages.
std::vector<std::string> karven_unbuilt_in_language(std::string_view language);
