#include "system/lun.h"

#include "system/logname.h"
#include "system/message.h"
#include "system/os.h"
#include "system/text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class last_op { none, read, write };

struct unit_file {
    std::FILE *fp = nullptr;
    std::string name;
    bool readonly = false;
    last_op last = last_op::none;
};

struct vorlan_luns_record {
    bool isused[49]{};
    std::string lunfiles[49];
};

vorlan_luns_record vorlan_luns;
std::map<int, unit_file> &open_units() {
    static std::map<int, unit_file> units;
    return units;
}

bool in_pool(int lun) { return lun >= zib_lun_first && lun <= zib_lun_last; }

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s) {
    std::string r(s);
    zib_upper(r);
    return r;
}

std::string lower(std::string_view s) {
    std::string r(s);
    zib_lower(r);
    return r;
}

int errno_to_iostat(int e, int fallback) {
    switch (e) {
    case EACCES:
    case EPERM:
    case EROFS: return zib_iostat::permission_denied;
    case ENOENT: return zib_iostat::file_not_found;
    case EEXIST: return zib_iostat::file_exists;
    case ENOMEM: return zib_iostat::no_memory;
    case ENAMETOOLONG: return zib_iostat::name_error;
    default: return fallback;
    }
}

unit_file *find_unit(int lun) {
    auto &u = open_units();
    auto it = u.find(lun);
    return it == u.end() ? nullptr : &it->second;
}

std::string unit_label(int lun) {
    char b[16];
    std::snprintf(b, sizeof b, "%2d", lun);
    return b;
}

} // namespace

// The table of units is shared with the message writer, which writes the
// message file from any thread: every access holds unit_mutex, and no
// message is issued while it is held (the writer takes its own lock first).
namespace {
std::mutex unit_mutex;
using unit_guard = std::lock_guard<std::mutex>;
} // namespace

int zib_getlun(int &lun) {
    {
        unit_guard g(unit_mutex);
        for (int k = 0; k < 49; ++k) {
            if (!vorlan_luns.isused[k]) {
                vorlan_luns.isused[k] = true;
                lun = zib_lun_first + k;
                return 1;
            }
        }
    }
    qsys_message(seve.e, "GETLUN", "No more logical unit available");
    qsys_message(seve.e, "GETLUN", "Reserved logical units are:");
    zun_stalun(0);
    lun = 0;
    return 0;
}

int zib_frelun(int lun) { return zun_frelun(lun); }

int zun_frelun(int lun) {
    if (!in_pool(lun)) return 0;
    std::string still_open;
    {
        unit_guard g(unit_mutex);
        int k = lun - zib_lun_first;
        if (!vorlan_luns.isused[k]) return 1;
        vorlan_luns.isused[k] = false;
        if (unit_file *f = find_unit(lun)) still_open = f->name.empty() ? " " : f->name;
    }
    if (!still_open.empty())
        qsys_message(seve.w, "FRELUN", "lun #" + std::to_string(lun) + " is still opened on file " +
                                           std::string(rtrim(still_open)));
    return 1;
}

int zib_open(int lun, std::string_view file_in, std::string_view status_in, bool readonly) {
    std::string file(rtrim(file_in));
    std::string status = upper(rtrim(status_in));
    qsys_message(seve.d, "ZIB_OPEN", "Opening file \"" + file + "\" with status " + status);
    int ios = zib_iostat::ok;
    unit_file uf;
    uf.name = file;
    bool busy;
    {
        unit_guard g(unit_mutex);
        busy = find_unit(lun) != nullptr;
    }
    struct stat st {};
    bool exists = !file.empty() && ::stat(file.c_str(), &st) == 0;
    if (lun <= 0) {
        ios = zib_iostat::invalid_unit;
    } else if (busy) {
        ios = zib_iostat::unit_open;
    } else if (file.empty() && status != "SCRATCH") {
        ios = zib_iostat::name_error;
    } else if (exists && S_ISDIR(st.st_mode) && status != "SCRATCH") {
        ios = zib_iostat::open_failure;
    } else if (status == "NEW") {
        if (exists) zun_filrename(file, file + "~");
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) ios = errno_to_iostat(errno, zib_iostat::open_failure);
        else uf.fp = ::fdopen(fd, "w+");
    } else if (status == "APPEND") {
        if (!exists) ios = zib_iostat::file_not_found;
        else if (!(uf.fp = std::fopen(file.c_str(), "r+e")))
            ios = errno_to_iostat(errno, zib_iostat::open_failure);
        else std::fseek(uf.fp, 0, SEEK_END), uf.last = last_op::write;
    } else if (status == "OLD" || status == "UNKNOWN" || status == "REPLACE") {
        if (status == "REPLACE") {
            if (readonly) ios = zib_iostat::open_failure;
            else if (!(uf.fp = std::fopen(file.c_str(), "w+e")))
                ios = errno_to_iostat(errno, zib_iostat::open_failure);
        } else if (exists) {
            if (!(uf.fp = std::fopen(file.c_str(), readonly ? "re" : "r+e")))
                ios = errno_to_iostat(errno, zib_iostat::open_failure);
        } else if (status == "OLD" || readonly) {
            ios = zib_iostat::file_not_found;
        } else if (!(uf.fp = std::fopen(file.c_str(), "w+e"))) {
            ios = errno_to_iostat(errno, zib_iostat::open_failure);
        }
        uf.readonly = readonly;
    } else if (status == "SCRATCH") {
        if (!(uf.fp = std::tmpfile())) ios = errno_to_iostat(errno, zib_iostat::open_failure);
    } else {
        ios = zib_iostat::open_failure;
    }
    if (ios == 0 && !uf.fp) ios = zib_iostat::open_failure;
    unit_guard g(unit_mutex);
    if (ios == 0) open_units()[lun] = uf;
    if (in_pool(lun) && vorlan_luns.isused[lun - zib_lun_first])
        vorlan_luns.lunfiles[lun - zib_lun_first] = file;
    return ios;
}

int zib_close_one(int lun) {
    unit_guard g(unit_mutex);
    auto &units = open_units();
    auto it = units.find(lun);
    if (it == units.end()) return 0;
    int rc = std::fclose(it->second.fp);
    units.erase(it);
    return rc == 0 ? 0 : zib_iostat::write_error;
}

int zib_close(int lun) {
    if (lun != 0) return zib_close_one(lun);
    std::vector<int> reserved;
    {
        unit_guard g(unit_mutex);
        for (int k = 0; k < 49; ++k)
            if (vorlan_luns.isused[k]) reserved.push_back(zib_lun_first + k);
    }
    int last = 0;
    for (int u : reserved) {
        int ios = zib_close_one(u);
        if (ios != 0) last = ios;
    }
    return last;
}

int zib_flush(int lun) {
    unit_guard g(unit_mutex);
    if (unit_file *f = find_unit(lun)) std::fflush(f->fp);
    return 0;
}

int zib_purge(std::string_view, int) { return 1; }

namespace {
int missing_unit(int lun) { return lun <= 0 ? zib_iostat::invalid_unit : zib_iostat::unit_not_open; }

int write_bytes(unit_file *f, std::string_view text, bool newline) {
    if (f->readonly) return zib_iostat::write_readonly;
    if (f->last != last_op::write) {
        // A sequential write makes this record the last one of the file.
        std::fseek(f->fp, 0, SEEK_CUR);
        long pos = std::ftell(f->fp);
        std::fflush(f->fp);
        if (pos >= 0 && ::ftruncate(fileno(f->fp), pos) != 0) return zib_iostat::write_error;
        f->last = last_op::write;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f->fp) != text.size())
        return zib_iostat::write_error;
    if (newline && std::fputc('\n', f->fp) == EOF) return zib_iostat::write_error;
    return 0;
}
} // namespace

int zib_read_record(int lun, std::string &line) {
    unit_guard g(unit_mutex);
    unit_file *f = find_unit(lun);
    if (!f) return missing_unit(lun);
    if (f->last == last_op::write) std::fseek(f->fp, 0, SEEK_CUR);
    f->last = last_op::read;
    line.clear();
    char buffer[4096];
    bool any = false;
    while (std::fgets(buffer, sizeof buffer, f->fp)) {
        any = true;
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return 0;
        }
    }
    if (std::ferror(f->fp)) {
        std::clearerr(f->fp);
        return zib_iostat::read_error;
    }
    return any ? 0 : zib_iostat::end_of_file;
}

int zib_write_record(int lun, std::string_view line) {
    unit_guard g(unit_mutex);
    unit_file *f = find_unit(lun);
    return f ? write_bytes(f, line, true) : missing_unit(lun);
}

int zib_write_text(int lun, std::string_view text) {
    unit_guard g(unit_mutex);
    unit_file *f = find_unit(lun);
    return f ? write_bytes(f, text, false) : missing_unit(lun);
}

int zib_rewind(int lun) {
    unit_guard g(unit_mutex);
    unit_file *f = find_unit(lun);
    if (!f) return missing_unit(lun);
    std::fflush(f->fp);
    std::rewind(f->fp);
    f->last = last_op::none;
    return 0;
}

bool zib_unit_inquire(int lun, std::string &file) {
    unit_guard g(unit_mutex);
    unit_file *f = find_unit(lun);
    if (!f) return false;
    file = f->name;
    return true;
}

std::FILE *zib_unit_stream(int lun) {
    unit_guard g(unit_mutex);
    unit_file *f = find_unit(lun);
    if (!f) return nullptr;
    if (!f->readonly && f->last != last_op::write) write_bytes(f, "", false);
    return f->fp;
}

std::FILE *zib_unit_stream_direct(int lun) {
    unit_guard g(unit_mutex);
    unit_file *f = find_unit(lun);
    return f ? f->fp : nullptr;
}

void zun_stalun_print(int lun) {
    std::string text = "Lun " + unit_label(lun);
    {
        unit_guard g(unit_mutex);
        unit_file *f = find_unit(lun);
        if (!in_pool(lun)) {
            text += f ? " opened on " + f->name : std::string(" closed");
        } else {
            std::string recorded(rtrim(vorlan_luns.lunfiles[lun - zib_lun_first]));
            if (f) text += " zib_opened on " + recorded;
            else if (!recorded.empty()) text += " zib_closed (last zib_opened on " + recorded + ")";
            else text += " zib_closed";
        }
    }
    qsys_message(seve.r, "STALUN", text);
}

int zun_stalun(int lun) {
    if (lun != 0) {
        zun_stalun_print(lun);
        return 1;
    }
    std::vector<int> reserved;
    {
        unit_guard g(unit_mutex);
        for (int k = 0; k < 49; ++k)
            if (vorlan_luns.isused[k]) reserved.push_back(zib_lun_first + k);
    }
    for (int u : reserved) zun_stalun_print(u);
    return 0;
}

// ---- File names -------------------------------------------------------------

namespace {
constexpr int resolve_limit = 32;

std::string drop_bang(std::string_view name, size_t width) {
    std::string s(rtrim(name));
    if (!s.empty() && s[0] == '!') s.erase(0, 1);
    if (s.size() > width) s.resize(width);
    return s;
}

void backslashes(std::string &s) {
    for (char &c : s)
        if (c == '\\') c = '/';
}
} // namespace

void zib_resolve_log(std::string &text, bool &error) {
    std::string original = text;
    for (int round = 0; round <= resolve_limit; ++round) {
        zib_getlog_inplace(text);
        text = std::string(rtrim(text));
        auto colon = text.find(':');
        if (colon == std::string::npos) return;
        std::string prefix = text.substr(0, colon + 1);
        std::string translated = prefix;
        zib_getlog_inplace(translated);
        if (translated == prefix) return;
        if (round == resolve_limit) break;
        text = std::string(rtrim(translated)) + text.substr(colon + 1);
    }
    std::string name = original.substr(0, original.find(':') + 1);
    qsys_message(seve.e, "RESOLVE_LOG", "Logical name " + name + " translates into itself without end");
    text = original;
    error = true;
}

void zib_resolve_log(std::string &text) {
    bool error = false;
    zib_resolve_log(text, error);
}

void zib_parse_file(std::string_view name_in, std::string_view default_dir,
                    std::string_view default_ext, std::string &file) {
    std::string name = drop_bang(name_in, zib_logname_width);
    zib_resolve_log(name);
    size_t part;
    if (auto sep = name.find_last_of("/\\"); sep != std::string::npos) {
        file = name;
        part = sep + 1;
    } else {
        std::string dir(rtrim(default_dir));
        zib_resolve_log(dir);
        dir = std::string(rtrim(dir));
        file = dir + name;
        part = dir.size();
    }
    backslashes(file);
    if (file.find('.', part) == std::string::npos) file += lower(rtrim(default_ext));
}

void zib_parse_name(std::string_view name_in, std::string &bare, std::string *ext, std::string *dir) {
    std::string name = drop_bang(name_in, zib_logname_width);
    zib_resolve_log(name);
    std::string d, rest = name;
    if (auto sep = name.find_last_of("/\\"); sep != std::string::npos) {
        d = name.substr(0, sep + 1);
        backslashes(d);
        rest = name.substr(sep + 1);
    }
    std::string e;
    if (auto dot = rest.find('.'); dot != std::string::npos) {
        e = rest.substr(dot + 1);
        rest.resize(dot);
    }
    bare = rest;
    if (ext) *ext = e;
    if (dir) *dir = d;
}

void zib_parsef(std::string &name, std::string &file, std::string_view default_dir,
                std::string_view default_ext) {
    zib_parse_file(name, default_dir, default_ext, file);
    std::string bare;
    zib_parse_name(name, bare);
    name = bare;
}

bool zib_findfile(std::string &name, std::string &file, std::string_view path_arg,
                  std::string_view default_ext) {
    std::string text = drop_bang(name, zib_logname_width);
    if (text.empty()) {
        file.clear();
        return false;
    }
    backslashes(text);
    zib_getlog_inplace(text);
    text = std::string(rtrim(text));
    size_t end = text.size();
    std::string ext = lower(rtrim(default_ext));
    size_t colon = std::string::npos;
    for (size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (c == '.') {
            ext = text.substr(i);
            end = i;
            break;
        }
        if (c == '/') break;
        if (c == ':') colon = i;
    }
    if (colon == std::string::npos) colon = text.find(':');
    std::string path;
    std::string bare;
    if (colon != std::string::npos && colon < end) {
        path = text.substr(0, colon + 1);
        bare = text.substr(colon + 1, end - colon - 1);
    } else {
        path = std::string(rtrim(path_arg));
        bare = text.substr(0, end);
    }
    name = bare;
    if (path.size() > 5120) path.resize(5120);
    zib_resolve_log(path);
    std::string candidate;
    size_t start = 0;
    while (start < path.size()) {
        size_t semi = path.find(';', start);
        std::string element = path.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        start = semi == std::string::npos ? path.size() : semi + 1;
        if (rtrim(element).empty()) continue;
        zib_resolve_log(element);
        candidate = std::string(rtrim(element)) + bare + ext;
        if (zun_inquire(candidate) == 0) {
            file = candidate;
            return true;
        }
    }
    if (!rtrim(path).empty() && (bare.empty() || bare[0] != '/')) {
        file = candidate;
        return false;
    }
    file = bare + ext;
    return zun_inquire(file) == 0;
}

bool zib_query_file(std::string_view name, std::string_view path, std::string_view default_ext,
                    std::string &file) {
    std::string copy(name);
    return zib_findfile(copy, file, path, default_ext);
}

void zib_lun_reset_for_tests() {
    unit_guard g(unit_mutex);
    for (auto &[lun, f] : open_units()) std::fclose(f.fp);
    open_units().clear();
    vorlan_luns = vorlan_luns_record{};
}
