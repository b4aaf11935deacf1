#include "interpreter/help/help_command.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "interpreter/control/procedures.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "interpreter/core/symbols.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/internal.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/text.h"
#include "terminal/keyboard.h"

namespace {

constexpr std::string_view R = "HELP";
constexpr std::size_t help_line_max = 256;
const std::string esc_reset = "\x1b[0m";
const std::string esc_blue = "\x1b[34m";

// Pager state: printing flag and lines printed since the last reset, and
// whether standard output takes colours (a terminal), decided at the reset.
struct pager_state {
    bool printing = false;
    bool colours = false;
    int count = 0;
    int test_lines = 0;
    int (*test_more)() = nullptr;
} pager;

// One help file read on the unit for temporary files, closed when done.
struct help_reader {
    int lun = 0;
    bool open(std::string_view file) {
        int ios = 0;
        lun = zib_open_temporary(file, "OLD", true, ios);
        if (lun == 0) {
            zib_message(seve.e, R, "Error opening " + std::string(file));
            if (ios != 0) putios("E-HELP,  ", ios);
            return false;
        }
        return true;
    }
    bool read(std::string &line) {
        if (zib_read_record(lun, line) != 0) return false;
        if (line.size() > help_line_max) line.resize(help_line_max);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    void rewind() { zib_rewind(lun); }
    ~help_reader() { zib_close_temporary(lun); }
};

bool is_topic(const std::string &l) { return !l.empty() && l[0] == '1'; }
bool is_subtopic(const std::string &l) { return !l.empty() && l[0] == '2'; }
std::string_view topic_name(const std::string &l) {
    if (l.size() < 3) return {};
    std::string_view n = std::string_view(l).substr(2);
    const auto b = n.find(' ');
    return b == std::string_view::npos ? n : n.substr(0, b);
}
std::string_view subtopic_name(const std::string &l) {
    if (l.size() < 3) return {};
    return core_trim(std::string_view(l).substr(2));
}
std::string from_col2(const std::string &l) { return l.size() > 1 ? l.substr(1) : std::string(); }

// Reads up to the topic line; false when the topic is not in the file.
bool seek_topic(help_reader &r, std::string_view topic) {
    std::string line;
    while (r.read(line))
        if (is_topic(line) && topic_name(line) == topic) return true;
    return false;
}

// The subtopic names of a whole topic, six a line in cells of 13 columns.
void show_cells(help_output out, help_reader &r, std::string &line, bool &more) {
    out("");
    out("Additional Help Available: ");
    std::string buf(help_line_max, ' ');
    int col = 1;  // column where the next cell starts
    auto flush_pending = [&]() {
        out((col == 1 ? std::string(" ") : buf.substr(0, static_cast<std::size_t>(col - 1))) + esc_reset);
    };
    do {
        if (is_topic(line)) break;
        if (!is_subtopic(line)) continue;
        const std::string_view name = subtopic_name(line);
        if (!name.empty() && name.back() == ':') {
            flush_pending();
            out((core_trim(line) == "2 Variables:" ? esc_blue : std::string()) + from_col2(line));
            buf.assign(help_line_max, ' ');
            col = 14;
            continue;
        }
        std::string cell = " " + std::string(name);
        if (col != 66 && cell.size() > 13) cell.resize(13);
        const std::size_t at = static_cast<std::size_t>(col - 1);
        if (at + cell.size() > help_line_max) cell.resize(help_line_max - at);
        buf.replace(at, cell.size(), cell);
        std::fill(buf.begin() + static_cast<std::ptrdiff_t>(at + cell.size()), buf.end(), ' ');
        col += 13;
        if (col == 79) {
            out(buf);
            buf.assign(help_line_max, ' ');
            col = 1;
        }
    } while ((more = r.read(line)));
    if (col != 1) flush_pending();
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

help_output current_output = puthelp;

}  // namespace

void help_set_pager_for_tests(int lines, int (*more)()) {
    pager.test_lines = lines;
    pager.test_more = more;
    pager.printing = false;
    pager.count = 0;
}

// The colour sequences of the reader (ESC "[" digits "m") are for a
// terminal: into a pipe or a file they would only be noise.
std::string without_colours(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\x1b' && k + 1 < text.size() && text[k + 1] == '[') {
            std::size_t e = k + 2;
            while (e < text.size() && (std::isdigit(static_cast<unsigned char>(text[e])) || text[e] == ';')) ++e;
            if (e < text.size() && text[e] == 'm') {
                k = e;
                continue;
            }
        }
        out += text[k];
    }
    return out;
}

void puthelp(std::string_view text) {
    if (text.size() == 1 && text[0] == '\0') {
        pager.count = 0;
        pager.printing = true;
        pager.colours = isatty(STDOUT_FILENO) != 0;
        return;
    }
    if (text.size() == 1 && text[0] == '\1') return;
    if (!pager.printing) return;
    if (zib_interactions.help_mode == 2) {
        const int lines = pager.test_lines > 0 ? pager.test_lines : zib_ttynlin();
        if (lines > 2 && pager.count >= lines - 2) {
            std::fflush(stdout);
            const int stop = pager.test_more ? pager.test_more() : hlp_more();
            if (stop) {
                pager.printing = false;
                return;
            }
            pager.count = 0;
        }
    }
    const std::string plain = pager.colours ? std::string() : without_colours(text);
    if (!pager.colours) text = plain;
    text = core_trim(text);
    std::string out = text.empty() ? std::string(" ") : std::string(text);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    ++pager.count;
}

std::string help_file_name(std::string_view name) {
    std::string n(core_strip(name));
    if (n.empty()) return ".hlp";
    std::string value;
    if (n.find_first_of("/.:") == std::string::npos && zib_getlog_ch(n, value) == 0) n = std::string(core_strip(value));
    std::string file;
    zib_parse_file(n, "", ".hlp", file);
    return file.empty() ? std::string(".hlp") : file;
}

bool zibhelp(help_output out, std::string_view topic, std::string_view subtopic, std::string_view file, bool reset,
             bool quiet) {
    topic = core_strip(topic);
    const std::string_view sub = core_strip(subtopic);
    bool found = false;
    bool opened = false;
    {
        help_reader r;
        if (file.empty() || file == ".hlp") {
            // no help file: not found
        } else if (!r.open(file)) {
            return false;
        } else {
            opened = true;
        }
        if (opened) {
            if (reset) out(std::string_view("\0", 1));
            std::string line;
            if (seek_topic(r, topic)) {
                bool more = true;
                if (sub.empty()) {
                    while ((more = r.read(line))) {
                        if (is_topic(line)) break;
                        if (is_subtopic(line)) {
                            show_cells(out, r, line, more);
                            break;
                        }
                        out(line);
                    }
                    found = true;
                } else if (sub == "*") {
                    bool in_sub = false;
                    while (r.read(line)) {
                        if (is_topic(line)) break;
                        if (is_subtopic(line)) {
                            in_sub = true;
                            found = true;
                            out(std::string(topic) + from_col2(line));
                        } else if (in_sub) {
                            out(line);
                        }
                    }
                } else {
                    const std::string up = core_upper(sub);
                    std::vector<std::string> names;
                    int count = 0;
                    while (r.read(line)) {
                        if (is_topic(line)) break;
                        if (!is_subtopic(line)) continue;
                        const std::string_view n = subtopic_name(line);
                        if (starts_with(n, sub) || starts_with(n, up)) {
                            ++count;
                            if (names.size() < 20) names.emplace_back(n.substr(0, 32));
                        }
                    }
                    if (count > 1) {
                        zib_ambigs_list(R, seve.w, "Ambiguous subtopic can be:", names);
                    } else if (count == 1) {
                        r.rewind();
                        seek_topic(r, topic);
                        bool in_sub = false;
                        while (r.read(line)) {
                            if (is_topic(line)) break;
                            if (is_subtopic(line)) {
                                if (in_sub) break;
                                if (subtopic_name(line) == names[0]) {
                                    in_sub = true;
                                    out(std::string(topic) + from_col2(line));
                                }
                            } else if (in_sub) {
                                out(line);
                            }
                        }
                        found = true;
                    }
                }
            }
        }
    }
    if (found) {
        out(std::string_view("\1", 1));
        return true;
    }
    if (quiet) return false;
    if (sub.empty())
        zib_message(seve.w, R, "No help for " + std::string(topic));
    else
        zib_message(seve.w, R, "No such subtopic " + std::string(sub) + " for HELP " + std::string(topic));
    out(std::string_view("\1", 1));
    return false;
}

// ---- The forms of HELP ---------------------------------------------------

namespace {

help_unbuilt_routine unbuilt_routine = nullptr;

std::vector<std::string> unbuilt_in(std::string_view language) {
    return unbuilt_routine ? unbuilt_routine(language) : std::vector<std::string>();
}

// The commands of one language not built yet, sorted, in columns of the given width.
void list_unbuilt(const zib_language &lang, std::vector<std::string> names, std::size_t width) {
    std::sort(names.begin(), names.end());
    std::vector<std::string> words;
    for (const auto &n : names) {
        std::string w = n;
        w.resize(std::max(width, w.size()), ' ');
        words.push_back(w);
    }
    zib_ambigs_list(R, seve.r, "Not built yet in this build, " + lang.name + "\\:", words);
}

// The languages none of whose commands is built, and the others' lists.
void list_all_unbuilt(std::size_t width) {
    auto &d = zib_dictionaries;
    std::vector<std::string> whole;
    for (int l = 1; l <= d.nlang; ++l) {
        const auto &lang = d.languages[static_cast<std::size_t>(l)];
        const std::vector<std::string> names = unbuilt_in(lang.name);
        if (names.empty()) continue;
        if (names.size() >= d.commands[static_cast<std::size_t>(l)].size()) {
            whole.push_back(lang.name + "\\");
            continue;
        }
        list_unbuilt(lang, names, width);
    }
    if (!whole.empty()) zib_ambigs_list(R, seve.r, "Not built yet in this build, every command of:", whole);
}

} // namespace

void help_set_unbuilt(help_unbuilt_routine routine) { unbuilt_routine = routine; }

void help_general(bool &) {
    zib_message(seve.r, R, "HELP should be available on the following commands:");
    auto &d = zib_dictionaries;
    std::size_t width = 1;
    for (int l = 1; l <= d.nlang; ++l)
        for (int k : d.commands[static_cast<std::size_t>(l)]) width = std::max(width, zib_vocab_name(k).size());
    // One column width for every language: the lister sizes its columns by
    // the last character shown.
    std::vector<std::string> langs;
    for (int l = 1; l <= d.nlang; ++l) {
        const auto &lang = d.languages[static_cast<std::size_t>(l)];
        std::vector<std::string> words;
        for (int k : d.commands[static_cast<std::size_t>(l)]) words.emplace_back(zib_vocab_name(k));
        if (!words.empty()) zib_ambigs_list(R, seve.r, lang.name + "\\", words, {}, 1, static_cast<int>(width));
        langs.push_back(lang.name + "\\");
    }
    list_all_unbuilt(width);
    zib_ambigs_list(R, seve.r, "Additional help available (eg summaries):", langs);
}

namespace {
void library_only_warning(const zib_language &lang) {
    if (lang.library_only) zib_message(seve.w, R, "Language " + lang.name + "\\ is in library only mode");
}
}  // namespace

void help_language(std::string_view topic, bool &error) {
    const std::string arg = core_upper(core_strip(topic));
    std::string_view name = arg;
    if (!name.empty() && name.back() == '\\') name.remove_suffix(1);
    auto &d = zib_dictionaries;
    int found = 0;
    if (name.size() <= static_cast<std::size_t>(zib_language_width))
        for (int l = 1; l <= d.nlang && found == 0; ++l)
            if (starts_with(d.languages[static_cast<std::size_t>(l)].name, name)) found = l;
    if (found == 0) {
        zib_message(seve.e, R, "No such language " + std::string(core_strip(topic)));
        error = true;
        return;
    }
    const auto &lang = d.languages[static_cast<std::size_t>(found)];
    library_only_warning(lang);
    if (zib_interactions.help_mode == 3 && html_help("Language", "", lang.name)) return;
    if (!core_strip(lang.help_file).empty()) {
        const std::string file = help_file_name(lang.help_file);
        if (!zibhelp(current_output, arg, "", file, true, true))
            zibhelp(current_output, "Language", "", file, true, false);
        const std::vector<std::string> names = unbuilt_in(lang.name);
        if (!names.empty()) list_unbuilt(lang, names, 1);
        return;
    }
    if (lang.user_language && lang.user_commands) {
        for (const auto &[command, translation] : lang.user_commands->names) {
            std::string head = lang.name + "\\" + command;
            head.resize(24, ' ');
            std::cout << head << " = \"" << translation << "\"\n";
        }
        std::cout.flush();
    }
}

void help_command(std::string_view topic_in, std::string_view subtopic, bool &error) {
    std::string topic = core_upper(core_strip(topic_in));
    {
        std::string translation;
        bool serr = false;
        zib_getsymbol(topic, translation, serr);
        if (!serr) {
            std::cout << topic << " is a symbol for \"" << translation << "\"\n" << std::flush;
            topic = core_upper(core_strip(translation));
        }
    }
    int language = 0, index = 0, status = 0;
    bool perr = false;
    zib_parse_command(topic, 2, false, language, index, status, perr);
    if (status != 0 || index <= 0 || language <= 0) {
        bool terr = false;
        if (status == 3) {
            help_run(topic_in, "", 2, terr);
            return;
        }
        help_run(core_strip(topic_in), subtopic, 1, terr);
        if (terr) {
            zib_message(seve.e, R, "No such command or task " + topic);
            error = true;
        }
        return;
    }
    auto &d = zib_dictionaries;
    const auto &lang = d.languages[static_cast<std::size_t>(language)];
    const std::string command(zib_vocab_name(index));
    std::string file;
    if (lang.user_language) {
        std::string translation;
        bool terr = false;
        if (lang.user_commands) zib_symdict_get(*lang.user_commands, command, translation, terr);
        std::cout << lang.name << "\\" << command << " = \"" << translation << "\"\n" << std::flush;
        file = help_file_name(d.help_text[static_cast<std::size_t>(index)]);
    } else {
        library_only_warning(lang);
        if (zib_interactions.help_mode == 3 && html_help(command, subtopic, lang.name)) return;
        file = help_file_name(lang.help_file);
    }
    zibhelp(current_output, command, subtopic, file, true, false);
    const std::vector<std::string> names = unbuilt_in(lang.name);
    if (std::find(names.begin(), names.end(), command) != names.end())
        zib_message(seve.w, R, lang.name + "\\" + command + " is not built yet in this build");
    bool terr = false;
    help_run(core_strip(topic_in), "", 2, terr);
}

namespace {
bool find_in(std::string_view name, std::string_view path, std::string &file) {
    std::string n(name);
    return zib_findfile(n, file, path, ".hlp");
}
}  // namespace

void help_run(std::string_view topic, std::string_view subtopic, int mode, bool &error) {
    topic = core_strip(topic);
    if (zib_interactions.help_mode == 3) {
        std::string page;
        zib_parse_file(topic, "ZUN_TASK_HTML:", ".html", page);
        if (zib_narg(0) < 1 || zun_inquire(page) == 0) {
            help_run_html(topic, subtopic, error);
            return;
        }
    }
    std::string file;
    const std::string up = core_upper(topic);
    if (find_in(std::string(topic) + ".hlp", "TASK#DIR:", file)) {
        if (mode == 2) {
            error = true;
            zib_message(seve.i, R,
                        "\"" + std::string(topic) + " is also a task, use \"HELP RUN " + std::string(topic) +
                            "\" for more help");
            return;
        }
        if (mode == 1)
            zib_message(seve.i, R,
                        "\"" + std::string(topic) + " is a task, use command \"RUN " + std::string(topic) +
                            "\" to activate it");
        zibhelp(current_output, up, subtopic, file, true, false);
        error = false;
        return;
    }
    error = true;
    if (mode != 1) return;
    std::string proc;
    zib_parse_file(topic, "ZUN_PROC:", ".hlp", proc);
    if (!proc.empty() && zun_inquire(proc) == 0) {
        zib_message(seve.i, R,
                    "\"" + std::string(topic) + " is a procedure, use command @ " + std::string(topic) +
                        " to execute it");
        zibhelp(current_output, up, subtopic, proc, true, false);
        error = false;
    }
}

void help_syntax() {
    auto &d = zib_dictionaries;
    if (d.nlang < 1) return;
    const auto &lang = d.languages[1];
    if (zib_interactions.help_mode == 3 && html_help("SYNTAX", "", lang.name)) return;
    zibhelp(current_output, "SYNTAX", "", help_file_name(lang.help_file), true, false);
}

void help_function(std::string_view name_in, bool &error) {
    static const std::array<std::string, 42> intrinsic = {
        "ABS",       "ACOS",      "ALL",       "ANY",       "ASIN",      "ATAN",    "ATANH",
        "ATAN2",     "BESSEL_J0", "BESSEL_J1", "BESSEL_JN", "BESSEL_Y0", "BESSEL_Y1", "BESSEL_YN",
        "CEILING",   "COS",       "COSH",      "DIM",       "EXIST",     "EXP",     "FILE",
        "FLOOR",     "FUNCTION",  "INT",       "LEN",       "LEN_TRIM",  "LOG",     "LOG10",
        "MAX",       "MIN",       "MOD",       "NINT",      "RANK",      "SIGN",    "SIN",
        "SINH",      "SIZE",      "SQRT",      "SYMBOL",    "TAN",       "TANH",    "TYPEOF"};
    std::string_view typed = core_strip(name_in);
    if (typed.empty()) {
        zib_ambigs_list(R, seve.i, "Intrinsic functions are:", intrinsic);
        zib_list_func();
        bool e = false;
        zib_list_expr("", 0, e);
        return;
    }
    std::string name = core_upper(typed);
    if (name.size() > 32) name.resize(32);
    if (zib_get_expr(name, static_cast<int>(name.size())) > 0) {
        zib_list_expr(name, static_cast<int>(name.size()), error);
        return;
    }
    int code = 0;
    std::array<int, 2> nargs{};
    get_funcode(name, code, nargs, error);
    if (error) return;
    std::string file;
    if (code <= 62) {
        file = help_file_name("zun_help_func_zib");
        if (file == ".hlp" || file.empty()) file = help_file_name("ZUN_HELP_FUNC_ZIB");
    } else if (code == 63) {
        zib_message(seve.i, R, std::string(typed) + " is a Python function, check help in Python");
        return;
    } else {
        file = help_file_name(zib_func_help(name));
    }
    current_output(std::string_view("\0", 1));
    zibhelp(current_output, name, "", file, false, false);
}

void help_procedure(std::string_view name, std::string_view subtopic, bool &error) {
    name = core_strip(name);
    const std::string proc = "p_" + std::string(name);
    std::string file;
    bool known = false;
    find_procedure(proc, file, known);
    if (!known) {
        zib_message(seve.e, R, "No such procedure GO " + std::string(name));
        error = true;
        return;
    }
    if (!find_in(proc + ".hlp", "MACRO#DIR:", file)) {
        zib_message(seve.e, R, "No help for procedure GO " + std::string(name));
        error = true;
        return;
    }
    zibhelp(current_output, core_upper(name), subtopic, file, true, false);
}

void help_task(std::string_view name, bool &error) {
    std::string probe;
    zib_parse_file("x", "zun_task:", "", probe);
    const auto slash = probe.rfind('/');
    const std::string root = slash == std::string::npos ? std::string("./") : probe.substr(0, slash + 1);
    const std::string suffix = "-task-list.hlp";
    std::vector<std::string> packages;
    std::error_code ec;
    std::filesystem::directory_iterator it(root, ec);
    if (ec) {
        zib_message(seve.e, R, "Cannot list directory " + root);
        error = true;
        return;
    }
    for (const auto &entry : it) {
        const std::string f = entry.path().filename().string();
        if (f.size() > suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0)
            packages.push_back(f.substr(0, f.size() - suffix.size()));
    }
    std::sort(packages.begin(), packages.end());
    std::vector<std::string> shown = packages;
    if (!core_strip(name).empty()) {
        std::string full;
        int index = 0;
        zib_ambigs(R, core_strip(name), full, index, packages, error);
        if (error) return;
        shown = {full};
    }
    current_output(std::string_view("\0", 1));
    for (const auto &p : shown) {
        current_output(p.substr(0, 30));
        zibhelp(current_output, p, "", root + p + suffix, false, false);
    }
}

void tkeys(std::string_view name, std::string_view subtopic) {
    std::string file;
    zib_parse_file(std::string(core_strip(name)) + ".hlp", "VORLAN_HELP:", ".hlp", file);
    zibhelp(current_output, core_upper(core_strip(name)), subtopic, file, true, false);
}

void zib_help(const std::string &line, bool &error) {
    std::string first, second, third;
    int l1 = 0, l2 = 0, l3 = 0;
    if (zib_narg(0) >= 1) zib_ch(line, 0, 1, first, 80, l1, false, error);
    if (error) return;
    if (zib_narg(0) >= 2) zib_ch(line, 0, 2, second, l2, false, error);
    if (zib_narg(0) >= 3) zib_ch(line, 0, 3, third, l3, false, error);
    if (error) return;
    first.resize(static_cast<std::size_t>(std::max(l1, 0)));
    second.resize(static_cast<std::size_t>(std::max(l2, 0)));
    third.resize(static_cast<std::size_t>(std::max(l3, 0)));
    const std::string a = std::string(core_strip(first));
    const std::string up = core_upper(a);
    if (a.empty()) return help_general(error);
    if (a.back() == '\\') {
        const std::string rest = up.substr(0, up.size() - 1);
        if (starts_with("SYNTAX", rest)) return help_syntax();
        return help_language(a, error);
    }
    if (up == "TASK") return help_task(second, error);
    if (up.size() >= 3 && starts_with("FUNCTION", up)) return help_function(second, error);
    if (up == "RUN" && !core_strip(second).empty()) {
        help_run(second, third, 1, error);
        if (error) zib_message(seve.e, R, "No such task " + std::string(core_strip(second)));
        return;
    }
    if (up == "GO" && !core_strip(second).empty()) return help_procedure(second, third, error);
    help_command(a, second, error);
}
