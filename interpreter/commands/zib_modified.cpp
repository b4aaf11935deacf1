// ZIB MODIFIED: tells in a user structure whether a file changed since the
// last look (members FILE, MTIME, PTIME and MODIF).
#include <cstring>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/references.h"
#include "interpreter/variables/structures.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

enum class wanted { structure, character, long_integer, logical };

// Finds an existing variable and checks it; found false when it does not exist.
bool my_get_descr(const std::string &name, wanted type, zib_vardesc &desc, bool &found, bool &error) {
    found = false;
    zib_descriptor(name, desc, found);
    if (!found) return true;
    std::string why;
    if (desc.ndim > 0)
        why = name + " must be a scalar variable";
    else if (desc.status != zib_status_user)
        why = "Output variable must be user-defined";
    else if (type == wanted::structure && desc.type != zib_type_struct)
        why = name + " must be a structure   ";
    else if (type == wanted::long_integer && desc.type != zib_type_long)
        why = name + " must be a long integer";
    else if (type == wanted::logical && desc.type != zib_type_logi)
        why = name + " must be a logical     ";
    else if (type == wanted::character && desc.type <= 0)
        why = name + " must be a character variable";
    if (why.empty()) return true;
    zib_volatile(desc);
    zib_message(seve.e, "MODIFIED", why);
    error = true;
    return false;
}

// The member's descriptor, created as a global variable when it does not exist.
bool member(const std::string &name, wanted type, int code, zib_vardesc &desc, bool &created, bool &error) {
    bool found = false;
    if (!my_get_descr(name, type, desc, found, error)) return false;
    created = !found;
    if (found) return true;
    zib_defvariable(code, name, true, error);
    if (error) return false;
    zib_descriptor(name, desc, found);
    if (!found) error = true;
    return found;
}

}  // namespace

void zib_modified(std::string_view line, bool &error) {
    std::string sname;
    int n = 0;
    zib_ke(line, 0, 3, sname, 64, n, true, error);
    if (error) return;
    sname.resize(static_cast<std::size_t>(n));
    zib_vardesc sdesc;
    bool found = false;
    if (!my_get_descr(sname, wanted::structure, sdesc, found, error)) return;
    if (found) {
        zib_volatile(sdesc);
    } else {
        zib_crestructure(sname, true, error);
        if (error) return;
    }
    zib_vardesc file_d, mtime_d, ptime_d, modif_d;
    bool c1 = false, c2 = false, c3 = false, c4 = false;
    if (!member(sname + "%FILE", wanted::character, 512, file_d, c1, error) ||
        !member(sname + "%MTIME", wanted::long_integer, zib_type_long, mtime_d, c2, error) ||
        !member(sname + "%PTIME", wanted::long_integer, zib_type_long, ptime_d, c3, error) ||
        !member(sname + "%MODIF", wanted::logical, zib_type_logi, modif_d, c4, error))
        return;
    zun_watch_record watch;
    if (!c1) {
        watch.file.assign(static_cast<const char *>(file_d.addr), static_cast<std::size_t>(file_d.type));
        watch.file.erase(watch.file.find_last_not_of(' ') + 1);
    }
    if (!c2) watch.mtime = *static_cast<const std::int64_t *>(mtime_d.addr);
    if (!c3) watch.last_change = *static_cast<const std::int64_t *>(ptime_d.addr);

    std::string typed, full;
    zib_ch(line, 0, 2, typed, 512, n, true, error);
    if (error) return;
    typed.resize(static_cast<std::size_t>(n));
    zib_parsef(typed, full, "", "");
    full.erase(full.find_last_not_of(' ') + 1);
    watch.modified = true;
    zun_filmodif(full, watch, error);
    if (error) return;
    char *f = static_cast<char *>(file_d.addr);
    const auto width = static_cast<std::size_t>(file_d.type);
    std::memset(f, ' ', width);
    std::memcpy(f, full.data(), std::min(width, full.size()));
    *static_cast<std::int64_t *>(mtime_d.addr) = watch.mtime;
    *static_cast<std::int64_t *>(ptime_d.addr) = watch.last_change;
    *static_cast<zib_logical *>(modif_d.addr) = zib_logical(watch.modified);
}
