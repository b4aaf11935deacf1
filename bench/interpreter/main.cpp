// Entry point of the interpreter benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
