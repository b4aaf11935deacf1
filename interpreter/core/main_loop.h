#pragma once
// The interpreter's main loop: the read-evaluate step and the control words
// it runs itself. Line input is in line_input.h, prompts and the command log
// in prompt.h.
#include <string>

// Reads and prepares lines until a command for a language's run routine is
// found (outcome 0), the loop ends (1) or a line from code is done (-1).
// mode: 1 interactive, 2 with a first line, -1 one line from code, 0 resume.
void zib_run(std::string &line, std::string &language, std::string &command, bool &error, int mode, int &outcome);

// Keyboard interrupt: true once when ^C was pressed since the last call.
bool core_interrupt_pending();
// Control words run inside the loop.
void zib_run_comm(std::string &line, int &length, bool &error, int &outcome, int &follow, bool &logged);
void core_loop_reset_for_tests();
