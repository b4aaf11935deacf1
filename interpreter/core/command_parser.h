#pragma once
// The current command: the record every parse fills, the parser and the
// line cleaner.
#include <array>
#include <string>
#include <string_view>

#include "interpreter/variables/incarnate.h"

inline constexpr int zib_line_width = 2048;
inline constexpr int zib_max_words = 512;
inline constexpr int zib_max_options = 128;

struct zib_command_record {
    const char *line_address = nullptr;  // buffer that was parsed; argument reads compare it
    int language = 0;
    std::string language_name;
    int command_index = 0;
    std::string command;                  // full name, no flag, trailing blanks dropped
    int option_count = 0;
    int word_count = 0;
    std::array<int, zib_max_words + 1> word_begin{};  // 1-based
    std::array<int, zib_max_words + 1> word_end{};
    std::array<int, zib_max_options + 1> argument_count{};
    std::array<int, zib_max_options + 1> option_word{};
    bool initialised = false;
};
extern zib_command_record ccomm;

// Parses line (its first length characters); on return line holds the
// normalised line and length its length. The argument getters then accept
// this very buffer only.
void zib_find(std::string &command, std::string &line, int &length, bool &error);
void zib_analyse(std::string &command, std::string &line, int &length, bool &error);
std::string zib_lang();
void zib_parse_line(std::string &line, int &length, bool find_mode, int quiet, zib_command_record &record,
                    bool &error);
void zib_parse_option(std::string_view word, int quiet, int command_index, int &option_index, bool &error);

// Line cleaner; its states carry on between a line and its continuations.
void sblanc(std::string &line, int &length, bool &continued, int &status);
void zib_format(std::string &line, int &length);
void sblanc_reset_for_tests();
bool zib_eqchain(std::string_view a, std::string_view b);

// Counters of the argument value slots of the current command (the values
// that command arguments turned into descriptors occupy); every parse sets
// both to 0.
struct zib_argument_slots {
    int next_arg = 0;
    int next_st = 0;
};
extern zib_argument_slots zib_argslots;
