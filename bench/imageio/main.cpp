// Entry point of the system library benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
