// The coordinate-error files, opened once per scan for appending.
#include "karven/analysis/coordinate_error_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "karven/core/file_names.h"
#include "karven/core/rec_dmask.h"
#include "system/lun.h"

namespace {

// Opens the unit on name for appending. The file is created when missing;
// a symbolic link in its place is refused, so the program appends only to
// the regular file it names.
int open_append(int lun, const std::string &name) {
    std::string current;
    if (zib_unit_inquire(lun, current)) {
        if (current == name) return 0;
        zib_close_one(lun);
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return 30; // the open failure of the record I/O
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) return 30;
    return zib_open(lun, name, "APPEND", false);
}

void open_once(zib_logical &written, std::int32_t &unit, int lun,
               void (*build)(std::span<char>, std::int32_t &, std::int32_t &), std::string_view text,
               std::int32_t ltext, int &ier) {
    if (written) return;
    unit = lun;
    std::array<char, 80> field{};
    std::int32_t length = 0, error = 0;
    build(field, length, error);
    if (error != 0) {
        ier = error;
        return;
    }
    const int status = open_append(lun, std::string(field.data(), static_cast<std::size_t>(length)));
    if (status > 0) {
        ier = status;
        return;
    }
    ier = 0;
    written = true;
    const auto n = static_cast<std::size_t>(std::max<std::int32_t>(0, ltext));
    zib_write_record(lun, text.substr(0, std::min(n, text.size())));
}

} // namespace

void miopcooerr(std::string_view text, std::int32_t ltext, int &ier) {
    auto &m = karven_dmask;
    open_once(m.cooerrwten, m.luncooerr, 89, midefcename, text, ltext, ier);
}

void miopfninerr(std::string_view text, std::int32_t ltext, int &ier) {
    auto &m = karven_dmask;
    open_once(m.fninerrwten, m.lunfninerr, 90, midefceifnl, text, ltext, ier);
}
