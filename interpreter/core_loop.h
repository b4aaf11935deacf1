#pragma once
// The interpreter's read-evaluate step, line input and the interactive state.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Reads and prepares lines until a command for a language's run routine is
// found (outcome 0), the loop ends (1) or a line from code is done (-1).
// mode: 1 interactive, 2 with a first line, -1 one line from code, 0 resume.
void zib_run(std::string &line, std::string &language, std::string &command, bool &error, int mode, int &outcome);

// Line input.
void getcom(std::string &line, int &length, int source, std::string &prompt, int &prompt_length, bool &error);
void putcom(std::string &line, int &length, bool &error);
void delcom();
void aroba(std::string &line, int &length, bool &error);
void zib_echo(std::string_view prompt, std::string_view line);
void replace_macarg(std::string &line, int &length, int procedure, bool &error);
int sub_kbdline(std::string_view prompt, std::string &line, int &code, int wait);
void read_line(std::string &line, int &length, std::string_view prompt);
void get_line(std::string &answer, int &length, std::string_view prompt);
// Offers the line for editing after the prompt; length -1 at end of input.
void edit_line(std::string &line, int &length, std::string_view prompt);
void zib_edit(std::string &line, int &length, std::string_view prompt);
bool history_old_behaviour();
void find_edit();
void core_input_reset_for_tests();
// Procedure arguments (filled by the procedure layer): the argument line and
// the columns of arguments 1..32 of procedure n.
void core_set_macro_arguments(int procedure, std::string_view args);
// The same from the arguments as read, copied one after the other.
void core_set_macro_argument_list(int procedure, const std::vector<std::string> &args);

// Prompts, questions, command log, interactive state.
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

// Keyboard interrupt: true once when ^C was pressed since the last call.
bool core_interrupt_pending();
// Control words run inside the loop.
void zib_run_comm(std::string &line, int &length, bool &error, int &outcome, int &follow, bool &logged);
void core_loop_reset_for_tests();
