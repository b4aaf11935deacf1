// Data transfers of image files: a whole 16 MiB cube read into a caller's
// array in the file's own format and through a byte-order conversion, and
// a 213 transposition in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "imageio/data/transpose.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"

namespace {

void quiet(int, std::string_view, std::string_view) {}

std::string cube_file() {
    static std::string file;
    if (!file.empty()) return file;
    qio_message_set_sink_for_tests(quiet);
    file = (std::filesystem::temp_directory_path() / "karven_bench_cube.qdf").string();
    vorlan_header h;
    vorlan_null(h);
    h.file = file;
    h.vrl.ndim = 3;
    h.vrl.dim = {256, 256, 64, 1, 1, 1, 1};
    std::vector<float> data(256 * 256 * 64);
    std::iota(data.begin(), data.end(), 0.0f);
    bool error = false;
    qdf_write_image(h, data.data(), error);
    return file;
}

void read_cube(benchmark::State &state, int form) {
    const std::string file = cube_file();
    std::vector<float> data(256 * 256 * 64);
    for (auto _ : state) {
        vorlan_header h;
        vorlan_null(h);
        h.file = file;
        bool error = false;
        qdf_read_header(h, error);
        h.vrl.form = form;
        qdf_read_data(h, data.data(), error);
        qdf_close_image(h, error);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * 4 * static_cast<std::int64_t>(data.size()));
}

void BM_ReadCubeNative(benchmark::State &state) { read_cube(state, -11); }
// -21: the caller asks for big-endian reals, every record is converted
void BM_ReadCubeSwapped(benchmark::State &state) { read_cube(state, -21); }

void BM_Transpose213(benchmark::State &state) {
    const std::string file = cube_file();
    const std::string out = file + ".t.qdf";
    for (auto _ : state) {
        bool error = false;
        qdf_transpose(out, file, "213", 256, error);
    }
    state.SetBytesProcessed(state.iterations() * 4 * 256 * 256 * 64);
    std::filesystem::remove(out);
}

} // namespace

BENCHMARK(BM_ReadCubeNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCubeSwapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transpose213)->Unit(benchmark::kMillisecond);
