#include "tasks/taskio/task_input.h"

#include "imageio/fits/fits2qdf.h"
#include "imageio/format/qio_message.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

// Converted copies still to be removed, and the exit hook that removes them.
std::vector<std::string> &scratch_files() {
    static std::vector<std::string> files;
    return files;
}

void remove_scratch_files() {
    for (const auto &f : scratch_files()) std::remove(f.c_str());
    scratch_files().clear();
}

void keep_for_removal(const std::string &file) {
    // The list is made before the hook is registered, so that it is still
    // there when the hook runs at exit.
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        scratch_files();
        std::atexit(remove_scratch_files);
    });
    scratch_files().push_back(file);
}

bool is_fits(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    char head[10]{};
    return in.read(head, sizeof head) && std::memcmp(head, "SIMPLE  = ", sizeof head) == 0;
}

std::string directory_of(std::string_view logical) {
    std::string dir(logical);
    bool error = false;
    zib_resolve_log(dir, error);
    std::error_code ec;
    if (error || dir == logical || !std::filesystem::is_directory(dir, ec)) return {};
    if (dir.back() != '/') dir += '/';
    return dir;
}

} // namespace

std::string task_scratch_directory() {
    for (const char *logical : {"ZUN_SCRATCH:", "ZUN_TMP:"}) {
        std::string dir = directory_of(logical);
        if (!dir.empty()) return dir;
    }
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    if (ec || dir.empty()) dir = "/tmp";
    if (dir.back() != '/') dir += '/';
    return dir;
}

void task_input_image(std::string &name, std::string_view default_extension, bool &error) {
    std::string given = name, file;
    zib_parsef(given, file, "", default_extension);
    while (!file.empty() && file.back() == ' ') file.pop_back();
    if (!is_fits(file)) return;

    std::string pattern = task_scratch_directory() + std::filesystem::path(file).filename().string() + ".XXXXXX.qdf";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    const int fd = ::mkstemps(text.data(), 4);
    if (fd < 0) {
        qio_message(seve.e, "FITS2QDF", "Cannot create a file for the converted image");
        error = true;
        return;
    }
    ::close(fd);
    const std::string output = text.data();
    keep_for_removal(output);
    qio_message(seve.i, "FITS2QDF", "Converting " + file + " into the scratch file " + output);
    fits2qdf_into(file, output, error);
    if (error) {
        qio_message(seve.e, "FITS2QDF", "Conversion failed");
        return;
    }
    name = output;
}

bool task_blank_name(const std::string &name) { return name.find_first_not_of(' ') == std::string::npos; }

void task_fail(std::string_view text) {
    if (!text.empty()) zunout(text);
    sysexi(44);
    std::exit(1);
}
