// Command-line parsing: the word splitter, the option lookup, the line cleaner.
#include "interpreter/core/command_parser.h"

#include <cstring>

#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/variables/incarnate.h"
#include "system/message.h"

zib_command_record ccomm;
zib_argument_slots zib_argslots;

namespace {

zib_dictionaries_t &D = zib_dictionaries;

struct parse_state {
    std::string work;  // the normalised line being built
};
parse_state P;

void clear_record(zib_command_record &r) {
    if (!r.initialised) {
        r.argument_count.fill(-1);
        r.option_word.fill(0);
        r.word_begin.fill(0);
        r.word_end.fill(0);
        r.initialised = true;
    } else {
        for (int j = 0; j <= r.option_count && j <= zib_max_options; ++j) {
            r.argument_count[static_cast<std::size_t>(j)] = -1;
            r.option_word[static_cast<std::size_t>(j)] = 0;
        }
        for (int k = 1; k <= r.word_count; ++k) {
            r.word_begin[static_cast<std::size_t>(k)] = 0;
            r.word_end[static_cast<std::size_t>(k)] = 0;
        }
    }
    r.option_count = 0;
    r.word_count = 0;
}

}  // namespace

bool zib_eqchain(std::string_view a, std::string_view b) {
    a = a.substr(0, core_lenc(a));
    b = b.substr(0, core_lenc(b));
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (core_up(a[i]) != core_up(b[i])) return false;
    return true;
}

void zib_parse_option(std::string_view word, int quiet, int command_index, int &option_index, bool &error) {
    option_index = 0;
    const std::string cmdname(zib_vocab_name(command_index));
    if (D.hasopt[static_cast<std::size_t>(command_index)] == 0) {
        if (!quiet) zib_message(seve.e, "PARSE", "No options allowed for command " + cmdname);
        error = true;
        return;
    }
    if (word.size() > zib_vocab_width) {
        if (!quiet)
            zib_message(seve.e, "PARSE",
                        "Unknown option " + std::string(word.substr(0, 16)) + "... for command " + cmdname);
        error = true;
        return;
    }
    const int nopt = D.nopt[static_cast<std::size_t>(command_index)];
    int found = 0, nfound = 0;
    std::vector<int> hits;
    for (int k = command_index + 1; k <= command_index + nopt; ++k) {
        if (std::memcmp(D.vocab[static_cast<std::size_t>(k)].data(), word.data(), word.size()) == 0) {
            if (nfound == 0) found = k;
            ++nfound;
            hits.push_back(k - command_index);
        }
    }
    if (nfound == 1) {
        option_index = found - command_index;
        return;
    }
    if (nfound == 0) {
        if (!quiet)
            zib_message(seve.e, "PARSE", "Unknown option " + std::string(word) + " for command " + cmdname);
        error = true;
        return;
    }
    if (quiet != 1) {
        std::vector<std::string> names;
        for (int k = command_index + 1; k <= command_index + nopt; ++k)
            names.emplace_back(D.vocab[static_cast<std::size_t>(k)].data(), zib_vocab_width);
        core_ambigs_list("PARSE", seve.e, "Ambiguous option for command " + cmdname + " could be :", names, &hits);
    }
    error = true;
}

void zib_parse_line(std::string &line, int &length, bool find_mode, int quiet, zib_command_record &r, bool &error) {
    r.line_address = line.data();
    r.command_index = 0;
    r.command.clear();
    clear_record(r);
    std::string &work = P.work;
    work.clear();
    if (work.capacity() < zib_line_width + 64) work.reserve(zib_line_width + 64);
    const int n = std::min<int>(length, static_cast<int>(line.size()));
    bool inword = false, inquote = false;
    int wstart = 0;  // 0-based start of the open word
    enum { K_COMMAND, K_OPTION, K_ARG } kind = K_COMMAND;
    int curopt = 0, argc = 0;
    const char *s = line.data();

    auto append = [&](std::string_view text) -> bool {
        if (work.size() + text.size() + 1 > zib_line_width) {
            zib_message(seve.e, "PARSE", "Normalised line too long, more than 2048 characters");
            error = true;
            return false;
        }
        const int b = static_cast<int>(work.size()) + 1;
        work.append(text);
        work.push_back(' ');
        r.word_begin[static_cast<std::size_t>(r.word_count)] = b;
        r.word_end[static_cast<std::size_t>(r.word_count)] = b + static_cast<int>(text.size()) - 1;
        return true;
    };

    auto close_word = [&](int end) -> bool {  // end: 0-based index one past the word
        inword = false;
        if (r.word_count >= zib_max_words) {
            zib_message(seve.e, "PARSE", "Too many words in line");
            error = true;
            return false;
        }
        ++r.word_count;
        const std::string_view text(s + wstart, static_cast<std::size_t>(end - wstart));
        if (kind == K_ARG) {
            if (!append(text)) return false;
            r.argument_count[static_cast<std::size_t>(curopt)] = argc;
            return true;
        }
        char up[64];
        std::string longword;
        std::string_view uword;
        if (text.size() <= sizeof up) {
            for (std::size_t i = 0; i < text.size(); ++i) up[i] = core_up(text[i]);
            uword = std::string_view(up, text.size());
        } else {
            longword = core_upper(text);
            uword = longword;
        }
        std::string_view full;
        if (kind == K_COMMAND) {
            int lang = 0, k = 0, status = 0;
            zib_parse_command(uword, quiet, find_mode, lang, k, status, error);
            if (error || k == 0) {
                error = true;
                return false;
            }
            const zib_language &L = D.languages[static_cast<std::size_t>(lang)];
            r.language = lang;
            r.language_name = L.name;
            r.command_index = k;
            full = zib_vocab_name(k);
            r.command.assign(full);
            r.option_count = D.nopt[static_cast<std::size_t>(k)];
            work.append(L.name);
            work.push_back('\\');
            curopt = 0;
        } else {
            int opt = 0;
            zib_parse_option(uword, quiet, r.command_index, opt, error);
            if (error) return false;
            curopt = opt;
            full = core_trim(std::string_view(D.vocab[static_cast<std::size_t>(r.command_index + opt)].data(),
                                              zib_vocab_width));
        }
        if (r.option_word[static_cast<std::size_t>(curopt)] != 0) {
            zib_message(seve.e, "PARSE", "Option " + std::string(full) + " is specified twice");
            error = true;
            return false;
        }
        r.option_word[static_cast<std::size_t>(curopt)] = r.word_count;
        if (!append(full)) return false;
        argc = 0;
        r.argument_count[static_cast<std::size_t>(curopt)] = 0;
        return true;
    };

    auto open_word = [&](int i) {
        inword = true;
        wstart = i;
        if (r.command_index == 0 && r.word_count == 0) {
            kind = K_COMMAND;
        } else if (s[i] == '/' && D.hasopt[static_cast<std::size_t>(r.command_index)] != -1) {
            kind = K_OPTION;
        } else {
            kind = K_ARG;
            ++argc;
        }
    };

    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '"') {
            inquote = !inquote;
            if (!inword) open_word(i);
            continue;
        }
        if (inquote) continue;
        if (c == ' ') {
            if (i == 0) {
                if (!quiet) zib_message(seve.e, "PARSE", "No command on line");
                length = 1;
                error = true;
                return;
            }
            if (inword && !close_word(i)) return;
            continue;
        }
        if (!inword) open_word(i);
    }
    if (inquote) {
        if (!quiet) zib_message(seve.e, "PARSE", "Unbalanced quote count");
        error = true;
        return;
    }
    if (inword && !close_word(n)) return;
    const int outlen = static_cast<int>(work.size());
    if (outlen > 0) work.pop_back();
    line.assign(work);
    length = outlen - 1;
    r.line_address = line.data();
}

void zib_find(std::string &command, std::string &line, int &length, bool &error) {
    zib_argslots = zib_argument_slots{};
    zib_parse_line(line, length, true, zib_structures.zib_quiet ? 1 : 0, ccomm, error);
    command = ccomm.command;
}

void zib_analyse(std::string &command, std::string &line, int &length, bool &error) {
    zib_argslots = zib_argument_slots{};
    zib_interpreter.library_mode = true;
    zib_parse_line(line, length, false, zib_structures.zib_quiet ? 1 : 0, ccomm, error);
    command = core_upper(ccomm.command);
}

std::string zib_lang() { return ccomm.language_name; }

// ---------------------------------------------------------------- sblanc

namespace {
struct sblanc_states {
    bool prevblank = true;
    bool instring = false;
    bool inapos = false;
};
sblanc_states SB;

bool opens_after(char c) { return c == ' ' || c == '\t' || c == '\'' || c == '"' || c == '.' || c == '(' || c == '`'; }
bool closes_before(char c) { return c == ' ' || c == '\t' || c == '\'' || c == '"' || c == '.' || c == ')' || c == '`'; }
}  // namespace

void sblanc_reset_for_tests() { SB = sblanc_states{}; }

void sblanc(std::string &line, int &length, bool &continued, int &status) {
    status = 1;
    if (length <= 0) return;
    if (length > static_cast<int>(line.size())) length = static_cast<int>(line.size());
    const bool cont_in = continued;
    if (!continued) {
        SB.prevblank = true;
        SB.instring = false;
        SB.inapos = false;
    }
    const int n = length;
    int out = 0;  // characters written
    bool comment = false;
    char *b = line.data();
    for (int i = 0; i < n; ++i) {
        const char c = b[i];
        auto put = [&](char ch) {
            if (out != i) b[i] = ' ';
            b[out++] = ch;
        };
        if (c == '"') {
            if (!SB.instring) {
                const char last = out > 0 ? b[out - 1] : ' ';
                if (!opens_after(last)) {
                    put(c);
                    zib_message(seve.e, "FORME", "Syntax error at or near :");
                    zib_message(seve.e, "FORME", std::string(b, static_cast<std::size_t>(out)));
                    status = 0;
                    length = out;
                    return;
                }
                SB.instring = true;
            } else {
                const char next = i + 1 < n ? b[i + 1] : ' ';
                if (!closes_before(next)) {
                    put(c);
                    zib_message(seve.e, "FORME", "Syntax error at or near :");
                    zib_message(seve.e, "FORME", std::string(b, static_cast<std::size_t>(out)));
                    status = 0;
                    length = out;
                    return;
                }
                SB.instring = false;
            }
            put(c);
            SB.prevblank = false;
            continue;
        }
        if (SB.instring) {
            put(c);
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (SB.inapos) {
                zib_message(seve.e, "FORME", "Spaces not allowed in single quote expressions");
                status = 0;
                length = out;
                return;
            }
            if (!SB.prevblank) put(' ');
            else if (out != i) b[i] = ' ';
            SB.prevblank = true;
            continue;
        }
        if (c == '!') {
            comment = true;
            break;
        }
        if (c == '\'') SB.inapos = !SB.inapos;
        put(c);
        SB.prevblank = false;
    }
    int len = out;
    bool cont_out = false;
    if (len > 0) {
        if (b[len - 1] == ' ' && !SB.instring) --len;
        if (len > 0 && b[len - 1] == '-') {
            cont_out = true;
            b[len - 1] = ' ';
            --len;
            if (len > 0 && b[len - 1] == ' ') SB.prevblank = true;
        }
    } else {
        if (cont_in) len = SB.prevblank ? -1 : 0;
        else if (comment) {
            b[0] = ' ';
            len = 1;
        } else len = 0;
    }
    continued = cont_out;
    if (!cont_out && SB.instring) {
        zib_message(seve.e, "FORME", "Unbalanced quote count");
        status = 0;
        continued = false;
        length = len;
        return;
    }
    for (int i = std::max(len, 0); i < n; ++i) b[i] = ' ';
    length = len;
    if (len >= 0) line.resize(static_cast<std::size_t>(len));
    else line.clear();
}

void zib_format(std::string &line, int &length) {
    bool cont = false;
    int status = 0;
    sblanc(line, length, cont, status);
}
