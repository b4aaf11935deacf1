#pragma once
// Prompts, the question readers, the command log and the interactive state.
#include <cstdio>
#include <string>
#include <string_view>

void qprompt_set(std::string_view text);
void qprompt_base_set(std::string_view text);
void qprompt_get(std::string &text);
void bldprt(int level);
void zib_wpr(std::string_view prompt, std::string &answer);
void zib_wprn(std::string_view prompt, std::string &answer, int &length);
// The same, telling whether the input had ended (the answer is then empty).
void zib_wprn(std::string_view prompt, std::string &answer, int &length, bool &at_end);
void zib_log(std::string_view line, int length, int source);
void wordre(std::FILE *unit, std::string_view line);
void sense_inter_state();
void set_inter_state(bool value);
bool zib_inter_state();
// The command log file (nullptr when none is open).
extern std::FILE *zib_log_file;

