#pragma once
// Control words of loops and pause levels, run inside the main loop.
#include <string>
#include <string_view>

// Runs FOR, NEXT, BREAK, CONTINUE, QUIT, PAUSE or ON when the current command
// is one of them (true); source: where the line was read, for the command log;
// typed: the line as typed when it goes to the history, else empty.
bool zib_run_flow(std::string &line, int &length, bool &error, int &outcome, bool &logged, int source,
                  std::string_view typed);
