// Reading and writing text records through the logical units: a file of
// 100,000 lines of 80 characters (8 MB).
#include "system/lun.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string bench_file() { return "/tmp/karven-record-bench-" + std::to_string(::getpid()) + ".txt"; }

void BM_write_records(benchmark::State &state) {
    std::string file = bench_file();
    std::string line(80, 'x');
    for (auto _ : state) {
        zib_open(90, file, "REPLACE", false);
        for (int i = 0; i < 100000; ++i) zib_write_record(90, line);
        zib_close(90);
    }
    state.SetBytesProcessed(state.iterations() * 100000 * 81);
    std::remove(file.c_str());
}
BENCHMARK(BM_write_records)->Unit(benchmark::kMillisecond);

void BM_read_records(benchmark::State &state) {
    std::string file = bench_file();
    std::string line(80, 'x');
    zib_open(90, file, "REPLACE", false);
    for (int i = 0; i < 100000; ++i) zib_write_record(90, line);
    zib_close(90);
    std::string record;
    for (auto _ : state) {
        zib_open(90, file, "OLD", true);
        int n = 0;
        while (zib_read_record(90, record) == 0) ++n;
        zib_close(90);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * 100000 * 81);
    std::remove(file.c_str());
}
BENCHMARK(BM_read_records)->Unit(benchmark::kMillisecond);

} // namespace
