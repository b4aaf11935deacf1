// The number token parser on plain numbers, against the standard library's
// from_chars on the same words: 10^6 words on 80-column lines of ten words.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "karven/input/readval.h"

namespace {

constexpr int words_per_line = 10;
constexpr int total_words = 1000000;

std::vector<std::string> make_lines() {
    std::vector<std::string> lines;
    std::uint64_t x = 12345;
    for (int w = 0; w < total_words; w += words_per_line) {
        std::string line;
        for (int k = 0; k < words_per_line; ++k) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            char b[32];
            std::snprintf(b, sizeof b, "%.4f", static_cast<double>(x >> 40) / 1024.0 - 4000.0);
            line += b;
            line += k % 3 == 0 ? ", " : " ";
        }
        line.resize(std::max<std::size_t>(line.size(), 80), ' ');
        lines.push_back(line);
    }
    return lines;
}

void BM_readval81(benchmark::State &state) {
    const auto lines = make_lines();
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto &line : lines) {
            int i1 = 0, i2 = 0, code = 0;
            for (int k = 0; k < words_per_line; ++k) {
                double v = 0.0;
                readval81(line, i1, i2, v, code);
                sum += v;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * total_words);
}
BENCHMARK(BM_readval81)->Unit(benchmark::kMillisecond);

void BM_from_chars(benchmark::State &state) {
    const auto lines = make_lines();
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto &line : lines) {
            const char *p = line.data(), *end = line.data() + line.size();
            for (int k = 0; k < words_per_line; ++k) {
                while (p < end && (*p == ' ' || *p == ','))
                    ++p;
                double v = 0.0;
                const auto r = std::from_chars(p, end, v);
                p = r.ptr;
                sum += v;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * total_words);
}
BENCHMARK(BM_from_chars)->Unit(benchmark::kMillisecond);

} // namespace
