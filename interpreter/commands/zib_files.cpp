// ZIB keywords on files and paths: APPEND, COPY, RENAME, DELETE, MKDIR,
// DIRECTORY, LOGICAL, MACRO.
#include <vector>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "interpreter/variables/structures.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"

namespace {

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Argument i as a full file name (logical names expanded).
bool file_argument(std::string_view line, int i, std::string &file, bool &error) {
    std::string name;
    int n = 0;
    zib_ch(line, 0, i, name, 512, n, true, error);
    if (error) return false;
    name.resize(static_cast<std::size_t>(n));
    zib_parse_file(name, "", "", file);
    file = trimmed(file);
    return true;
}

// A failed COPY, APPEND or RENAME follows ZIB%SYSTEMERROR: an error, or only a warning.
void transfer_failed(std::string_view what, const std::string &from, const std::string &to, bool &error) {
    const std::string text = "Failed to " + std::string(what) + " " + from + " to " + to;
    if (zib_vars.systemerror) {
        zib_message(seve.e, "ZIB", text);
        error = true;
    } else {
        zib_message(seve.w, "ZIB", text);
    }
}

void copy_or_append(std::string_view line, bool append, bool &error) {
    std::string from, to;
    if (!file_argument(line, 2, from, error) || !file_argument(line, 3, to, error)) return;
    if (!append && zun_isdir(to) == 0) {
        std::string bare, ext;
        zib_parse_name(from, bare, &ext);
        ext = trimmed(ext.substr(0, 16));
        to = to + "/" + trimmed(bare) + (ext.empty() ? "" : "." + ext);
    }
    const int status = append ? zun_filappend(from, to) : zun_filcopy(from, to);
    if (status != 0) transfer_failed(append ? "APPEND" : "COPY", from, to, error);
}

void rename_file(std::string_view line, bool &error) {
    if (zib_narg(0) != 3) {
        zib_message(seve.e, "ZIB", "RENAME File_old File_new");
        return;
    }
    std::string from, to;
    if (!file_argument(line, 2, from, error) || !file_argument(line, 3, to, error)) return;
    // A move that fails is reported like a failed copy, not passed over.
    if (zun_filmove(from, to) != 0) transfer_failed("RENAME", from, to, error);
}

void directory(std::string_view line, bool &error) {
    std::string dir;
    int n = 0;
    zib_ch(line, 0, 2, dir, 512, n, false, error);
    if (error) return;
    const bool given = zib_present(0, 2);
    dir.resize(static_cast<std::size_t>(given ? n : 0));
    int length = static_cast<int>(dir.size());
    zib_setdir(dir, length, error);
    dir.resize(static_cast<std::size_t>(std::max(length, 0)));
    zib_vars_set_text(zib_vars.directory, sizeof zib_vars.directory, dir);
    zib_message(given ? seve.d : seve.i, "ZIB", "Default directory is " + dir);
}

void logical(std::string_view line, bool &error) {
    if (zib_present(0, 3)) {
        std::string name, value;
        int n = 0;
        zib_ch(line, 0, 2, name, 512, n, true, error);
        if (error) return;
        name.resize(static_cast<std::size_t>(n));
        if (!file_argument(line, 3, value, error)) return;
        zib_setlog(name, value);
        return;
    }
    std::string name = "*";
    int n = 1;
    zib_ch(line, 0, 2, name, 512, n, false, error);
    if (error) return;
    name.resize(static_cast<std::size_t>(n));
    if (name.find('*') != std::string::npos) {
        zib_listlog(name);
        return;
    }
    std::string translation;
    zib_parse_file(name, "", "", translation);
    translation = trimmed(translation);
    if (translation != name)
        zib_message(seve.r, "ZIB", name + " = " + translation);
    else
        zib_message(seve.w, "ZIB", "No such logical name " + name);
}

void macro_path(std::string_view line, bool &error) {
    if (zib_present(0, 2)) {
        std::string path;
        int n = 0;
        zib_ch(line, 0, 2, path, 512, n, true, error);
        if (error) return;
        path.resize(static_cast<std::size_t>(n));
        zib_setlog("MACRO#DIR:", path);
        return;
    }
    std::string value;
    zib_getlog_ch("MACRO#DIR:", value);
    zib_message(seve.i, "ZIB", "Procedure search path:");
    zib_message(seve.r, "ZIB", trimmed(value));
}

// Storage of the DIR% variables, alive for the whole run.
struct find_store {
    bool defined = false;
    std::int32_t nfile = 0;
    std::vector<char> files;  // 512-character entries
};
find_store &finds() {
    static find_store s;
    return s;
}

bool variable_exists(std::string_view name) {
    zib_vardesc desc;
    bool found = false;
    zib_descriptor(name, desc, found);
    if (found) zib_volatile(desc);
    return found;
}

void zib_directory(std::string_view line, bool &error) {
    auto &f = finds();
    if (!f.defined) {
        zib_defstructure("DIR", true, error);
        if (error) return;
        zib_def_inte_0d_1i4("DIR%NFILE", f.nfile, 0, 0, true, error);
        if (error) return;
        f.defined = true;
    }
    if (variable_exists("DIR%FILE")) zib_delvariable("DIR%FILE", false, error);
    if (error) return;
    f.nfile = 0;
    std::string pattern = "*.*", dir;
    int n = 0;
    zib_ch(line, 0, 2, pattern, 512, n, false, error);
    if (error) return;
    if (zib_present(0, 2)) pattern.resize(static_cast<std::size_t>(n));
    if (zib_present(0, 3)) {
        if (!file_argument(line, 3, dir, error)) return;
    }
    std::vector<std::string> list;
    int count = 0;
    zun_directory(pattern, dir, list, count, error, 512);
    if (error || count <= 0) return;
    f.nfile = count;
    f.files.assign(static_cast<std::size_t>(count) * 512, ' ');
    for (int i = 0; i < count; ++i)
        list[static_cast<std::size_t>(i)].copy(f.files.data() + static_cast<std::size_t>(i) * 512,
                                               std::min<std::size_t>(512, list[static_cast<std::size_t>(i)].size()));
    const std::int64_t dims[zib_maxdims] = {count};
    zib_def_charn_addr("DIR%FILE", f.files.data(), 512, 1, dims, true, error);
}

void lock(std::string_view line, bool &error) {
    if (!zib_present(0, 2)) {
        zib_message(seve.r, "ZIB", "Lock files are:");
        zun_show_locked_files();
        return;
    }
    std::string file, absolute;
    if (!file_argument(line, 2, file, error)) return;
    zun_which(file, "", absolute);
    if (zun_lock_file(absolute) == 0) return;
    zib_message(seve.f, "ZIB", "Locked by file " + absolute);
    zib_message(seve.f, "ZIB", "Check the other sessions before freeing this lock");
    zib_flush_outputs();
    sysexi(44);
}

void search(std::string_view line, bool &error) {
    std::string name, file;
    int n = 0;
    zib_ch(line, 0, 2, name, 512, n, true, error);
    if (error) return;
    name.resize(static_cast<std::size_t>(n));
    zib_vars.exist = zib_findfile(name, file, "", "");
    zib_message(seve.w, "ZIB", "You are using the obsolete command ZIB SEARCH");
    zib_message(seve.w, "ZIB", "Use the FILE(filename) function instead");
}

}  // namespace

bool zibcmd_files(std::string_view keyword, std::string_view line, bool &error) {
    if (keyword == "APPEND" || keyword == "COPY") {
        copy_or_append(line, keyword == "APPEND", error);
    } else if (keyword == "RENAME") {
        rename_file(line, error);
    } else if (keyword == "DELETE") {
        for (int i = 2; i <= zib_narg(0); ++i) {
            std::string file;
            if (!file_argument(line, i, file, error)) return true;
            zun_delete(file);
        }
    } else if (keyword == "MKDIR") {
        std::string dir;
        int n = 0;
        zib_ch(line, 0, 2, dir, 512, n, true, error);
        if (error) return true;
        dir.resize(static_cast<std::size_t>(n));
        zun_mkdir(dir, error);
    } else if (keyword == "DIRECTORY") {
        directory(line, error);
    } else if (keyword == "LOGICAL") {
        logical(line, error);
    } else if (keyword == "FIND") {
        zib_directory(line, error);
    } else if (keyword == "LOCK") {
        lock(line, error);
    } else if (keyword == "SEARCH") {
        search(line, error);
    } else if (keyword == "MACRO") {
        macro_path(line, error);
    } else {
        return false;
    }
    return true;
}
