#pragma once
// The command board: the one place where the interpreter, the keyboard
// thread and the graphical interface hand each other prompts and command
// lines; its listeners, semaphores, threads, signal handling and exit hook.
#include <cstddef>
#include <cstdint>
#include <pthread.h>
#include <string_view>

// One command line or one prompt.
struct zib_posted_command {
    char prompt[64] = {};
    char line[2048] = {};
    int32_t code = 0;
    int64_t length = 0;
};

// Sources of a posted command.
inline constexpr int zib_from_gui = 0;
inline constexpr int zib_from_keyboard = 1;
inline constexpr int zib_from_sync = 4;

struct xzun_widget; // a dialog widget's definition (dialog layer)

using zib_modified_variable_routine = void (*)(int index, const xzun_widget *definition, int64_t data);
using zib_redraw_prompt_routine = void (*)(const zib_posted_command &record);
using zib_exit_routine = void (*)();

// Copies a text into a NUL-terminated buffer of size characters, cut to size - 1.
void zib_copy_c_text(char *out, std::size_t size, std::string_view text);

// Fills a record from a text: prompt empty, code 0, length the text's
// length; the line keeps at most 2,047 characters and is always terminated.
void zib_build_command_line(std::string_view text, zib_posted_command &record);

// Board lifecycle.
void zib_create_comm_board();
int zib_open_comm_board(int id);
int zib_get_comm_id();
int zib_on_exit();
[[noreturn]] void zib_do_exit(int status);

// Commands.
int zib_post_command_from(zib_posted_command &record, int from);
int zib_post_command(zib_posted_command &record);
int zib_post_command_text_from(std::string_view text, int from);
int zib_post_command_text(std::string_view text);
int zib_post_command_va(const char *format, ...) __attribute__((format(printf, 1, 2)));
int zib_post_command_from_prompt(zib_posted_command &record);
int zib_post_exit(int signal_number);
void zib_wait_command(zib_posted_command &record, int &from);
// Whether the interpreter waits in zib_wait_command, so that a window's
// post is taken (a window posts only then).
bool zib_interpreter_waiting();

// Prompts.
void zib_post_prompt(const zib_posted_command &record);
int zib_wait_prompt(zib_posted_command &record, int milliseconds);
void zib_fire_redraw_prompt_event(const zib_posted_command &record);
void zib_suspend_prompt(int from);

// Listeners. The table grows as needed; an identical entry (same thread,
// kind, routine and data) is recorded once.
void zib_add_modified_variable_listener(zib_modified_variable_routine routine, int64_t data);
void zib_add_redraw_prompt_listener(zib_redraw_prompt_routine routine);
void zib_add_exit_listener(zib_exit_routine routine);
void zib_fire_exit_event();
void zib_fire_modified_variable_event(int index, const xzun_widget *definition);
void zib_trigger_listeners(int kind);
int zib_listener_count();

// Hand-shake and lock semaphores used by the window side.
void zib_post_widget_created();
void zib_wait_widget_created();
void zib_lock_widget_board();   // the widget board's lock (terminal/widget_board.h)
void zib_unlock_widget_board();
void zib_open_event_stack();
void zib_close_event_stack();

// Threads.
pthread_t zib_create_thread(void *(*routine)(void *), void *data);
pthread_t zib_launch(void *(*routine)(void *), void *data);
int zib_terminate(pthread_t thread);
int zib_terminate_thread(pthread_t thread);
pthread_t zib_get_current_task();
pthread_t zib_get_master_task();
int zib_get_task_id(pthread_t handle);
int zib_get_current_task_id();
int zib_get_master_task_id();

// A failing system call: fatal "pid %d: %s", then the process ends with status 1.
[[noreturn]] void zib_perror(const char *name);

// A routine the fault-signal handler calls before the process ends: it must
// be async-signal-safe (the keyboard restores the terminal with it).
void zib_set_fault_cleanup(void (*routine)());

// Time limit of the exit hook's wait for the program's children, in
// milliseconds, after which the remaining ones are killed.
void zib_set_child_wait_limit(int milliseconds);

// Destroys the board without running the exit hook's child handling, so a
// test can create a fresh one.
void zib_comm_board_reset_for_tests();
