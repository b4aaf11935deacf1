#pragma once
// The run routine of all nine program languages: hands a command to its handler.
#include <string>
#include <string_view>

void karven_run(const std::string &line, std::string_view command, bool &error);

// Number of command names the dispatcher knows (its rows, two names on some).
int karven_dispatch_name_count();
