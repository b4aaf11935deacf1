// Dialogs and detached menus: the interpreter's widget list and its
// hand-over, the answers, the menu description file, and the
// toolkit-independent half of the dialog window (window thread).
#include "terminal/dialog.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/interrupt.h"
#include "system/lun.h"
#include "system/logname.h"
#include "system/message.h"
#include "terminal/board.h"
#include "terminal/message.h"
#include "terminal/prompt.h"
#include "terminal/widget_board.h"

namespace {

// ---------------------------------------------------------------- interpreter side

struct interpreter_side {
    xzun_widget widgets[xzun_max_widgets];
    int count = 0; // position after the last entry
    std::string title;
    std::string help;
    int pending_group = 0;
    int state = 0; // 0 no dialog shown, else the result of launch_dialog
    xzun_help_routine help_routine = nullptr;
    std::string menu;      // the menu description being written
    bool menu_open = false;
    std::string second;    // second header text of the menu
    int waiting = -1;      // GUI\WAIT: -1 not checked yet, 0 off, 1 on
};
interpreter_side I;

// ---------------------------------------------------------------- window-thread side

struct window_side {
    xzun_widget widgets[xzun_max_widgets];
    int count = 0;
    int toolbar = 0;
    bool update[xzun_max_widgets] = {};
    widget_info *infos[xzun_max_widgets] = {};
    bool propagating = false;
};
window_side G;

std::string_view trim_right(std::string_view t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
    return t;
}

// A text field of a definition, up to its NUL.
std::string_view field_text(const char *field, std::size_t size) { return {field, strnlen(field, size)}; }

// The text held by a variable of length characters, up to a NUL, without
// trailing blanks.
std::string_view variable_text(const char *address, int length) {
    if (!address || length <= 0) return {};
    return trim_right({address, strnlen(address, static_cast<std::size_t>(length))});
}

void clear(xzun_widget &w) { std::memset(static_cast<void *>(&w), 0, sizeof w); }

bool same_variable(const xzun_widget &w, std::string_view name) {
    return field_text(w.variable, sizeof w.variable) == name;
}

// The name as stored in a definition.
std::string stored_name(std::string_view variable) {
    char field[64];
    xzun_copy_field(field, sizeof field, variable);
    return std::string(field);
}

xzun_widget *append(int kind, int window, bool &error) {
    if (I.count >= xzun_max_widgets) {
        qgui_c_message(seve.e, "DIALOGS", "Too many widgets in the dialog (at most %d)", xzun_max_widgets);
        error = true;
        return nullptr;
    }
    xzun_widget &w = I.widgets[I.count++];
    clear(w);
    w.kind = kind;
    w.window = window;
    return &w;
}

// The definition of a variable widget: one of the same kind, variable and
// window is reused (its label stays); otherwise one is appended.
xzun_widget *variable_widget(int kind, std::string_view variable, std::string_view label, int window, bool &error) {
    const std::string name = stored_name(variable);
    for (int i = 0; i < I.count; ++i) {
        xzun_widget &w = I.widgets[i];
        if (w.kind == kind && w.window == window && same_variable(w, name)) {
            char keep[80];
            std::memcpy(keep, w.label, sizeof keep);
            const int32_t k = w.kind, win = w.window;
            clear(w);
            w.kind = k;
            w.window = win;
            std::memcpy(w.label, keep, sizeof keep);
            xzun_copy_field(w.variable, sizeof w.variable, name);
            return &w;
        }
    }
    xzun_widget *w = append(kind, window, error);
    if (!w) return nullptr;
    xzun_copy_field(w->variable, sizeof w->variable, name);
    xzun_copy_field(w->label, sizeof w->label, label);
    return w;
}

void set_text_value(char (&value)[xzun_value_size], const char *address, int length) {
    xzun_copy_field(value, sizeof value, variable_text(address, std::min(length, xzun_value_size - 1)));
}

// Writes a text into a variable of length characters: blank-padded.
void store_padded(char *address, int length, std::string_view text) {
    if (!address || length <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length));
    std::memcpy(address, text.data(), n);
    std::memset(address + n, ' ', static_cast<std::size_t>(length) - n);
}

// Writes a text into a variable of length characters: NUL-filled.
void store_terminated(char *address, int length, std::string_view text) {
    if (!address || length <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length) - 1);
    std::memcpy(address, text.data(), n);
    std::memset(address + n, 0, static_cast<std::size_t>(length) - n);
}

// Takes a widget's value from its variable again.
void reset_from_variable(xzun_widget &w) {
    switch (w.kind) {
    case xzun_kind_logical:
        if (w.logical.address) w.logical.value = *w.logical.address == 1 ? 1 : 0;
        break;
    case xzun_kind_file:
        set_text_value(w.file.value, w.file.address, static_cast<int>(w.file.length));
        break;
    case xzun_kind_choice:
        set_text_value(w.choice.value, w.choice.address, static_cast<int>(w.choice.length));
        break;
    case xzun_kind_slider:
        if (w.slider.address) w.slider.value = *w.slider.address;
        break;
    case xzun_kind_text:
        set_text_value(w.text.value, w.text.address, static_cast<int>(w.text.length));
        break;
    default:
        break;
    }
}

// Writes a widget's value into its variable.
void store_answer(const xzun_widget &w) {
    switch (w.kind) {
    case xzun_kind_logical:
        if (w.logical.address) *w.logical.address = w.logical.value != 0 ? 1 : 0;
        break;
    case xzun_kind_file:
        store_padded(w.file.address, static_cast<int>(w.file.length), field_text(w.file.value, sizeof w.file.value));
        break;
    case xzun_kind_choice:
        store_padded(w.choice.address, static_cast<int>(w.choice.length),
                     field_text(w.choice.value, sizeof w.choice.value));
        break;
    case xzun_kind_slider:
        if (w.slider.address) *w.slider.address = w.slider.value;
        break;
    case xzun_kind_text:
        store_terminated(w.text.address, static_cast<int>(w.text.length),
                         field_text(w.text.value, sizeof w.text.value));
        break;
    default:
        break;
    }
}

// A line of the menu description: no newline may split it.
void menu_line(std::string_view text) {
    std::string line(trim_right(text));
    std::replace(line.begin(), line.end(), '\n', ' ');
    I.menu += line;
    I.menu += '\n';
}

std::string translated_directory(std::string_view logical) {
    std::string dir(logical);
    bool error = false;
    zib_resolve_log(dir, error);
    if (error || dir == logical) return {};
    return dir;
}

// Numbers read from a text (0 when it holds none).
void numbers_of(std::string_view text, long &integer, double &real) {
    const std::string t(text);
    char *end = nullptr;
    real = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || !std::isfinite(real)) real = 0;
    // The integer below the number, as for a slider ("1.5e-1" is 0, not 1).
    integer = std::fabs(real) < 9.0e18 ? static_cast<long>(std::floor(real)) : 0;
}

std::string g_format(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

// ---------------------------------------------------------------- definitions

xzun_widget xzun_widget_empty() {
    xzun_widget w;
    clear(w);
    return w;
}

void xzun_copy_field(char *field, std::size_t size, std::string_view text) {
    if (size == 0) return;
    text = trim_right(text);
    const std::size_t n = std::min(text.size(), size - 1);
    // The text may lie in the field itself: move it first, then clear the rest.
    if (n > 0) std::memmove(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

// ---------------------------------------------------------------- dialog definition

void xzun_open(std::string_view title, std::string_view help_file) {
    end_dialog();
    I.title = std::string(trim_right(title).substr(0, 255));
    I.help = std::string(trim_right(help_file).substr(0, 255));
}

void xzun_separator(int window, bool &error) { append(xzun_kind_separator, window, error); }

void xzun_show(std::string_view text, int window, bool &error) {
    xzun_widget *w = append(xzun_kind_show, window, error);
    if (w) xzun_copy_field(w->show.text, sizeof w->show.text, text);
}

void xzun_logic(std::string_view variable, std::string_view label, int32_t *address, int window, bool &error) {
    xzun_widget *w = variable_widget(xzun_kind_logical, variable, label, window, error);
    if (!w) return;
    w->logical.address = address;
    w->logical.value = address && *address == 1 ? 1 : 0;
}

void xzun_file(std::string_view variable, std::string_view label, char *address, int length, std::string_view filter,
               int window, bool &error) {
    xzun_widget *w = variable_widget(xzun_kind_file, variable, label, window, error);
    if (!w) return;
    w->file.address = address;
    set_text_value(w->file.value, address, length);
    w->file.length = length;
    xzun_copy_field(w->file.filter, sizeof w->file.filter, filter);
}

void xzun_ch(std::string_view variable, std::string_view label, char *address, int length, int window, bool editable,
             bool &error) {
    xzun_widget *w = variable_widget(xzun_kind_text, variable, label, window, error);
    if (!w) return;
    w->text.address = address;
    set_text_value(w->text.value, address, length);
    w->text.length = length;
    w->text.editable = editable ? 1 : 0;
}

void xzun_choice(std::string_view variable, std::string_view label, char *address, int length,
                 const std::vector<std::string> &choices, int mode, int window, bool &error) {
    xzun_widget *w = variable_widget(xzun_kind_choice, variable, label, window, error);
    if (!w) return;
    w->choice.address = address;
    set_text_value(w->choice.value, address, length);
    w->choice.length = length;
    const int n = static_cast<int>(std::min<std::size_t>(choices.size(), xzun_max_choices));
    for (int k = 0; k < n; ++k) xzun_copy_field(w->choice.choices[k], xzun_choice_size, choices[k]);
    w->choice.count = n;
    w->choice.mode = mode;
}

double xzun_slider(std::string_view variable, std::string_view label, double *address, double minimum, double maximum,
                   int window, bool &error) {
    xzun_widget *w = variable_widget(xzun_kind_slider, variable, label, window, error);
    if (!w) return minimum;
    w->slider.address = address;
    w->slider.value = address ? *address : minimum;
    w->slider.width = maximum - minimum;
    w->slider.minimum = minimum;
    return minimum;
}

void xzun_button(std::string_view label, std::string_view command, std::string_view row_label, int body,
                 std::string_view help_file, std::string_view options_title, bool &error) {
    xzun_widget *w = append(xzun_kind_button, 0, error);
    if (!w) return;
    xzun_copy_field(w->label, sizeof w->label, row_label);
    xzun_copy_field(w->button.label, sizeof w->button.label, label);
    xzun_copy_field(w->button.command, sizeof w->button.command, command);
    xzun_copy_field(w->button.help, sizeof w->button.help, help_file);
    xzun_copy_field(w->button.title, sizeof w->button.title, options_title);
    w->button.body = body;
    if (I.pending_group) {
        w->button.group = 1;
        I.pending_group = 0;
    }
}

void xzun_begin_group(std::string_view) { I.pending_group = 1; }

void xzun_end_group() {
    for (int i = I.count - 1; i >= 0; --i) {
        if (I.widgets[i].kind == xzun_kind_button) {
            I.widgets[i].button.group = -1;
            return;
        }
    }
}

void xzun_dialog(std::string_view command) {
    zib_create_widget_board();
    zib_set_widget_global_infos(I.title, I.help, trim_right(command));
    for (int i = 0; i < I.count && I.widgets[i].kind != xzun_kind_empty; ++i)
        if (zib_add_widget_def(I.widgets[i]) != 0) break;
    zib_close_widget_board();
    I.state = launch_dialog();
    if (I.state != 0) zib_wait_widget_created();
}

void get_user_input(int &code) {
    const int n = std::min(zib_open_widget_board(), I.count);
    for (int i = 0; i < n; ++i) {
        xzun_widget back;
        zib_get_widget_def(i, back);
        // Only a definition of the same kind and variable comes back over ours.
        if (back.kind == I.widgets[i].kind) I.widgets[i] = back;
    }
    code = zib_get_widget_returned_code();
    zib_close_widget_board();
    for (int i = 0; i < I.count && I.widgets[i].kind != xzun_kind_empty; ++i) {
        // A cancelled dialog leaves the variables alone, and every widget
        // shows its variable's value again.
        if (code == -3) reset_from_variable(I.widgets[i]);
        else store_answer(I.widgets[i]);
    }
}

void xzun_update(std::string_view variable, std::string_view value) {
    if (I.state == 0) return;
    const std::string name = stored_name(variable);
    if (name.empty()) return;
    for (int i = 0; i < I.count && I.widgets[i].kind != xzun_kind_empty; ++i) {
        xzun_widget &w = I.widgets[i];
        if (!same_variable(w, name)) continue;
        bool changed = false;
        switch (w.kind) {
        case xzun_kind_logical: {
            const int v = trim_right(value) == "YES" ? 1 : 0;
            changed = v != w.logical.value;
            w.logical.value = v;
            break;
        }
        case xzun_kind_slider: {
            long i_unused = 0;
            double v = 0;
            numbers_of(value, i_unused, v);
            changed = v != w.slider.value;
            w.slider.value = v;
            break;
        }
        case xzun_kind_file:
        case xzun_kind_choice:
        case xzun_kind_text: {
            char *field = w.kind == xzun_kind_file ? w.file.value
                          : w.kind == xzun_kind_choice ? w.choice.value
                                                       : w.text.value;
            char fresh[xzun_value_size];
            xzun_copy_field(fresh, sizeof fresh, value);
            changed = std::memcmp(fresh, field, sizeof fresh) != 0;
            std::memcpy(field, fresh, sizeof fresh);
            break;
        }
        default:
            return;
        }
        if (changed) zib_fire_modified_variable_event(i, &w);
        return;
    }
}

void xzun_wait() {
    if (I.waiting < 0) {
        std::string mode;
        I.waiting = 1;
        if (zib_getlog_ch("ZUN_WIDGETS", mode) == 0) {
            std::string up(trim_right(mode));
            for (char &c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (up == "XML") I.waiting = 0;
        }
    }
    if (I.waiting == 0) {
        qgui_c_message(seve.w, "XZUN_WAIT", "GUI\\PAUSE unsupported by XML widgets,");
        std::printf("will give unpredictable results.\n");
        std::fflush(stdout);
        return;
    }
    std::printf("Waiting ...\n");
    std::fflush(stdout);
    if (zib_get_comm_id() != 0) return; // no board: nothing can answer
    for (;;) {
        zib_posted_command record;
        int from = 0;
        zib_wait_command(record, from);
        if (std::string_view(record.line) == "GUI\\END") return;
    }
}

void end_dialog() {
    zun_trace("<trace> kill_xwindow");
    if (I.state != 0) call_close_dialog_handler();
    I.state = 0;
    for (auto &w : I.widgets) clear(w);
    I.count = 0;
    I.pending_group = 0;
}

void xzun_set_callback_help(xzun_help_routine routine) { I.help_routine = routine; }

const xzun_widget *xzun_widgets() { return I.widgets; }
int xzun_widget_count() { return I.count; }
int xzun_dialog_state() { return I.state; }

// ---------------------------------------------------------------- menu description

void xzun_detach(std::string_view title, std::string_view second) {
    I.menu.clear();
    I.menu_open = true;
    I.second = std::string(trim_right(second).substr(0, 255));
    menu_line(trim_right(title).substr(0, 255));
    menu_line(I.second);
}

void xzun_menu(std::string_view label) {
    if (!I.menu_open) return;
    menu_line("MENU");
    menu_line(label);
}

void xzun_endmenu() {
    if (I.menu_open) menu_line("ENDMENU");
}

void xzun_command(std::string_view label, std::string_view command) {
    if (!I.menu_open) return;
    menu_line(label);
    menu_line(command);
}

void xzun_uri_menu(std::string_view label, std::string_view uri) {
    if (!I.menu_open) return;
    menu_line("<URI>");
    menu_line(label);
    menu_line(uri);
}

const std::string &xzun_menu_description() { return I.menu; }

void xzun_write_menu_file(std::string_view directory, std::string &name, bool &error) {
    std::string pattern(directory);
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern += "zun_tmpXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const mode_t old = umask(077);
    const int fd = mkstemp(buf.data());
    umask(old);
    if (fd < 0) {
        qgui_c_message(seve.e, "DIALOGS", "Cannot create %s", pattern.c_str());
        error = true;
        return;
    }
    name = buf.data();
    fchmod(fd, 0600);
    std::size_t done = 0;
    while (done < I.menu.size()) {
        const ssize_t k = write(fd, I.menu.data() + done, I.menu.size() - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        done += static_cast<std::size_t>(k);
    }
    const bool closed = close(fd) == 0;
    if (done < I.menu.size() || !closed) {
        qgui_c_message(seve.e, "DIALOGS", "Cannot create %s", name.c_str());
        unlink(name.c_str());
        name.clear();
        error = true;
    }
}

void xzun_launch(bool &error) {
    if (!I.menu_open) {
        qgui_c_message(seve.e, "DIALOGS", "No menu is being defined");
        error = true;
        return;
    }
    std::string dir = translated_directory("ZUN_SCRATCH:");
    if (dir.empty()) dir = translated_directory("ZUN_TMP:");
    if (dir.empty()) dir = "/tmp/";
    std::string name;
    bool failed = false;
    xzun_write_menu_file(dir, name, failed);
    I.menu_open = false;
    if (failed) {
        error = true;
        return;
    }
    kill_menu();
    launch_menu(name);
}

void xzun_end_detach(std::string_view) { kill_menu(); }
void xzun_end_detach_all() { kill_menu(); }

// ---------------------------------------------------------------- window-thread side

xzun_widget &dialog_widget(int index) { return G.widgets[std::clamp(index, 0, xzun_max_widgets - 1)]; }
int dialog_widget_count() { return G.count; }
int dialog_toolbar_count() { return G.toolbar; }
bool dialog_widget_shared(int index) { return index >= 0 && index < G.count && G.update[index]; }

int dialog_widget_index(const xzun_widget &definition) {
    const xzun_widget *p = &definition;
    if (p < G.widgets || p >= G.widgets + xzun_max_widgets) return -1;
    return static_cast<int>(p - G.widgets);
}

widget_info *widget_info_new(std::size_t size, xzun_widget &definition) {
    const int index = dialog_widget_index(definition);
    if (index < 0) return nullptr;
    void *memory = std::calloc(1, std::max(size, sizeof(widget_info)));
    if (!memory) return nullptr;
    widget_info_free(index);
    auto *info = static_cast<widget_info *>(memory);
    info->definition = &definition;
    info->index = index;
    G.infos[index] = info;
    return info;
}

widget_info *dialog_widget_info(int index) {
    return index >= 0 && index < xzun_max_widgets ? G.infos[index] : nullptr;
}

void widget_info_free(int index) {
    if (index < 0 || index >= xzun_max_widgets) return;
    std::free(G.infos[index]);
    G.infos[index] = nullptr;
}

void widget_info_forget_all() {
    for (int i = 0; i < xzun_max_widgets; ++i) widget_info_free(i);
}

void on_run_dialog(xzun_modified_listener routine, int64_t data) {
    zun_trace("<trace: enter> on_run_dialog");
    if (routine) zib_add_modified_variable_listener(routine, data);
    const int n = std::min(zib_open_widget_board(), xzun_max_widgets);
    for (int i = 0; i < xzun_max_widgets; ++i) {
        if (i < n) zib_get_widget_def(i, G.widgets[i]);
        else clear(G.widgets[i]);
    }
    zib_close_widget_board();
    G.count = 0;
    while (G.count < n && G.widgets[G.count].kind != xzun_kind_empty) ++G.count;
    G.toolbar = 0;
    int options = 0;
    for (int i = 0; i < G.count; ++i) {
        xzun_widget &w = G.widgets[i];
        G.update[i] = false;
        if (w.kind != xzun_kind_button) continue;
        if (w.button.body != 0) {
            w.button.window_number = ++options;
        } else {
            w.button.window_number = 0;
            ++G.toolbar;
        }
    }
    for (int i = 0; i < G.count; ++i) {
        if (G.widgets[i].variable[0] == '\0') continue;
        for (int j = i + 1; j < G.count; ++j) {
            if (std::strncmp(G.widgets[i].variable, G.widgets[j].variable, sizeof G.widgets[i].variable) == 0) {
                G.update[i] = true;
                G.update[j] = true;
            }
        }
    }
    zun_trace("<trace: leave> on_run_dialog");
}

void dialog_info_prepare(dialog_info_common &dialog, int window) {
    int count = 0;
    for (int i = 0; i < G.count; ++i) {
        const xzun_widget &w = G.widgets[i];
        if (w.window != window) continue;
        if (w.kind == xzun_kind_button && w.button.body == 0) continue;
        ++count;
    }
    dialog.widget_count = count;
    dialog.toolbar_count = G.toolbar;
}

void dialog_info_build(const qgtk_widget_api &table, dialog_info_common &dialog, int window) {
    dialog.window = window;
    dialog.group_open = 0;
    for (int i = 0; i < G.count; ++i) {
        xzun_widget &w = G.widgets[i];
        if (w.window != window) continue;
        if (w.kind == xzun_kind_button && w.button.body == 0) continue;
        if (w.kind == xzun_kind_separator || w.kind == xzun_kind_show) {
            dialog.group_open = 0;
        } else if (!dialog.group_open) {
            if (table.create_group_box) table.create_group_box(dialog);
            dialog.group_open = 1;
        }
        void (*add)(dialog_info_common &, xzun_widget &) = nullptr;
        switch (w.kind) {
        case xzun_kind_separator: add = table.add_separator; break;
        case xzun_kind_text: add = table.add_text; break;
        case xzun_kind_slider: add = table.add_slider; break;
        case xzun_kind_show: add = table.add_show; break;
        case xzun_kind_logical: add = table.add_logic; break;
        case xzun_kind_file: add = table.add_file; break;
        case xzun_kind_choice: add = table.add_choice; break;
        case xzun_kind_button: add = table.add_button; break;
        default: break;
        }
        if (add) add(dialog, w);
        if (table.after_each) table.after_each(dialog, w);
    }
}

void update_other_widgets(const qgtk_widget_api &table, xzun_widget &definition) {
    const int index = dialog_widget_index(definition);
    if (index >= 0 && G.update[index]) update_widgets(table, definition, index);
}

int update_widgets(const qgtk_widget_api &table, const xzun_widget &definition, int skip) {
    if (definition.kind == xzun_kind_show || G.propagating) return 0;
    long integer = 0;
    double real = 0;
    std::string text;
    switch (definition.kind) {
    case xzun_kind_logical:
        integer = definition.logical.value;
        real = static_cast<double>(integer);
        text = g_format(real);
        break;
    case xzun_kind_file:
        text = std::string(field_text(definition.file.value, sizeof definition.file.value));
        numbers_of(text, integer, real);
        break;
    case xzun_kind_choice:
        text = std::string(field_text(definition.choice.value, sizeof definition.choice.value));
        numbers_of(text, integer, real);
        break;
    case xzun_kind_slider:
        real = definition.slider.value;
        integer = static_cast<long>(std::floor(real));
        text = g_format(real);
        break;
    case xzun_kind_text:
        text = std::string(field_text(definition.text.value, sizeof definition.text.value));
        numbers_of(text, integer, real);
        break;
    default:
        return 0;
    }
    const std::string_view name = field_text(definition.variable, sizeof definition.variable);
    if (name.empty()) return 0;
    G.propagating = true;
    for (int i = 0; i < G.count; ++i) {
        if (i == skip) continue;
        xzun_widget &w = G.widgets[i];
        if (!same_variable(w, name)) continue;
        // The definition always holds the value; a shown widget is told too.
        widget_info *info = G.infos[i];
        switch (w.kind) {
        case xzun_kind_logical:
            w.logical.value = integer != 0 ? 1 : 0;
            if (info && table.set_logic) table.set_logic(*info, w.logical.value);
            break;
        case xzun_kind_file:
            xzun_copy_field(w.file.value, sizeof w.file.value, text);
            if (info && table.set_file) table.set_file(*info, w.file.value);
            break;
        case xzun_kind_choice:
            xzun_copy_field(w.choice.value, sizeof w.choice.value, text);
            if (info && table.set_choice) table.set_choice(*info, w.choice.value);
            break;
        case xzun_kind_text:
            xzun_copy_field(w.text.value, sizeof w.text.value, text);
            if (info && table.set_text) table.set_text(*info, w.text.value);
            break;
        case xzun_kind_slider:
            w.slider.value = real;
            if (info && table.set_slider) table.set_slider(*info, real);
            break;
        default:
            break;
        }
    }
    G.propagating = false;
    return 1;
}

void widget_update(const qgtk_widget_api &table, int index) {
    if (index < 0 || index >= G.count) return;
    if (widget_info *info = G.infos[index]) {
        if (!info->need_redraw) return;
        info->need_redraw = 0;
    }
    xzun_widget copy;
    zib_get_widget_def(index, copy);
    update_widgets(table, copy, -1);
}

void dialog_widget_set_need_redraw(int index) {
    if (widget_info *info = dialog_widget_info(index)) info->need_redraw = 1;
}

void save_context(const qgtk_widget_api &table, int window, bool free) {
    for (int i = 0; i < xzun_max_widgets; ++i) {
        widget_info *info = G.infos[i];
        if (!info) continue;
        if (window != 0 && G.widgets[i].window != window) continue;
        void (*get)(widget_info &) = nullptr;
        switch (G.widgets[i].kind) {
        case xzun_kind_logical: get = table.get_logic; break;
        case xzun_kind_file: get = table.get_file; break;
        case xzun_kind_choice: get = table.get_choice; break;
        case xzun_kind_text: get = table.get_text; break;
        default: break;
        }
        if (get) get(*info);
        if (free) widget_info_free(i);
    }
}

int on_close_dialog(const qgtk_widget_api &table, dialog_info_common &dialog, std::string_view command, int code) {
    save_context(table, 0, false);
    zun_trace("<trace: enter> on_close_dialog");
    zib_open_widget_board();
    if (code == -3) {
        // A cancel takes nothing of the user's edits: the widgets go back to
        // the definitions on the board (the variables' values).
        for (int i = 0; i < G.count; ++i) {
            xzun_widget &w = G.widgets[i];
            xzun_widget back;
            zib_get_widget_def(i, back);
            if (back.kind != w.kind) continue;
            const int32_t number = w.kind == xzun_kind_button ? w.button.window_number : 0;
            w = back;
            if (w.kind == xzun_kind_button) w.button.window_number = number;
        }
    } else {
        for (int i = 0; i < G.count; ++i) zib_set_widget_def(i, G.widgets[i]);
    }
    zib_set_widget_returned_code(code);
    if (code == -3 && table.close_dialog) {
        table.close_dialog(dialog);
    } else if (code == -3) {
        // The window stays: it shows the values again.
        for (int i = 0; i < G.count; ++i) {
            widget_info *info = G.infos[i];
            if (!info) continue;
            xzun_widget &w = G.widgets[i];
            switch (w.kind) {
            case xzun_kind_logical: if (table.set_logic) table.set_logic(*info, w.logical.value); break;
            case xzun_kind_file: if (table.set_file) table.set_file(*info, w.file.value); break;
            case xzun_kind_choice: if (table.set_choice) table.set_choice(*info, w.choice.value); break;
            case xzun_kind_text: if (table.set_text) table.set_text(*info, w.text.value); break;
            case xzun_kind_slider: if (table.set_slider) table.set_slider(*info, w.slider.value); break;
            default: break;
            }
        }
    }
    zib_close_widget_board();
    std::string post = "GUI\\END";
    command = trim_right(command);
    if (!command.empty()) post += "; " + std::string(command);
    const int result = zib_post_command_text(post);
    zun_trace("<trace: leave> on_close_dialog");
    return result;
}

xzun_widget *widget_find_button_from_window_id(int number) {
    if (number < 1) return nullptr;
    for (int i = 0; i < G.count; ++i) {
        xzun_widget &w = G.widgets[i];
        if (w.kind == xzun_kind_button && w.button.body != 0 && w.button.window_number == number) return &w;
    }
    return nullptr;
}

int parse_menu_button_begin() { return 0; }

xzun_widget *parse_menu_button_next(int &iterator) {
    for (int i = std::max(iterator, 0); i < G.count; ++i) {
        xzun_widget &w = G.widgets[i];
        if (w.kind == xzun_kind_button && w.button.body == 0) {
            iterator = i + 1;
            return &w;
        }
    }
    iterator = G.count;
    return nullptr;
}

int choice_get_index(const xzun_widget &definition) {
    const xzun_choice_part &c = definition.choice;
    const std::string_view value = field_text(c.value, sizeof c.value);
    if (c.mode == xzun_choice_index) {
        long integer = 0;
        double real = 0;
        numbers_of(value, integer, real);
        return integer >= 1 && integer <= c.count ? static_cast<int>(integer - 1) : -1;
    }
    for (int k = 0; k < c.count && k < xzun_max_choices; ++k)
        if (field_text(c.choices[k], xzun_choice_size) == trim_right(value)) return k;
    return -1;
}

void choice_set_index(xzun_widget &definition, int index) {
    xzun_choice_part &c = definition.choice;
    if (c.mode == xzun_choice_index) {
        xzun_copy_field(c.value, sizeof c.value, std::to_string(index + 1));
        return;
    }
    if (index < 0 || index >= c.count || index >= xzun_max_choices) return;
    xzun_copy_field(c.value, sizeof c.value, field_text(c.choices[index], xzun_choice_size));
}

void gdialog_build_help(std::string_view help_file, std::string_view variable, std::string &text, int &a, int &b) {
    constexpr std::size_t limit = 32768;
    text.clear();
    if (I.help_routine) {
        I.help_routine(help_file, variable, text, limit);
        if (text.size() > limit) text.resize(limit);
    } else {
        text = "Internal error: help function is not declared";
    }
    a = 0;
    b = 0;
}

void dialog_reset_for_tests() {
    for (auto &w : I.widgets) clear(w);
    I.count = 0;
    I.title.clear();
    I.help.clear();
    I.pending_group = 0;
    I.state = 0;
    I.help_routine = nullptr;
    I.menu.clear();
    I.menu_open = false;
    I.second.clear();
    I.waiting = -1;
    widget_info_forget_all();
    for (auto &w : G.widgets) clear(w);
    G.count = 0;
    G.toolbar = 0;
    std::fill(std::begin(G.update), std::end(G.update), false);
    G.propagating = false;
}
