// PARSE: a procedure checks its own arguments like a command's, against the
// option declarations given on the PARSE line, and finds them again in the
// structure PRO%PARSE.
#include <array>
#include <cctype>
#include <cstdint>
#include <span>
#include <vector>

#include "interpreter/control/begin_areas.h"
#include "interpreter/control/procedures.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/internal.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "system/keyword.h"
#include "system/message.h"

namespace {

constexpr int max_options = 32;

struct parse_option {
    std::string name;  // with its "/"; "/COMMAND" for the command itself
    bool has_min = false, has_max = false;
    int min = 0, max = 0;
    int numbers = 0;   // numbers given in the declaration
    std::int32_t narg = -1;
    std::vector<std::string> args;
    std::vector<char> storage;  // the texts behind NAME%ARG
};

// The storage the PRO%PARSE variables point into; kept until the next PARSE.
std::vector<parse_option> declared;

std::string upper16(std::string_view s) {
    std::string u = core_upper(core_trim(s));
    if (u.size() > 16) u.resize(16);
    return u;
}

void declaration_syntax(bool &error) {
    zib_message(seve.e, "PARSE", "Invalid option declaration. Syntax is:");
    zib_message(seve.e, "PARSE", "ZIB\\PARSE [Nargmin [Nargmax]] /OPT1  [Nargmin [Nargmax]] /OPT2...");
    error = true;
}

bool check_declaration(const parse_option &o, bool &error) {
    if ((o.has_min && o.min < 0) || (o.has_max && o.max < o.min)) {
        zib_message(seve.e, "PARSE", "Invalid option declaration, should have 0 <= Nargmin <= Nargmax");
        error = true;
        return false;
    }
    return true;
}

void count_error(const parse_option &o, int index, std::string_view word, int number, bool &error) {
    const std::string who = index == 0 ? std::string("Command") : "Option " + o.name;
    zib_message(seve.e, "PARSE", who + " takes " + std::string(word) + " " + std::to_string(number) + " argument(s)");
    error = true;
}

}  // namespace

void macarg_parse(std::string_view line, bool &error) {
    bool verr = false;
    if (zib_varexist("PRO%PARSE")) zib_delvariable("PRO%PARSE", false, verr);
    if (zib_structures.nmacro < 1) {
        zib_message(seve.e, "PARSE", "Command only valid within macros");
        error = true;
        return;
    }
    verr = false;
    zib_defstructure("PRO%PARSE", true, verr);
    if (verr) {
        error = true;
        return;
    }
    std::vector<parse_option> opts(1);
    opts[0].name = "/COMMAND";
    const int n = zib_narg(0);
    for (int k = 1; k <= n; ++k) {
        std::string word;
        int wl = 0;
        zib_ch(line, 0, k, word, 256, wl, true, error);
        if (error) return;
        word.resize(static_cast<std::size_t>(std::max(0, std::min<int>(wl, static_cast<int>(word.size())))));
        if (!word.empty() && word[0] == '/') {
            parse_option &prev = opts.back();
            if (prev.has_min && !prev.has_max) {
                prev.max = prev.min;
                prev.has_max = true;
            }
            if (!check_declaration(prev, error)) return;
            if (static_cast<int>(opts.size()) > max_options) {
                zib_message(seve.e, "PARSE", "Too many options declared, at most 32");
                error = true;
                return;
            }
            opts.emplace_back();
            opts.back().name = upper16(word);
            continue;
        }
        parse_option &cur = opts.back();
        std::int32_t v = 0;
        zib_i4(line, 0, k, v, true, error);
        if (error) return;
        if (++cur.numbers > 2) return declaration_syntax(error);
        if (cur.numbers == 1) {
            cur.min = v;
            cur.has_min = true;
        } else {
            cur.max = v;
            cur.has_max = true;
        }
    }
    if (!check_declaration(opts.back(), error)) return;

    std::vector<std::string_view> names;
    for (std::size_t j = 1; j < opts.size(); ++j) names.push_back(opts[j].name);
    opts[0].narg = 0;
    std::size_t current = 0;
    for (const std::string &a : zib_macro_arguments(zib_structures.nmacro)) {
        if (!a.empty() && a[0] == '/') {
            std::string full;
            int index = 0;
            zib_ambigs("PARSE", upper16(a), full, index, std::span<const std::string_view>(names), error);
            if (error) return;
            current = static_cast<std::size_t>(index);
            opts[current].narg = 0;
            opts[current].args.clear();
            continue;
        }
        ++opts[current].narg;
        opts[current].args.push_back(a);
    }
    for (std::size_t j = 0; j < opts.size(); ++j) {
        const parse_option &o = opts[j];
        if (o.narg < 0 || !o.has_min) continue;
        const int idx = static_cast<int>(j);
        if (o.has_max && o.min == o.max) {
            if (o.narg != o.min) return count_error(o, idx, "exactly", o.min, error);
        } else if (o.narg < o.min) {
            return count_error(o, idx, "at least", o.min, error);
        } else if (o.has_max && o.narg > o.max) {
            return count_error(o, idx, "at most", o.max, error);
        }
    }
    declared = std::move(opts);
    for (parse_option &o : declared) {
        const std::string base = "PRO%PARSE%" + o.name.substr(1);
        bool e = false;
        zib_defstructure(base, true, e);
        zib_def_inte_addr(base + "%NARG", &o.narg, 0, nullptr, true, e);
        if (o.narg >= 1) {
            o.storage.assign(static_cast<std::size_t>(o.narg) * 256, ' ');
            for (std::size_t k = 0; k < o.args.size(); ++k)
                o.args[k].copy(o.storage.data() + 256 * k, std::min<std::size_t>(o.args[k].size(), 256));
            const std::int64_t dims[1] = {o.narg};
            zib_def_charn_addr(base + "%ARG", o.storage.data(), 256, 1, dims, true, e);
        }
        if (e) error = true;
    }
}
