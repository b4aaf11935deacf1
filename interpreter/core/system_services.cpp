// Interpreter core's access to system-library services (see system_services.h).
#include "interpreter/core/system_services.h"

#include <cstdio>
#include <cstdlib>

#include "interpreter/internal.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/text.h"

std::string core_iw(long long v, int w) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

int core_ttyncol() { return zib_ttyncol(); }

bool core_isatty() { return zib_isatty() == 1; }

void core_sysexi(int code) {
    std::fflush(stdout);
    sysexi(code);
    std::exit(code % 2 != 0 ? 0 : 1);
}

bool core_getlog(std::string_view name, std::string &value) {
    std::string v;
    if (zib_getlog_ch(core_trim(name), v) != 0) return false;
    value = std::string(core_trim(v));
    return true;
}

void core_setlog(std::string_view name, std::string_view value) { zib_setlog(name, value); }

void core_release(std::string &text) { zun_release(text); }

void core_blanc(std::string &line, int &n) {
    zib_blanc(line, n);
    line.resize(static_cast<std::size_t>(std::max(0, std::min<int>(n, static_cast<int>(line.size())))));
}

bool core_next(std::string_view text, std::string &word, int &pos) {
    if (pos < 1) pos = 1;
    while (pos <= static_cast<int>(text.size()) && text[static_cast<std::size_t>(pos - 1)] == ' ') ++pos;
    if (pos > static_cast<int>(text.size())) return false;
    int length = 0;
    int p = 1;
    zib_next(text.substr(static_cast<std::size_t>(pos - 1)), word, length, p);
    if (length <= 0) return false;
    word.resize(static_cast<std::size_t>(length));
    pos += p - 1;
    return true;
}

void core_ambigs_list(std::string_view routine, int kind, std::string_view header,
                      const std::vector<std::string> &list, const std::vector<int> *entries) {
    if (entries) zib_ambigs_list(routine, kind, header, std::span<const std::string>(list), std::span<const int>(*entries));
    else zib_ambigs_list(routine, kind, header, std::span<const std::string>(list));
}

void core_ambigs_sub(std::string_view routine, std::string_view typed, std::string &full, int &index,
                     const std::vector<std::string> &list, bool &error) {
    bool e = false;
    zib_ambigs_sub(routine, typed, full, index, std::span<const std::string>(list), e);
    if (e && index != 0) error = true;  // ambiguous (no match is not an error of the quiet matcher)
}

void core_ambigs(std::string_view routine, std::string_view typed, std::string &full, int &index,
                 const std::vector<std::string> &list, bool &error) {
    bool e = false;
    zib_ambigs(routine, typed, full, index, std::span<const std::string>(list), e);
    if (e) error = true;
}

bool core_read_stdin_record(std::string &out) {
    out.clear();
    int c;
    bool any = false;
    while ((c = std::getc(stdin)) != EOF) {
        any = true;
        if (c == '\n') return true;
        out.push_back(static_cast<char>(c));
    }
    return any;
}
