#include "system/sysio.h"

#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <glob.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

struct iostat_text {
    int code;
    const char *text;
};

// Texts of the runtime's status codes.
constexpr iostat_text iostat_table[] = {
    {-1, "End of file"},
    {-2, "End of record"},
    {9, "Permission to access file denied"},
    {10, "Cannot overwrite existing file"},
    {22, "Input record too long"},
    {24, "End-of-file during read"},
    {29, "File not found"},
    {30, "Open failure"},
    {32, "Invalid logical unit number"},
    {34, "Unit already open"},
    {38, "Error during write"},
    {39, "Error during read"},
    {41, "Insufficient virtual memory"},
    {43, "File name specification error"},
    {44, "Unit not connected"},
    {47, "Write to READONLY file"},
    {59, "List-directed I/O syntax error"},
    {61, "Format/variable-type mismatch"},
    {62, "Syntax error in format"},
    {63, "Output conversion error"},
    {64, "Input conversion error"},
    {108, "Cannot stat file"},
    {121, "Cannot access current working directory"},
};

zun_clock_hook watch_clock = nullptr;

int read_clock(int64_t &t) { return watch_clock ? watch_clock(t) : zun_time(t); }

} // namespace

void zun_iostat(std::string &text, int code) {
    for (const auto &e : iostat_table) {
        if (e.code == code) {
            text = e.text;
            return;
        }
    }
    char b[64];
    std::snprintf(b, sizeof b, "Unknown error code %5d", code);
    text = b;
}

void putios(std::string_view prefix, int code) {
    std::string text;
    zun_iostat(text, code);
    std::string line(prefix);
    line += rtrim(text);
    zunout(line);
}

void putmsg(std::string_view prefix, int status) {
    char b[32];
    std::snprintf(b, sizeof b, "%6d", status);
    zunout(std::string(prefix) + "System Error number " + b);
}

void failed_allocate(std::string_view routine, std::string_view what, int status, bool &error) {
    if (status == 0) return;
    qsys_message(seve.e, routine,
                 "Could not allocate memory for " + std::string(rtrim(what)) + " (IER = " +
                     std::to_string(status) + ")");
    error = true;
}

void sysexi(int code) {
    if (code % 2 != 0) std::exit(0);
    char b[16];
    std::snprintf(b, sizeof b, "%12d", code);
    qsys_message(seve.f, "SYSTEM", std::string("Exit code ") + b + " from call to SYSEXI");
    zun_crash();
}

void zun_os(std::string &text) { text = "LINUX"; }

void zun_cpu(float &seconds) {
    struct rusage r {};
    getrusage(RUSAGE_SELF, &r);
    seconds = static_cast<float>(r.ru_utime.tv_sec + r.ru_stime.tv_sec +
                                 (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6);
}

void zib_username(std::string &name) {
    zib_getenv("USER", name);
    if (rtrim(name).empty()) zib_getenv("LOGNAME", name);
    if (rtrim(name).empty()) name = "Vorlan";
}

void zib_hostname(std::string &name) {
    zib_getenv("HOST", name);
    if (rtrim(name).empty()) zib_getenv("HOSTNAME", name);
}

void zun_mkdir(std::string_view directory, bool &error) {
    std::string dir(rtrim(directory));
    zib_getlog_inplace(dir);
    dir = std::string(rtrim(dir));
    if (qsys_c_mkpath(dir) != 0) {
        qsys_message(seve.e, "ZUN_MKDIR", "Could not create directory " + dir);
        error = true;
    }
}

void zun_delete(std::string_view file) {
    std::string name(rtrim(file));
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return;
    if (std::remove(name.c_str()) != 0) qsys_message(seve.e, "DELETE", "Could not delete file " + name);
}

void zun_directory_num(std::string_view directory, int &count, bool &error) {
    std::string dir;
    zib_resolve_env(rtrim(directory), dir);
    zib_resolve_log(dir);
    dir = std::string(rtrim(dir));
    if (zun_inquire(dir) != 0) {
        count = 0;
        qsys_message(seve.e, "ZUN_DIRECTORY_NUM", "No such directory " + dir);
        error = true;
        return;
    }
    if (zun_directory_num_c(dir, count) != 0) {
        qsys_message(seve.e, "ZUN_DIRECTORY_NUM", "Error counting files in " + std::string(rtrim(directory)));
        error = true;
    }
}

void zun_directory(std::string_view filter_in, std::string_view directory, std::vector<std::string> &list,
                   int &count, bool &error, int width) {
    list.clear();
    count = 0;
    std::string dir(rtrim(directory));
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string filter(rtrim(filter_in));
    struct entry {
        std::string name;
        int64_t mtime;
    };
    std::vector<entry> found;
    auto mtime_of = [&](const std::string &name) {
        int64_t t = 0;
        zun_mtime(dir + name, t);
        return t;
    };
    if (filter.empty()) {
        DIR *d = ::opendir(dir.empty() ? "." : dir.c_str());
        if (!d) return;
        while (struct dirent *e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            found.push_back({e->d_name, 0});
        }
        ::closedir(d);
    } else {
        glob_t g{};
        std::string pattern = dir + filter;
        if (::glob(pattern.c_str(), 0, nullptr, &g) == 0) {
            for (size_t i = 0; i < g.gl_pathc; ++i) {
                std::string p = g.gl_pathv[i];
                if (p.compare(0, dir.size(), dir) == 0) p.erase(0, dir.size());
                found.push_back({p, 0});
            }
        }
        ::globfree(&g);
    }
    for (auto &e : found) e.mtime = mtime_of(e.name);
    std::sort(found.begin(), found.end(), [](const entry &a, const entry &b) {
        return a.mtime != b.mtime ? a.mtime > b.mtime : a.name < b.name;
    });
    try {
        list.reserve(found.size());
        for (auto &e : found) list.push_back(width > 0 ? e.name.substr(0, static_cast<size_t>(width)) : e.name);
    } catch (const std::bad_alloc &) {
        list.clear();
        failed_allocate("ZIB", "file list", 41, error);
        return;
    }
    count = static_cast<int>(list.size());
}

void zun_fillines(std::string_view file, bool skip_comments, int &count, bool &error) {
    count = 0;
    int lun = 0;
    if (zib_getlun(lun) != 1) {
        error = true;
        return;
    }
    int ios = zib_open(lun, file, "OLD", true);
    if (ios != 0) {
        qsys_message(seve.e, "LINES", "Error opening " + std::string(rtrim(file)));
        putios("E-LINES,  ", ios);
        zib_frelun(lun);
        error = true;
        return;
    }
    std::string line;
    while ((ios = zib_read_record(lun, line)) == 0) {
        if (line.size() > 8196) line.resize(8196);
        if (skip_comments) {
            if (!line.empty() && line[0] == '!') continue;
            int n = static_cast<int>(line.size());
            zib_blanc(line, n);
            if (n == 0 || line.find_first_not_of(' ') == std::string::npos) continue;
        }
        ++count;
    }
    if (ios != zib_iostat::end_of_file) {
        qsys_message(seve.e, "LINES", "Error counting lines");
        putios("E-LINES,  ", ios);
        error = true;
    }
    zib_close(lun);
    zib_frelun(lun);
}

void zib_setdir(std::string &directory, int &length, bool &error) {
    if (length > 0) {
        std::string name(rtrim(std::string_view(directory).substr(0, static_cast<size_t>(length))));
        std::string dir;
        zib_parse_file(name, "", "", dir);
        if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
        if (zun_inquire(dir) != 0) {
            qsys_message(seve.e, "SETDIR", "No such directory " + dir);
            error = true;
        } else {
            std::string target = dir;
            if (set_dir(target) != 0) {
                error = true;
                putmsg("E-SETDIR,  ", -1);
            }
        }
    }
    std::string current;
    set_dir(current);
    directory = current;
    length = static_cast<int>(rtrim(current).size());
}

bool zun_which(std::string_view name_in, std::string_view path, std::string &full_name) {
    std::string name(rtrim(name_in));
    full_name = name;
    if (!name.empty() && name[0] == '/') return zun_inquire(name) == 0;
    if (name.find('/') == std::string::npos && !rtrim(path).empty()) {
        std::string list;
        zib_resolve_env(rtrim(path), list);
        if (list.size() > 5120) list.resize(5120);
        size_t start = 0;
        while (start <= list.size()) {
            size_t sep = list.find_first_of(":;", start);
            std::string dir = list.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
            start = sep == std::string::npos ? list.size() + 1 : sep + 1;
            if (dir.empty()) continue;
            std::string candidate = dir + "/" + name;
            if (zun_inquire(candidate) == 0) {
                full_name = candidate;
                return true;
            }
        }
        return false;
    }
    std::string cwd;
    set_dir(cwd);
    full_name = cwd + "/" + name;
    return zun_inquire(full_name) == 0;
}

void zun_filmodif_set_clock(zun_clock_hook clock) { watch_clock = clock; }

namespace {
// The file's modification time and the clock, both in nanoseconds.
bool watch_times(const std::string &file, int64_t &mtime, int64_t &now, bool &error) {
    if (zun_mtime(file, mtime) != 0) {
        qsys_message(seve.e, "TIME", "Error getting modification time for file " + file);
        error = true;
        return false;
    }
    if (read_clock(now) != 0) {
        qsys_message(seve.e, "TIME", "Error getting current time");
        error = true;
        return false;
    }
    return true;
}
} // namespace

void zun_filmodif(std::string_view file_in, zun_watch_record &watch, bool &error) {
    std::string file(rtrim(file_in));
    int64_t mtime = 0, now = 0;
    if (file != watch.file) {
        watch.file = file;
        if (!watch_times(file, mtime, now, error)) return;
        watch.mtime = mtime;
        watch.last_change = now;
        return;
    }
    if (!watch_times(file, mtime, now, error)) return;
    if (mtime != watch.mtime) {
        watch.mtime = mtime;
        watch.last_change = now;
        watch.modified = true;
        return;
    }
    if (watch.last_change > now) {
        qsys_message(seve.e, "TIME", "Internal error: last evaluation in the future!");
        error = true;
    } else if (now - watch.last_change > 1000000000LL) {
        watch.modified = false;
    }
}
