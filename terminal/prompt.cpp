// Prompt reading, the idle time-out, the keyboard thread's start and the
// launch handlers.
#include "terminal/prompt.h"

#include <cstring>
#include <mutex>
#include <sys/time.h>

#include "system/message.h"
#include "terminal/board.h"
#include "terminal/keyboard.h"
#include "terminal/message.h"

namespace {

struct prompt_state {
    std::string command_line; // the start command, at most 2,047 characters
    int from = zib_from_keyboard;
    int timervalue = 0;
};
prompt_state P;

struct launch_handlers {
    std::mutex mutex;
    int (*keyboard)(std::string_view) = nullptr;
    std::string keyboard_data;
    int (*main_loop)(void *) = nullptr;
    int (*dialog)() = nullptr;
    void (*version)(std::string &) = nullptr;
    void (*menu_start)(std::string_view) = nullptr;
    void (*menu_kill)(pthread_t) = nullptr;
    void (*close_dialog)(void *) = nullptr;
    void *close_dialog_data = nullptr;
    bool menu_shown = false; // a menu window was launched and not killed since
};
launch_handlers L;

void arm_timer(int seconds) {
    itimerval t{};
    t.it_value.tv_sec = seconds;
    setitimer(ITIMER_REAL, &t, nullptr);
}

void *keyboard_entry(void *) {
    int (*routine)(std::string_view) = nullptr;
    std::string data;
    {
        std::lock_guard lock(L.mutex);
        routine = L.keyboard;
        data = L.keyboard_data;
    }
    if (routine) routine(data);
    return nullptr;
}

void *main_loop_entry(void *argument) {
    int (*routine)(void *) = nullptr;
    {
        std::lock_guard lock(L.mutex);
        routine = L.main_loop;
    }
    if (!routine) return reinterpret_cast<void *>(1);
    return reinterpret_cast<void *>(static_cast<intptr_t>(routine(argument)));
}

} // namespace

int read_linec(std::string &prompt, std::string &line, int &code, int any_source) {
    zib_posted_command record;
    zib_copy_c_text(record.prompt, sizeof record.prompt, prompt);
    zib_copy_c_text(record.line, sizeof record.line, code != 0 ? std::string_view(line) : std::string_view());
    record.length = static_cast<int64_t>(std::strlen(record.line));
    record.code = code;
    if (P.from == zib_from_keyboard || P.from == zib_from_sync)
        zib_post_prompt(record);
    else if (P.from != 2)
        zib_fire_redraw_prompt_event(record);
    if (P.timervalue != 0) arm_timer(P.timervalue);
    zib_posted_command answer;
    do {
        zib_wait_command(answer, P.from);
    } while (any_source == 0 && P.from != zib_from_keyboard);
    zib_suspend_prompt(P.from);
    if (P.timervalue != 0) arm_timer(1000000);
    prompt = answer.prompt;
    line = answer.line;
    code = answer.code;
    return static_cast<int>(answer.length);
}

void qprompt_set_command_line(std::string_view text) {
    P.command_line = std::string(text.substr(0, std::min<std::size_t>(text.size(), 2047)));
}

void prompt_loop(int &result) {
    set_keyboard_handler(run_keyboard, P.command_line);
    pthread_t t = launch_keyboard();
    if (t == pthread_t{}) result = -1;
}

int xzun_settimer(int seconds) {
    qgui_c_message(seve.d, "ZIB", "Timer value : %d seconds", seconds);
    P.timervalue = seconds < 0 ? 0 : seconds;
    return P.timervalue;
}

void xzun_gettimer(int &seconds) { seconds = P.timervalue; }

void call_dialog_version_handler(std::string &text, int &length) {
    text.clear();
    void (*version)(std::string &) = nullptr;
    {
        std::lock_guard lock(L.mutex);
        version = L.version;
    }
    if (version) version(text);
    length = static_cast<int>(text.size());
}

void set_keyboard_handler(int (*routine)(std::string_view), std::string_view data) {
    std::lock_guard lock(L.mutex);
    L.keyboard = routine;
    L.keyboard_data = std::string(data);
}

pthread_t launch_keyboard() { return zib_create_thread(keyboard_entry, nullptr); }

void set_orbu_main_loop_handler(int (*routine)(void *)) {
    std::lock_guard lock(L.mutex);
    L.main_loop = routine;
}

void launch_orbu_main_loop(void *argument) { zib_launch(main_loop_entry, argument); }

void set_dialog_handler(int (*dialog)(), void (*version)(std::string &text)) {
    std::lock_guard lock(L.mutex);
    L.dialog = dialog;
    L.version = version;
}

int launch_dialog() {
    int (*dialog)() = nullptr;
    {
        std::lock_guard lock(L.mutex);
        dialog = L.dialog;
    }
    return dialog && dialog() == 0 ? 1 : 0;
}

void set_menu_handlers(void (*start)(std::string_view file), void (*kill)(pthread_t menu)) {
    std::lock_guard lock(L.mutex);
    L.menu_start = start;
    L.menu_kill = kill;
}

void launch_menu(std::string_view file) {
    void (*start)(std::string_view) = nullptr;
    {
        std::lock_guard lock(L.mutex);
        start = L.menu_start;
    }
    if (!start) return;
    start(file);
    std::lock_guard lock(L.mutex);
    L.menu_shown = true;
}

void kill_menu() {
    void (*kill)(pthread_t) = nullptr;
    {
        std::lock_guard lock(L.mutex);
        if (!L.menu_shown) return;
        kill = L.menu_kill;
        L.menu_shown = false;
    }
    // The window lives in the GTK thread: the kill routine destroys it there.
    if (kill) kill(pthread_t{});
}

void set_close_dialog_handler(void (*routine)(void *), void *data) {
    std::lock_guard lock(L.mutex);
    L.close_dialog = routine;
    L.close_dialog_data = data;
}

void call_close_dialog_handler() {
    void (*routine)(void *) = nullptr;
    void *data = nullptr;
    {
        std::lock_guard lock(L.mutex);
        routine = L.close_dialog;
        data = L.close_dialog_data;
        L.close_dialog = nullptr;
        L.close_dialog_data = nullptr;
    }
    if (routine) routine(data);
}

void prompt_reset_for_tests() {
    P = prompt_state{};
    std::lock_guard lock(L.mutex);
    L.keyboard = nullptr;
    L.keyboard_data.clear();
    L.main_loop = nullptr;
    L.dialog = nullptr;
    L.version = nullptr;
    L.menu_start = nullptr;
    L.menu_kill = nullptr;
    L.close_dialog = nullptr;
    L.close_dialog_data = nullptr;
    L.menu_shown = false;
}
