// Entry point of the program's benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
