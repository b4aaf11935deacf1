#include "system/message.h"

#include "system/dates.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace {

constexpr int max_packages = 32;

struct qmessage_private {
    qmessage_rules message_rules[max_packages + 1];
    bool mes_gbl_rules = true;
    int meslun = 0;
    bool mes_log_date = false;
    bool mes_log_append = false;
    bool mes_use_debug = false;
    qmessage_count_hook count_hook = nullptr;
    qmessage_name_hook name_hook = nullptr;

    qmessage_private() {
        for (auto &r : message_rules) {
            for (int k = 1; k <= 9; ++k) {
                r.screen[k] = k <= 5 || k == 9;
                r.mesfile[k] = k <= 6 || k == 9;
            }
        }
    }
};

qmessage_private gbl_message_private;
qmessage_listener listener = nullptr;
int qsys_message_id = 0;
int qsys_c_message_id = 0;

// One message at a time, from any thread; the writer may call itself (the
// warning about an unknown kind), hence recursive.
std::recursive_mutex &writer_mutex() {
    static std::recursive_mutex m;
    return m;
}

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s) {
    std::string r(s);
    zib_upper(r);
    return r;
}

int package_count() {
    auto &g = gbl_message_private;
    if (!g.count_hook) return 0;
    return std::min(g.count_hook(), max_packages);
}

bool package_name(int id, std::string &name) {
    auto &g = gbl_message_private;
    if (id == 0) {
        name = "global";
        return true;
    }
    if (id < 0 || id > max_packages || !g.name_hook) return false;
    if (!g.name_hook(id, name)) return false;
    name = std::string(rtrim(name)).substr(0, 10);
    return true;
}

void screen_line(std::string_view line) {
    std::string out(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

std::string make_prefix(int kind, std::string_view routine_field) {
    std::string prefix;
    prefix += seve_levels[kind - 1];
    prefix += '-';
    prefix += rtrim(routine_field);
    prefix += ',';
    if (prefix.size() > 30) prefix.resize(30);
    return std::string(rtrim(prefix));
}

void file_line(std::string_view name, std::string_view prefix, std::string_view text) {
    auto &g = gbl_message_private;
    if (g.meslun == 0) return;
    std::string line;
    if (g.mes_log_date) {
        std::string dt;
        zib_date(dt);
        line += rtrim(dt);
    }
    line += ' ';
    std::string n(rtrim(name));
    if (n.size() < 7) n.resize(7, ' ');
    line += n;
    line += ": ";
    line += prefix;
    line += "  ";
    line += rtrim(text);
    zib_write_record(g.meslun, line);
}

bool valid_index(int index) { return index >= 0 && index <= max_packages; }

} // namespace

void qmessage_set_registry_hooks(qmessage_count_hook count, qmessage_name_hook name) {
    std::lock_guard lock(writer_mutex());
    gbl_message_private.count_hook = count;
    gbl_message_private.name_hook = name;
}

void qmessage_set_listener_for_tests(qmessage_listener l) {
    std::lock_guard lock(writer_mutex());
    listener = l;
}

bool qmessage_isoff(int rule_index, int kind) {
    if (!valid_index(rule_index) || kind < 1 || kind > 9) return true;
    const auto &r = gbl_message_private.message_rules[rule_index];
    return !r.screen[kind] && !r.mesfile[kind];
}

void qmessage_write(int id, int kind, std::string_view routine, std::string_view text) {
    std::lock_guard lock(writer_mutex());
    auto &g = gbl_message_private;
    if (listener) listener(id, kind, routine, text);
    if (kind < 1 || kind > 9) {
        qmessage_write(id, seve.w, "QMESSAGE", "Unknown message kind " + std::to_string(kind));
        kind = seve.u;
    }
    int index = g.mes_gbl_rules ? 0 : id;
    if (!valid_index(index)) index = 0;
    if (qmessage_isoff(index, kind)) return;
    std::string name;
    bool known = package_name(id, name);
    if (!known) {
        name = "global";
        index = 0;
    }
    std::string field;
    if (g.mes_gbl_rules && id != 0 && known) {
        field = name;
        field += '>';
        field += rtrim(routine);
    } else {
        field = rtrim(routine);
    }
    if (field.size() > 32) field.resize(32);
    field = upper(field);
    std::string prefix = make_prefix(kind, field);
    const auto &r = g.message_rules[index];
    if (r.screen[kind]) {
        if (kind == seve.r) {
            screen_line(rtrim(text));
        } else {
            std::string line = prefix;
            line += "  ";
            line += rtrim(text);
            screen_line(line);
        }
    }
    if (r.mesfile[kind]) file_line(name, prefix, text);
}

void qmessage_c_write(int id, int kind, const char *routine, const char *format, std::va_list args) {
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    qmessage_write(id, kind, routine ? routine : "", buffer);
}

void qmessage_write_in_mesfile(int id, int kind, std::string_view routine, std::string_view text) {
    std::lock_guard lock(writer_mutex());
    auto &g = gbl_message_private;
    if (kind < 1 || kind > 9) kind = seve.u;
    int index = g.mes_gbl_rules ? 0 : id;
    if (!valid_index(index)) index = 0;
    if (!g.message_rules[index].mesfile[kind]) return;
    std::string name;
    if (!package_name(id, name)) name = "global";
    std::string field(rtrim(routine));
    if (field.size() > 25) field.resize(25);
    field = upper(field);
    file_line(name, make_prefix(kind, field), text);
}

void zun_message(int kind, std::string_view routine, std::string_view text) {
    qmessage_write(0, kind, routine, text);
}

void qsys_message(int kind, std::string_view routine, std::string_view text) {
    qmessage_write(qsys_message_id, kind, routine, text);
}

void qsys_message_set_id(int id) {
    qsys_message_id = id;
    char text[32];
    std::snprintf(text, sizeof text, "Now use id #%3d", id);
    qsys_message(seve.d, "qsys_message_set_id", text);
}

void qsys_c_message(int kind, const char *routine, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    qmessage_c_write(qsys_c_message_id, kind, routine, format, args);
    va_end(args);
}

void qsys_c_message_set_id(int id) { qsys_c_message_id = id; }

void qmessage_parse_and_set(int id, std::string_view rule_text, bool &error) {
    auto &g = gbl_message_private;
    if (id < 0 || id > package_count()) {
        qsys_message(seve.e, "MESSAGE", "Unknown package id #" + std::to_string(id));
        error = true;
        return;
    }
    std::string rule = upper(rule_text.substr(0, std::min<size_t>(rule_text.size(), 16)));
    if (auto blank = rule.find(' '); blank != std::string::npos) rule.resize(blank);
    size_t pos = 0;
    bool to_screen = true, to_file = false;
    if (pos < rule.size() && (rule[pos] == 'S' || rule[pos] == 'L' || rule[pos] == 'A')) {
        to_screen = rule[pos] != 'L';
        to_file = rule[pos] != 'S';
        ++pos;
    }
    char op = '+';
    if (pos < rule.size() && (rule[pos] == '+' || rule[pos] == '-' || rule[pos] == '=')) op = rule[pos++];
    if (op == '=' && pos == rule.size()) {
        qsys_message(seve.e, "MESSAGE", "Erasing all flags with = operator is forbidden");
        qsys_message(seve.e, "MESSAGE", "Use - operator and explicitely remove them");
        error = true;
        return;
    }
    bool listed[10]{};
    for (; pos < rule.size(); ++pos) {
        auto k = seve_levels.find(rule[pos]);
        if (k == std::string_view::npos) {
            qsys_message(seve.e, "MESSAGE",
                         std::string("Malformed message filter rule near '") + rule[pos] + "'");
            error = true;
            return;
        }
        listed[k + 1] = true;
    }
    std::lock_guard lock(writer_mutex());
    auto &r = g.message_rules[id];
    for (bool *flags : {to_screen ? r.screen : nullptr, to_file ? r.mesfile : nullptr}) {
        if (!flags) continue;
        if (op == '=')
            for (int k = 1; k <= 9; ++k) flags[k] = false;
        for (int k = 1; k <= 9; ++k)
            if (listed[k]) flags[k] = op != '-';
    }
}

namespace {
// Runs an operation for ids 1 to the number of packages, stopping at the first error.
template <typename Operation> void for_each_package(Operation operation, bool &error) {
    int n = package_count();
    for (int id = 1; id <= n; ++id) {
        bool err = false;
        operation(id, err);
        if (err) {
            error = true;
            return;
        }
    }
}
} // namespace

void qmessage_parse_and_set_all(std::string_view rule, bool &error) {
    for_each_package([rule](int id, bool &err) { qmessage_parse_and_set(id, rule, err); }, error);
}

void qmessage_translate(std::string_view kind_text, int &kind, bool &error) {
    std::string first(kind_text.substr(0, 1));
    zib_upper(first);
    char c = first.empty() ? ' ' : first[0];
    auto k = seve_levels.find(c);
    if (c == ' ' || k == std::string_view::npos) {
        qsys_message(seve.e, "MESSAGE", "Unknown message kind '" + std::string(kind_text) + "'");
        error = true;
        return;
    }
    kind = static_cast<int>(k) + 1;
}

void qmessage_print_id(int id, int kind, bool &error) {
    auto &g = gbl_message_private;
    std::string name;
    if (id < 0 || id > package_count() || !package_name(id, name)) {
        error = true;
        return;
    }
    const auto &r = g.message_rules[id];
    std::string screen(9, '-'), file(9, '-');
    for (int k = 1; k <= 9; ++k) {
        if (r.screen[k]) screen[k - 1] = seve_levels[k - 1];
        if (r.mesfile[k]) file[k - 1] = seve_levels[k - 1];
    }
    bool active = (id == 0) == g.mes_gbl_rules;
    name.resize(10, ' ');
    std::string head = name + " ";
    std::string tail = std::string(" ") + (active ? "active  " : "inactive") + " filter: ";
    qsys_message(kind, "MESSAGE", head + "on-screen " + tail + screen);
    qsys_message(kind, "MESSAGE", head + "to-mesfile" + tail + file);
}

void qmessage_print_all(int kind, bool &error) {
    for_each_package([kind](int id, bool &err) { qmessage_print_id(id, kind, err); }, error);
}

void qmessage_print_active(int kind, bool &error) {
    if (gbl_message_private.mes_gbl_rules)
        qmessage_print_id(0, kind, error);
    else
        qmessage_print_all(kind, error);
}

void qmessage_print(std::string_view package, bool &error) {
    std::string wanted = upper(rtrim(package));
    int n = package_count();
    for (int id = 0; id <= n; ++id) {
        std::string name;
        if (package_name(id, name) && upper(name) == wanted) {
            qmessage_print_id(id, seve.i, error);
            return;
        }
    }
    qsys_message(seve.e, "PACK", "Unknown package name '" + std::string(package) + "'");
    error = true;
}

void qmessage_gbl_filters_on(std::string_view rule) {
    if (!rtrim(rule).empty()) {
        bool err = false;
        qmessage_parse_and_set(0, rule, err);
    }
    gbl_message_private.mes_gbl_rules = true;
}

void qmessage_gbl_filters_off() { gbl_message_private.mes_gbl_rules = false; }
void qmessage_quiet() { qmessage_gbl_filters_on("s=fe"); }
void qmessage_verbose() { qmessage_gbl_filters_on("a=FEWRIDTCU"); }
void qmessage_standard() { qmessage_gbl_filters_off(); }

void qmessage_debug_swap() {
    auto &g = gbl_message_private;
    g.mes_use_debug = !g.mes_use_debug;
    if (g.mes_use_debug) {
        qsys_message(seve.r, "MESSAGE", "Turning ON messages debug mode");
        qmessage_verbose();
    } else {
        qsys_message(seve.r, "MESSAGE", "Turning OFF messages debug mode");
        qmessage_standard();
    }
}

void qmessage_use_gbl_rules(bool on) {
    auto &g = gbl_message_private;
    if (on && !g.mes_gbl_rules) qsys_message(seve.d, "QMESSAGE", "Turned ON global filtering rules");
    if (!on && g.mes_gbl_rules) qsys_message(seve.d, "QMESSAGE", "Turned OFF global filtering rules");
    g.mes_gbl_rules = on;
}

void qmessage_log_date(bool on) {
    auto &g = gbl_message_private;
    if (on && !g.mes_log_date)
        qsys_message(seve.d, "QMESSAGE", "Turned ON printing date-time in logfile");
    if (!on && g.mes_log_date)
        qsys_message(seve.d, "QMESSAGE", "Turned OFF printing date-time in logfile");
    g.mes_log_date = on;
}

void qmessage_log_append(bool on) { gbl_message_private.mes_log_append = on; }

bool qmessage_gbl_rules_in_force() { return gbl_message_private.mes_gbl_rules; }
bool qmessage_log_date_on() { return gbl_message_private.mes_log_date; }
int qmessage_mesfile_unit() { return gbl_message_private.meslun; }

void qmessage_open(std::string_view file, bool &error) {
    auto &g = gbl_message_private;
    if (g.meslun != 0) {
        screen_line("F-MESSAGE_INIT,  Message file is already opened");
        error = true;
        return;
    }
    std::string name;
    zib_parse_file(file, "ZUN_LOG:", ".mes", name);
    int lun = 0;
    if (zib_getlun(lun) != 1) {
        screen_line("F-MESSAGE_INIT,  Error getting LUN for " + std::string(rtrim(file)));
        error = true;
        return;
    }
    bool append = g.mes_log_append && zun_inquire(name) == 0;
    int ios = zib_open(lun, name, append ? "APPEND" : "NEW", false);
    if (ios != 0) {
        screen_line("F-MESSAGE_INIT,  Error opening message file " + std::string(rtrim(file)));
        putios("F-MESSAGE_INIT,  ", ios);
        zun_frelun(lun);
        error = true;
        return;
    }
    std::lock_guard lock(writer_mutex());
    g.meslun = lun;
}

void qmessage_close(bool &error) {
    auto &g = gbl_message_private;
    if (g.meslun == 0) return;
    qsys_message(seve.t, "MESSAGE_CLOSE", "Closing message file. Bye.");
    std::unique_lock lock(writer_mutex());
    if (zib_close(g.meslun) != 0) {
        screen_line("E-MESSAGE_CLOSE,  Error closing message file");
        error = true;
        return;
    }
    if (zun_frelun(g.meslun) != 1) {
        screen_line("E-MESSAGE_CLOSE,  Error freeing LUN for message file");
        error = true;
        return;
    }
    g.meslun = 0;
    lock.unlock();
    qsys_message(seve.d, "MESSAGE_CLOSE", "Successfully closed message file");
}

void qmessage_init(std::string_view file, bool &error) {
    auto &g = gbl_message_private;
    if (g.meslun != 0) {
        qsys_message(seve.w, "QMESSAGE>INIT",
                     "Closing and reopening message file under name " + std::string(rtrim(file)));
        bool err = false;
        qmessage_close(err);
        if (err) {
            error = true;
            return;
        }
    }
    bool err = false;
    qmessage_open(file, err);
    if (err) {
        error = true;
        return;
    }
    std::string release;
    zun_release(release);
    std::lock_guard lock(writer_mutex());
    zib_write_record(g.meslun, rtrim(release));
}

void qmessage_flush(bool &) {
    std::lock_guard lock(writer_mutex());
    if (gbl_message_private.meslun != 0) zib_flush(gbl_message_private.meslun);
}

void zunout(std::string_view text) {
    std::lock_guard lock(writer_mutex());
    screen_line(rtrim(text));
}

void qmessage_reset_for_tests() {
    std::lock_guard lock(writer_mutex());
    auto hooks_count = gbl_message_private.count_hook;
    auto hooks_name = gbl_message_private.name_hook;
    gbl_message_private = qmessage_private{};
    gbl_message_private.count_hook = hooks_count;
    gbl_message_private.name_hook = hooks_name;
    qsys_message_id = 0;
    qsys_c_message_id = 0;
}
