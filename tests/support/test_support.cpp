#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace karven_test {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "karven-test-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // KARVEN_TEST_KEEP_FILES=<dir> keeps what the test wrote, under
    // <dir>/<suite>.<test>/: fuzz/make_corpus.sh takes its seeds from there.
    if (const char *keep = std::getenv("KARVEN_TEST_KEEP_FILES")) {
        std::string test = "unknown";
        if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info())
            test = std::string(info->test_suite_name()) + "." + info->name();
        const auto into = std::filesystem::path(keep) / test;
        std::filesystem::create_directories(into, ec);
        std::filesystem::copy(path_, into,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              ec);
    }
    std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path &file, const std::string &text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::filesystem::path fixtures_dir() {
    if (const char *d = std::getenv("KARVEN_TEST_FIXTURES")) return d;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures";
}

CaptureStdout::CaptureStdout() {
    std::fflush(stdout);
    std::string templ = (std::filesystem::temp_directory_path() / "karven-out-XXXXXX").string();
    int fd = mkstemp(templ.data());
    file_ = templ;
    saved_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

std::string CaptureStdout::take() {
    if (!taken_) {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        taken_ = true;
    }
    std::string text = read_file(file_);
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    return text;
}

CaptureStdout::~CaptureStdout() {
    if (!taken_) take();
}

} // namespace karven_test
