// UVFITS to UV table: 100000 visibilities of 32 channels (41 MB of groups)
// read into a new UV table, as 4-byte reals and as 16-bit integers.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imageio/fits/fits_cards.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/to_fits.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"

namespace {

constexpr int nchan = 32;
constexpr int nvisi = 100000;

void quiet(int, std::string_view, std::string_view) {}

// Standard output sent to /dev/null while it lives (the header listing of
// the conversion would mix with the report).
struct silence {
    int saved = -1;
    silence()
    {
        std::fflush(stdout);
        saved = ::dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~silence()
    {
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
    }
};

std::string temp(const std::string &name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// A UV table written once, then converted to UVFITS with the given BITPIX.
std::string uvfits_file(int bits)
{
    qio_message_set_sink_for_tests(quiet);
    const std::string table = temp("karven_bench_uv.uvt");
    if (!std::filesystem::exists(table)) {
        vorlan_header h;
        vorlan_null(h, "UVT");
        auto &v = h.vrl;
        v.nchan = nchan;
        v.nvisi = nvisi;
        v.dim = {7 + 3 * nchan, nvisi, 1, 1, 1, 1, 1};
        v.restfre = 100000.0;
        v.freqres = 0.5;
        v.convert[0] = {1.0, 100000.0, 0.5};
        v.f_axis = 1;
        bool error = false;
        qdf_setuv(h, error);
        std::vector<float> data(static_cast<std::size_t>(v.dim[0]) * nvisi);
        for (int i = 0; i < nvisi; ++i) {
            float *vis = data.data() + static_cast<std::size_t>(i) * v.dim[0];
            vis[0] = static_cast<float>(i % 977) - 400.0f;
            vis[1] = static_cast<float>(i % 613) - 300.0f;
            vis[3] = 100.0f;
            vis[4] = static_cast<float>(i);
            vis[5] = static_cast<float>(1 + i % 7);
            vis[6] = static_cast<float>(8 + i % 5);
            for (int k = 0; k < nchan; ++k) {
                vis[7 + 3 * k] = static_cast<float>(k) * 0.01f;
                vis[8 + 3 * k] = -static_cast<float>(i % 11) * 0.01f;
                vis[9 + 3 * k] = 100.0f;
            }
        }
        h.file = table;
        silence s;
        qdf_write_image(h, data.data(), error);
    }
    const std::string fits = temp("karven_bench_uv" + std::to_string(bits < 0 ? -bits : bits) +
                                  ".fits");
    if (!std::filesystem::exists(fits)) {
        bool error = false;
        silence s;
        vorlan_fits_sub(table, "!" + fits, "UVFITS", bits, error);
    }
    return fits;
}

void read_uvfits_file(benchmark::State &state, int bits)
{
    const std::string fits = uvfits_file(bits);
    const std::string out = temp("karven_bench_uv_out.uvt");
    for (auto _ : state) {
        std::filesystem::remove(out);
        bool error = false;
        silence s;
        fits_vorlan_sub("!" + fits, out, "UVFITS", {}, {}, 1, false, error, qfits_getnosymbol);
        if (error)
            state.SkipWithError("conversion failed");
    }
    state.SetItemsProcessed(state.iterations() * nvisi);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(nvisi) *
                            (6 + 3 * nchan) * (bits == 16 ? 2 : 4));
}

void BM_UvfitsToUvTableReal32(benchmark::State &state) { read_uvfits_file(state, -32); }
void BM_UvfitsToUvTableInt16(benchmark::State &state) { read_uvfits_file(state, 16); }

} // namespace

BENCHMARK(BM_UvfitsToUvTableReal32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvfitsToUvTableInt16)->Unit(benchmark::kMillisecond);
