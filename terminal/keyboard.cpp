// The line editor, the keyboard thread and the pager.
#include "terminal/keyboard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <termios.h>
#include <unistd.h>

#include "system/interrupt.h"
#include "terminal/board.h"
#include "terminal/history.h"

namespace {

constexpr std::size_t line_max = 2047;

struct editor_state {
    std::mutex mutex; // the editor and the history: keyboard thread and redraw listener
    std::string cur_line;
    std::size_t cur_pos = 0;
    std::string prompt;
    int code = 0;
    std::string out; // screen output of one step, written at once
};
editor_state E;

// Terminal modes: read by the fault-signal handler, so kept plain.
struct termios orig_termio {};
struct termios rl_termio {};
volatile sig_atomic_t term_set = 0;
bool orig_known = false;

struct keyboard_thread_state {
    zib_posted_command s_command_line;
    bool yesisatty = false;
    std::atomic<bool> exit_loop{false};
    std::atomic<bool> running{false};
    std::atomic<bool> editing{false}; // inside the editor, not waiting for a prompt
    std::mutex done_mutex;
    std::condition_variable done;
};
keyboard_thread_state K;

void flush_out() {
    std::size_t at = 0;
    while (at < E.out.size()) {
        ssize_t w = write(STDERR_FILENO, E.out.data() + at, E.out.size() - at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        at += static_cast<std::size_t>(w);
    }
    E.out.clear();
}

void put(std::string_view s) { E.out += s; }
void put_n(char c, std::size_t n) { E.out.append(n, c); }

extern "C" void restore_terminal_on_fault() {
    if (term_set) tcsetattr(STDIN_FILENO, TCSANOW, &orig_termio);
}

void set_termio() {
    if (!isatty(STDIN_FILENO) || term_set) return;
    if (tcgetattr(STDIN_FILENO, &orig_termio) != 0) return;
    orig_known = true;
    rl_termio = orig_termio;
    rl_termio.c_iflag &= ~static_cast<tcflag_t>(BRKINT | PARMRK | INPCK | IXON | IXOFF);
    rl_termio.c_iflag |= IGNBRK | IGNPAR;
    rl_termio.c_oflag &= ~static_cast<tcflag_t>(ONOCR);
    const tcflag_t low = 0xFF;
    rl_termio.c_lflag = (rl_termio.c_lflag & ~low) | (rl_termio.c_lflag & (ISIG | XCASE)) | ISIG;
    rl_termio.c_cc[VMIN] = 1;
    rl_termio.c_cc[VTIME] = 0;
    rl_termio.c_cc[VSUSP] = 0;
    zib_set_fault_cleanup(restore_terminal_on_fault);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &rl_termio);
    term_set = 1;
}

void reset_termio() {
    if (!term_set) return;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &orig_termio);
    term_set = 0;
}

// A special character of the user's terminal settings; 0 when disabled or unknown.
int get_termio_char(int index) {
    if (!orig_known) return 0;
    cc_t c = orig_termio.c_cc[index];
    return c == _POSIX_VDISABLE ? 0 : c;
}

// ------------------------------------------------------------ screen routines

std::size_t max_pos() { return E.cur_line.size(); }

void fix_line() {
    std::string_view rest = std::string_view(E.cur_line).substr(E.cur_pos);
    put(rest);
    put(" ");
    put_n('\b', rest.size() + 1);
    qkbd_histo_reset();
}

void clear_eoline() {
    if (E.cur_pos >= max_pos()) return;
    std::size_t n = max_pos() - E.cur_pos;
    E.cur_line.resize(E.cur_pos);
    put_n(' ', n);
    put_n('\b', n);
}

void redraw_line() {
    put("\r");
    put(E.prompt);
    put(E.cur_line);
    put_n('\b', max_pos() - E.cur_pos);
}

// Erases the displayed line of the given cursor position and length.
void clear_line_shown(std::size_t pos, std::size_t length) {
    put_n('\b', pos);
    put_n(' ', length);
    put("\r");
    put(E.prompt);
    E.cur_line.clear();
    E.cur_pos = 0;
}

void clear_line() { clear_line_shown(E.cur_pos, max_pos()); }

void copy_line(std::string_view text) {
    E.cur_line = std::string(text.substr(0, std::min(text.size(), line_max)));
    put(E.cur_line);
    E.cur_pos = E.cur_line.size();
}

// The history replaced the line: clear what was shown, show the new line.
void redraw_full_line(std::size_t shown_pos, std::size_t shown_length) {
    std::string saved = E.cur_line.substr(0, std::min(E.cur_line.size(), line_max));
    clear_line_shown(shown_pos, shown_length);
    copy_line(saved);
    redraw_line();
}

void reset_kbd_line(std::string_view prompt, std::string_view line, int code) {
    E.prompt = std::string(prompt);
    E.code = code;
    if (code != 0) {
        // Clearing the shown line writes the prompt after a carriage return:
        // writing it before as well would show it twice in a transcript.
        clear_line();
        copy_line(line);
    } else {
        put(E.prompt);
    }
    if (code == 2) {
        qkbd_histo_disable();
        return;
    }
    if (code == 0) {
        E.cur_line.clear();
        E.cur_pos = 0;
    }
    qkbd_histo_enable();
}

void erase_back() {
    if (E.cur_pos == 0) return;
    --E.cur_pos;
    E.cur_line.erase(E.cur_pos, 1);
    put("\b");
    fix_line();
}

void delete_under() {
    if (E.cur_pos >= max_pos()) return;
    E.cur_line.erase(E.cur_pos, 1);
    fix_line();
}

void word_erase() {
    while (E.cur_pos > 0 && E.cur_line[E.cur_pos - 1] == ' ') {
        --E.cur_pos;
        put("\b");
    }
    while (E.cur_pos > 0 && E.cur_line[E.cur_pos - 1] != ' ') {
        --E.cur_pos;
        put("\b");
    }
    clear_eoline();
    E.cur_line.resize(E.cur_pos);
}

void reprint() {
    put("\n");
    redraw_line();
}

enum class outcome { go_on, accept, end_of_input, suspend };

outcome dispatch(int c) {
    if (c >= 0x20 && c < 0x7f) {
        if (max_pos() >= line_max) return outcome::go_on; // the line is full
        E.cur_line.insert(E.cur_pos, 1, static_cast<char>(c));
        put(std::string(1, static_cast<char>(c)));
        ++E.cur_pos;
        if (E.cur_pos < max_pos()) fix_line();
        qkbd_histo_reset();
        return outcome::go_on;
    }
    if (c != 0) {
        if (c == get_termio_char(VERASE)) {
            erase_back();
            return outcome::go_on;
        }
        if (c == get_termio_char(VEOF)) {
            if (max_pos() == 0) return outcome::end_of_input;
            if (c == 4) delete_under();
            return outcome::go_on;
        }
        if (c == get_termio_char(VKILL)) {
            clear_line();
            qkbd_histo_reset();
            return outcome::go_on;
        }
        if (c == get_termio_char(VWERASE)) {
            word_erase();
            return outcome::go_on;
        }
        if (c == get_termio_char(VREPRINT)) {
            reprint();
            return outcome::go_on;
        }
        if (c == get_termio_char(VSUSP)) return outcome::suspend;
    }
    switch (c) {
    case 1:
        put_n('\b', E.cur_pos);
        E.cur_pos = 0;
        break;
    case 2:
        if (E.cur_pos > 0) {
            --E.cur_pos;
            put("\b");
        }
        break;
    case 4:
        if (max_pos() == 0) return outcome::end_of_input;
        delete_under();
        break;
    case 5:
        put(std::string_view(E.cur_line).substr(E.cur_pos));
        E.cur_pos = max_pos();
        break;
    case 6:
        if (E.cur_pos < max_pos()) {
            put(std::string_view(E.cur_line).substr(E.cur_pos, 1));
            ++E.cur_pos;
        }
        break;
    case 8:
    case 127:
        erase_back();
        break;
    case 10:
    case 13:
        return outcome::accept;
    case 11:
        clear_eoline();
        break;
    case 12:
    case 18:
        reprint();
        break;
    case 14:
    case 16:
        if (E.code <= 1) {
            std::size_t pos = E.cur_pos, length = max_pos();
            if (c == 16)
                qkbd_histo_prev(E.cur_line);
            else
                qkbd_histo_next(E.cur_line);
            redraw_full_line(pos, length);
        }
        break;
    case 21:
        clear_line();
        qkbd_histo_reset();
        break;
    case 23:
        word_erase();
        break;
    default:
        break;
    }
    return outcome::go_on;
}

// One byte of standard input: the byte, or -1 at a lasting end of input
// (an interrupted read is repeated).
int read_key() {
    for (;;) {
        unsigned char c = 0;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

// Reads a key, turning Tab and the escape sequences into editor keys.
int next_key() {
    int c = read_key();
    if (c == '\t') return ' ';
    if (c != 27) return c;
    int c2 = read_key();
    if (c2 < 0) return -1;
    if (c2 == '[') {
        int c3 = read_key();
        switch (c3) {
        case 'A': return 16;
        case 'B': return 14;
        case 'C': return 6;
        case 'D': return 2;
        case -1: return -1;
        default: return 0;
        }
    }
    if (c2 == 'O') {
        int c3 = read_key();
        switch (c3) {
        case 'A': return 16;
        case 'B': return 14;
        case 'C':
        case 's': return 6;
        case 'D': return 2;
        case 'M': return 8;
        case 'S': return 21;
        case 'l': return 4;
        case -1: return -1;
        default: return 5;
        }
    }
    return 5;
}

int send_eof(std::string &line, int &code) {
    reset_termio();
    E.cur_line.clear();
    E.cur_pos = 0;
    code = 255;
    put(" \b\n");
    flush_out();
    line.clear();
    return 0;
}

void redraw_prompt(const zib_posted_command &record) {
    zun_trace("<trace: listener> redraw_prompt");
    if (!K.yesisatty) return;
    std::lock_guard lock(E.mutex);
    K.s_command_line = record;
    reset_kbd_line(record.prompt, record.line, record.code);
    flush_out();
}

void keyboard_on_exit() {
    zun_trace("<trace: listener> keyboard_on_exit");
    close_keyboard();
}

// Sets the record's line (when a text is given) and its length, without a
// trailing newline.
void set_command_line(zib_posted_command &record, const char *text) {
    if (text) std::snprintf(record.line, sizeof record.line, "%s", text);
    std::size_t n = std::strlen(record.line);
    if (n > 0 && record.line[n - 1] == '\n') record.line[--n] = '\0';
    record.length = static_cast<int64_t>(n);
    record.code = 0;
}

void keyboard_post_prompt(std::string_view text) {
    zib_posted_command record;
    zib_build_command_line(text, record);
    zib_post_prompt(record);
}

} // namespace

int kbd_line(std::string_view prompt, std::string &line, int &code) {
    std::fflush(stdout); // the program's output comes before the prompt
    {
        std::lock_guard lock(E.mutex);
        set_termio();
        reset_kbd_line(prompt, line, code);
        flush_out();
    }
    if (!isatty(STDIN_FILENO)) {
        std::lock_guard lock(E.mutex);
        return send_eof(line, code);
    }
    for (;;) {
        int c = next_key();
        std::lock_guard lock(E.mutex);
        if (c < 0) return send_eof(line, code); // the terminal is gone
        switch (dispatch(c)) {
        case outcome::go_on:
            flush_out();
            break;
        case outcome::end_of_input:
            return send_eof(line, code);
        case outcome::accept: {
            put("\n");
            flush_out();
            code = 0;
            qkbd_histo_push(E.cur_line);
            reset_termio();
            line = E.cur_line;
            E.cur_line.clear();
            E.cur_pos = 0;
            return static_cast<int>(line.size());
        }
        case outcome::suspend:
            flush_out();
            reset_termio();
            kill(0, SIGTSTP);
            code = 0;
            return 0;
        }
    }
}

int hlp_more() {
    static constexpr std::string_view text = "... Press RETURN for more ...";
    std::fflush(stdout);
    set_termio();
    ssize_t w = write(STDERR_FILENO, text.data(), text.size());
    int c = read_key();
    std::string erase = "\r" + std::string(text.size(), ' ') + "\r";
    w = write(STDERR_FILENO, erase.data(), erase.size());
    (void)w;
    reset_termio();
    return c >= 0x20 && c < 0x7f ? 1 : 0;
}

void close_keyboard() {
    if (isatty(STDIN_FILENO)) reset_termio();
}

int run_keyboard(std::string_view start_command) {
    if (zib_get_comm_id() != 0) return 0;
    K.running = true;
    zib_add_redraw_prompt_listener(redraw_prompt);
    zib_add_exit_listener(keyboard_on_exit);
    K.yesisatty = isatty(STDIN_FILENO) != 0;
    {
        std::lock_guard lock(E.mutex);
        qkbd_histo_load();
        qkbd_histo_push(start_command);
    }
    zib_posted_command &rec = K.s_command_line;
    for (;;) {
        if (zib_wait_prompt(rec, 500) != 0) zib_wait_prompt(rec, -1);
        if (K.exit_loop.exchange(false)) break;
        K.editing = true;
        if (K.yesisatty) {
            std::string line = rec.line;
            int code = rec.code;
            int n = kbd_line(rec.prompt, line, code);
            set_command_line(rec, line.c_str());
            rec.code = code;
            rec.length = n;
        } else {
            rec.prompt[0] = '\0';
            if (std::fgets(rec.line, static_cast<int>(line_max + 1), stdin)) {
                set_command_line(rec, nullptr);
            } else {
                rec.code = 255;
            }
        }
        K.editing = false;
        if (rec.code == 255) {
            // The line runs as a command at the main prompt; the code stays so
            // that a reader of data or of an answer sees the end of input.
            set_command_line(rec, "zib\\exit");
            rec.code = 255;
        }
        zib_post_command_from_prompt(rec);
    }
    {
        std::lock_guard lock(E.mutex);
        qkbd_histo_save();
    }
    {
        std::lock_guard lock(K.done_mutex);
        K.running = false;
    }
    K.done.notify_all();
    return 0;
}

void keyboard_exit_loop() {
    K.exit_loop = true;
    keyboard_post_prompt("");
    // The thread saves the history as it leaves: give it a moment, unless
    // it is inside the editor (the program then ends under it).
    if (K.editing) return;
    std::unique_lock lock(K.done_mutex);
    K.done.wait_for(lock, std::chrono::seconds(2), [] { return !K.running.load(); });
}
