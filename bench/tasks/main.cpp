// Entry point of the task benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
