#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "imageio/format/qio_message.h"
#include "system/message.h"

namespace {

std::filesystem::path work;

void remove_work() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(work, ec);
}

void silent(int, std::string_view, std::string_view) {}

} // namespace

void karven_fuzz_setup(const char *target) {
    namespace fs = std::filesystem;
    work = fs::path(KARVEN_FUZZ_BUILD_DIR) / "fuzz" / "work" /
           (std::string(target) + "." + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(work, ec);
    for (const char *d : {".karven/log", ".karven/tmp", ".karven/procedures"})
        fs::create_directories(work / d);
    const fs::path fixtures = fs::path(KARVEN_FUZZ_SOURCE_DIR) / "tests" / "fixtures";
    fs::copy_file(fixtures / "dico" / "home" / ".zun.dico", work / ".zun.dico",
                  fs::copy_options::overwrite_existing, ec);
    setenv("HOME", work.c_str(), 1);
    setenv("ZUN_PATH", (fixtures / "dico").c_str(), 1);
    setenv("KARVEN_TEST_FIXTURES", fixtures.c_str(), 1);
    setenv("KARVEN_SHARE", (fs::path(KARVEN_FUZZ_BUILD_DIR) / "share" / "karven").c_str(), 1);
    fs::current_path(work);
    std::atexit(remove_work);
    // The programs' output is not looked at: only crashes and sanitizer
    // reports (standard error) count.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::close(null);
    }
    qio_message_set_sink_for_tests(silent);
    qmessage_set_listener_for_tests(nullptr);
}

std::string karven_fuzz_file(const char *name, const std::uint8_t *data, std::size_t size) {
    const std::string path = (work / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return path;
}
