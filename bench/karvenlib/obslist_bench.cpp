// The input observation list at its capacity of 400,000 entries: SORT INLIST JD against
// std::sort of (key, index) pairs plus one permutation pass over the fields, and EXCLUDE NRPS
// against one std::remove_if pass per field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/setup.h"
#include "karven/core/data/exclude.h"
#include "karven/core/data/list_sort.h"
#include "karven/core/data/obslist.h"
#include "karven/core/languages.h"
#include "karven/core/rec_defs.h"
#include "karven/core/rec_obslist.h"
#include "karven/core/records.h"

namespace {

constexpr int entries = karven_max_obslist;
using L = karven_obslist_t;

// A full list with random Julian dates and receiver-pixel counts.
void fill_list() {
    static bool ready = false;
    if (!ready) {
        karven_records_reset_for_tests();
        karven_obslist_room_in(entries);
        ready = true;
    }
    auto &l = karven_obslist;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> jd(2450000, 2460000);
    std::uniform_int_distribution<int> nrps(1, 200);
    for (int i = 0; i < entries; ++i) {
        const auto k = static_cast<std::size_t>(i);
        l.oljd[k] = jd(random);
        l.olnrps[k] = nrps(random);
        l.olnrobj[k] = i + 1;
        l.olfnin[k] = "scan" + std::to_string(i) + ".fits";
    }
    l.nobsin = entries;
}

// Runs f with the standard output going nowhere (the commands report).
template <class F> void quietly(F &&f) {
    std::ostringstream sink;
    auto *saved = std::cout.rdbuf(sink.rdbuf());
    f();
    std::cout.rdbuf(saved);
}

void BM_SortInlistJD(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        fill_list();
        state.ResumeTiming();
        miqsortol_djul();
        benchmark::DoNotOptimize(karven_obslist.oljd.data());
    }
}
BENCHMARK(BM_SortInlistJD)->Unit(benchmark::kMillisecond);

void BM_SortPairsAndPermute(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        fill_list();
        state.ResumeTiming();
        auto &l = karven_obslist;
        std::vector<std::pair<double, std::int32_t>> pairs(entries);
        for (int i = 0; i < entries; ++i) pairs[static_cast<std::size_t>(i)] = {l.oljd[static_cast<std::size_t>(i)], i};
        std::sort(pairs.begin(), pairs.end());
        const auto gather = [&](auto &field) {
            using V = std::remove_reference_t<decltype(field)>;
            const V old(field.begin(), field.begin() + entries);
            for (std::size_t p = 0; p < pairs.size(); ++p) field[p] = old[static_cast<std::size_t>(pairs[p].second)];
        };
        l.entry_fields(gather);
        l.skydip_fields(gather);
        gather(l.olfnin);
        benchmark::DoNotOptimize(l.oljd.data());
    }
}
BENCHMARK(BM_SortPairsAndPermute)->Unit(benchmark::kMillisecond);

void BM_ExcludeNrps(benchmark::State &state) {
    zib_core_reset_for_tests();
    quietly(load_karven);
    std::string line = "OLVU\\EXCLUDE NRPS 150 200";
    int n = static_cast<int>(line.size());
    std::string command;
    bool error = false;
    quietly([&] { zib_find(command, line, n, error); });
    line.resize(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        fill_list();
        karven_defs.narg = zib_narg(0);
        karven_defs.iarg = 1;
        state.ResumeTiming();
        int status = 0;
        quietly([&] { miexclinlist(line, status); });
        benchmark::DoNotOptimize(karven_obslist.nobsin);
    }
}
BENCHMARK(BM_ExcludeNrps)->Unit(benchmark::kMillisecond);

void BM_RemoveIfPerField(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        fill_list();
        state.ResumeTiming();
        auto &l = karven_obslist;
        std::vector<unsigned char> keep(entries);
        for (int i = 0; i < entries; ++i) {
            const int v = l.olnrps[static_cast<std::size_t>(i)];
            keep[static_cast<std::size_t>(i)] = !(150 <= v && v <= 200);
        }
        const auto remove = [&](auto &field) {
            std::size_t j = 0;
            auto end = std::remove_if(field.begin(), field.begin() + entries, [&](const auto &) { return !keep[j++]; });
            benchmark::DoNotOptimize(end);
        };
        l.skydip_fields(remove);
        l.entry_fields(remove);
        remove(l.olfnin);
        benchmark::DoNotOptimize(l.olnrps.data());
    }
}
BENCHMARK(BM_RemoveIfPerField)->Unit(benchmark::kMillisecond);

}  // namespace
