// Header structure variables: the members of an image header record.
#include "interpreter/var_header.h"

#include <string>

#include "imageio/header/vorlan_header.h"
#include "interpreter/var_internal.h"

namespace {

constexpr int sev_e = 2;

void not_available(std::string_view routine, bool &error) {
    var_message(sev_e, routine, std::string(routine) + ": not available in this build");
    error = true;
}

} // namespace

void sub_def_header(const zib_varkey &, std::string_view, vorlan_header &, bool, int, bool &error) {
    not_available("SUB_DEF_HEADER", error);
}
void zib_def_uvhead(const zib_varkey &, vorlan_header &, bool, bool &error) {
    not_available("ZIB_DEF_UVHEAD", error);
}
void sub_dim_header(vorlan_header &header, int ndim, const std::int64_t *dims) {
    header.vrl.ndim = ndim;
    for (int i = 0; i < 7; ++i) header.vrl.dim[i] = dims[i];
}
void zib_def_header(std::string_view, vorlan_header &, bool, bool &error) {
    not_available("ZIB_DEF_HEADER", error);
}
void zib_del_header(const zib_varkey &, bool &error) { not_available("ZIB_DEL_HEADER", error); }
void zib_changeheader(const zib_varkey &, int, bool, bool &error) {
    not_available("ZIB_CHANGEHEADER", error);
}
void zib_define_header(std::string_view, std::string_view, std::string_view, bool, int &, bool &error) {
    not_available("DEFINE HEADER", error);
}
std::string zib_header_prefix(const zib_varkey &key, std::string_view separator) {
    std::string name(key.trimmed());
    if (name.size() >= 52) name.resize(51);
    return name + std::string(separator);
}
void zib_header_sync(vorlan_header &) {}
