// The fuzz targets without the fuzzing engine: the program that the
// sanitizer test build links each target with. It runs every input of the
// given corpus folders or files, then, for the given number of seconds,
// inputs made from them by random edits (flipped bits, bytes inserted,
// removed or set to boundary values, pieces of two inputs joined, numbers
// replaced by extreme ones). The edits follow a fixed seed: a run repeats
// the same inputs, as far as its time lets it go. Each edited input is
// written to <artifacts>/<target>-crash before it runs and the file is
// removed at a clean end: after a crash or sanitizer report it holds the
// input that caused it (a corpus input is named on standard error).
//   fuzz_<name>_replay [-seconds=N] [-seed=S] [-artifacts=DIR] corpus...
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

using Input = std::vector<std::uint8_t>;

std::string crash_path;
const char *current_name = nullptr;

void name_current() {
    if (current_name != nullptr) std::fprintf(stderr, "fuzz replay: the input was %s\n", current_name);
}

void run(const Input &input, const char *name) {
    current_name = name;
    if (name == nullptr) {
        if (std::FILE *f = std::fopen(crash_path.c_str(), "wb")) {
            std::fwrite(input.data(), 1, input.size(), f);
            std::fclose(f);
        }
    }
    // The engine hands over a private copy: reads past the end are caught.
    Input copy(input);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
    current_name = nullptr;
}

bool read_file(const std::filesystem::path &path, Input &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Numbers that make sizes, counts and indexes overflow or go negative.
const char *const extreme_numbers[] = {"0", "-1", "2147483647", "2147483648", "-2147483648", "4294967296",
                                       "9223372036854775807", "1e308", "1e-320", "NaN", "999999999999"};

Input mutate(const std::vector<Input> &corpus, std::mt19937_64 &rng) {
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : std::size_t(rng() % n); };
    Input in = corpus[pick(corpus.size())];
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 7) {
        case 0: // flip a bit
            if (!in.empty()) in[pick(in.size())] ^= std::uint8_t(1u << (rng() % 8));
            break;
        case 1: { // insert bytes
            const std::size_t n = 1 + pick(8);
            const std::size_t at = pick(in.size() + 1);
            for (std::size_t i = 0; i < n; ++i) in.insert(in.begin() + std::ptrdiff_t(at), std::uint8_t(rng()));
            break;
        }
        case 2: // remove bytes
            if (!in.empty()) {
                const std::size_t at = pick(in.size());
                const std::size_t n = std::min(in.size() - at, 1 + pick(16));
                in.erase(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(at + n));
            }
            break;
        case 3: { // a byte, 2-, 4- or 8-byte word of boundary values
            if (in.empty()) break;
            static const std::uint8_t fills[] = {0x00, 0xff, 0x7f, 0x80, 0x01};
            const std::size_t width = std::size_t{1} << (rng() % 4);
            const std::size_t at = pick(in.size());
            const std::uint8_t fill = fills[pick(std::size(fills))];
            for (std::size_t i = 0; i < width && at + i < in.size(); ++i)
                in[at + i] = (i == 0 && fill == 0x80) ? 0x80 : (fill == 0x80 ? 0x00 : fill);
            break;
        }
        case 4: { // the tail of another input after the head of this one
            const Input &other = corpus[pick(corpus.size())];
            const std::size_t head = pick(in.size() + 1);
            const std::size_t tail = pick(other.size() + 1);
            in.resize(head);
            in.insert(in.end(), other.begin() + std::ptrdiff_t(tail), other.end());
            break;
        }
        case 5: { // a run of digits replaced by an extreme number
            std::vector<std::size_t> starts;
            for (std::size_t i = 0; i < in.size(); ++i)
                if (in[i] >= '0' && in[i] <= '9' && (i == 0 || in[i - 1] < '0' || in[i - 1] > '9')) starts.push_back(i);
            if (starts.empty()) break;
            const std::size_t at = starts[pick(starts.size())];
            std::size_t end = at;
            while (end < in.size() && in[end] >= '0' && in[end] <= '9') ++end;
            const std::string_view number = extreme_numbers[pick(std::size(extreme_numbers))];
            in.erase(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(end));
            in.insert(in.begin() + std::ptrdiff_t(at), number.begin(), number.end());
            break;
        }
        default: // cut short
            in.resize(pick(in.size() + 1));
            break;
        }
    }
    return in;
}

} // namespace

int main(int argc, char **argv) {
    double seconds = 0;
    std::uint64_t seed = 1;
    std::string artifacts = ".";
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("-seconds=")) seconds = std::strtod(argv[i] + 9, nullptr);
        else if (a.starts_with("-seed=")) seed = std::strtoull(argv[i] + 6, nullptr, 10);
        else if (a.starts_with("-artifacts=")) artifacts = std::string(a.substr(11));
        else paths.emplace_back(a);
    }
    const std::string target = std::filesystem::path(argv[0]).filename().string();
    std::error_code ec;
    std::filesystem::create_directories(artifacts, ec);
    crash_path = (std::filesystem::absolute(artifacts, ec) / (target + "-crash")).string();
    __sanitizer_set_death_callback(name_current);

    std::vector<Input> corpus;
    std::vector<std::string> names;
    for (const auto &p : paths) {
        Input in;
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto &entry : std::filesystem::directory_iterator(p, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto &f : files)
                if (read_file(f, in)) corpus.push_back(in), names.push_back(f.string());
        } else if (read_file(p, in)) {
            corpus.push_back(in), names.push_back(p);
        } else {
            std::fprintf(stderr, "%s: cannot read %s\n", target.c_str(), p.c_str());
            return 1;
        }
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    for (std::size_t i = 0; i < corpus.size(); ++i) run(corpus[i], names[i].c_str());
    std::size_t executions = corpus.size();
    if (seconds > 0 && !corpus.empty()) {
        std::mt19937_64 rng(seed);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            run(mutate(corpus, rng), nullptr);
            ++executions;
        }
    }
    std::filesystem::remove(crash_path, ec);
    std::fprintf(stderr, "%s: %zu inputs (%zu from the corpus), no crash\n", target.c_str(), executions,
                 corpus.size());
    return 0;
}
