#pragma once
// Small helpers shared by the unit tests of every library.
#include <filesystem>
#include <string>

namespace karven_test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whole contents of a file ("" when it cannot be read).
std::string read_file(const std::filesystem::path &file);
// Writes text to a file, replacing it.
void write_file(const std::filesystem::path &file, const std::string &text);

// Directory of the shared test fixtures (tests/fixtures).
std::filesystem::path fixtures_dir();

// Captures what is written on the standard output file descriptor between
// construction and take(): messages go through write(2) or stdio alike.
class CaptureStdout {
public:
    CaptureStdout();
    ~CaptureStdout();
    std::string take();

private:
    int saved_ = -1;
    std::filesystem::path file_;
    bool taken_ = false;
};

} // namespace karven_test
