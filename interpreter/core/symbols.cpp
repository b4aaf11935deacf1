// Symbols, user-command dictionaries and the substitution steps.
#include "interpreter/core/symbols.h"

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "system/message.h"

namespace {

const char *R = "SYMBOL";

// Upper-cased, star removed; p = characters before the star (0 without one).
std::string star_name(std::string_view name, int &p) {
    std::string n(core_trim(name));
    p = 0;
    const std::size_t star = n.find('*');
    if (star != std::string::npos) {
        p = static_cast<int>(star);
        n.erase(star, 1);
    }
    return core_upper(n);
}

bool valid_name(std::string_view n) { return !n.empty() && n[0] >= 'A' && n[0] <= 'Z'; }

std::string key_of(std::string_view name) { return core_upper(core_trim(name.substr(0, std::min<std::size_t>(name.size(), 12)))); }

}  // namespace

void zib_symdict_init(zib_symbol_dictionary &dict, int capacity, bool &error) {
    if (capacity <= 0) {
        zib_message(seve.e, R, "Failed to allocate symbol arrays");
        error = true;
        return;
    }
    dict.names.clear();
    dict.capacity = capacity;
}

void zib_symdict_free(zib_symbol_dictionary &dict, bool & /*error*/) {
    dict.names.clear();
    dict.capacity = 0;
}

void zib_symdict_set(zib_symbol_dictionary &dict, std::string_view name, std::string_view translation, bool &error) {
    if (translation.size() > zib_symbol_text_width) {
        zib_message(seve.e, R, "Symbol definition too long");
        error = true;
        return;
    }
    int p = 0;
    std::string n = star_name(name, p);
    if (n.size() > zib_symbol_name_width) {
        zib_message(seve.e, R, "Symbol name '" + n.substr(0, 12) + "' too long (max " + core_iw(12, 2) + " chars)");
        error = true;
        return;
    }
    if (!valid_name(n)) {
        zib_message(seve.e, R, "Invalid symbol name " + n);
        error = true;
        return;
    }
    const std::string text(core_trim(translation));
    for (;;) {
        auto it = dict.names.find(n);
        if (it == dict.names.end()) {
            if (static_cast<int>(dict.names.size()) >= dict.capacity) {
                zib_message(seve.e, R, "Too many symbols");
                error = true;
                return;
            }
            dict.names.emplace(n, text);
        } else {
            it->second = text;
        }
        if (p == 0 || static_cast<int>(n.size()) <= p) break;
        n.pop_back();
    }
}

void zib_symdict_get(const zib_symbol_dictionary &dict, std::string_view name, std::string &translation, bool &error) {
    auto it = dict.names.find(key_of(name));
    if (it == dict.names.end()) {
        error = true;
        return;
    }
    translation = it->second;
}

void zib_symdict_del(zib_symbol_dictionary &dict, std::string_view name, bool &error) {
    int p = 0;
    std::string n = star_name(name, p);
    if (n.size() > 12) n.resize(12);
    const std::string full = core_pad(n, 12);
    for (;;) {
        if (dict.names.erase(n) == 0) {
            zib_message(seve.e, R, "Undefined symbol " + full);
            error = true;
        }
        if (p == 0 || static_cast<int>(n.size()) <= p) break;
        n.pop_back();
    }
}

void zib_inisymbol(bool &error) { zib_symdict_init(zib_dictionaries.symbols, zib_global_symbols, error); }
void zib_freesymbol(bool &error) { zib_symdict_free(zib_dictionaries.symbols, error); }
void zib_getsymbol(std::string_view name, std::string &translation, bool &error) {
    zib_symdict_get(zib_dictionaries.symbols, name, translation, error);
}
void zib_delsymbol(std::string_view name, bool &error) { zib_symdict_del(zib_dictionaries.symbols, name, error); }
int zib_symbol_count() { return static_cast<int>(zib_dictionaries.symbols.names.size()); }

void zib_setsymbol(std::string_view name, std::string_view translation, bool &error) {
    if (!zib_interpreter.loaded) {
        zib_message(seve.e, R, "ZIB is not loaded");
        error = true;
        return;
    }
    zib_symdict_set(zib_dictionaries.symbols, name, translation, error);
}

void define_symbol(const std::string &line, int /*length*/, bool &error) {
    const auto &S = zib_dictionaries.symbols.names;
    auto show = [](const std::string &n, const std::string &t) {
        zib_message(seve.r, R, "'" + core_pad(n, 12) + "' = \"" + t + "\"");
    };
    const int nargs = zib_narg(0);
    if (nargs <= 0) {
        if (S.empty()) {
            zib_message(seve.r, R, "Table is empty");
            return;
        }
        zib_message(seve.r, R, "Table contains : ");
        for (auto &kv : S) show(kv.first, kv.second);
        return;
    }
    std::string name;
    int nl = 0;
    zib_ch(line, 0, 1, name, 16, nl, true, error);
    if (error) return;
    name = core_upper(name.substr(0, static_cast<std::size_t>(nl)));
    if (name.size() > 12) {
        name.resize(12);
        zib_message(seve.w, R, "Symbol truncated to " + name);
    }
    if (zib_present(1, 0)) {
        std::string prompt = core_pad(name, 12) + "Translation ?";
        int pl = 0;
        if (zib_present(1, 1)) {
            zib_ch(line, 1, 1, prompt, 512, pl, true, error);
            if (error) return;
        }
        std::string answer;
        int al = 0;
        zib_wprn(prompt, answer, al);
        if (al > 0) zib_setsymbol(name, answer.substr(0, static_cast<std::size_t>(al)), error);
        return;
    }
    if (nargs == 1) {
        std::string t;
        bool missing = false;
        zib_getsymbol(name, t, missing);
        if (missing) zib_message(seve.w, R, "Undefined symbol " + name);
        else show(name, t);
        return;
    }
    if (nargs > 2) {
        zib_message(seve.e, R, "Trailing arguments in assignment: " + line);
        error = true;
        return;
    }
    std::string t;
    int tl = 0;
    zib_ch(line, 0, 2, t, 512, tl, true, error);
    if (error) return;
    zib_setsymbol(name, t.substr(0, static_cast<std::size_t>(tl)), error);
}

void replace_symlog(std::string &line, int old_length, std::string_view text, int &start, int &length, bool &error) {
    const int newlen = length + static_cast<int>(text.size()) - old_length;
    if (newlen >= zib_line_width) {
        zib_message(seve.e, "SYMLOG", "String too long, translation failed");
        error = true;
        return;
    }
    if (static_cast<int>(line.size()) < length) line.resize(static_cast<std::size_t>(length), ' ');
    line.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(old_length), text);
    line.resize(static_cast<std::size_t>(newlen));
    const int d = static_cast<int>(text.size()) - old_length;
    length += d;
    start += d;
}

void replace_symbol(std::string &line, int &length, bool &error) {
    if (zib_dictionaries.symbols.names.empty()) return;
    bool changed = false;
    std::string t;
    // First word.
    std::size_t sp = line.find(' ');
    int wl = static_cast<int>(sp == std::string::npos ? static_cast<std::size_t>(length) : std::min<std::size_t>(sp, static_cast<std::size_t>(length)));
    int pos = 1;
    bool missing = false;
    if (wl > 0) {
        zib_getsymbol(std::string_view(line).substr(0, static_cast<std::size_t>(std::min(wl, 12))), t, missing);
        if (!missing) {
            replace_symlog(line, wl, t, pos, length, error);
            if (error) return;
            changed = true;
            pos = static_cast<int>(t.size()) + 1;  // after the inserted translation
        } else {
            pos = wl + 1;
        }
    }
    // Names between apostrophes.
    std::size_t from = static_cast<std::size_t>(pos - 1);
    for (;;) {
        std::size_t a = line.find('\'', from);
        if (a == std::string::npos || static_cast<int>(a) >= length) break;
        for (;;) {
            std::size_t b = line.find('\'', a + 1);
            if (b == std::string::npos || static_cast<int>(b) >= length) {
                a = std::string::npos;
                break;
            }
            const std::string_view inner = std::string_view(line).substr(a + 1, b - a - 1);
            if (inner.find(' ') != std::string_view::npos) {
                a = b;
                continue;
            }
            bool miss = false;
            zib_getsymbol(inner.substr(0, std::min<std::size_t>(inner.size(), 12)), t, miss);
            if (!miss && !inner.empty()) {
                int st = static_cast<int>(a) + 1;
                replace_symlog(line, static_cast<int>(b - a + 1), t, st, length, error);
                if (error) return;
                changed = true;
                from = a + t.size();
            } else {
                from = b + 1;
            }
            break;
        }
        if (a == std::string::npos) break;
    }
    if (changed) core_blanc(line, length);
}

void replace_logical(std::string &line, int &length, bool &error) {
    bool instr = false;
    int open = -1;
    for (int i = 0; i < length; ++i) {
        const char c = line[static_cast<std::size_t>(i)];
        if (c == '"' && open < 0) {
            instr = !instr;
            continue;
        }
        if (instr || c != '`') continue;
        if (open < 0) {
            open = i;
            continue;
        }
        std::string value;
        const std::string name = line.substr(static_cast<std::size_t>(open + 1), static_cast<std::size_t>(i - open - 1));
        if (core_getlog(name, value)) {
            value.resize(static_cast<std::size_t>(core_lenc(value)));
            int st = open + 1;
            replace_symlog(line, i - open + 1, value, st, length, error);
            if (error) return;
            i = open + static_cast<int>(value.size()) - 1;
            open = -1;
        } else {
            // An untranslatable name is left as typed, backquotes included;
            // the next backquote opens a new name.
            open = -1;
        }
    }
}

void replace_usercom(int language, std::string_view command, std::string &line, int &length, bool &error) {
    const zib_language &L = zib_dictionaries.languages[static_cast<std::size_t>(language)];
    std::string t;
    bool miss = !L.user_commands;
    if (L.user_commands) zib_symdict_get(*L.user_commands, command, t, miss);
    if (miss) {
        zib_message(seve.e, "ZIB", "User command not understood");
        error = true;
        return;
    }
    int st = 1;
    replace_symlog(line, L.name_length + 1 + core_lenc(command), t, st, length, error);
}
