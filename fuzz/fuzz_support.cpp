#include "fuzz_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "imageio/format/qio_message.h"
#include "imageio/slots/qio_image.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/variables/dictionary.h"
#include "system/memory.h"
#include "system/message.h"

namespace {

std::filesystem::path work;

void remove_work() {
    // Variables made at start-up go back before the leak check at exit.
    zib_vardict_reset_for_tests();
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(work, ec);
}

void silent(int, std::string_view, std::string_view) {}

} // namespace

// A line that could name a file outside the working directory, reach the
// shell or read the terminal is not run.
bool karven_fuzz_safe_line(std::string_view line) {
    char before = ' ';
    bool slash_in_word = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '$' || c == '~' || c == '!' || c == '`') return false;
        if (c == '.' && i + 1 < line.size() && line[i + 1] == '.') return false;
        if (c == ':' && (std::isalpha(static_cast<unsigned char>(before)) || before == '_' || before == '#'))
            return false;
        if (c == '/') {
            // "/x/y", "'/x'", "=/x": a path from the root, not an option.
            if (slash_in_word || before == '"' || before == '\'' || before == '=' || before == '(' ||
                before == ',')
                return false;
            slash_in_word = true;
        }
        if (std::isspace(static_cast<unsigned char>(c))) slash_in_word = false;
        before = c;
    }
    // Answers typed at a prompt would be read from the terminal.
    for (std::size_t i = 0; i + 2 < line.size(); ++i)
        if (line[i] == '/' && std::toupper(static_cast<unsigned char>(line[i + 1])) == 'P' &&
            std::toupper(static_cast<unsigned char>(line[i + 2])) == 'R')
            return false;
    return true;
}

void karven_fuzz_clean_work() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(work, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == ".zun.dico") continue;
        if (name == ".karven") {
            for (const char *d : {"log", "tmp", "procedures"})
                for (const auto &inner : fs::directory_iterator(entry.path() / d, ec)) fs::remove_all(inner.path(), ec);
            continue;
        }
        fs::remove_all(entry.path(), ec);
    }
}

void karven_fuzz_interpreter(std::initializer_list<const char *> lines) {
    zib_core_reset_for_tests();
    for (const char *line : lines) {
        bool error = false;
        exec_command(line, error);
    }
}

void karven_fuzz_release_images() {
    for (int s = 1; s <= qio_max_image_slots; ++s) {
        if (qdf_stis(s) > 0) {
            bool error = false;
            qio_fris(s, error);
        }
    }
}

void karven_fuzz_setup(const char *target) {
    namespace fs = std::filesystem;
    // In memory when the system offers it: every input passes through files.
    std::error_code ec;
    const fs::path base = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                          : fs::path(KARVEN_FUZZ_BUILD_DIR) / "fuzz";
    work = base / ("karven-fuzz-" + std::string(target) + "." + std::to_string(::getpid()));
    fs::remove_all(work, ec);
    for (const char *d : {".karven/log", ".karven/tmp", ".karven/procedures"})
        fs::create_directories(work / d);
    const fs::path fixtures = fs::path(KARVEN_FUZZ_SOURCE_DIR) / "tests" / "fixtures";
    fs::copy_file(fixtures / "dico" / "home" / ".zun.dico", work / ".zun.dico",
                  fs::copy_options::overwrite_existing, ec);
    {
        // A small variable dictionary: the interpreter is built for every input.
        std::ofstream dico(work / ".zun.dico", std::ios::app);
        dico << "ZIB_MAXVAR         300\n";
    }
    setenv("HOME", work.c_str(), 1);
    setenv("ZUN_PATH", (fixtures / "dico").c_str(), 1);
    setenv("KARVEN_TEST_FIXTURES", fixtures.c_str(), 1);
    setenv("KARVEN_SHARE", (fs::path(KARVEN_FUZZ_BUILD_DIR) / "share" / "karven").c_str(), 1);
    fs::current_path(work);
    std::atexit(remove_work);
    // Memory blocks are bounded well below the fuzzing engine's limit: a
    // refused allocation is a finding only if it is not handled.
    zib_set_memory_limit(std::int64_t{256} << 20);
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

// No fuzz input may start a program: the process-starting calls of the C
// library fail here (a harness that lets one through still starts nothing).
extern "C" {
int system(const char *) {
    errno = EPERM;
    return -1;
}
pid_t fork() {
    errno = EPERM;
    return -1;
}
int posix_spawn(pid_t *, const char *, const posix_spawn_file_actions_t *, const posix_spawnattr_t *,
                char *const[], char *const[]) {
    return EPERM;
}
int posix_spawnp(pid_t *, const char *, const posix_spawn_file_actions_t *, const posix_spawnattr_t *,
                 char *const[], char *const[]) {
    return EPERM;
}
}
