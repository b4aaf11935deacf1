#include "system/logname.h"

#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/text.h"
#include "system/convert.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void upcase(std::string &s) { zib_upper(s); }

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

struct logname_dictionary {
    zun_hash_table table{zib_logname_max};
    std::vector<std::string> translations = std::vector<std::string>(zib_logname_max);
    bool first_use = true;
    bool load_error = false;
    bool nodict = false;
    logname_dictionary();
};

logname_dictionary &dict() {
    static logname_dictionary d;
    return d;
}

// A real in free form: [sign] digits [. digits] [(E|D) [sign] digits].
bool read_real(std::string_view text, double &value) {
    std::string s(rtrim(text));
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    s.erase(0, i);
    size_t k = 0, digits = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits;
    if (k < s.size() && s[k] == '.') {
        ++k;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits;
    }
    if (digits == 0) return false;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E' || s[k] == 'd' || s[k] == 'D')) {
        s[k] = 'e';
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        size_t e = 0;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++e;
        if (e == 0) return false;
    }
    if (k != s.size()) return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

bool read_integer(std::string_view text, int64_t &value) {
    std::string s(text.substr(0, std::min<size_t>(text.size(), 20)));
    s = std::string(rtrim(s));
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    s.erase(0, i);
    size_t k = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (k == s.size()) return false;
    for (size_t j = k; j < s.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(s[j]))) return false;
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    value = v;
    return true;
}

void failed_decoding(std::string_view name, std::string_view shown_default) {
    qsys_message(seve.w, "GETLOG",
                 "Failed decoding " + std::string(rtrim(name)) + ", default to " + std::string(shown_default));
}

// Five significant digits in 12 columns: fixed form between 0.1 and 100000,
// else one digit before the point and an exponent.
std::string g12_5(double v) {
    char b[64];
    double a = std::fabs(v);
    if (a >= 0.1 && a < 1e5) {
        int before = a < 1 ? 0 : static_cast<int>(std::floor(std::log10(a))) + 1;
        std::snprintf(b, sizeof b, "%8.*f    ", 5 - before, v);
    } else {
        std::snprintf(b, sizeof b, "%12.4E", v);
    }
    return b;
}

bool load_dict(bool &error);

void ensure_loaded(bool set_nodict) {
    auto &d = dict();
    if (!d.first_use) return;
    d.first_use = false;
    bool err = false;
    load_dict(err);
    d.load_error = err;
    if (err && set_nodict) d.nodict = true;
}

bool read_dictionary(int lun, std::string_view file, bool &error) {
    auto &d = dict();
    int ios = zib_open(lun, file, "OLD", true);
    if (ios != 0) {
        putios("E-DICT,  ", ios);
        error = true;
        return false;
    }
    std::string line;
    while ((ios = zib_read_record(lun, line)) == 0) {
        if (line.size() > zib_logname_width) line.resize(zib_logname_width);
        gtlblanc(line);
        auto blank = line.find(' ');
        if (line.empty() || blank == std::string::npos) continue;
        std::string name = line.substr(0, blank);
        std::string value = line.substr(blank + 1);
        int slot = 0;
        int code = zun_hasins(d.table, name, slot);
        if (code == 0) {
            qsys_message(seve.e, "DICT", "Invalid logical name " + name);
        } else if (code == 2) {
            qsys_message(seve.w, "DICT", "Too many logical names: " + name + " ignored");
        } else {
            zun_setcleanlog(value, d.translations[slot - 1], name.back() == ':');
        }
    }
    zib_close(lun);
    return true;
}

bool load_dict(bool &error) {
    auto &d = dict();
    int lun = 0;
    if (zib_getlun(lun) != 1) {
        error = true;
        return false;
    }
    zun_hasini(d.table);
    for (auto &t : d.translations) t.clear();
    std::string file;
    if (dictname("GLOBAL", file) != 1) {
        qsys_message(seve.f, "DICT", "No global logical name table");
        zun_frelun(lun);
        sysexi(44);
        error = true;
        return false;
    }
    bool ok = read_dictionary(lun, file, error);
    if (ok) {
        if (dictname("LOCAL", file) == 1) ok = read_dictionary(lun, file, error);
        else qsys_message(seve.w, "DICT", "No local logical name table");
    }
    if (ok) {
        if (dictname("USER", file) == 1) {
            qsys_message(seve.d, "DICT", "Using user defined logical name table " + file);
            read_dictionary(lun, file, error);
        } else {
            qsys_message(seve.d, "DICT", "No user defined logical name table");
        }
    }
    zun_frelun(lun);
    return !error;
}

} // namespace

// ---- First-letter name table -------------------------------------------

void zun_hasini(zun_hash_table &t) {
    int n = t.size();
    for (int i = 0; i < 26; ++i) t.heads[i] = 0;
    t.heads[26] = n > 0 ? 1 : 0;
    t.heads[27] = 0;
    for (int i = 1; i <= n; ++i) t.next[i - 1] = i < n ? i + 1 : 0;
    for (auto &s : t.names) s.clear();
}

namespace {
int chain_find(const zun_hash_table &t, std::string_view name, int &pred) {
    pred = 0;
    for (int s = t.heads[name[0] - 'A']; s != 0; pred = s, s = t.next[s - 1])
        if (t.names[s - 1] == name) return s;
    return 0;
}
void prepare(std::string &name) {
    name = std::string(rtrim(name));
    upcase(name);
}
} // namespace

int zun_hasins(zun_hash_table &t, std::string &name, int &slot) {
    prepare(name);
    if (name.empty() || !is_letter(name[0])) return 0;
    int pred;
    if (int s = chain_find(t, name, pred)) {
        slot = s;
        return 3;
    }
    int free_slot = t.heads[26];
    if (free_slot == 0) return 2;
    t.heads[26] = t.next[free_slot - 1];
    int &head = t.heads[name[0] - 'A'];
    t.next[free_slot - 1] = head;
    head = free_slot;
    t.names[free_slot - 1] = name;
    ++t.heads[27];
    slot = free_slot;
    return 1;
}

int zun_hasfin(const zun_hash_table &t, std::string &name, int &slot) {
    slot = 0;
    if (t.heads[27] == 0) return 0;
    prepare(name);
    if (name.empty() || !is_letter(name[0])) return 0;
    int pred;
    slot = chain_find(t, name, pred);
    return slot ? 1 : 0;
}

int zun_hasdel(zun_hash_table &t, std::string &name) {
    prepare(name);
    if (name.empty() || !is_letter(name[0])) return 3;
    int pred;
    int s = chain_find(t, name, pred);
    if (!s) return 3;
    if (pred) t.next[pred - 1] = t.next[s - 1];
    else t.heads[name[0] - 'A'] = t.next[s - 1];
    t.next[s - 1] = t.heads[26];
    t.heads[26] = s;
    t.names[s - 1].clear();
    --t.heads[27];
    return 1;
}

void zun_haslis(const zun_hash_table &t, std::vector<int> &list, int &count) {
    list.clear();
    for (int l = 0; l < 26; ++l)
        for (int s = t.heads[l]; s != 0; s = t.next[s - 1]) list.push_back(s);
    count = static_cast<int>(list.size());
}

// ---- Dictionary files --------------------------------------------------

int gtlblanc(std::string &line) {
    std::string out;
    for (char c : line) {
        if (c == '!') break;
        if (c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    line = out;
    return static_cast<int>(line.size());
}

int dictname(std::string_view kind, std::string &file) {
    file.clear();
    if (kind == "GLOBAL" || kind == "LOCAL") {
        std::string name = kind == "GLOBAL" ? "zun.dico.gbl" : "zun.dico.lcl";
        std::string path;
        zib_getenv("ZUN_PATH", path);
        if (rtrim(path).empty()) {
            qsys_message(seve.f, "DICTNAME", "Environment variable $ZUN_PATH is not set");
            sysexi(44);
            return 12;
        }
        path = std::string(rtrim(path));
        size_t start = 0;
        while (true) {
            size_t colon = path.find(':', start);
            std::string element = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            std::string candidate = element + "/" + name;
            if (zun_inquire(candidate) == 0) {
                file = candidate;
                return 1;
            }
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        qsys_message(seve.e, "DICTNAME", "Did not found " + name + " in $ZUN_PATH");
        return 12;
    }
    if (kind == "USER") {
        std::string home;
        zib_getenv("HOME", home);
        std::string candidate = std::string(rtrim(home)) + "/.zun.dico";
        if (zun_inquire(candidate) == 0) {
            file = candidate;
            return 1;
        }
        return 12;
    }
    qsys_message(seve.e, "DICTNAME", "Internal error, no such dictionary " + std::string(kind));
    return 12;
}

int zib_expenv(std::string &text) {
    std::string result;
    zib_resolve_env(rtrim(text), result);
    if (result == rtrim(text)) return 0;
    text = result;
    return 1;
}

void zun_setcleanlog(std::string_view value, std::string &translation, bool path) {
    std::string t(rtrim(value.substr(0, std::min<size_t>(value.size(), zib_logname_width))));
    zib_expenv(t);
    if (path) {
        for (char &c : t)
            if (c == '\\') c = '/';
        std::vector<std::string> elements;
        bool trailing = !t.empty() && t.back() == ';';
        bool last_repeated = false;
        size_t start = 0;
        while (start < t.size()) {
            size_t semi = t.find(';', start);
            std::string e = t.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
            start = semi == std::string::npos ? t.size() : semi + 1;
            e = std::string(rtrim(e));
            if (e.empty()) continue;
            if (e.back() != '/' && e.back() != ':') e += '/';
            last_repeated = std::find(elements.begin(), elements.end(), e) != elements.end();
            if (!last_repeated) elements.push_back(e);
        }
        trailing = trailing || last_repeated;
        std::string joined;
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i) joined += ';';
            joined += elements[i];
        }
        if (trailing && !joined.empty()) joined += ';';
        t = joined;
    }
    if (t.size() > zib_logname_width) t.resize(zib_logname_width);
    translation = t;
}

// ---- Translation and definition -------------------------------------------

void zib_handlelog(std::string &name, std::string_view translation, int code, int &result) {
    auto &d = dict();
    if (code == 1) {
        result = 0;
        ensure_loaded(true);
        if (zib_expenv(name)) result = 1;
        if (d.nodict) return;
        std::string key(rtrim(name.substr(0, std::min<size_t>(name.size(), zib_logname_width))));
        int slot = 0;
        if (zun_hasfin(d.table, key, slot) == 1) {
            name = d.translations[slot - 1];
            result = 1;
        }
        if (zib_expenv(name)) result = 1;
        return;
    }
    ensure_loaded(false);
    std::string key(rtrim(name.substr(0, std::min<size_t>(name.size(), zib_logname_width))));
    std::string shown = key;
    int slot = 0;
    int r = zun_hasins(d.table, key, slot);
    if (r == 0) {
        qsys_message(seve.e, "GTLGTR", "Invalid logical name " + shown);
        result = 0;
        return;
    }
    if (r == 2) {
        qsys_message(seve.w, "GTLGTR", "Too many logical names: " + shown + " ignored");
        result = 2;
        return;
    }
    zun_setcleanlog(translation, d.translations[slot - 1], !key.empty() && key.back() == ':');
    qsys_message(seve.d, "GTLGTR", "Set " + shown + " to " + d.translations[slot - 1]);
    d.nodict = false;
    result = 1;
}

int zib_getlog_ch(std::string_view name, std::string &value) {
    std::string text(name.substr(0, std::min<size_t>(name.size(), 5120)));
    int result = 0;
    zib_handlelog(text, "", 1, result);
    if (result != 1) return 1;
    value = text;
    return 0;
}

int zib_getlog_inplace(std::string &text) {
    int result = 0;
    zib_handlelog(text, "", 1, result);
    return result == 1 ? 0 : 1;
}

int zib_getlog_i8(std::string_view name, int64_t &value) {
    std::string text;
    if (zib_getlog_ch(name, text) != 0) return 1;
    int64_t v;
    double r;
    if (read_integer(text, v)) {
        value = v;
        return 0;
    }
    if (read_real(text, r) && std::isfinite(r) && std::fabs(r) < 9.2233720368547758e18) {
        value = std::llround(r);
        return 0;
    }
    failed_decoding(name, std::to_string(value));
    return 2;
}

int zib_getlog_i4(std::string_view name, int32_t &value) {
    int64_t wide = value;
    int status = zib_getlog_i8(name, wide);
    if (status != 0) return status;
    int32_t narrow = 0;
    bool refused = false;
    i8toi4_fini(&wide, &narrow, 1, refused);
    if (refused) {
        failed_decoding(name, std::to_string(value));
        return 2;
    }
    value = narrow;
    return 0;
}

int zib_getlog_r8(std::string_view name, double &value) {
    std::string text;
    if (zib_getlog_ch(name, text) != 0) return 1;
    double r;
    if (read_real(text, r)) {
        value = r;
        return 0;
    }
    failed_decoding(name, g12_5(value));
    return 2;
}

int zib_getlog_r4(std::string_view name, float &value) {
    double v = value;
    int status = zib_getlog_r8(name, v);
    if (status == 0) value = static_cast<float>(v);
    return status;
}

int zib_getlog_l(std::string_view name, bool &value) {
    std::string text;
    if (zib_getlog_ch(name, text) != 0) return 1;
    std::string t(rtrim(text));
    upcase(t);
    if (t == "YES" || t == "Y") value = true;
    else if (t == "NO" || t == "N") value = false;
    else {
        failed_decoding(name, value ? " T" : " F");
        return 2;
    }
    return 0;
}

int zib_ramlog(std::string_view name, float &value) {
    std::string text;
    if (zib_getlog_ch(name, text) != 0) return 1;
    std::string t(rtrim(text));
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(value));
    std::string trimmed_name(rtrim(name));
    double factor = 1;
    if (!t.empty() && t.back() == '%') {
        int64_t total = 0;
        zun_ramsize(total);
        if (total <= 0) {
            qsys_message(seve.w, "RAMLOG", "Could not get RAM size for your OS, " + trimmed_name +
                                               " defaults to " + shown + " MiB");
            return 2;
        }
        factor = static_cast<double>(total) / 100.0;
        t.pop_back();
    } else if (t.size() > 2) {
        struct unit { const char *text; double factor; };
        static const unit three[] = {{"TiB", 1048576.0}, {"GiB", 1024.0}, {"MiB", 1.0}, {"kiB", 1.0 / 1024}};
        static const unit two[] = {{"TB", 953674.31640625}, {"GB", 953.67431640625},
                                   {"MB", 0.95367431640625}, {"kB", 0.00095367431640625}};
        bool matched = false;
        for (auto &u : three)
            if (!matched && t.compare(t.size() - 3, 3, u.text) == 0) {
                factor = u.factor;
                t.resize(t.size() - 3);
                matched = true;
            }
        for (auto &u : two)
            if (!matched && t.compare(t.size() - 2, 2, u.text) == 0) {
                factor = u.factor;
                t.resize(t.size() - 2);
                matched = true;
            }
    }
    double v;
    if (!read_real(t, v) || !std::isfinite(v * factor)) {
        qsys_message(seve.w, "RAMLOG", trimmed_name + " not understood, defaults to " + shown + " MiB");
        return 2;
    }
    v *= factor;
    if (v <= 0) {
        qsys_message(seve.w, "RAMLOG", trimmed_name + " can not be negative, defaults to " + shown + " MiB");
        return 2;
    }
    value = static_cast<float>(v);
    return 0;
}

int zib_setlog(std::string_view name, std::string_view translation) {
    std::string n(name);
    int result = 0;
    zib_handlelog(n, translation, 0, result);
    return result;
}

void zib_listlog(std::string_view pattern) {
    auto &d = dict();
    ensure_loaded(true);
    std::string p(rtrim(pattern));
    upcase(p);
    if (p.empty()) p = "*";
    std::vector<int> slots;
    int count = 0;
    zun_haslis(d.table, slots, count);
    bool any = false;
    for (int s : slots) {
        const std::string &n = d.table.names[s - 1];
        if (!match_string(n, p)) continue;
        std::string line = n;
        if (line.size() < 21) line.resize(21, ' ');
        line += " = ";
        line += rtrim(d.translations[s - 1]);
        zunout(line);
        any = true;
    }
    if (!any) qsys_message(seve.w, "GTLGTR", "No logical name found");
}

void zib_ctrans(std::string_view name, char *out, int &maxlen) {
    std::string text(name.substr(0, std::min<size_t>(name.size(), zib_logname_width)));
    int result = 0;
    zib_handlelog(text, "", 1, result);
    text = std::string(rtrim(text));
    int n = std::min<int>(static_cast<int>(text.size()), std::max(maxlen, 0));
    if (out) {
        text.copy(out, n);
        out[n] = '\0';
    }
    maxlen = n;
}

// ---- Separated lists, separators, release -------------------------------

int zib_get_npath(std::string_view text, char separator) {
    size_t n = rtrim(text).size();
    int count = 0;
    size_t pos = 0;
    while (pos < n) {
        ++count;
        size_t s = text.find(separator, pos);
        if (s == std::string_view::npos || s >= n) break;
        pos = s + 1;
    }
    return count;
}

void zib_get_path(std::string_view text, char separator, int k, int &first, int &last) {
    size_t n = rtrim(text).size();
    size_t pos = 0;
    for (int i = 1; i < k; ++i) {
        size_t s = text.find(separator, pos);
        if (s == std::string_view::npos || s >= n) {
            pos = n;
            break;
        }
        pos = s + 1;
    }
    size_t s = text.find(separator, pos);
    size_t end = (s == std::string_view::npos || s > n) ? n : s;
    first = static_cast<int>(pos) + 1;
    last = static_cast<int>(end);
}

void zun_separ(char &input, char &output, char &directory) {
    input = '\\';
    output = '/';
    directory = '/';
}

void zun_release(std::string &text) {
    std::string version;
    if (zib_getlog_ch("ZUN_VERSION", version) != 0) version.clear();
    version = std::string(rtrim(version.substr(0, std::min<size_t>(version.size(), 128))));
    if (version.rfind("dev ", 0) == 0) {
        std::string program, full;
        zib_get_program_name(program);
        int64_t seconds = 0;
        int32_t ns = 0;
        if (!program.empty() && zun_which(program, "$PATH", full) && zun_mtime_c(full, seconds, ns) == 0) {
            std::string when;
            zib_c_datetime_from_raw(seconds, when);
            for (char &c : when)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            auto paren = version.rfind('(');
            std::string prefix = paren == std::string::npos ? version : version.substr(0, paren);
            std::string suffix = paren == std::string::npos ? "" : version.substr(paren);
            auto open = prefix.find('(');
            auto close = prefix.find(')', open == std::string::npos ? 0 : open);
            if (open != std::string::npos && close != std::string::npos)
                prefix = prefix.substr(0, open + 1) + when + prefix.substr(close);
            else
                prefix = std::string(rtrim(prefix)) + " (" + when + ")";
            version = std::string(rtrim(prefix)) + " " + suffix;
            version = std::string(rtrim(version));
        }
    }
    text = "VORLAN Version: " + version;
}

namespace {
logname_dictionary::logname_dictionary() { zun_hasini(table); }
} // namespace

void zib_logname_reset_for_tests() { dict() = logname_dictionary{}; }
