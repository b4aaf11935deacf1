#pragma once
// The program's message channel (terminal and MES file), the data title and
// the prompt that shows the kind of the current data.
#include <string>
#include <string_view>

// Writes text without its trailing blanks as one line to standard output and
// to the MES file (when it is open).
void mimessage3(std::string_view text);
// The same for karven_message.mtext.
void mimessage4();
// One line to the terminal only, or to the MES file only (when it is open).
void mimessage_term(std::string_view text);
void mimessage_mes(std::string_view text);
// TITLE keyword of SET and SHOW: shows the title, or sets it from argument 2.
void mititle(const std::string &line, int &status);
// Sets the prompt from the kind of the current data and hands it to the interpreter.
void miprompt();

// Helpers of the channel: text cut or blank-padded to a width; text without trailing blanks.
std::string karven_pad(std::string_view text, std::size_t width);
std::string_view karven_trim(std::string_view text);
// The current prompt's significant characters: prompt(1:lblank).
std::string karven_prompt_text();
