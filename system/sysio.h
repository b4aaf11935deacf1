#pragma once
// I/O status texts, failure reports, the program exit with the odd/even
// convention, and the higher file and directory routines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void zun_iostat(std::string &text, int code);
void putios(std::string_view prefix, int code);
void putmsg(std::string_view prefix, int status);
void failed_allocate(std::string_view routine, std::string_view what, int status, bool &error);

void sysexi(int code); // odd: exit status 0; even: F message, then zun_crash
void zun_os(std::string &text);
void zun_cpu(float &seconds);
void zib_username(std::string &name);
void zib_hostname(std::string &name);

void zun_mkdir(std::string_view directory, bool &error);
void zun_delete(std::string_view file);
void zun_directory_num(std::string_view directory, int &count, bool &error);
// Names of the directory (or matching the filter), newest first, each cut to width
// characters when width > 0.
void zun_directory(std::string_view filter, std::string_view directory,
                   std::vector<std::string> &list, int &count, bool &error, int width = 0);
void zun_fillines(std::string_view file, bool skip_comments, int &count, bool &error);
void zib_setdir(std::string &directory, int &length, bool &error);
bool zun_which(std::string_view name, std::string_view path, std::string &full_name);

struct zun_watch_record {
    std::string file;
    int64_t mtime = 0;       // last known modification time, ns
    int64_t last_change = 0; // time the last change was seen, ns
    bool modified = false;
};
void zun_filmodif(std::string_view file, zun_watch_record &watch, bool &error);
// The clock read by zun_filmodif (nanoseconds); tests replace it.
using zun_clock_hook = int (*)(int64_t &time);
void zun_filmodif_set_clock(zun_clock_hook clock);
