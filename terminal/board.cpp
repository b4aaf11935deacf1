// The command board, its listeners and semaphores, threads, the process's
// signal handling and the exit hook.
#include "terminal/board.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <new>
#include <semaphore.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "system/interrupt.h"
#include "system/message.h"
#include "terminal/message.h"

namespace {

enum sem_index {
    listener_lock,
    prompt_posted,
    command_done,
    interpreter_ready,
    command_posted,
    widget_board_lock,
    widget_created,
    event_stack_lock,
    sem_count
};
constexpr unsigned sem_initial[sem_count] = {1, 0, 0, 0, 0, 1, 0, 1};

struct zib_listener {
    pthread_t thread{};
    int32_t kind = 0;
    void (*routine)() = nullptr; // the kind's routine type, stored type-erased
    int64_t data = 0;
};

struct zib_comm_board {
    pthread_t master{};
    sem_t sems[sem_count];
    zib_posted_command current;
    int32_t from = -1;
    std::vector<zib_listener> listeners;
};

zib_comm_board board;
std::atomic<int> board_id{-1};
bool board_opened = false;     // handlers and exit hook installed
std::atomic<bool> exit_done{false};
int child_wait_limit_ms = 3000;
void (*fault_cleanup)() = nullptr;

int thread_number() { return static_cast<int>(syscall(SYS_gettid)); }

bool have_board() { return board_id.load() == 0; }

void sem_create(sem_t &s, unsigned value) {
    if (sem_init(&s, 1, value) != 0) zib_perror("sem_init");
}

// Waits, resuming after interruptions; a failure of another kind returns.
void sem_wait_resumed(sem_t &s) {
    if (!have_board()) return;
    while (sem_wait(&s) != 0) {
        if (errno != EINTR) return;
    }
}

void sem_post_checked(sem_t &s) {
    if (!have_board()) return;
    if (sem_post(&s) != 0) zib_perror("sem_post");
}

// ---------------------------------------------------------------- signals

sigset_t async_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGALRM, SIGHUP, SIGTERM, SIGPIPE, SIGQUIT, SIGIO}) sigaddset(&set, s);
    return set;
}

pthread_t signal_thread{};
std::atomic<bool> signal_thread_running{false};

// Handler of the asynchronous signals in any thread that does not block
// them: hands the signal to the signal thread, which waits for it.
extern "C" void forward_signal(int signal_number) {
    int saved = errno;
    if (signal_thread_running.load()) pthread_kill(signal_thread, signal_number);
    errno = saved;
}

void *signal_thread_body(void *) {
    sigset_t set = async_signals();
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0) continue;
        if (sig == SIGALRM) {
            zib_post_exit(sig);
            continue;
        }
        zun_trace("<trace: signal> zib_signal_handler on %d", sig);
        if (sig != SIGTERM) qcore_c_message(seve.f, "ZIB", "%s", strsignal(sig));
        zib_do_exit(1);
    }
    return nullptr;
}

// Fault signals: prepared texts written with write(2), the terminal
// restored, the children signalled, then _exit(1).
constexpr int fault_signals[] = {SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
struct fault_text {
    int signal_number = 0;
    char text[128] = {};
    std::size_t length = 0;
};
fault_text fault_texts[std::size(fault_signals)];

extern "C" void fault_handler(int signal_number) {
    for (const auto &f : fault_texts) {
        if (f.signal_number == signal_number) {
            ssize_t w = write(STDOUT_FILENO, f.text, f.length);
            (void)w;
        }
    }
    if (fault_cleanup) fault_cleanup();
    if (getpgrp() == getpid()) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGTERM, &ignore, nullptr);
        kill(0, SIGTERM);
    }
    _exit(1);
}

void install_signals() {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTTOU, &sa, nullptr);

    std::size_t k = 0;
    for (int s : fault_signals) {
        auto &f = fault_texts[k++];
        f.signal_number = s;
        std::snprintf(f.text, sizeof f.text, "F-ZIB,  %s\n", strsignal(s));
        f.length = std::strlen(f.text);
        struct sigaction fa {};
        fa.sa_handler = fault_handler;
        sigemptyset(&fa.sa_mask);
        fa.sa_flags = SA_RESETHAND;
        sigaction(s, &fa, nullptr);
    }

    // The signal thread waits for the asynchronous signals; it blocks them
    // from its start (the mask is inherited), the others forward them to it.
    sigset_t set = async_signals(), old;
    pthread_sigmask(SIG_BLOCK, &set, &old);
    int rc = pthread_create(&signal_thread, nullptr, signal_thread_body, nullptr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (rc != 0) {
        errno = rc;
        zib_perror("pthread_create");
    }
    pthread_detach(signal_thread);
    signal_thread_running = true;
    struct sigaction fw {};
    fw.sa_handler = forward_signal;
    sigemptyset(&fw.sa_mask);
    fw.sa_flags = SA_RESTART;
    for (int s : {SIGALRM, SIGHUP, SIGTERM, SIGPIPE, SIGQUIT, SIGIO}) sigaction(s, &fw, nullptr);
}

extern "C" void exit_hook() { zib_on_exit(); }

// ---------------------------------------------------------------- children

std::vector<pid_t> own_children() {
    std::vector<pid_t> pids;
    DIR *d = opendir("/proc/self/task");
    if (!d) return pids;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/children");
        long pid;
        while (in >> pid) pids.push_back(static_cast<pid_t>(pid));
    }
    closedir(d);
    return pids;
}

// Ends the program's children: the whole process group when this process
// leads it, otherwise only its own children; waits for them up to the time
// limit, then kills those left.
void kill_all_child_processes() {
    zun_trace("<trace: enter> zib_kill_all_child_processes");
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTERM, &ignore, nullptr);
    if (getpgrp() == getpid()) {
        kill(0, SIGTERM);
    } else {
        for (pid_t p : own_children()) kill(p, SIGTERM);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(child_wait_limit_ms);
    bool killed = false;
    for (;;) {
        pid_t r = waitpid(-1, nullptr, WNOHANG);
        if (r > 0) continue;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) break; // no child left
        if (std::chrono::steady_clock::now() >= deadline) {
            if (killed) break;
            for (pid_t p : own_children()) kill(p, SIGKILL);
            killed = true;
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    zun_trace("<trace: leave> zib_kill_all_child_processes");
}

void destroy_comm_board() {
    zun_trace("<trace: enter> zib_destroy_comm_board");
    kill_all_child_processes();
    // The semaphores stay in place: other threads may still wait on them
    // while the process ends, and destroying a semaphore with waiters is
    // undefined.
    board_id = -1;
    zun_trace("<trace: leave> zib_destroy_comm_board");
}

void record_listener(int kind, void (*routine)(), int64_t data) {
    pthread_t self = pthread_self();
    zun_trace("<trace> zib_record_listener %d with %d", zib_get_task_id(self), kind);
    if (!have_board()) return;
    sem_wait_resumed(board.sems[listener_lock]);
    bool known = std::any_of(board.listeners.begin(), board.listeners.end(), [&](const zib_listener &l) {
        return pthread_equal(l.thread, self) && l.kind == kind && l.routine == routine && l.data == data;
    });
    if (!known) {
        try {
            board.listeners.push_back({self, kind, routine, data});
        } catch (const std::bad_alloc &) {
            // the listener is not recorded
        }
    }
    sem_post_checked(board.sems[listener_lock]);
}

const xzun_widget *modified_definition = nullptr;
int modified_index = 0;

struct thread_start {
    void *(*routine)(void *);
    void *data;
};

void thread_ending(void *) { zun_trace("<trace: thread> ending"); }

void *thread_entry(void *arg) {
    thread_start start = *static_cast<thread_start *>(arg);
    delete static_cast<thread_start *>(arg);
    zun_trace("<trace: thread> starting");
    void *result = nullptr;
    pthread_cleanup_push(thread_ending, nullptr);
    result = start.routine(start.data);
    pthread_cleanup_pop(1);
    return result;
}

} // namespace

// ---------------------------------------------------------------- records

void zib_copy_c_text(char *out, std::size_t size, std::string_view text) {
    std::size_t n = std::min(text.size(), size - 1);
    if (n > 0) std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void zib_build_command_line(std::string_view text, zib_posted_command &record) {
    zib_copy_c_text(record.line, sizeof record.line, text);
    record.length = static_cast<int64_t>(text.size());
    record.prompt[0] = '\0';
    record.code = 0;
}

// ---------------------------------------------------------------- lifecycle

void zib_create_comm_board() {
    zun_trace_activate(nullptr);
    if (board_id.load() != -1) return;
    board_id = 0;
    zib_open_comm_board(0);
    board.master = pthread_self();
    for (int i = 0; i < sem_count; ++i) sem_create(board.sems[i], sem_initial[i]);
    zib_build_command_line("", board.current);
    board.from = -1;
    board.listeners.clear();
    exit_done = false;
}

int zib_open_comm_board(int) {
    if (!board_opened) {
        board_opened = true;
        std::atexit(exit_hook);
        install_signals();
    }
    return 0;
}

int zib_get_comm_id() { return board_id.load(); }

int zib_on_exit() {
    zun_trace("<trace: zib_on_exit>");
    if (!exit_done.exchange(true)) {
        if (have_board()) {
            zib_fire_exit_event();
            destroy_comm_board();
        }
        zun_trace("<trace: exit>");
        zun_trace_close();
    }
    return 0;
}

void zib_do_exit(int status) {
    zun_trace("<trace: zib_do_exit> %d", status);
    std::exit(status);
}

void zib_set_fault_cleanup(void (*routine)()) { fault_cleanup = routine; }

void zib_set_child_wait_limit(int milliseconds) { child_wait_limit_ms = std::max(0, milliseconds); }

void zib_comm_board_reset_for_tests() {
    if (have_board()) {
        for (auto &s : board.sems) sem_destroy(&s);
    }
    board.listeners.clear();
    board_id = -1;
    exit_done = false;
    // A forked child has no signal thread: let the next board install its own.
    board_opened = false;
    signal_thread_running = false;
}

// ---------------------------------------------------------------- commands

int zib_post_command_from(zib_posted_command &record, int from) {
    if (!have_board()) return 0;
    zun_trace("<trace: enter> zib_post_command");
    if (from == zib_from_keyboard) {
        sem_wait_resumed(board.sems[interpreter_ready]);
    } else if (sem_trywait(&board.sems[interpreter_ready]) != 0) {
        zun_trace("<trace: leave> zib_post_command");
        return -1;
    }
    std::memcpy(record.prompt, board.current.prompt, sizeof record.prompt);
    record.line[sizeof record.line - 1] = '\0';
    board.current = record;
    board.from = from;
    zun_trace("<command: send> \"%s%s\"", record.prompt, record.line);
    sem_post_checked(board.sems[command_posted]);
    if (from == zib_from_sync) sem_wait_resumed(board.sems[command_done]);
    zun_trace("<trace: leave> zib_post_command");
    return 0;
}

int zib_post_command(zib_posted_command &record) { return zib_post_command_from(record, zib_from_gui); }

int zib_post_command_text_from(std::string_view text, int from) {
    zib_posted_command record;
    zib_build_command_line(text, record);
    return zib_post_command_from(record, from);
}

int zib_post_command_text(std::string_view text) { return zib_post_command_text_from(text, zib_from_gui); }

int zib_post_command_va(const char *format, ...) {
    char text[2048];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return zib_post_command_text_from(text, zib_from_gui);
}

int zib_post_command_from_prompt(zib_posted_command &record) {
    return zib_post_command_from(record, zib_from_keyboard);
}

int zib_post_exit(int signal_number) {
    zun_trace("<trace: signal> zib_post_exit on %d", signal_number);
    return zib_post_command_text_from("exit", zib_from_gui);
}

void zib_wait_command(zib_posted_command &record, int &from) {
    zun_trace("<trace: enter> zib_wait_command");
    if (!have_board()) {
        zib_build_command_line("", record);
        from = zib_from_keyboard;
        return;
    }
    sem_post_checked(board.sems[interpreter_ready]);
    sem_wait_resumed(board.sems[command_posted]);
    record = board.current;
    from = board.from;
    zun_trace("<command: receive> \"%s%s\"", record.prompt, record.line);
    zun_trace("<trace: leave> zib_wait_command");
}

bool zib_interpreter_waiting() {
    if (!have_board()) return false;
    int value = 0;
    return sem_getvalue(&board.sems[interpreter_ready], &value) == 0 && value > 0;
}

// ---------------------------------------------------------------- prompts

void zib_post_prompt(const zib_posted_command &record) {
    if (!have_board()) return;
    if (board.from == zib_from_sync) {
        sem_post_checked(board.sems[command_done]);
        return;
    }
    zun_trace("<trace> zib_post_prompt");
    board.current = record;
    board.current.prompt[sizeof board.current.prompt - 1] = '\0';
    board.current.line[sizeof board.current.line - 1] = '\0';
    sem_post_checked(board.sems[prompt_posted]);
}

int zib_wait_prompt(zib_posted_command &record, int milliseconds) {
    if (!have_board()) return 0;
    zun_trace("<trace: enter> zib_wait_prompt");
    if (milliseconds < 0) {
        sem_wait_resumed(board.sems[prompt_posted]);
    } else {
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += milliseconds / 1000;
        deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
        while (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        if (sem_timedwait(&board.sems[prompt_posted], &deadline) != 0) {
            if (errno != ETIMEDOUT && errno != EINTR) zib_perror("sem_timedwait");
            zun_trace("<trace: leave> zib_wait_prompt");
            return -1;
        }
    }
    record = board.current;
    zun_trace("<trace: leave> zib_wait_prompt");
    return 0;
}

void zib_fire_redraw_prompt_event(const zib_posted_command &record) {
    if (!have_board()) return;
    board.current = record;
    zib_trigger_listeners(2);
}

void zib_suspend_prompt(int from) {
    if (from != 1 && from != 2 && from != 4) {
        ssize_t w = write(STDERR_FILENO, "\n", 1);
        (void)w;
    }
}

// ---------------------------------------------------------------- listeners

void zib_add_modified_variable_listener(zib_modified_variable_routine routine, int64_t data) {
    record_listener(1, reinterpret_cast<void (*)()>(routine), data);
}

void zib_add_redraw_prompt_listener(zib_redraw_prompt_routine routine) {
    record_listener(2, reinterpret_cast<void (*)()>(routine), 0);
}

void zib_add_exit_listener(zib_exit_routine routine) { record_listener(3, routine, 0); }

void zib_fire_exit_event() { zib_trigger_listeners(3); }

void zib_fire_modified_variable_event(int index, const xzun_widget *definition) {
    if (!have_board()) return;
    sem_wait_resumed(board.sems[widget_board_lock]);
    modified_index = index;
    modified_definition = definition;
    zib_trigger_listeners(1);
    sem_post_checked(board.sems[widget_board_lock]);
}

void zib_trigger_listeners(int kind) {
    if (!have_board()) return;
    sem_wait_resumed(board.sems[listener_lock]);
    for (const auto &l : board.listeners) {
        if (l.kind != kind) continue;
        int id = zib_get_task_id(l.thread);
        zun_trace("<trace: enter> zib_trigger_listener %d with %d", id, kind);
        switch (kind) {
        case 1:
            zun_trace("<trace> zib_on_modified_variable");
            reinterpret_cast<zib_modified_variable_routine>(l.routine)(modified_index, modified_definition, l.data);
            break;
        case 2:
            zun_trace("<trace> zib_on_redraw_prompt");
            reinterpret_cast<zib_redraw_prompt_routine>(l.routine)(board.current);
            break;
        case 3:
            zun_trace("<trace> zib_on_exit_event");
            l.routine();
            break;
        default:
            break;
        }
        zun_trace("<trace: leave> zib_trigger_listener %d with %d", id, kind);
    }
    sem_post_checked(board.sems[listener_lock]);
}

int zib_listener_count() { return static_cast<int>(board.listeners.size()); }

// ---------------------------------------------------------------- semaphores

void zib_post_widget_created() { sem_post_checked(board.sems[widget_created]); }
void zib_wait_widget_created() { sem_wait_resumed(board.sems[widget_created]); }
void zib_lock_widget_board() { sem_wait_resumed(board.sems[widget_board_lock]); }
void zib_unlock_widget_board() { sem_post_checked(board.sems[widget_board_lock]); }
void zib_open_event_stack() { sem_wait_resumed(board.sems[event_stack_lock]); }
void zib_close_event_stack() { sem_post_checked(board.sems[event_stack_lock]); }

// ---------------------------------------------------------------- threads

pthread_t zib_create_thread(void *(*routine)(void *), void *data) {
    zun_trace("<trace: thread> creation");
    thread_start *start = new (std::nothrow) thread_start{routine, data};
    if (!start) {
        errno = ENOMEM;
        zib_perror("pthread_create");
    }
    pthread_t handle{};
    int rc = pthread_create(&handle, nullptr, thread_entry, start);
    if (rc != 0) {
        delete start;
        errno = rc;
        zib_perror("pthread_create");
    }
    zun_trace("<trace: thread> thread %d created", zib_get_task_id(handle));
    return handle;
}

pthread_t zib_launch(void *(*routine)(void *), void *data) { return zib_create_thread(routine, data); }

int zib_terminate(pthread_t thread) {
    zun_trace("<trace: zib_terminate>");
    return zib_terminate_thread(thread);
}

int zib_terminate_thread(pthread_t thread) {
    int rc = pthread_cancel(thread);
    if (rc != 0) {
        errno = rc;
        zib_perror("pthread_cancel");
    }
    pthread_join(thread, nullptr);
    return 0;
}

pthread_t zib_get_current_task() { return pthread_self(); }
pthread_t zib_get_master_task() { return have_board() ? board.master : pthread_t{}; }
int zib_get_task_id(pthread_t handle) {
    return static_cast<int>(static_cast<uint32_t>(handle));
}
int zib_get_current_task_id() { return zib_get_task_id(zib_get_current_task()); }
int zib_get_master_task_id() { return zib_get_task_id(zib_get_master_task()); }

// ---------------------------------------------------------------- errors

void zib_perror(const char *name) {
    int e = errno;
    const char *text = e ? std::strerror(e) : "unknown error";
    zun_trace("<error> %s: %s (%d)", name, text, e);
    errno = 0;
    qcore_c_message(seve.f, name, "pid %d: %s", thread_number(), text);
    std::exit(1);
}
