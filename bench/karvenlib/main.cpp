// Entry point of the program library's benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
