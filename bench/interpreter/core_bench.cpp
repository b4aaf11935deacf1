// Lines per second through the interpreter's per-line path: parse, command
// lookup, dispatch to a run routine and one argument getter.
#include <benchmark/benchmark.h>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"

namespace {
std::int32_t sink = 0;
void run(const std::string &line, std::string_view, bool &error) {
    std::int32_t v = 0;
    zib_i4(line, 0, 1, v, true, error);
    sink += v;
}
bool err() { return false; }

void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    zib_core_reset_for_tests();
    std::vector<std::string> words;
    for (const char *w : {" ALPHA", " BETA", " GAMMA", " DELTA", " PLOT", "/FAST", "/SLOW", " READ", " WRITE", " SET",
                          "/ALL", " SHOW", " MAP", " GRID", " BASE", "/POLY", " STORE", " TAKE", " COPY"})
        words.emplace_back(w);
    zib_begin("BENCH", "", static_cast<int>(words.size()), words, "1", run, err);
}

void BM_ParseLookupDispatchGet(benchmark::State &state) {
    setup();
    const std::string typed = "plot 12 /fast";
    std::string line, command;
    bool error = false;
    for (auto _ : state) {
        line.assign(typed);
        int len = static_cast<int>(line.size());
        zib_find(command, line, len, error);
        sub_program(run, line, command, error, err);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseLookupDispatchGet);

void BM_ExecCommand(benchmark::State &state) {
    setup();
    bool error = false;
    for (auto _ : state) exec_command("bench\\grid 7", error);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecCommand);
}  // namespace


