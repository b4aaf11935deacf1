#pragma once
// The run routine of all nine program languages: hands a command to its handler.
#include <string>
#include <string_view>
#include <vector>

void karven_run(const std::string &line, std::string_view command, bool &error);

// Number of command names the dispatcher knows (its rows, two names on some).
int karven_dispatch_name_count();

// The commands whose handler is not built yet (their rows reach a body of
// core/handlers_pending.cpp), in the order of the dispatcher's table.
std::vector<std::string> karven_unbuilt_commands();
