#include "system/os.h"

#include "system/interrupt.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fstream>
#include <memory>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t name_limit = 1023;

std::string cname(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    if (s.size() > name_limit) s = s.substr(0, name_limit);
    return std::string(s);
}

void cfile_error(const char *format, const std::string &a) {
    qsys_c_message(seve.e, "CFILE", format, a.c_str());
}

constexpr const char *months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string format_tm(const std::tm &t, const char *kind) {
    char b[64];
    std::string k = kind;
    if (k == "datetime")
        std::snprintf(b, sizeof b, "%02d-%s-%04d %02d:%02d:%02d", t.tm_mday, months[t.tm_mon],
                      t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    else if (k == "date")
        std::snprintf(b, sizeof b, "%02d-%s-%04d", t.tm_mday, months[t.tm_mon], t.tm_year + 1900);
    else if (k == "time")
        std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    else // raw
        std::snprintf(b, sizeof b, "%02d%s%02d %02d:%02d", t.tm_mday, months[t.tm_mon],
                      t.tm_year % 100, t.tm_hour, t.tm_min);
    return b;
}

std::tm utc_now(struct timeval &tv) {
    gettimeofday(&tv, nullptr);
    std::tm t{};
    time_t s = tv.tv_sec;
    gmtime_r(&s, &t);
    return t;
}

struct process_args {
    bool loaded = false;
    std::vector<std::string> args;
};
process_args &args_record() {
    static process_args a;
    if (!a.loaded) {
        a.loaded = true;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string arg;
        char c;
        while (in.get(c)) {
            if (c == '\0') {
                a.args.push_back(arg);
                arg.clear();
            } else {
                arg += c;
            }
        }
        if (!arg.empty()) a.args.push_back(arg);
    }
    return a;
}

int debug_system = 0;

struct lock_table_record {
    std::vector<std::string> names;
    bool registered = false;
};
lock_table_record lock_table;
constexpr size_t lock_limit = 64;

int copy_or_append(const std::string &src, const std::string &dst, bool append) {
    struct stat a {}, b {};
    if (::stat(src.c_str(), &a) == 0 && ::stat(dst.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        qsys_c_message(seve.e, "CFILE", "%s and %s are identical files", src.c_str(), dst.c_str());
        return 1;
    }
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        cfile_error("Open error on %s", src);
        return 1;
    }
    int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (out < 0) {
        ::close(in);
        cfile_error("Open error on %s", dst);
        return 1;
    }
    static std::unique_ptr<char[]> buffer;
    constexpr size_t buffer_size = 16777216;
    int status = 0;
    try {
        if (!buffer) buffer = std::make_unique<char[]>(buffer_size);
    } catch (const std::bad_alloc &) {
        status = 1;
    }
    while (status == 0) {
        ssize_t n = ::read(in, buffer.get(), buffer_size);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            status = 1;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer.get() + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                status = 1;
                break;
            }
            done += w;
        }
    }
    ::close(in);
    if (::close(out) != 0) status = 1;
    if (status != 0) cfile_error("Error copying to %s", dst);
    return status;
}

} // namespace

// ---- Files by descriptor ----------------------------------------------------

namespace {
int open_file(int &fd, std::string_view name_in, const char *op, int flags) {
    std::string name = cname(name_in);
    zun_trace("<trace> %s \"%s\"", op, name.c_str());
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) cfile_error("Open error on %s", name);
    return fd;
}
} // namespace

int zun_filnew(int &fd, std::string_view name) {
    return open_file(fd, name, "zun_filnew", O_RDWR | O_CREAT | O_TRUNC);
}
int zun_filopen(int &fd, std::string_view name) {
    return open_file(fd, name, "zun_filopen", O_RDWR | O_CREAT);
}
int zun_fillook(int &fd, std::string_view name) { return open_file(fd, name, "zun_fillook", O_RDONLY); }

int zun_filtest(std::string_view name_in) {
    std::string name = cname(name_in);
    zun_trace("<trace> zun_filtest \"%s\"", name.c_str());
    struct stat st {};
    return ::stat(name.c_str(), &st);
}

int zun_filclose(int fd) {
    zun_trace("<trace> zun_filclose");
    return ::close(fd);
}

int64_t zun_filread(int fd, void *buffer, int64_t count) {
    return ::read(fd, buffer, static_cast<size_t>(std::max<int64_t>(count, 0)));
}
int64_t zun_filwrite(int fd, const void *buffer, int64_t count) {
    return ::write(fd, buffer, static_cast<size_t>(std::max<int64_t>(count, 0)));
}
int64_t zun_filseek(int fd, int64_t offset) { return ::lseek(fd, offset, SEEK_SET); }

// ---- Whole files ------------------------------------------------------------------

int zun_inquire(std::string_view name_in) {
    std::string name = cname(name_in);
    zun_trace("<trace> zun_inquire \"%s\"", name.c_str());
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 || errno == EOVERFLOW) return 0;
    return -1;
}

int zun_isdir(std::string_view name) {
    struct stat st {};
    return ::stat(cname(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}

int zun_filsize(std::string_view name, int64_t &size) {
    struct stat st {};
    int rc = ::stat(cname(name).c_str(), &st);
    if (rc == 0) size = st.st_size;
    return rc;
}

int zun_mdate(std::string_view name, int64_t &seconds) {
    struct stat st {};
    int rc = ::stat(cname(name).c_str(), &st);
    if (rc == 0) seconds = st.st_mtim.tv_sec;
    return rc;
}

int zun_mtime_c(std::string_view name, int64_t &seconds, int32_t &nanoseconds) {
    struct stat st {};
    int rc = ::stat(cname(name).c_str(), &st);
    if (rc == 0) {
        seconds = st.st_mtim.tv_sec;
        nanoseconds = static_cast<int32_t>(st.st_mtim.tv_nsec);
    }
    return rc;
}

int zun_mtime(std::string_view name, int64_t &time) {
    int64_t s = 0;
    int32_t ns = 0;
    int rc = zun_mtime_c(name, s, ns);
    time = rc == 0 ? s * 1000000000LL + ns : 0;
    return rc;
}

int zun_filrm(std::string_view name_in) {
    std::string name = cname(name_in);
    zun_trace("<trace> zun_filrm \"%s\"", name.c_str());
    int rc = ::unlink(name.c_str());
    if (rc != 0) cfile_error("File %s not found", name);
    return rc;
}

int zun_filrename(std::string_view from_in, std::string_view to_in) {
    std::string from = cname(from_in), to = cname(to_in);
    zun_trace("<trace> zun_filrename \"%s\" \"%s\"", from.c_str(), to.c_str());
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int e = errno;
        qsys_c_message(seve.e, "RENAME", "Could not rename %s to %s: %s", from.c_str(), to.c_str(),
                       std::strerror(e));
        return -1;
    }
    return 0;
}

int zun_filcopy(std::string_view source, std::string_view destination) {
    std::string s = cname(source), d = cname(destination);
    zun_trace("<trace> zun_filcopy \"%s\" \"%s\"", s.c_str(), d.c_str());
    return copy_or_append(s, d, false);
}

int zun_filappend(std::string_view source, std::string_view destination) {
    std::string s = cname(source), d = cname(destination);
    zun_trace("<trace> zun_filappend \"%s\" \"%s\"", s.c_str(), d.c_str());
    return copy_or_append(s, d, true);
}

int zun_filmove(std::string_view source, std::string_view destination) {
    std::string s = cname(source), d = cname(destination);
    zun_trace("<trace> zun_filmove \"%s\" \"%s\"", s.c_str(), d.c_str());
    if (zun_isdir(d) == 0) {
        auto slash = s.find_last_of('/');
        d += "/" + (slash == std::string::npos ? s : s.substr(slash + 1));
    }
    if (::rename(s.c_str(), d.c_str()) == 0) return 0;
    if (errno != EXDEV) {
        int e = errno;
        qsys_c_message(seve.e, "MOVE", "Could not move %s to %s: %s", s.c_str(), d.c_str(), std::strerror(e));
        return -1;
    }
    if (copy_or_append(s, d, false) != 0) return 1;
    return ::unlink(s.c_str()) == 0 ? 0 : 1;
}

void zun_errno(int error_number, std::string &text) {
    text = std::strerror(error_number);
    zun_trace("<trace> zun_error \"%s\"", text.c_str());
}

// ---- Directories ----------------------------------------------------------------

int set_dir(std::string &directory) {
    std::string d = cname(directory);
    zun_trace("<trace> set_dir \"%s\"", d.c_str());
    if (!d.empty() && ::chdir(d.c_str()) != 0) return -1;
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return -1;
        buffer.resize(buffer.size() * 2);
    }
    directory = buffer.data();
    return 0;
}

int qsys_c_mkpath(std::string_view path_in) {
    std::string path = cname(path_in);
    size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '/') ++pos;
        if (pos >= path.size()) break;
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string prefix = path.substr(0, end);
        struct stat st {};
        if (::stat(prefix.c_str(), &st) != 0) {
            if (errno != ENOENT) return -1;
            if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return -1;
        } else if (!S_ISDIR(st.st_mode)) {
            return -1;
        }
        pos = end;
    }
    return 0;
}

void zun_mkpath(std::string_view path, int &status) { status = qsys_c_mkpath(path); }

int zun_directory_remove(std::string_view directory) {
    std::string dir = cname(directory);
    DIR *d = ::opendir(dir.c_str());
    if (!d) return 1;
    std::vector<std::string> entries;
    while (struct dirent *e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") entries.push_back(n);
    }
    ::closedir(d);
    for (const auto &n : entries) {
        std::string p = dir + "/" + n;
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            zun_directory_remove(p);
        } else if (::unlink(p.c_str()) != 0) {
            if (errno == EACCES || errno == EPERM)
                qsys_c_message(seve.e, "RMDIR", "Could not delete file %s: permission denied", p.c_str());
            else
                qsys_c_message(seve.e, "RMDIR", "Could not delete file %s", p.c_str());
        }
    }
    int rc = ::rmdir(dir.c_str());
    if (rc != 0) {
        if (errno == EACCES || errno == EPERM)
            qsys_c_message(seve.e, "RMDIR", "Could not delete directory %s: permission denied", dir.c_str());
        else if (errno == ENOTEMPTY || errno == EEXIST)
            qsys_c_message(seve.e, "RMDIR", "Could not delete directory %s: directory not empty", dir.c_str());
        else
            qsys_c_message(seve.e, "RMDIR", "Could not delete directory %s", dir.c_str());
    }
    return rc;
}

int zun_rmdir(std::string_view directory) { return zun_directory_remove(directory); }

int zun_directory_num_c(std::string_view directory, int &count) {
    DIR *d = ::opendir(cname(directory).c_str());
    if (!d) return 1;
    count = 0;
    while (::readdir(d)) ++count;
    ::closedir(d);
    return 0;
}

// ---- Shell and process -----------------------------------------------------

int zun_system(std::string_view command_in) {
    std::string command = cname(command_in);
    if (debug_system) qsys_c_message(seve.i, "SYSTEM", "Executing command: %s", command.c_str());
    zun_trace("<trace> zun_system \"%s\"", command.c_str());
    std::fflush(nullptr);
    int rc = std::system(command.c_str());
    if (rc == -1) std::perror("system");
    return rc;
}

int zun_debug_system(int flag) { return debug_system = flag; }

int zun_spawn(const std::vector<std::string> &arguments, bool wait) {
    if (arguments.empty()) return -1;
    std::vector<char *> argv;
    for (const auto &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    if (debug_system) qsys_c_message(seve.i, "SYSTEM", "Executing program: %s", arguments[0].c_str());
    std::fflush(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    if (!wait) return 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
// Process id of the parent of the given process, 0 when unknown.
pid_t parent_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    char state;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) != 2) return 0;
    return static_cast<pid_t>(ppid);
}
} // namespace

void zun_crash() {
    zun_trace("<trace> zun_crash");
    // Only an interpreter that started this process as a task is told: the
    // parent of a main program is the user's shell or a batch driver. The
    // task may run under a shell started by the interpreter.
    if (const char *task = std::getenv(zun_task_parent_env)) {
        char *end = nullptr;
        long interpreter = std::strtol(task, &end, 10);
        pid_t parent = getppid();
        if (end != task && interpreter > 1 &&
            (parent == interpreter || parent_of(parent) == interpreter))
            ::kill(static_cast<pid_t>(interpreter), SIGINT);
    }
    std::exit(1);
}

void zib_c_assert(int64_t condition, std::string_view text) {
    if (condition != 0) return;
    std::fprintf(stderr, "ZIB_ASSERT: %s\n", std::string(text).c_str());
    std::exit(1);
}

int zib_get_arg_count() {
    auto &a = args_record();
    return a.args.empty() ? 0 : static_cast<int>(a.args.size()) - 1;
}

void zib_get_arg(int n, std::string &text) {
    auto &a = args_record();
    text.clear();
    if (n >= 1 && n < static_cast<int>(a.args.size())) text = a.args[n];
}

void zib_get_program_name(std::string &text) {
    auto &a = args_record();
    text = a.args.empty() ? std::string() : a.args[0];
}

void zib_set_args(int argc, const char *const *argv) {
    auto &a = args_record();
    a.args.clear();
    for (int i = 0; i < argc; ++i) a.args.emplace_back(argv[i] ? argv[i] : "");
}

void executable_extension(std::string &text) { text = "exe"; }

// ---- Environment --------------------------------------------------------------

void zib_getenv(std::string_view name_in, std::string &value) {
    std::string name = cname(name_in);
    const char *v = std::getenv(name.c_str());
    value = v ? v : "";
    zun_trace("<trace> zib_getenv %s=\"%s\"", name.c_str(), value.c_str());
}

int zib_setenv(std::string_view name_in, std::string_view value_in) {
    std::string name = cname(name_in), value = cname(value_in);
    int rc = ::setenv(name.c_str(), value.c_str(), 1);
    zun_trace("<trace> zib_setenv %s=\"%s\"", name.c_str(), value.c_str());
    return rc;
}

void zib_resolve_env(std::string_view text, std::string &result) {
    constexpr size_t limit = 8191;
    if (text.size() > limit) text = text.substr(0, limit);
    result.clear();
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < text.size() && result.size() < limit; ++i) {
        char c = text[i];
        if (c == '$') {
            size_t j = i + 1;
            while (j < text.size() && word(text[j])) ++j;
            std::string name(text.substr(i + 1, j - i - 1));
            if (!name.empty())
                if (const char *v = std::getenv(name.c_str())) result += v;
            i = j - 1;
        } else if (c == '~' && result.empty()) {
            if (const char *home = std::getenv("HOME")) result += home;
        } else {
            result += c;
        }
    }
    if (result.size() > limit) result.resize(limit);
}

// ---- Clocks --------------------------------------------------------------------

int zun_time_c(int64_t &seconds, int32_t &nanoseconds) {
    struct timeval tv {};
    int rc = gettimeofday(&tv, nullptr);
    seconds = tv.tv_sec;
    nanoseconds = static_cast<int32_t>(tv.tv_usec * 1000);
    return rc;
}

int zun_time(int64_t &time) {
    struct timespec ts {};
    int rc = clock_gettime(CLOCK_REALTIME, &ts);
    time = rc == 0 ? static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec : 0;
    return rc;
}

void zib_c_datetime(std::string &text) {
    struct timeval tv {};
    text = format_tm(utc_now(tv), "datetime");
}
void zib_c_date(std::string &text) {
    struct timeval tv {};
    text = format_tm(utc_now(tv), "date");
}
void zib_c_time(std::string &text) {
    struct timeval tv {};
    text = format_tm(utc_now(tv), "time");
}
void zib_c_isodatetime(std::string &text) {
    struct timeval tv {};
    std::tm t = utc_now(tv);
    char b[64];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%06ld", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<long>(tv.tv_usec));
    text = b;
}

void zib_c_idatetime(std::array<int, 6> &values, float &fraction) {
    struct timeval tv {};
    std::tm t = utc_now(tv);
    values = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    fraction = static_cast<float>(tv.tv_usec) / 1e6f;
}

void zib_c_datetime_from_raw(int64_t seconds, std::string &text) {
    time_t s = static_cast<time_t>(seconds);
    std::tm t{};
    localtime_r(&s, &t);
    text = format_tm(t, "raw");
}

void zun_c_cputime(std::array<double, 5> &times) {
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    struct rusage self {}, children {};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto secs = [](const struct timeval &v) { return static_cast<double>(v.tv_sec) + v.tv_usec / 1e6; };
    times = {secs(tv), secs(self.ru_utime), secs(self.ru_stime), secs(children.ru_utime),
             secs(children.ru_stime)};
}

// ---- Terminal -------------------------------------------------------------------

int zib_isatty() { return ::isatty(STDIN_FILENO) ? 1 : 0; }

int zib_ttyncol() {
    struct winsize w {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_col == 0) return 76;
    return w.ws_col;
}

int zib_ttynlin() {
    struct winsize w {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_row == 0) return 24;
    return w.ws_row;
}

void zib_wait(float seconds) {
    zun_trace("<trace> zib_wait \"%.6f\"", static_cast<double>(seconds));
    if (!(seconds > 0)) return;
    long long us = static_cast<long long>(static_cast<double>(seconds) * 1e6);
    struct timespec ts {static_cast<time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// ---- Lock files, resources, locale ----------------------------------------------

int zun_lock_file(std::string_view name_in) {
    std::string name = cname(name_in);
    zun_trace("<trace> zun_lock_file \"%s\"", name.c_str());
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) return -1;
    if (errno != ENOENT) {
        int e = errno;
        qsys_c_message(seve.e, "lock_file", "%s", std::strerror(e));
        return e;
    }
    // The limit is checked first: a lock file is never left unrecorded.
    if (lock_table.names.size() >= lock_limit) {
        qsys_message(seve.f, "RECORD_LOCK", "Maximum number of locked files reached");
        return ENOLCK;
    }
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        int e = errno;
        if (e == EEXIST) return -1;
        qsys_c_message(seve.e, "lock_file", "%s", std::strerror(e));
        return e;
    }
    ::close(fd);
    if (!lock_table.registered) {
        std::atexit(remove_locks);
        lock_table.registered = true;
    }
    lock_table.names.push_back(name);
    return 0;
}

void zun_show_locked_files() {
    for (const auto &n : lock_table.names) qsys_message(seve.r, "LOCKED_FILE", n);
}

void remove_locks() {
    for (const auto &n : lock_table.names) ::unlink(n.c_str());
    lock_table.names.clear();
}

void zun_resources() {
    std::printf("\nCurrent usage (self/children/thread):\n");
    struct rusage self {}, children {};
    if (getrusage(RUSAGE_SELF, &self) != 0) {
        std::printf("Error calling getrusage\n");
        std::fflush(stdout);
        return;
    }
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("Warning: no thread usage\n");
    auto fields = [](const struct rusage &r) {
        return std::array<long, 18>{r.ru_utime.tv_sec, r.ru_utime.tv_usec, r.ru_stime.tv_sec,
                                    r.ru_stime.tv_usec, r.ru_maxrss,       r.ru_ixrss,
                                    r.ru_idrss,        r.ru_isrss,        r.ru_minflt,
                                    r.ru_majflt,       r.ru_nswap,        r.ru_inblock,
                                    r.ru_oublock,      r.ru_msgsnd,       r.ru_msgrcv,
                                    r.ru_nsignals,     r.ru_nvcsw,        r.ru_nivcsw};
    };
    static const char *labels[18] = {"utime_sec:", "utime_usec:", "stime_sec:", "stime_usec:", "maxrss:",
                                     "ixrss:",     "idrss:",      "isrss:",     "minflt:",     "majflt:",
                                     "nswap:",     "inblock:",    "oublock:",   "msgsnd:",     "msgrcv:",
                                     "nsignals:",  "nvcsw:",      "nivcsw:"};
    auto s = fields(self), c = fields(children);
    for (int i = 0; i < 18; ++i) std::printf("%-12s%12ld %12ld %12d\n", labels[i], s[i], c[i], 0);
    std::printf("\nCurrent limits (soft/hard):\n");
    struct limit { const char *name; int resource; const char *unit; };
    static const limit limits[] = {
        {"CPU time", RLIMIT_CPU, "seconds"},         {"File size", RLIMIT_FSIZE, "bytes"},
        {"Data size", RLIMIT_DATA, "bytes"},         {"Stack size", RLIMIT_STACK, "bytes"},
        {"Core file size", RLIMIT_CORE, "bytes"},    {"Resident set", RLIMIT_RSS, "pages"},
        {"Processes", RLIMIT_NPROC, "processes"},    {"Open files", RLIMIT_NOFILE, "files"},
        {"Locked memory", RLIMIT_MEMLOCK, "bytes"},  {"Address space", RLIMIT_AS, "bytes"},
        {"File locks", RLIMIT_LOCKS, "locks"},       {"Pending signals", RLIMIT_SIGPENDING, "signals"},
        {"Msgqueue size", RLIMIT_MSGQUEUE, "bytes"}, {"Nice priority", RLIMIT_NICE, ""},
        {"Realtime priority", RLIMIT_RTPRIO, ""},    {"Realtime timeout", RLIMIT_RTTIME, "usec"}};
    auto show = [](rlim_t v) {
        if (v == RLIM_INFINITY) return std::string("unlimited");
        return std::to_string(static_cast<unsigned long long>(v));
    };
    for (const auto &l : limits) {
        struct rlimit r {};
        getrlimit(static_cast<__rlimit_resource>(l.resource), &r);
        char line[160];
        std::snprintf(line, sizeof line, "%-17s %12s %12s %s", l.name, show(r.rlim_cur).c_str(),
                      show(r.rlim_max).c_str(), l.unit);
        std::string out = line;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        std::printf("%s\n", out.c_str());
    }
    std::fflush(stdout);
}

int zun_setlocale(std::string_view name) {
    std::string n = cname(name.substr(0, std::min<size_t>(name.size(), 23)));
    if (!std::setlocale(LC_ALL, n.c_str())) {
        std::fprintf(stderr, "Warning, Unable to set locale to \"%s\"\n", n.c_str());
        return 1;
    }
    return 0;
}

void zun_printlocale() {
    const char *all = std::setlocale(LC_ALL, nullptr);
    const struct lconv *lc = std::localeconv();
    std::string grouping;
    for (const char *g = lc->grouping; g && *g; ++g) {
        if (!grouping.empty()) grouping += ';';
        grouping += std::to_string(static_cast<int>(*g));
    }
    std::printf("Current locale LC_ALL is : %s\n", all ? all : "");
    std::printf("Decimal point            : %s\n", lc->decimal_point);
    std::printf("Thousands separator      : %s\n", lc->thousands_sep);
    std::printf("Digits grouping          : %s\n", grouping.c_str());
    std::fflush(stdout);
}

void zun_ramsize(int64_t &size) {
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    size = pages > 0 && page > 0 ? static_cast<int64_t>(pages) * page / 1048576 : 0;
}

// ---- NUL-terminated entries to the logical names -----------------------------

const char *zib_s_get_translation(const char *name) {
    static char buffer[257];
    int max = 256;
    zib_ctrans(name ? name : "", buffer, max);
    return buffer;
}

const char *zib_s_get_logical_path(const char *name) {
    static char buffer[256];
    std::string n = name ? name : "";
    if (n.size() > 255) n.resize(255);
    std::string file;
    zib_parsef(n, file, "", "");
    if (file.size() > 255) file.resize(255);
    std::snprintf(buffer, sizeof buffer, "%s", file.c_str());
    return buffer;
}
