#include "karven/input/files.h"

#include <filesystem>
#include <string>

#include "karven/core/message.h"
#include "system/lun.h"

void miopfile(int unit, int /*format*/, int inout, std::string_view name, int first, int last, int &status) {
    zib_close_one(unit);
    const char *mode = inout == 1 ? "OLD" : inout == 2 ? "NEW" : inout == 3 ? "UNKNOWN" : nullptr;
    if (mode == nullptr) {
        mimessage3("opFile: Unknown in-out code " + std::to_string(inout));
        status = 1;
        return;
    }
    const int n = static_cast<int>(name.size());
    first = std::max(first, 1);
    last = std::min(last, n);
    const std::string file(first <= last ? name.substr(static_cast<std::size_t>(first - 1),
                                                       static_cast<std::size_t>(last - first + 1))
                                         : std::string_view());
    std::error_code ec;
    // A new file must not exist yet: the runtime would keep the old one as
    // name~ and go on.
    if (inout == 2 && std::filesystem::exists(file, ec)) status = zib_iostat::file_exists;
    else status = zib_open(unit, file, mode, inout == 1);
    if (status == 0) return;
    mimessage3("opFile: Can't open: " + file);
    if (status == zib_iostat::file_exists) mimessage3("        File exists already");
    zib_close_one(unit);
}
