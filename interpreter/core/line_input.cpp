// Line input: the next command line from the keyboard, a procedure or a
// loop buffer, with continuation lines, ";" splitting and "@" spacing.
#include <array>
#include <cstdio>
#include <vector>

#include "interpreter/core/line_input.h"
#include "interpreter/control/for_loops.h"
#include "interpreter/control/procedures.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/prompt.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/variables/lock.h"
#include "system/logname.h"
#include "system/message.h"
#include "terminal/keyboard.h"
#include "terminal/prompt.h"

namespace {

struct input_state {
    std::string pending;
    bool has_pending = false;
    struct macro_args {
        std::string line;
        std::array<int, 33> first{}, last{};
    };
    std::vector<macro_args> macros = std::vector<macro_args>(zib_max_levels + 1);
};
input_state IN;

// Position of the first "$" when only blanks precede it, else npos.
std::size_t shell_start(std::string_view s) {
    std::size_t i = s.find_first_not_of(' ');
    return (i != std::string_view::npos && s[i] == '$') ? i : std::string_view::npos;
}

void continuation_prompt(std::string &p) {
    // "> " at the end becomes "-? ".
    if (p.size() >= 2) {
        p.resize(p.size() - 2);
        p += "-? ";
    }
}

}  // namespace

void core_input_reset_for_tests() { IN = input_state{}; }

void core_set_macro_arguments(int procedure, std::string_view args) {
    if (procedure < 1 || procedure > zib_max_levels) return;
    auto &m = IN.macros[static_cast<std::size_t>(procedure)];
    m = {};
    m.line = std::string(args.substr(0, std::min<std::size_t>(args.size(), 1024)));
    int pos = 1, k = 0;
    const int n = static_cast<int>(m.line.size());
    while (k < 32) {
        while (pos <= n && m.line[static_cast<std::size_t>(pos - 1)] == ' ') ++pos;
        if (pos > n) break;
        int e = pos;
        bool q = false;
        while (e <= n && (q || m.line[static_cast<std::size_t>(e - 1)] != ' ')) {
            if (m.line[static_cast<std::size_t>(e - 1)] == '"') q = !q;
            ++e;
        }
        ++k;
        m.first[static_cast<std::size_t>(k)] = pos;
        m.last[static_cast<std::size_t>(k)] = e - 1;
        pos = e;
    }
}

void core_set_macro_argument_list(int procedure, const std::vector<std::string> &args) {
    if (procedure < 1 || procedure > zib_max_levels) return;
    auto &m = IN.macros[static_cast<std::size_t>(procedure)];
    m = {};
    int next = 1;
    for (std::size_t k = 0; k < args.size() && k < 32; ++k) {
        const std::string &a = args[k];
        const int room = 1024 - (next - 1);
        if (room <= 0) break;
        const std::string part = a.substr(0, std::min<std::size_t>(a.size(), static_cast<std::size_t>(room)));
        if (static_cast<int>(m.line.size()) < next - 1) m.line.resize(static_cast<std::size_t>(next - 1), ' ');
        m.line += part;
        m.first[k + 1] = next;
        m.last[k + 1] = next + static_cast<int>(part.size()) - 1;
        next = m.last[k + 1] + 2;
    }
}

void find_edit() { zib_interactions.edit_mode = zib_interactions.inter_state; }

int sub_kbdline(std::string_view prompt, std::string &line, int &code, int wait) {
    // Prompts are zero-terminated texts of at most 64 characters on the board.
    const std::string_view shown = prompt.substr(0, std::min<std::size_t>(prompt.size(), 64));
    // The dialog windows may read the dictionary while we wait.
    const zib_dictionary_idle idle;
    if (zib_interactions.zib_window) {
        std::string p(shown);
        return read_linec(p, line, code, wait);
    }
    return kbd_line(shown, line, code);
}

void read_line(std::string &line, int &length, std::string_view prompt) {
    int code = 0;
    length = sub_kbdline(prompt, line, code, 1);
    if (code == 255) length = -1;
}

void get_line(std::string &answer, int &length, std::string_view prompt) {
    answer.clear();  // an empty initial line, not the previous answer
    int code = 2;
    length = sub_kbdline(prompt.substr(0, std::min<std::size_t>(prompt.size(), 63)), answer, code, 0);
    if (code == 255) length = -1;
}

void edit_line(std::string &line, int &length, std::string_view prompt) {
    std::string p(prompt.substr(0, prompt.empty() ? 0 : prompt.size() - 1));
    p += ' ';
    int code = 1;
    length = sub_kbdline(p, line, code, 1);
    if (code == 255) length = -1;
}

void zib_edit(std::string &line, int &length, std::string_view prompt) {
    int code = 0;
    length = sub_kbdline(prompt, line, code, 0);
    if (code == 255) length = -1;
}

bool history_old_behaviour() {
    bool v = false;
    if (zib_getlog_l("HISTORY_OLD_BEHAVIOUR", v) != 0) return false;
    return v;
}

void aroba(std::string &line, int &length, bool &error) {
    if (length >= 2 && line[0] == '@' && line[1] != ' ') {
        if (length >= zib_line_width) {
            error = true;
            return;
        }
        line.insert(1, 1, ' ');
        ++length;
    }
}

void delcom() {
    IN.pending.clear();
    IN.has_pending = false;
}

namespace {

// Step 4 and 5 of getcom: split at the first ";" outside quotes.
void split(std::string &line, int &length, bool &error) {
    bool inq = false;
    for (int i = 0; i < length; ++i) {
        const char c = line[static_cast<std::size_t>(i)];
        if (c == '"') inq = !inq;
        if (inq || c != ';') continue;
        if (i < length - 1) {
            IN.pending = line.substr(static_cast<std::size_t>(i + 1), static_cast<std::size_t>(length - i - 1));
            line.resize(static_cast<std::size_t>(i));
            length = core_lenc(line);
            line.resize(static_cast<std::size_t>(length));
            if (length == 0) {
                line = IN.pending;
                length = static_cast<int>(line.size());
                IN.pending.clear();
                IN.has_pending = false;
            } else {
                IN.has_pending = true;
                int pl = static_cast<int>(IN.pending.size());
                bool cont = false;
                int status = 1;
                sblanc(IN.pending, pl, cont, status);
                if (status == 0) error = true;
                IN.pending.resize(static_cast<std::size_t>(std::max(pl, 0)));
            }
            aroba(line, length, error);
            return;
        }
        line.resize(static_cast<std::size_t>(i));
        length = i;
        if (length == 0) {
            line = "C";
            length = 1;
        }
    }
    IN.has_pending = false;
    IN.pending.clear();
    bool aerr = false;
    aroba(line, length, aerr);
    if (aerr) {
        zib_message(seve.e, "GETCOM", "Line too long, buffer overflow");
        error = true;
    }
}

// What a part read adds to the command being put together.
enum class joined { more, complete, shell, fault };

// A "$" line when no continuation is pending is a shell command on its own
// (the whole line); otherwise the part is blanked (sblanc) and appended. A
// comment line leaves nothing; a line that ends in a continuation asks for more.
joined join_part(std::string &part, std::string &line, int &length, bool &cont) {
    const std::size_t d = shell_start(part);
    if (d != std::string::npos && !cont) {
        line = part.substr(d);
        length = static_cast<int>(line.size());
        return joined::shell;
    }
    int n = static_cast<int>(part.size());
    int status = 1;
    sblanc(part, n, cont, status);
    if (status == 0) return joined::fault;
    if (n > 0) {
        line += part.substr(0, static_cast<std::size_t>(n));
        length += n;
    }
    if (core_lenc(line) == 0) {  // a comment line: nothing to run
        line.clear();
        length = 0;
    }
    return (length == 0 || cont) ? joined::more : joined::complete;
}

}  // namespace

void getcom(std::string &line, int &length, int source, std::string &prompt, int &prompt_length, bool &error) {
    length = 0;
    line.clear();
    bool cont = false;
    if (IN.has_pending) {
        line = IN.pending;
        length = static_cast<int>(line.size());
        split(line, length, error);
        return;
    }
    const zib_interactions_t &I = zib_interactions;
    if (source == 0) {
        for (;;) {
            std::string p = prompt.substr(0, static_cast<std::size_t>(std::max(0, prompt_length)));
            if (cont) continuation_prompt(p);
            std::string part;
            if (I.edit_mode && I.inter_state) {
                int n = 0;
                read_line(part, n, p);
                if (n < 0) return;  // end of input: the parts joined so far
                if (n == 0) continue;
            } else {
                if (I.inter_state) {
                    std::fputs(p.c_str(), stdout);
                    std::fflush(stdout);
                }
                if (!core_read_stdin_record(part)) return;
                part.resize(static_cast<std::size_t>(core_lenc(part)));
                if (part.empty()) continue;
            }
            if (static_cast<int>(part.size()) >= zib_line_width - length) {
                zib_message(seve.e, "GETCOM", "Line too long, buffer overflow");
                error = true;
                return;
            }
            const joined j = join_part(part, line, length, cont);
            if (j == joined::more) continue;
            if (j == joined::fault) error = true;
            if (j != joined::complete) return;
            break;
        }
    } else if (source < -1) {
        getlin(line, length);
        if (length == 0) return;  // past the end: the level closes
        if (zib_structures.lverif && !zib_structures.zib_quiet)
            zib_echo(prompt.substr(0, static_cast<std::size_t>(std::max(0, prompt_length))), line);
    } else if (source == -1) {
        zib_message(seve.e, "ZIB", "Internal logic error LIRE = -1");
        error = true;
        return;
    } else {
        for (;;) {
            std::string part;
            if (!zib_macro_record(source, part, error)) return;  // end of file, or a read error
            const joined j = join_part(part, line, length, cont);
            if (j == joined::more) continue;
            if (j == joined::fault) error = true;
            if (j != joined::complete) return;
            break;
        }
        if (!zib_structures.proced) {
            replace_macarg(line, length, source, error);
            if (error) return;
            line.resize(static_cast<std::size_t>(length));
        }
        if (zib_structures.lverif && length > 0 && !zib_structures.zib_quiet) zib_echo(prompt.substr(0, static_cast<std::size_t>(std::max(0, prompt_length))), line);
    }
    split(line, length, error);
}

void putcom(std::string &line, int &length, bool &error) {
    if (IN.has_pending) {
        line.resize(static_cast<std::size_t>(length));
        line += "; " + IN.pending;
        length = static_cast<int>(line.size());
        IN.has_pending = false;
        IN.pending.clear();
    }
    split(line, length, error);
}

void zib_echo(std::string_view prompt, std::string_view line) {
    const int cols = core_ttyncol();
    const int room = cols - static_cast<int>(prompt.size()) - 1;
    std::string out, last;  // the records before the last one, and the last one
    if (static_cast<int>(line.size()) <= room || room <= 0) {
        last = std::string(prompt) + std::string(line);
    } else {
        out = std::string(prompt) + std::string(line.substr(0, static_cast<std::size_t>(room))) + '\n';
        line.remove_prefix(static_cast<std::size_t>(room));
        const std::size_t w = static_cast<std::size_t>(std::max(1, cols - 1));
        while (line.size() > w) {
            out += std::string(line.substr(0, w)) + "-\n";
            line.remove_prefix(w);
        }
        last = std::string(line);
    }
    if (zib_structures.zib_stepin <= 0) {
        std::fputs((out + last + '\n').c_str(), stdout);
        return;
    }
    // Step mode: the last record becomes the question when it is short.
    std::fputs(out.c_str(), stdout);
    std::string question = " ? ";
    if (last.size() < 50) {
        last.resize(50, ' ');
        question = last + question;
    } else {
        std::fputs((last + '\n').c_str(), stdout);
    }
    std::string answer;
    int n = 0;
    zib_wprn(question, answer, n);
}

void replace_macarg(std::string &line, int &length, int procedure, bool &error) {
    if (procedure < 1 || procedure > zib_max_levels) return;
    const auto &m = IN.macros[static_cast<std::size_t>(procedure)];
    line.resize(static_cast<std::size_t>(length), ' ');
    for (int i = length - 2; i >= 0; --i) {
        if (line[static_cast<std::size_t>(i)] != '&') continue;
        const char d = line[static_cast<std::size_t>(i + 1)];
        if (d < '1' || d > '9') continue;
        const int k = d - '0';
        const int f = m.first[static_cast<std::size_t>(k)], l = m.last[static_cast<std::size_t>(k)];
        std::string arg;
        if (f > 0 && l >= f) arg = m.line.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1));
        if (core_lenc(arg) > 0) {
            line.replace(static_cast<std::size_t>(i), 2, arg);
        } else {
            std::size_t from = static_cast<std::size_t>(i), count = 2;
            const bool before = i > 0 && line[static_cast<std::size_t>(i - 1)] == ' ';
            const bool after = i + 2 < static_cast<int>(line.size()) && line[static_cast<std::size_t>(i + 2)] == ' ';
            if (before && after) count = 3;
            line.erase(from, count);
        }
        length = static_cast<int>(line.size());
        if (length > zib_line_width) {
            error = true;
            return;
        }
    }
}
