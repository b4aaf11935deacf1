// Browser help and dialog help.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/help/help_command.h"
#include "interpreter/internal.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/lock.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"

namespace {

constexpr std::string_view R = "HELP";

// URL parts come from the user's topic and from the pages: quotes, blanks,
// parentheses and control characters are percent-encoded so that no part
// can end the argument or the openURL(...) wrapper.
std::string url_encode(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == ' ' || c == '(' || c == ')' ||
            c == '<' || c == '>' || c == '\\' || c == '%') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool fall_back() {
    zib_message(seve.w, R, "Fall back to terminal help");
    return false;
}

bool open_page(std::ifstream &in, const std::string &file, std::string_view what) {
    in.open(file);
    if (in) return true;
    zib_message(seve.e, R, std::string(what));
    zib_message(seve.e, R, file);
    putios("E-HELP,  ", zib_iostat::file_not_found);
    return fall_back();
}

bool contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

// The link of an HREF= line: up to the character before the next ">",
// without enclosing double quotes; false when the line has none.
bool href_of(const std::string &line, std::string &link) {
    const auto h = line.find("HREF=");
    if (h == std::string::npos) return false;
    const auto gt = line.find('>', h + 5);
    std::string l = line.substr(h + 5, gt == std::string::npos ? std::string::npos : gt - h - 5);
    if (!l.empty() && l.front() == '"') l.erase(0, 1);
    if (!l.empty() && l.back() == '"') l.pop_back();
    link = l;
    return true;
}

std::string cygdrive(const std::string &root) {
    // "/cygdrive/c/x" -> "file:///c:/x"
    if (root.size() < 11) return "file:///" + root;
    return "file:///" + root.substr(10, 1) + ":" + root.substr(11);
}

}  // namespace

bool html_help(std::string_view topic, std::string_view subtopic, std::string_view language) {
    const std::string logical = "ZUN_HTML_" + std::string(language) + ":";
    std::string root;
    if (zib_getlog_ch(logical, root) != 0) {
        zib_message(seve.w, R, "Did not find translation of " + logical);
        return fall_back();
    }
    {
        std::string full;
        zib_parse_file(root, "", "", full);
        if (!full.empty()) root = full;
    }
    if (root.empty() || root.back() != '/') root += '/';
    std::ifstream in;
    if (!open_page(in, root + "node1.html", "Error opening HTML Table of Contents")) return false;
    std::string line;
    std::string main_page;
    while (std::getline(in, line))
        if (contains(line, "previous")) {
            const auto h = line.find("HREF=");
            if (h == std::string::npos) break;
            const auto q1 = line.find('"', h);
            const auto q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
            if (q2 != std::string::npos) main_page = line.substr(q1 + 1, q2 - q1 - 1);
            break;
        }
    in.close();
    in.clear();
    const std::string page = main_page.empty() ? root + "node1.html" : root + main_page;
    if (!open_page(in, page, main_page.empty() ? "Error opening HTML Table of Contents" : "Error opening HTML main file"))
        return false;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    const std::string heading = std::string(language) + " Language Internal Help";
    std::size_t i = 0;
    while (i < lines.size() && !contains(lines[i], heading)) ++i;
    if (i == lines.size()) i = 0;
    while (i < lines.size() && !contains(lines[i], "<UL>")) ++i;
    std::string link, fallback;
    bool have_link = false, have_fallback = false;
    const std::string tsub = std::string(topic) + " " + std::string(subtopic);
    std::string usub(subtopic);
    for (auto &c : usub) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string tsub_up = std::string(topic) + " " + usub;
    const std::string tend = std::string(topic) + "</A";
    for (++i; i < lines.size() && !have_link; ++i) {
        const std::string &l = lines[i];
        if (!subtopic.empty()) {
            if (contains(l, tsub) || contains(l, tsub_up)) {
                if (href_of(l, link)) have_link = true;
            } else if (!have_fallback && contains(l, tend)) {
                have_fallback = href_of(l, fallback);
            }
        } else if (contains(l, tend)) {
            have_link = href_of(l, link);
        }
    }
    if (!have_link && have_fallback) {
        link = fallback;
        have_link = true;
    }
    if (!have_link) {
        zib_message(seve.w, R, "No documentation for " + std::string(topic));
        return fall_back();
    }
    std::string browser;
    if (zib_getlog_ch("ZUN_BROWSER", browser) != 0) browser.clear();
    std::vector<std::string> args;
    std::string shown;
    bool wait = true;
    const bool cyg = root.rfind("/cygdrive/", 0) == 0;
    const std::string target = url_encode(root + link);
    if (browser == "NETSCAPE" || (browser == "FIREFOX" && !cyg)) {
        const std::string program = browser == "NETSCAPE" ? "netscape" : "firefox";
        const std::string url = "openURL(file://localhost/" + target + ")";
        args = {program, "-remote", url};
        shown = program + " -remote '" + url + "'";
    } else if ((browser == "FIREFOX" || browser == "IE") && cyg) {
        const std::string program =
            browser == "FIREFOX" ? "c:/progra~1/mozill~1/firefox.exe" : "c:/progra~1/intern~1/iexplore.exe";
        const std::string url = url_encode(cygdrive(root) + link);
        args = {program, url};
        shown = program + " " + url + " &";
        wait = false;
    } else {
        zib_message(seve.w, R, "Unrecognized or unsupported browser " + browser);
        return fall_back();
    }
    if (zun_spawn(args, wait) != 0) {
        zib_message(seve.w, R, shown + " FAILED");
        return fall_back();
    }
    return true;
}

void help_run_html(std::string_view topic, std::string_view subtopic, bool &) {
    std::string page;
    zib_parse_file(topic, "ZUN_TASK_HTML:", ".html", page);
    std::string target = page;
    if (!subtopic.empty()) target += "#" + std::string(subtopic);
    zun_spawn({"netscape", "-remote", "openURL(file://localhost/" + url_encode(target) + ")"}, true);
}

// ---- Dialog help -----------------------------------------------------------

namespace {
// The type word of the global variable of that name; false when none, or
// when the interpreter stays busy (the dialog help runs in the window thread
// and reads the dictionary only while the interpreter waits).
bool help_variable_type(std::string_view name, std::string &type) {
    if (name.empty()) return false;
    bool found = false;
    const bool read = zib_dictionary_read(
        [&] {
            bool error = false;
            zib_examine_strtype_byname(name, true, false, type, error);
            found = !error;
        },
        250);
    return read && found;
}

struct help_text {
    std::string &text;
    std::size_t capacity;
    void add(std::string_view line) {
        std::string l(line);
        l += '\r';
        const std::size_t room = capacity > text.size() ? capacity - text.size() : 0;
        text.append(l, 0, std::min(room, l.size()));
    }
    void append_varname(std::string_view name) {
        std::string type;
        if (help_variable_type(name, type))
            add("Variable " + std::string(name) + " (" + type + "):");
        else
            add("Variable " + std::string(name) + ":");
    }
};
}  // namespace

void help_button(std::string_view file, std::string_view variable, std::string &text, std::size_t capacity) {
    text.clear();
    help_text out{text, capacity};
    std::ifstream in{std::string(core_trim(file))};
    if (!in) {
        out.add("Help file is not yet available: " + std::string(core_trim(file)));
        return;
    }
    std::string line;
    const std::string_view var = core_trim(variable);
    if (var.empty()) {
        bool in_topic = false;
        while (std::getline(in, line)) {
            if (line.size() > 256) line.resize(256);
            const bool topic = !line.empty() && line[0] == '1';
            if (topic) {
                if (in_topic) break;
                in_topic = true;
                std::string_view n = line.size() > 2 ? std::string_view(line).substr(2) : std::string_view();
                while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
                out.add(std::string(core_trim(n)) + ":");
                continue;
            }
            if (!in_topic) continue;
            if (!line.empty() && line[0] == '2') {
                out.add("");
                out.append_varname(line.size() > 2 ? core_trim(std::string_view(line).substr(2)) : "");
            } else {
                out.add(core_trim(line));
            }
        }
        if (!in_topic) out.add("Help is not yet available");
        return;
    }
    out.append_varname(var);
    bool found = false;
    while (std::getline(in, line)) {
        if (line.size() > 256) line.resize(256);
        const bool sub = !line.empty() && line[0] == '2';
        const bool topic = !line.empty() && line[0] == '1';
        if (found) {
            if (sub || topic) break;
            out.add(core_trim(line));
        } else if (sub && line.size() > 2 && core_trim(std::string_view(line).substr(2)) == var) {
            found = true;
        }
    }
    if (!found) out.add("Help is not yet available");
}
