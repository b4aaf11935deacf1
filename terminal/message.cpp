// Message routines of the terminal layer.
#include "terminal/message.h"

#include <atomic>
#include <cstdarg>

#include "system/message.h"

namespace {
std::atomic<int> core_id{0};
std::atomic<int> gui_id{0};
std::atomic<int> orbu_id{0};
} // namespace

void qcore_c_message_set_id(int id) { core_id = id; }

void qcore_c_message(int kind, const char *routine, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    qmessage_c_write(core_id, kind, routine, format, args);
    va_end(args);
}

void qgui_c_message_set_id(int id) { gui_id = id; }

void qgui_c_message(int kind, const char *routine, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    qmessage_c_write(gui_id, kind, routine, format, args);
    va_end(args);
}

void orbu_c_message_set_id(int id) { orbu_id = id; }

void orbu_c_message(int kind, const char *routine, const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    qmessage_c_write(orbu_id, kind, routine, format, args);
    va_end(args);
}
