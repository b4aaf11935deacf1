// The history stack: typed lines kept in a ring of 300 records whose texts
// share one area; RECALL, TYPE and EDIT read it (EDIT hands the stack or a
// file to the user's editor, editor.h).
#include "interpreter/core/history.h"
#include "interpreter/core/editor.h"
#include "interpreter/core/system_services.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "interpreter/control/procedures.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/main_loop.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/state.h"
#include "interpreter/internal.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

zib_stack_t zib_stack;

namespace {

zib_stack_t &H = zib_stack;

std::size_t record_of(int number) { return static_cast<std::size_t>((number - 1) % zib_stack_lines); }

std::string_view text_of(int number) {
    const std::size_t r = record_of(number);
    return std::string_view(H.area.data() + H.address[r], static_cast<std::size_t>(H.length[r]));
}

// Drops the oldest line; the next one becomes the oldest.
void drop_oldest() {
    ++H.istart;
    if (H.istart <= H.iend) H.jstart = H.address[record_of(H.istart)];
}

// Old lines are those before the one being added (number iend).
bool old_lines_left() { return H.istart < H.iend; }

}  // namespace

void core_history_reset_for_tests() { zib_stack = zib_stack_t{}; }

void init_stack() {
    H.iloc = 0;
    H.jstart = 0;
    H.iend = 0;
    H.istart = 1;
}

void insert(std::string_view line, int length) {
    const int n = std::clamp(length, 0, static_cast<int>(std::min<std::size_t>(line.size(), zib_stack_bytes)));
    const int d = 4 * ((n + 3) / 4);
    ++H.iend;
    if (H.iend - H.istart + 1 > zib_stack_lines) drop_oldest();
    // Old texts in the way of the new one are dropped, oldest first. A text
    // starting exactly where the new one goes is in the way too.
    while (old_lines_left() && H.iloc <= H.jstart && H.jstart < H.iloc + d) drop_oldest();
    if (H.iloc + d >= zib_stack_bytes) {
        H.iloc = 0;
        while (old_lines_left() && H.jstart < H.iloc + d) drop_oldest();
    }
    const std::size_t r = record_of(H.iend);
    H.length[r] = n;
    H.address[r] = H.iloc;
    if (!old_lines_left()) H.jstart = H.iloc;
    std::copy_n(line.data(), n, H.area.data() + H.iloc);
    H.iloc += d;
}

void zib_insert(std::string_view line) {
    if (!zib_interactions.logbuf) return;
    insert(line, core_lenc(line));
}

void zib_recall(std::string &line, int &length, int &number, bool &error, int capacity) {
    if (H.iend == 0) return;
    if (number == 0) number = H.iend;
    if (number < H.istart) {
        zib_message(seve.w, "RECALL", "Non existent line in buffer #" + std::to_string(number));
        error = true;
        return;
    }
    if (number > H.iend) number = H.iend;
    const std::string_view t = text_of(number);
    line.assign(t.substr(0, static_cast<std::size_t>(std::max(0, capacity))));
    length = static_cast<int>(line.size());
}

bool cindex(std::string_view text, int text_length, std::string_view line) {
    text = text.substr(0, static_cast<std::size_t>(std::clamp<int>(text_length, 0, static_cast<int>(text.size()))));
    std::size_t from = 0;
    if (text.find('\\') == std::string_view::npos) {
        const std::size_t blank = line.find(' ');
        const std::size_t bs = line.substr(0, blank).find('\\');
        if (bs != std::string_view::npos) from = bs + 1;
    }
    if (line.size() - from < text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[from + i])) != std::toupper(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

void recfin(std::string_view text, int text_length, int &number, bool &error) {
    for (int n = H.iend; n >= H.istart && n >= 1; --n)
        if (cindex(text, text_length, text_of(n))) {
            number = n;
            return;
        }
    zib_message(seve.e, "RECALL", "Command line not found");
    error = true;
}

void wstack(std::FILE *out, std::string_view line, std::string_view comment) {
    const std::size_t c = comment.size();
    std::string rows;
    while (line.size() > 78 - c) {
        rows.append(line.substr(0, 77 - c));
        rows += "-\n";
        line.remove_prefix(77 - c);
    }
    rows.append(line);
    if (c > 0) {
        if (line.size() <= 39) rows.append(39 - line.size(), ' ');
        rows.append(comment);
    }
    rows += '\n';
    std::fputs(rows.c_str(), out);
}

void type_stack(std::FILE *out) {
    for (int n = H.istart; n <= H.iend; ++n) wstack(out, text_of(n), " ! " + core_iw(n, 5));
}

void type_file(std::string_view file, std::FILE *out, bool &error) {
    int status = 0;
    int unit = zib_open_unit(file, "OLD", true, status);
    if (unit == 0) {
        zib_message(seve.e, "TYPE", "Cannot open " + std::string(file));
        if (status != 0) putios("E-TYPE,  ", status);
        error = true;
        return;
    }
    int count = 1;
    std::string record;
    for (;;) {
        const int st = zib_read_record(unit, record);
        if (st == zib_iostat::end_of_file) break;
        if (st != 0) {
            zib_message(seve.e, "TYPE", "Error reading " + std::string(file));
            error = true;
            break;
        }
        record.resize(std::min<std::size_t>(record.size(), 256));
        const std::string_view t = core_trim(record);
        std::fputs((std::string(t) + "\n").c_str(), out);
        if (!t.empty() && t.back() != '-' && ++count % 20 == 0 && core_interrupt_pending()) break;
    }
    zib_close_unit(unit);
}

void zib_type(std::string_view line, bool output_allowed, int &code, bool &error) {
    code = 10;
    bool to_file = zib_present(1, 0);
    if (to_file && !output_allowed) {
        zib_message(seve.w, "TYPE", "/OUTPUT invalid in this context, ignored");
        to_file = false;
    }
    std::string file;
    if (to_file) {
        std::string name;
        int nl = 0;
        zib_ch(line, 1, 1, name, nl, true, error);
        if (error) return;
        zib_parse_file(core_trim(name.substr(0, static_cast<std::size_t>(std::max(nl, 0)))), "", ".log", file);
    }
    const bool procedure = zib_present(0, 1);
    if (procedure && to_file) {
        zib_message(seve.e, "TYPE", "Forbidden: use ZIB COPY if you want to copy files");
        error = true;
        return;
    }
    int unit = 0;
    std::FILE *out = stdout;
    if (to_file) {
        if (zib_getlun(unit) != 1) {
            error = true;
            return;
        }
        const int st = zib_open(unit, file, "NEW", false);
        if (st != 0) {
            putios("E-ZIB, ", st);
            zib_frelun(unit);
            error = true;
            return;
        }
        out = zib_unit_stream(unit);
    }
    if (procedure) {
        std::string name, found_file;
        int nl = 0;
        zib_ch(line, 0, 1, name, nl, true, error);
        if (error) return;
        name.resize(static_cast<std::size_t>(std::max(nl, 0)));
        bool found = false;
        find_procedure(name, found_file, found);
        if (!found) {
            zib_message(seve.e, "TYPE", "No such procedure " + std::string(core_trim(name)));
            error = true;
            return;
        }
        type_file(found_file, stdout, error);
        code = 50;
    } else {
        type_stack(out);
        if (to_file) code = 50;
    }
    if (unit != 0) zib_close_unit(unit);
    std::fflush(stdout);
}

void edit_stack(bool &error, bool edit) {
    const std::string name = ("stack" + zib_extension(0)).substr(0, 20);
    zib_message(seve.i, "EDIT", "Writing stack content on " + name);
    int status = 0;
    int unit = zib_open_temporary(name, "NEW", false, status);
    if (unit == 0) {
        zib_message(seve.e, "EDIT", "Error writing stack content on " + name);
        if (status != 0) putios("E-EDIT, ", status);
        error = true;
        return;
    }
    std::FILE *out = zib_unit_stream(unit);
    for (int n = H.istart; n <= H.iend; ++n) wstack(out, text_of(n), "");
    zib_close_temporary(unit);
    if (edit) editor(name, error);
}

void zib_recall_command(std::string &line, int &length, int &follow, bool &error) {
    follow = 0;
    int number = 0;
    if (zib_present(0, 1)) {
        std::string arg;
        int al = 0;
        zib_ch(line, 0, 1, arg, al, false, error);
        if (error) return;
        arg.resize(static_cast<std::size_t>(std::max(al, 0)));
        bool numeric = false;
        if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) {
            int v = 0;
            const auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
            numeric = ec == std::errc() && p == arg.data() + arg.size();
            if (numeric) number = v;
        }
        if (!numeric) {
            recfin(arg, static_cast<int>(arg.size()), number, error);
            if (error) return;
        }
    }
    std::string text(line.substr(0, static_cast<std::size_t>(std::clamp<int>(length, 0, static_cast<int>(line.size())))));
    int tl = static_cast<int>(text.size());
    zib_recall(text, tl, number, error, zib_line_width);
    if (error) return;
    const zib_interactions_t &I = zib_interactions;
    if (I.edit_mode) {
        int n = tl;
        edit_line(text, n, I.qprompt.substr(0, static_cast<std::size_t>(std::max(0, I.lqprompt))));
        if (n < 0) {
            error = true;
            return;
        }
        text.resize(static_cast<std::size_t>(std::min<int>(n, static_cast<int>(text.size()))));
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos && text[first] == '$') {
            line = text.substr(first);
            length = static_cast<int>(line.size());
            follow = -1;
            return;
        }
        bool cont = false;
        int status = 1;
        sblanc(text, n, cont, status);
        if (status == 0 || cont || n <= 0) {
            error = true;
            return;
        }
        text.resize(static_cast<std::size_t>(n));
        aroba(text, n, error);
        if (error) return;
        line = text;
        length = n;
        follow = 1;
        return;
    }
    std::fputs((text.substr(0, 70) + "\n I-RECALL,  Sending command, YES or NO ? ").c_str(), stdout);
    std::fflush(stdout);
    std::string answer;
    if (!core_read_stdin_record(answer) || answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) {
        error = true;
        return;
    }
    line = text;
    length = static_cast<int>(line.size());
    follow = 1;
}

void zib_edit_command(std::string_view line, bool &logged, bool &error) {
    logged = false;
    if (zib_present(0, 1)) {
        std::string name, file;
        int nl = 0;
        zib_ch(line, 0, 1, name, nl, true, error);
        if (error) return;
        zib_parse_file(core_trim(name.substr(0, static_cast<std::size_t>(std::max(nl, 0)))), "", zib_extension(0), file);
        editor(file, error);
        return;
    }
    edit_stack(error, true);
    logged = true;
}
