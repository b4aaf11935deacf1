// Command languages and their vocabulary.
#include "interpreter/core/languages.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/variables/program_variables.h"
#include "system/message.h"

zib_dictionaries_t zib_dictionaries;
zib_runs_t zib_runs;

void run_zib(const std::string &line, std::string_view command, bool &error);
bool zib_error();

namespace {

zib_dictionaries_t &D = zib_dictionaries;

std::string_view entry_view(int k) {
    return std::string_view(D.vocab[static_cast<std::size_t>(k)].data(), zib_vocab_width);
}

void set_entry(int k, std::string_view text) {
    auto &e = D.vocab[static_cast<std::size_t>(k)];
    e.fill(' ');
    std::memcpy(e.data(), text.data(), std::min<std::size_t>(text.size(), zib_vocab_width));
}

int language_of_entry(int k) {
    for (int j = 1; j <= D.nlang; ++j)
        if (D.mbuilt[static_cast<std::size_t>(j)] >= k) return j;
    return D.nlang;
}

}  // namespace

std::string_view zib_vocab_name(int k) { return core_trim(entry_view(k).substr(1)); }

int zib_language_number(std::string_view name) {
    std::string_view n = core_trim(name);
    for (int j = 1; j <= D.nlang; ++j)
        if (D.languages[static_cast<std::size_t>(j)].name == n) return j;
    return 0;
}

void fatal(int code, std::string_view name) {
    int seen = 0;
    auto msg = [](std::string_view t) { zib_message(seve.f, "ZIB", t); };
    if (code & 1) {
        msg("Language " + std::string(name) + " reached internal limit of " + core_iw(zib_max_vocab, 5) +
            " total commands and options");
        msg("This language can only define " + core_iw(zib_max_vocab - D.nopt[0], 5) + " commands or options");
        seen |= 1;
    }
    if (seen != code && (code & 2)) {
        msg("Commands must be at most character * " + core_iw(zib_vocab_width, 5));
        seen |= 2;
    }
    if (seen != code && (code & 4)) {
        msg("Too many languages");
        seen |= 4;
    }
    if (seen != code && (code & 8)) {
        msg("Language must be at most character * " + core_iw(zib_language_width, 5));
        seen |= 8;
    }
    if (seen != code && (code & 16)) {
        msg("Duplicate language name " + std::string(name));
        seen |= 16;
        if (code > seen && ((code - seen) % 16 == 0)) seen = code;  // several duplicates
    }
    if (seen != code) msg("Initialisation error number " + core_iw(code - seen, 5));
    msg("Language initialisation failure");
    core_sysexi(44);
}

namespace {
void rebuild_index() {
    for (int j = 1; j <= D.nlang; ++j) {
        auto &all = D.commands[static_cast<std::size_t>(j)];
        auto &by = D.commands_by_first[static_cast<std::size_t>(j)];
        all.clear();
        for (auto &v : by) v.clear();
        for (int k = D.mbuilt[static_cast<std::size_t>(j - 1)] + 1; k <= D.mbuilt[static_cast<std::size_t>(j)]; ++k) {
            const char *e = D.vocab[static_cast<std::size_t>(k)].data();
            if (e[0] == '/') continue;
            all.push_back(k);
            by[static_cast<unsigned char>(e[1]) & 127].push_back(k);
        }
    }
}
}  // namespace

void zib_load_options() {
    D.hasopt[0] = 1;
    int cur = 0;
    for (int k = 1; k <= D.nopt[0]; ++k) {
        char flag = zib_vocab_flag(k);
        if (flag != '/') {
            int j = language_of_entry(k);
            D.hasopt[static_cast<std::size_t>(k)] =
                (D.languages[static_cast<std::size_t>(j)].user_language || flag == '-') ? -1 : 0;
            D.nopt[static_cast<std::size_t>(k)] = 0;
            cur = k;
        } else {
            D.hasopt[static_cast<std::size_t>(k)] = 0;
            D.nopt[static_cast<std::size_t>(k)] = 0;
            if (cur == 0) continue;
            if (D.hasopt[static_cast<std::size_t>(cur)] == -1) {
                zib_message(seve.f, "ZIB_LOAD", "Command " + std::string(zib_vocab_name(cur)) + " does not accept options");
                core_sysexi(44);
            }
            D.hasopt[static_cast<std::size_t>(cur)] = 1;
            ++D.nopt[static_cast<std::size_t>(cur)];
        }
    }
    rebuild_index();
}

void parse_priority_recompute(bool & /*error*/) {
    std::vector<int> values;
    for (int j = 1; j <= D.nlang; ++j) values.push_back(D.languages[static_cast<std::size_t>(j)].priority);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::vector<int> order;
    for (int v : values)
        if (v > 0) order.push_back(v);
    for (int v : values)
        if (v == 0) order.push_back(v);
    for (int v : values)
        if (v < 0) order.push_back(v);
    D.nprio = static_cast<int>(order.size());
    D.klang.fill(0);
    for (auto &col : D.olang) col.fill(0);
    for (int j = 1; j <= D.nlang; ++j) {
        int lev = static_cast<int>(std::find(order.begin(), order.end(), D.languages[static_cast<std::size_t>(j)].priority) -
                                   order.begin()) + 1;
        int &n = D.klang[static_cast<std::size_t>(lev)];
        ++n;
        D.olang[static_cast<std::size_t>(lev)][static_cast<std::size_t>(n)] = j;
    }
}

void zib_load(std::string_view name, std::string_view help_file, int count, const std::vector<std::string> &words,
              std::string_view version) {
    if (!zib_interpreter.loaded) {
        zib_message(seve.f, "ZIB_LOAD", "ZIB is not loaded, call ZIB_OPT before");
        core_sysexi(44);
    }
    int n = std::abs(count);
    int code = 0;
    if (D.nopt[0] + n > zib_max_vocab) code |= 1;
    for (int i = 0; i < n && i < static_cast<int>(words.size()); ++i)
        if (words[static_cast<std::size_t>(i)].size() > zib_vocab_width) {
            code |= 2;
            break;
        }
    if (D.nlang >= zib_max_languages) code |= 4;
    if (core_lenc(name) > zib_language_width) code |= 8;
    for (int j = 1; j <= D.nlang; ++j)
        if (D.languages[static_cast<std::size_t>(j)].name == core_trim(name)) code += 16;
    if (code != 0) fatal(code, name);
    int base = D.nopt[0];
    for (int i = 0; i < n; ++i)
        set_entry(base + i + 1, i < static_cast<int>(words.size()) ? std::string_view(words[static_cast<std::size_t>(i)]) : "");
    ++D.nlang;
    int total = base + n;
    D.mbuilt[static_cast<std::size_t>(D.nlang)] = total;
    D.nopt[0] = total;
    zib_language &L = D.languages[static_cast<std::size_t>(D.nlang)];
    L = zib_language{};
    L.name = std::string(core_trim(name));
    L.name_length = core_lenc(name);
    L.help_file = std::string(core_trim(help_file));
    for (int k = base + 1; k <= total; ++k) D.help_text[static_cast<std::size_t>(k)] = L.help_file;
    zib_load_options();
    L.library_only = count < 1;
    L.version = std::string(version);
    bool perr = false;
    parse_priority_recompute(perr);
}

void zib_begin(std::string_view name, std::string_view help_file, int count, const std::vector<std::string> &words,
               std::string_view version, zib_run_routine run, zib_error_routine err) {
    zib_load(name, help_file, count, words, version);
    std::size_t j = static_cast<std::size_t>(D.nlang);
    zib_runs.run[j] = run;
    zib_runs.err[j] = err;
    if (zib_runs.run[1] == nullptr) {
        zib_runs.run[1] = run_zib;
        zib_runs.err[1] = zib_error;
    }
    if (!zib_runs.debug_defined) {
        zib_runs.debug_defined = true;
        bool verr = false;
        zib_def_logi("DEBUG_RECURSIVE", zib_runs.debug_mode, false, verr);
    }
}

void zib_parse_command(std::string_view word, int quiet, bool find_mode, int &language, int &command_index,
                       int &status, bool &error) {
    language = 0;
    command_index = 0;
    if (D.hasopt[0] == 0) {
        if (quiet == 0) zib_message(seve.e, "PARSE", "No language loaded, no command found");
        status = 2;
        error = true;
        return;
    }
    const int n = static_cast<int>(word.size());
    const std::size_t bs = word.find('\\');
    const int p = bs == std::string_view::npos ? 0 : static_cast<int>(bs) + 1;
    const std::string_view prefix = p > 0 ? word.substr(0, static_cast<std::size_t>(p - 1)) : std::string_view();
    const std::string_view part = word.substr(static_cast<std::size_t>(p));
    status = 0;
    int nmatch = 0, nexact = 0;
    int rec_lang = 0, rec_k = 0, exact_lang = 0, exact_k = 0;
    std::vector<std::pair<int, int>> cands;
    auto add_cand = [&](int j, int k) {
        for (auto &c : cands)
            if (c.first == j && c.second == k) return;
        cands.emplace_back(j, k);
    };
    for (int lev = 1; lev <= D.nprio; ++lev) {
        for (int m = 1; m <= D.klang[static_cast<std::size_t>(lev)]; ++m) {
            const int j = D.olang[static_cast<std::size_t>(lev)][static_cast<std::size_t>(m)];
            const zib_language &L = D.languages[static_cast<std::size_t>(j)];
            if (p > 0) {
                if (prefix.size() > L.name.size() || L.name.compare(0, prefix.size(), prefix) != 0) continue;
            }
            if (find_mode && (L.disabled || L.library_only) && !(p > 0 && prefix == L.name)) continue;
            if (part.size() > 15) {
                if (quiet == 0)
                    zib_message(seve.e, "PARSE",
                                "Unknown command " + std::string(word.substr(0, static_cast<std::size_t>(p + 15))) + "...");
                status = 1;
                error = true;
                return;
            }
            const std::vector<int> &entries =
                part.empty() ? D.commands[static_cast<std::size_t>(j)]
                             : D.commands_by_first[static_cast<std::size_t>(j)][static_cast<unsigned char>(part[0]) & 127];
            for (const int k : entries) {
                const char *nm = D.vocab[static_cast<std::size_t>(k)].data() + 1;
                if (std::memcmp(nm, part.data(), part.size()) != 0) continue;
                bool exact = true;
                for (std::size_t c = part.size(); c < 15; ++c)
                    if (nm[c] != ' ') {
                        exact = false;
                        break;
                    }
                if (exact) {
                    if (nexact == 0) {
                        nexact = 1;
                        ++nmatch;
                        exact_lang = j;
                        exact_k = k;
                    } else {
                        status = 3;
                        ++nexact;
                        if (nexact == 2) zib_message(seve.e, "PARSE", "Fully ambiguous name. Use language to distinguish.");
                        add_cand(exact_lang, exact_k);
                        add_cand(j, k);
                        exact_lang = j;
                        exact_k = k;
                    }
                } else {
                    if (nmatch == 0) {
                        rec_lang = j;
                        rec_k = k;
                        ++nmatch;
                    } else {
                        status = 4;
                        ++nmatch;
                        if (quiet != 1) {
                            if (rec_lang != 0) add_cand(rec_lang, rec_k);
                            else if (exact_lang != 0) add_cand(exact_lang, exact_k);
                            add_cand(j, k);
                        }
                    }
                }
            }
        }
        if (nmatch > 0) break;
    }
    auto print_cands = [&]() {
        if (cands.empty()) return;
        zib_message(quiet == 0 ? seve.e : seve.w, "PARSE", "Ambiguous command could be :");
        if (zib_structures.zib_quiet) return;
        const int width = core_ttyncol();
        std::string out;
        int col = 1;
        for (auto &c : cands) {
            if (col > 1 && col + 21 > width) {
                out += '\n';
                std::fputs(out.c_str(), stdout);
                out.clear();
                col = 1;
            }
            std::string field = D.languages[static_cast<std::size_t>(c.first)].name + "\\" +
                                std::string(std::string_view(D.vocab[static_cast<std::size_t>(c.second)].data() + 1, 15));
            field = core_pad(field, 22);
            if (col > 1) out += ' ';
            out += field;
            col += 23;
        }
        out = std::string(core_trim(out)) + '\n';
        std::fputs(out.c_str(), stdout);
    };
    if (nexact == 1) {
        language = exact_lang;
        command_index = exact_k;
        status = 0;
        return;
    }
    if (nexact > 1 || nmatch > 1) {
        if (nexact > 1) status = 3;
        print_cands();
        error = true;
        return;
    }
    if (nmatch == 1) {
        language = rec_lang;
        command_index = rec_k;
        status = 0;
        return;
    }
    if (quiet == 0)
        zib_message(seve.e, "PARSE",
                    "Unknown command " + std::string(word.substr(0, static_cast<std::size_t>(std::min(p + 15, n)))));
    status = 1;
    error = true;
}

void zib_define_language(std::string_view name_in, std::string_view help_file, bool &error) {
    std::string name(core_trim(name_in));
    if (!name.empty() && name.back() == '\\') name.pop_back();
    const char *R = "DEFINE LANGUAGE";
    if (name.size() > zib_language_width) {
        zib_message(seve.e, R, "Language name too long (max. " + core_iw(zib_language_width, 2) + " char.)");
        error = true;
        return;
    }
    if (D.nlang >= zib_max_languages) {
        zib_message(seve.e, R, "Too many languages");
        error = true;
        return;
    }
    name = core_upper(name);
    if (zib_language_number(name) != 0) {
        zib_message(seve.e, R, "Duplicate language " + core_pad(name, 12));
        error = true;
        return;
    }
    auto dict = std::make_unique<zib_symbol_dictionary>();
    bool derr = false;
    zib_symdict_init(*dict, zib_user_commands, derr);
    if (derr) {
        error = true;
        return;
    }
    ++D.nlang;
    D.mbuilt[static_cast<std::size_t>(D.nlang)] = D.nopt[0];
    zib_language &L = D.languages[static_cast<std::size_t>(D.nlang)];
    L = zib_language{};
    L.name = name;
    L.name_length = static_cast<int>(name.size());
    L.help_file = std::string(core_trim(help_file));
    L.user_language = true;
    L.user_commands = std::move(dict);
    bool perr = false;
    parse_priority_recompute(perr);
    if (perr) {
        error = true;
        return;
    }
    zib_message(seve.d, R, name + "\\ user language created");
}

void zib_loadcom(std::string_view help_file, std::string_view name_in, std::string_view translation, int count,
                 bool &error) {
    const char *R = "DEFINE COMMAND";
    if (count != 1) {
        zib_message(seve.e, R, "Internal error, not implemented for more than 1 command");
        error = true;
        return;
    }
    std::string name(core_trim(name_in));
    std::string lang = "USER", cmd = name;
    std::size_t bs = name.find('\\');
    if (bs != std::string::npos) {
        lang = core_upper(name.substr(0, bs));
        cmd = name.substr(bs + 1);
    } else if (zib_language_number("USER") == 0) {
        bool e = false;
        zib_define_language("USER", "", e);
        if (e) {
            error = true;
            return;
        }
    }
    std::vector<std::string> names;
    for (int j = 1; j <= D.nlang; ++j) names.push_back(core_pad(D.languages[static_cast<std::size_t>(j)].name, 12));
    std::string full;
    int j = 0;
    bool aerr = false;
    core_ambigs(R, lang, full, j, names, aerr);
    if (aerr || j == 0) {
        error = true;
        return;
    }
    zib_language &L = D.languages[static_cast<std::size_t>(j)];
    if (!L.user_language) {
        zib_message(seve.e, R, L.name + "\\ is not a user language, can not append");
        error = true;
        return;
    }
    if (D.nopt[0] + count > zib_max_vocab) {
        zib_message(seve.e, R, "Too many commands");
        error = true;
        return;
    }
    std::string entry = " " + cmd;
    if (entry.size() > zib_vocab_width) {
        zib_message(seve.e, R, "Command name " + std::string(core_trim(entry)) + " too long");
        error = true;
        return;
    }
    const int first = D.mbuilt[static_cast<std::size_t>(j - 1)] + 1;
    const int last = D.mbuilt[static_cast<std::size_t>(j)];
    int at = 0;
    for (int k = first; k <= last; ++k)
        if (entry_view(k) == std::string_view(core_pad(entry, zib_vocab_width))) at = k;
    if (at != 0) {
        zib_message(seve.w, R, "Overwriting " + L.name + "\\ command " + entry);
    } else {
        at = last + 1;
        for (int k = D.nopt[0]; k >= at; --k) {
            D.vocab[static_cast<std::size_t>(k + 1)] = D.vocab[static_cast<std::size_t>(k)];
            D.help_text[static_cast<std::size_t>(k + 1)] = D.help_text[static_cast<std::size_t>(k)];
        }
        for (int m = j; m <= D.nlang; ++m) ++D.mbuilt[static_cast<std::size_t>(m)];
        ++D.nopt[0];
        set_entry(at, entry);
    }
    D.help_text[static_cast<std::size_t>(at)] = core_trim(help_file).empty() ? L.help_file : std::string(core_trim(help_file));
    bool serr = false;
    zib_symdict_set(*L.user_commands, core_upper(cmd), translation, serr);
    if (serr) {
        // The entry stays; recompute the options so that it is a user command
        // (its use then reports "User command not understood").
        zib_load_options();
        error = true;
        return;
    }
    zib_load_options();
}

void zib_free_languages(bool &error) {
    for (int j = 1; j <= D.nlang; ++j) {
        zib_language &L = D.languages[static_cast<std::size_t>(j)];
        if (L.user_language && L.user_commands) {
            zib_symdict_free(*L.user_commands, error);
            L.user_commands.reset();
        }
    }
}
