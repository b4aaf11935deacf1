// COMPUTE MEAN, RMS and MEDIAN along the last axis of a 4,096 x 4,096 REAL
// array, through the command, against a plain loop and std::nth_element.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/references.h"

namespace {

constexpr std::int64_t side = 4096;

// The input CB_A[4096,4096] and the output CB_M[4096], made again when
// another benchmark has rebuilt the interpreter.
float *setup() {
    zib_vardesc d;
    bool found = false;
    zib_descriptor("CB_A", d, found);
    if (!found) {
        zib_core_reset_for_tests();
        bool error = false;
        zib_defvariable(-11, "CB_A[4096,4096]", true, error);
        zib_defvariable(-11, "CB_M[4096]", true, error);
        found = false;
        zib_descriptor("CB_A", d, found);
        float *a = static_cast<float *>(d.addr);
        for (std::int64_t i = 0; i < side * side; ++i) a[i] = static_cast<float>((i * 7919) % 10007) * 0.01f;
    }
    return static_cast<float *>(d.addr);
}

void command(benchmark::State &state, const char *line) {
    setup();
    bool error = false;
    for (auto _ : state) {
        exec_command(line, error);
        benchmark::ClobberMemory();
    }
    if (error) state.SkipWithError("COMPUTE failed");
    state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_ComputeMean(benchmark::State &state) { command(state, "COMPUTE CB_M MEAN CB_A"); }
void BM_ComputeRms(benchmark::State &state) { command(state, "COMPUTE CB_M RMS CB_A"); }
void BM_ComputeMedian(benchmark::State &state) { command(state, "COMPUTE CB_M MEDIAN CB_A"); }

// Plain loop: the sums of the lines accumulated in storage order.
void BM_PlainLoopMean(benchmark::State &state) {
    const float *a = setup();
    std::vector<float> m(side);
    for (auto _ : state) {
        std::fill(m.begin(), m.end(), 0.0f);
        for (std::int64_t j = 0; j < side; ++j)
            for (std::int64_t i = 0; i < side; ++i) m[i] += a[j * side + i];
        for (auto &v : m) v /= static_cast<float>(side);
        benchmark::DoNotOptimize(m.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_PlainLoopRms(benchmark::State &state) {
    const float *a = setup();
    std::vector<float> m(side), q(side);
    for (auto _ : state) {
        std::fill(m.begin(), m.end(), 0.0f);
        std::fill(q.begin(), q.end(), 0.0f);
        for (std::int64_t j = 0; j < side; ++j)
            for (std::int64_t i = 0; i < side; ++i) m[i] += a[j * side + i];
        for (auto &v : m) v /= static_cast<float>(side);
        for (std::int64_t j = 0; j < side; ++j)
            for (std::int64_t i = 0; i < side; ++i) {
                const float d = a[j * side + i] - m[i];
                q[i] += d * d;
            }
        for (auto &v : q) v = std::sqrt(v / static_cast<float>(side));
        benchmark::DoNotOptimize(q.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

// Each line gathered and its middle found by std::nth_element.
void BM_NthElementMedian(benchmark::State &state) {
    const float *a = setup();
    std::vector<float> line(side), m(side);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < side; ++i) {
            for (std::int64_t j = 0; j < side; ++j) line[j] = a[j * side + i];
            auto mid = line.begin() + side / 2;
            std::nth_element(line.begin(), mid, line.end());
            const float upper = *mid;
            const float lower = *std::max_element(line.begin(), mid);
            m[i] = 0.5f * (lower + upper);
        }
        benchmark::DoNotOptimize(m.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

}  // namespace

BENCHMARK(BM_ComputeMean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopMean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeRms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopRms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeMedian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NthElementMedian)->Unit(benchmark::kMillisecond);
