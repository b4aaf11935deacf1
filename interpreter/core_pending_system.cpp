// PENDING: the smallest message writer, so that the interpreter links and
// reports before the system library's message system exists. Delete this
// file when system/message.cpp lands (the linker then reports the duplicates).
#include <cstdio>
#include <string>

#include "system/message.h"

namespace {
qmessage_count_hook pending_count = nullptr;
qmessage_name_hook pending_name = nullptr;
}

void qmessage_set_registry_hooks(qmessage_count_hook count, qmessage_name_hook name) {
    pending_count = count;
    pending_name = name;
}

void qmessage_write(int /*id*/, int kind, std::string_view routine, std::string_view text) {
    if (kind < 1 || kind > 9) kind = 9;
    if (kind >= 6 && kind <= 8) return;  // D, T, C are off on the screen by default
    std::string line;
    if (kind != 4) {
        std::string r(routine.substr(0, 32));
        for (char &c : r)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        std::string prefix = std::string(1, seve_levels[static_cast<std::size_t>(kind - 1)]) + "-" + r + ",";
        if (prefix.size() > 30) prefix.resize(30);
        line = prefix + "  ";
    }
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void zun_message(int kind, std::string_view routine, std::string_view text) { qmessage_write(0, kind, routine, text); }

namespace {
std::FILE *pending_mesfile = nullptr;
int pending_sys_id = 0;
}

void qsys_message(int kind, std::string_view routine, std::string_view text) {
    qmessage_write(pending_sys_id, kind, routine, text);
}
void qsys_message_set_id(int id) { pending_sys_id = id; }
void qmessage_quiet() {}
void qmessage_standard() {}
void qmessage_debug_swap() {}
void qmessage_parse_and_set(int, std::string_view, bool &error) {
    zun_message(seve.e, "MESSAGE", "qmessage_parse_and_set: not available in this build");
    error = true;
}
void qmessage_init(std::string_view file, bool &error) {
    if (pending_mesfile) std::fclose(pending_mesfile);
    pending_mesfile = std::fopen(std::string(file).c_str(), "w");
    if (!pending_mesfile) {
        std::fputs(("F-MESSAGE_INIT,  Error opening message file " + std::string(file) + "\n").c_str(), stdout);
        error = true;
    }
}
void qmessage_close(bool &error) {
    if (!pending_mesfile) return;
    if (std::fclose(pending_mesfile) != 0) error = true;
    pending_mesfile = nullptr;
}
