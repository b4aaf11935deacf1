// FITS images: a 16 MiB image (2048 x 2048 4-byte reals) written as FITS
// in each output format (extrema and scaling taken from the data, the file
// renamed into place) and read back, and the scaled conversion of 32-bit
// integers in memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_data.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/to_fits.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"

namespace {

void quiet(int, std::string_view, std::string_view) {}

const std::filesystem::path &folder()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "karven_bench_fits";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::string image_file()
{
    static std::string file;
    if (!file.empty())
        return file;
    qio_message_set_sink_for_tests(quiet);
    file = (folder() / "image.qdf").string();
    std::filesystem::remove(file);
    vorlan_header h;
    vorlan_null(h);
    h.file = file;
    h.vrl.ndim = 2;
    h.vrl.dim = {2048, 2048, 1, 1, 1, 1, 1};
    std::vector<float> data(2048 * 2048);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::sin(0.001f * static_cast<float>(i)) * 100.0f + 1000.0f;
    bool error = false;
    qdf_write_image(h, data.data(), error);
    return file;
}

void write_fits(benchmark::State &state)
{
    const std::string image = image_file();
    const std::string fits = (folder() / ("out" + std::to_string(state.range(0)) + ".fits")).string();
    for (auto _ : state) {
        std::filesystem::remove(fits);
        bool error = false;
        vorlan_fits_sub(image, fits, "", static_cast<std::int32_t>(state.range(0)), error);
        if (error)
            state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * 2048LL * 2048 * 4);
}
BENCHMARK(write_fits)->Arg(16)->Arg(32)->Arg(-32)->Unit(benchmark::kMillisecond);

void read_fits(benchmark::State &state)
{
    const std::string image = image_file();
    const std::string fits = (folder() / ("in" + std::to_string(state.range(0)) + ".fits")).string();
    std::filesystem::remove(fits);
    bool error = false;
    vorlan_fits_sub(image, fits, "", static_cast<std::int32_t>(state.range(0)), error);
    const std::string back = (folder() / "back.qdf").string();
    for (auto _ : state) {
        std::filesystem::remove(back);
        error = false;
        fits_vorlan_sub(fits, back, "", {}, {}, 1, false, error, qfits_getnosymbol);
        if (error)
            state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * 2048LL * 2048 * 4);
}
BENCHMARK(read_fits)->Arg(16)->Arg(32)->Arg(-32)->Unit(benchmark::kMillisecond);

void scaled_int4(benchmark::State &state)
{
    const std::int64_t n = 1 << 20;
    std::vector<unsigned char> raw(static_cast<std::size_t>(4 * n)), work(raw.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const auto v = static_cast<std::uint32_t>(i * 2654435761u);
        for (int k = 0; k < 4; ++k)
            raw[static_cast<std::size_t>(4 * i + k)] = static_cast<unsigned char>(v >> (24 - 8 * k));
    }
    std::vector<float> out(static_cast<std::size_t>(n));
    for (auto _ : state) {
        work = raw;
        std::int64_t ipos = 0;
        int4_to_real(work.data(), n, out.data(), n, ipos, 1.0e-6, 12345.678901);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(scaled_int4);

} // namespace
