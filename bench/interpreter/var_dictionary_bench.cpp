// The variable dictionary: defining, looking up and deleting 10,000
// variables, and the name lookups every formula makes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interpreter/variables/access.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"

namespace {

constexpr int count = 10000;

// Names as procedures write them: many share their first letter.
std::vector<std::string> make_names() {
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) names.push_back("SCAN_" + std::to_string(i));
    return names;
}

void fresh() {
    zib_vardict_reset_for_tests();
    zib_inivariable_capacity(count + 100);
}

void BM_DefineLookupDelete10000(benchmark::State &state) {
    const auto names = make_names();
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        bool error = false;
        for (const auto &n : names) zib_defvariable(-12, n, true, error);
        zib_vardesc d;
        for (const auto &n : names) {
            bool found = false;
            zib_descriptor(n, d, found);
            benchmark::DoNotOptimize(d.addr);
        }
        for (const auto &n : names) zib_delvariable(n, true, error);
        if (error) state.SkipWithError("dictionary operation failed");
    }
    state.SetItemsProcessed(state.iterations() * count * 3);
}
BENCHMARK(BM_DefineLookupDelete10000)->Unit(benchmark::kMillisecond);

void BM_Define10000(benchmark::State &state) {
    const auto names = make_names();
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        bool error = false;
        for (const auto &n : names) zib_defvariable(-12, n, true, error);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Define10000)->Unit(benchmark::kMillisecond);

void BM_Delete10000(benchmark::State &state) {
    const auto names = make_names();
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        bool error = false;
        for (const auto &n : names) zib_defvariable(-12, n, true, error);
        state.ResumeTiming();
        for (const auto &n : names) zib_delvariable(n, true, error);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Delete10000)->Unit(benchmark::kMillisecond);

// Newest first, as the end of a procedure or a LIFO clean-up deletes.
void BM_DeleteNewestFirst10000(benchmark::State &state) {
    const auto names = make_names();
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        bool error = false;
        for (const auto &n : names) zib_defvariable(-12, n, true, error);
        state.ResumeTiming();
        for (auto it = names.rbegin(); it != names.rend(); ++it) zib_delvariable(*it, true, error);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeleteNewestFirst10000)->Unit(benchmark::kMillisecond);

// A formula's names looked up again and again in a full dictionary, from
// inside a procedure (a miss at the current level, then the global).
void BM_LookupInLoop(benchmark::State &state) {
    const auto names = make_names();
    fresh();
    bool error = false;
    for (const auto &n : names) zib_defvariable(-12, n + "[4]", true, error);
    zib_enter_level(static_cast<int>(state.range(0)));
    const std::vector<std::string> formula = {"SCAN_17", "SCAN_9999", "SCAN_5000[1]", "NOSUCH"};
    zib_vardesc d;
    for (auto _ : state) {
        for (const auto &n : formula) {
            bool found = false;
            zib_descriptor(n, d, found);
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formula.size()));
    zib_vardict_reset_for_tests();
}
BENCHMARK(BM_LookupInLoop)->Arg(0)->Arg(1);

// The key lookup alone, without reference parsing.
void BM_HashFind(benchmark::State &state) {
    const auto names = make_names();
    fresh();
    bool error = false;
    for (const auto &n : names) zib_defvariable(-12, n, true, error);
    std::vector<zib_varkey> keys(64);
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i].set(names[(i * 157) % names.size()]);
    for (auto _ : state) {
        for (auto &k : keys) {
            int slot = 0;
            benchmark::DoNotOptimize(zib_hasfin(zib_vardict, k, slot));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    zib_vardict_reset_for_tests();
}
BENCHMARK(BM_HashFind);

void BM_ScalarReadByName(benchmark::State &state) {
    fresh();
    double value = 3.5;
    bool error = false;
    zib_def_dble("PROG%VALUE", value, 0, 0, false, error);
    for (auto _ : state) {
        double v = 0;
        zib_get_dble("PROG%VALUE", v, error);
        benchmark::DoNotOptimize(v);
    }
    zib_vardict_reset_for_tests();
}
BENCHMARK(BM_ScalarReadByName);

} // namespace
