// The mapping of image files belongs to the image variables, which are not in
// this build yet: these bodies fail. Remove this file when the image
// variables bring their own zib_define_old_file and trim_rank.
#include <string>

#include "interpreter/var_header.h"
#include "interpreter/var_internal.h"

void zib_define_old_file(std::string_view, zib_map_kind, bool, int &, zib_vardesc &, bool &error) {
    var_message(2, "ZIB_DEFINE_OLD_FILE", "ZIB_DEFINE_OLD_FILE: not available in this build");
    error = true;
}
void trim_rank(std::string_view, int &, std::int64_t *, int &, bool &error) {
    var_message(2, "TRIM_RANK", "TRIM_RANK: not available in this build");
    error = true;
}
