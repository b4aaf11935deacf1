// ZIB keywords on names: PARSE (a file name into character variables),
// WHICH (the file of a procedure) and SAVE (the file that records new
// variables).
#include <algorithm>
#include <cstring>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/references.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The character variable named by argument i, writable.
bool get_achar_desc(std::string_view line, int i, zib_vardesc &desc, bool &error) {
    std::string name;
    int n = 0;
    zib_ke(line, 0, i, name, 128, n, true, error);
    if (error) return false;
    name.resize(static_cast<std::size_t>(n));
    bool found = false;
    zib_descriptor(name, desc, found);
    const char *why = nullptr;
    if (!found)
        why = nullptr;
    else if (desc.type <= 0)
        why = "Wrong variable type";
    else if (desc.readonly)
        why = "Variable is ReadOnly";
    if (!found || why) {
        zib_message(seve.e, "PARSE", found ? std::string(why) : "No such variable " + name);
        if (found) zib_volatile(desc);
        error = true;
        return false;
    }
    return true;
}

void store(zib_vardesc &desc, std::string_view text) {
    char *p = static_cast<char *>(desc.addr);
    const auto width = static_cast<std::size_t>(desc.type);
    std::memset(p, ' ', width);
    std::memcpy(p, text.data(), std::min(width, text.size()));
    zib_volatile(desc);
}

void parse_filename(std::string_view line, bool &error) {
    std::string file;
    int n = 0;
    zib_ch(line, 0, 2, file, 512, n, true, error);
    if (error) return;
    file.resize(static_cast<std::size_t>(n));
    std::string bare, ext, dir;
    zib_parse_name(file, bare, &ext, &dir);
    const std::string parts[] = {trimmed(bare).substr(0, 512), trimmed(ext).substr(0, 32),
                                 trimmed(dir).substr(0, 512)};
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && !zib_present(0, 3 + k)) break;
        zib_vardesc desc;
        if (!get_achar_desc(line, 3 + k, desc, error)) return;
        store(desc, parts[k]);
    }
}

void which(std::string_view line, bool &error) {
    std::string name, file;
    int n = 0;
    zib_ch(line, 0, 2, name, 512, n, true, error);
    if (error) return;
    name.resize(static_cast<std::size_t>(n));
    if (zib_query_file(name, "MACRO#DIR:", zib_default_extension(), file))
        zib_message(seve.r, "ZIB", trimmed(file));
    else
        zib_message(seve.w, "ZIB", "No such procedure " + name);
}

void write_save_line(int unit, std::string_view text) { zib_write_record(unit, text); }

void close_save() {
    auto &d = zib_vardict;
    if (d.lunsav == 0) return;
    zib_close(d.lunsav);
    zib_frelun(d.lunsav);
    d.lunsav = 0;
}

void save(std::string_view line, bool &error) {
    auto &d = zib_vardict;
    if (!zib_present(0, 2)) {
        close_save();
        return;
    }
    if (d.lunsav != 0) {
        zib_message(seve.w, "ZIB SAVE", "Closing previous file");
        close_save();
    }
    std::string name, command;
    int n = 0, m = 0;
    zib_ch(line, 0, 2, name, 16, n, true, error);
    if (error) return;
    zib_ch(line, 0, 3, command, 64, m, true, error);
    if (error) return;
    int lun = 0;
    if (zib_getlun(lun) != 1) {
        error = true;
        return;
    }
    std::string typed = name.substr(0, static_cast<std::size_t>(n)), file;
    zib_parsef(typed, file, "ZUN_PROC:", zib_default_extension());
    const int status = zib_open(lun, trimmed(file), "UNKNOWN", false);
    if (status != 0) {
        zib_message(seve.e, "ZIB", "Cannot open file for Save procedure");
        putios("E-ZIB,  ", status);
        zib_frelun(lun);
        d.lunsav = 0;
        error = true;
        return;
    }
    d.savcom = command.substr(0, static_cast<std::size_t>(m));
    d.lsavcom = m;
    d.lunsav = lun;
    zib_set_savefile_hook(write_save_line);
}

}  // namespace

bool zibcmd_names(std::string_view keyword, std::string_view line, bool &error) {
    if (keyword == "PARSE") {
        parse_filename(line, error);
    } else if (keyword == "WHICH") {
        which(line, error);
    } else if (keyword == "MODIFIED") {
        zib_modified(line, error);
    } else if (keyword == "SAVE") {
        save(line, error);
    } else {
        return false;
    }
    return true;
}
