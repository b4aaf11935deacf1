// Interpreter core's access to system-library services (see core_sys.h).
#include "interpreter/core_sys.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "interpreter/core_text.h"
#include "system/message.h"

std::string core_iw(long long v, int w) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

int core_ttyncol() {
    winsize ws{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return 76;
}

bool core_isatty() { return isatty(STDIN_FILENO) == 1; }

void core_sysexi(int code) {
    std::fflush(stdout);
    if (code % 2 != 0) std::exit(0);
    qmessage_write(0, seve.f, "SYSTEM", "Exit code " + core_iw(code, 12) + " from call to SYSEXI");
    std::fflush(stdout);
    std::exit(1);
}

namespace {

// Logical names read from the dictionaries named by ZUN_PATH (global, then
// local, then the user's), with $NAME references to the environment expanded.
struct logical_names {
    bool loaded = false;
    std::map<std::string, std::string> names;  // upper-case name -> translation
};
logical_names LN;

std::string expand_env(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '$') {
            std::size_t j = i + 1;
            while (j < v.size() && (std::isalnum(static_cast<unsigned char>(v[j])) || v[j] == '_')) ++j;
            const std::string var(v.substr(i + 1, j - i - 1));
            const char *e = var.empty() ? nullptr : std::getenv(var.c_str());
            if (e) out += e;
            else out += std::string(v.substr(i, j - i));
            i = j - 1;
        } else {
            out += v[i];
        }
    }
    return out;
}

void read_dictionary(const std::string &file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '!') continue;
        const std::size_t e = line.find_first_of(" \t", b);
        if (e == std::string::npos) continue;
        const std::size_t v = line.find_first_not_of(" \t", e);
        if (v == std::string::npos) continue;
        LN.names[core_upper(line.substr(b, e - b))] = expand_env(core_trim(line.substr(v)));
    }
}

void load_dictionaries() {
    if (LN.loaded) return;
    LN.loaded = true;
    const char *path = std::getenv("ZUN_PATH");
    std::vector<std::string> dirs;
    if (path) {
        std::string p(path);
        std::size_t s = 0;
        while (s <= p.size()) {
            std::size_t e = p.find_first_of(":;", s);
            if (e == std::string::npos) e = p.size();
            if (e > s) dirs.push_back(p.substr(s, e - s));
            s = e + 1;
        }
    }
    for (const char *name : {"zun.dico.gbl", "zun.dico.lcl"})
        for (const auto &d : dirs) {
            const std::string f = d + "/" + name;
            if (std::ifstream(f).good()) {
                read_dictionary(f);
                break;
            }
        }
    if (const char *home = std::getenv("HOME")) read_dictionary(std::string(home) + "/.zun.dico");
}

}  // namespace

bool core_getlog(std::string_view name, std::string &value) {
    load_dictionaries();
    std::string key = core_upper(core_trim(name));
    if (key.size() > 1 && key[0] == '$') {
        const char *e = std::getenv(key.substr(1).c_str());
        if (!e) e = std::getenv(std::string(core_trim(name)).substr(1).c_str());
        if (!e) return false;
        value = e;
        return true;
    }
    auto it = LN.names.find(key);
    if (it == LN.names.end()) return false;
    value = it->second;
    return true;
}

void core_setlog(std::string_view name, std::string_view value) {
    load_dictionaries();
    LN.names[core_upper(core_trim(name))] = std::string(value);
}

void core_release(std::string &text) {
    std::string v;
    if (!core_getlog("ZUN_VERSION", v)) v.clear();
    text = v;
}

void core_blanc(std::string &line, int &n) {
    if (n <= 0) {
        n = 0;
        return;
    }
    if (n > static_cast<int>(line.size())) n = static_cast<int>(line.size());
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    bool instr = false, prevblank = true, comment = false;
    for (int i = 0; i < n; ++i) {
        char c = line[static_cast<std::size_t>(i)];
        if (c == '"') {
            instr = !instr;
            out += c;
            prevblank = false;
            continue;
        }
        if (instr) {
            out += c;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (!prevblank) out += ' ';
            prevblank = true;
        } else if (c == '!') {
            comment = true;
            break;
        } else {
            out += c;
            prevblank = false;
        }
    }
    if (!out.empty() && out.back() == ' ' && !instr) out.pop_back();
    int len = static_cast<int>(out.size());
    if (comment && len == 0) {
        out = " ";
        len = 1;
    }
    line = out;
    n = len;
}

bool core_next(std::string_view text, std::string &word, int &pos) {
    std::size_t i = static_cast<std::size_t>(pos > 0 ? pos - 1 : 0);
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return false;
    std::size_t start = i;
    if (text[i] == '"') {
        std::size_t e = text.find('"', i + 1);
        if (e == std::string_view::npos) {
            word = std::string(text.substr(i + 1, text.size() - i - 2 > 0 ? text.size() - i - 2 : 0));
            pos = static_cast<int>(text.size()) + 2;
            return true;
        }
        word = std::string(text.substr(i + 1, e - i - 1));
        pos = static_cast<int>(e) + 3;
        return true;
    }
    while (i < text.size() && text[i] != ' ') ++i;
    word = std::string(text.substr(start, i - start));
    pos = static_cast<int>(i) + 2;
    return true;
}

void core_ambigs_list(std::string_view routine, int kind, std::string_view header,
                      const std::vector<std::string> &list, const std::vector<int> *entries) {
    std::vector<int> idx;
    if (entries) idx = *entries;
    else
        for (int i = 1; i <= static_cast<int>(list.size()); ++i) idx.push_back(i);
    int d = 3;
    for (int k : idx) d = std::max(d, core_lenc(list[static_cast<std::size_t>(k - 1)]) + 2);
    qmessage_write(0, kind, routine, header);
    int g = std::max(1, (core_ttyncol() - 5) / d);
    std::string line = "     ";
    int count = 0;
    for (int k : idx) {
        line += core_pad(list[static_cast<std::size_t>(k - 1)], static_cast<std::size_t>(d));
        if (++count == g) {
            qmessage_write(0, seve.r, routine, line);
            line = "     ";
            count = 0;
        }
    }
    if (count > 0) qmessage_write(0, seve.r, routine, line);
}

void core_ambigs_sub(std::string_view routine, std::string_view typed, std::string &full, int &index,
                     const std::vector<std::string> &list, bool &error) {
    full.clear();
    index = 0;
    std::string_view t = core_trim(typed);
    std::vector<int> hits;
    for (int i = 1; i <= static_cast<int>(list.size()); ++i) {
        const std::string &e = list[static_cast<std::size_t>(i - 1)];
        if (t.size() <= e.size() && e.compare(0, t.size(), t) == 0) hits.push_back(i);
    }
    if (hits.empty()) return;
    index = hits[0];
    full = list[static_cast<std::size_t>(index - 1)];
    if (hits.size() > 1) {
        error = true;
        core_ambigs_list(routine, seve.e, "Ambiguous keyword, choices are:", list, &hits);
    }
}

void core_ambigs(std::string_view routine, std::string_view typed, std::string &full, int &index,
                 const std::vector<std::string> &list, bool &error) {
    index = 0;
    std::string_view t = core_trim(typed);
    if (t == "?") {
        core_ambigs_list(routine, seve.i, "Choices are:", list);
        error = true;
        return;
    }
    bool err = false;
    core_ambigs_sub(routine, typed, full, index, list, err);
    if (err) {
        error = true;
        return;
    }
    if (index != 0) return;
    if (!core_trim(routine).empty()) qmessage_write(0, seve.e, routine, "Unknown keyword " + std::string(t.substr(0, 80)));
    error = true;
}
