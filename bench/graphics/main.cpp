// Entry point of the graphics library benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
