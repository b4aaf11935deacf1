// Entry point of the program library benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
