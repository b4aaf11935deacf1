#pragma once
// Dialogs and detached menus: the widget definitions the interpreter
// declares one by one, their hand-over to the window thread through the
// widget board, the answers coming back, the menu description file, and the
// toolkit-independent half of the dialog window that runs in the window
// thread (copy of the list, propagation between widgets bound to one
// variable, building order, closing). The toolkit is reached only through
// the operation table qgtk_widget_api.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------- definitions

// Kinds of widget definitions.
enum xzun_kind : int32_t {
    xzun_kind_empty = 0, // ends a list
    xzun_kind_separator = 1,
    xzun_kind_logical = 2,
    xzun_kind_file = 3,
    xzun_kind_choice = 4,
    xzun_kind_slider = 5,
    xzun_kind_text = 6,
    xzun_kind_show = 7, // read-only text line
    xzun_kind_button = 8,
};

inline constexpr int xzun_value_size = 512;
inline constexpr int xzun_max_choices = 128;
inline constexpr int xzun_choice_size = 32;
inline constexpr int xzun_max_widgets = 256;

// Choice modes.
inline constexpr int xzun_choice_editable = 0; // the value is any text
inline constexpr int xzun_choice_index = 1;    // the value is the 1-based number of the entry
inline constexpr int xzun_choice_fixed = -1;   // the value is the entry's text

struct xzun_logical_part {
    int32_t *address;
    int32_t value; // 0 or 1
};
struct xzun_file_part {
    char *address;
    char value[xzun_value_size];
    int64_t length;
    char filter[80];
};
struct xzun_choice_part {
    char *address;
    char value[xzun_value_size];
    int64_t length;
    char choices[xzun_max_choices][xzun_choice_size];
    int32_t count;
    int32_t mode;
};
struct xzun_slider_part {
    double *address;
    double value;
    double width; // maximum - minimum
    double minimum;
};
struct xzun_text_part {
    char value[xzun_value_size];
    char *address;
    int64_t length;
    int32_t editable; // 1 editable, 0 read-only
};
struct xzun_show_part {
    char text[256];
};
struct xzun_button_part {
    char command[256];
    char label[256];      // the button's own label
    int32_t body;         // length of the row label; 0 makes a tool-bar button
    char title[256];      // title of the more-options window (shorter than 2: none)
    char help[256];       // help file
    int32_t group;        // 1 first button of a group, -1 last, 0 otherwise
    int32_t window_number; // more-options window: body buttons 1, 2, ...; tool-bar 0
};

// One widget definition: a fixed-size record copied whole into and out of
// the widget board. All texts are NUL-terminated.
struct xzun_widget {
    int32_t kind;
    int32_t window;   // 0 the main window; k the more-options window of the k-th body button
    char label[80];   // shown left of the widget (of a button: its row label)
    char variable[64]; // bound variable, empty for separators, shows and buttons
    union {
        xzun_choice_part choice; // the largest part first: a zero-filled record is zero throughout
        xzun_logical_part logical;
        xzun_file_part file;
        xzun_slider_part slider;
        xzun_text_part text;
        xzun_show_part show;
        xzun_button_part button;
    };
};

// A zero-filled definition (kind empty).
xzun_widget xzun_widget_empty();
// Copies a text without trailing blanks into a field of size characters, cut
// to size - 1 and NUL-terminated.
void xzun_copy_field(char *field, std::size_t size, std::string_view text);

// ---------------------------------------------------------------- interpreter side

// The help routine of the interpreter: fills text with the help of one
// variable (empty name: the whole help file), at most limit characters.
using xzun_help_routine = void (*)(std::string_view help_file, std::string_view variable, std::string &text,
                                   std::size_t limit);

// Dialog definition (interpreter thread).
void xzun_open(std::string_view title, std::string_view help_file);
// Appending a widget beyond the list's 256 entries is refused with an error.
void xzun_separator(int window, bool &error);
void xzun_show(std::string_view text, int window, bool &error);
void xzun_logic(std::string_view variable, std::string_view label, int32_t *address, int window, bool &error);
void xzun_file(std::string_view variable, std::string_view label, char *address, int length, std::string_view filter,
               int window, bool &error);
void xzun_ch(std::string_view variable, std::string_view label, char *address, int length, int window, bool editable,
             bool &error);
void xzun_choice(std::string_view variable, std::string_view label, char *address, int length,
                 const std::vector<std::string> &choices, int mode, int window, bool &error);
// Returns the minimum.
double xzun_slider(std::string_view variable, std::string_view label, double *address, double minimum, double maximum,
                   int window, bool &error);
void xzun_button(std::string_view label, std::string_view command, std::string_view row_label, int body,
                 std::string_view help_file, std::string_view options_title, bool &error);
void xzun_begin_group(std::string_view name);
void xzun_end_group();

// Hands the dialog over to the window thread; command runs after OK.
void xzun_dialog(std::string_view command);
// Fetches the answer: code -3 cancelled, -1 OK, k >= 0 the button at index k.
void get_user_input(int &code);
// The interpreter assigned a variable: refreshes its widget.
void xzun_update(std::string_view variable, std::string_view value);
// Waits until the dialog sends GUI\END.
void xzun_wait();
void end_dialog();
void xzun_set_callback_help(xzun_help_routine routine);
// The interpreter-side list (256 entries, ends at the first empty slot).
const xzun_widget *xzun_widgets();
int xzun_widget_count();
// Dialog state: 0 none shown, otherwise the result of launch_dialog.
int xzun_dialog_state();

// Detached menus: the description is kept in memory and written, to a file
// created exclusively in the run's scratch directory, when it is launched.
void xzun_detach(std::string_view title, std::string_view second);
void xzun_menu(std::string_view label);
void xzun_endmenu();
void xzun_command(std::string_view label, std::string_view command);
void xzun_uri_menu(std::string_view label, std::string_view uri);
// Writes the file, closes the previous menu window and launches the new one.
void xzun_launch(bool &error);
void xzun_end_detach(std::string_view name);
void xzun_end_detach_all();
// The description written so far (text of the file).
const std::string &xzun_menu_description();
// Writes the description to a new file (mode 0600, "zun_tmp" prefix) in
// directory; name receives the file's name.
void xzun_write_menu_file(std::string_view directory, std::string &name, bool &error);

void dialog_reset_for_tests();

// ---------------------------------------------------------------- window-thread side

// The part of a dialog window's state that the toolkit-independent code
// reads and writes; the toolkit's dialog record begins with it.
struct dialog_info_common {
    int32_t window = 0;        // 0 the main window, else an options window number
    int32_t widget_count = 0;  // widgets of that window (buttons only with the body flag)
    int32_t toolbar_count = 0; // tool-bar buttons
    int32_t group_open = 0;
};

// Per-widget record of the window thread; the toolkit's records begin with
// it. Created zero-filled by widget_info_new, freed when the window goes.
struct widget_info {
    xzun_widget *definition;
    int32_t index;       // in the window-thread list
    int32_t need_redraw;
};

// The widget operation table, filled by the toolkit.
struct qgtk_widget_api {
    void (*create_group_box)(dialog_info_common &dialog);
    void (*add_separator)(dialog_info_common &dialog, xzun_widget &definition);
    void (*add_text)(dialog_info_common &dialog, xzun_widget &definition);
    void (*get_text)(widget_info &info);
    void (*set_text)(widget_info &info, const char *text);
    void (*add_slider)(dialog_info_common &dialog, xzun_widget &definition);
    void (*set_slider)(widget_info &info, double value);
    void (*add_show)(dialog_info_common &dialog, xzun_widget &definition);
    void (*add_logic)(dialog_info_common &dialog, xzun_widget &definition);
    void (*get_logic)(widget_info &info);
    void (*set_logic)(widget_info &info, int value);
    void (*add_file)(dialog_info_common &dialog, xzun_widget &definition);
    void (*get_file)(widget_info &info);
    void (*set_file)(widget_info &info, const char *text);
    void (*add_choice)(dialog_info_common &dialog, xzun_widget &definition);
    void (*get_choice)(widget_info &info);
    void (*set_choice)(widget_info &info, const char *text);
    void (*add_button)(dialog_info_common &dialog, xzun_widget &definition);
    void (*after_each)(dialog_info_common &dialog, xzun_widget &definition);
    void (*close_dialog)(dialog_info_common &dialog);
};

using xzun_modified_listener = void (*)(int index, const xzun_widget *definition, int64_t data);

// Copies the widget board into the window-thread list, numbers the buttons
// and marks the widgets that share a variable.
void on_run_dialog(xzun_modified_listener routine, int64_t data);
void dialog_info_prepare(dialog_info_common &dialog, int window);
void dialog_info_build(const qgtk_widget_api &table, dialog_info_common &dialog, int window);
void update_other_widgets(const qgtk_widget_api &table, xzun_widget &definition);
int update_widgets(const qgtk_widget_api &table, const xzun_widget &definition, int skip);
void widget_update(const qgtk_widget_api &table, int index);
void dialog_widget_set_need_redraw(int index);
void save_context(const qgtk_widget_api &table, int window, bool free);
// Returns the post's result: 0 posted, -1 refused.
int on_close_dialog(const qgtk_widget_api &table, dialog_info_common &dialog, std::string_view command, int code);
// The body button owning that options window, or nullptr.
xzun_widget *widget_find_button_from_window_id(int number);
// Walk the tool-bar buttons in list order: begin gives the iterator, next the
// next button (nullptr at the end).
int parse_menu_button_begin();
xzun_widget *parse_menu_button_next(int &iterator);
int choice_get_index(const xzun_widget &definition);
void choice_set_index(xzun_widget &definition, int index);
// The help text of one variable in a help file (at most 32,768 characters).
void gdialog_build_help(std::string_view help_file, std::string_view variable, std::string &text, int &a, int &b);

// The window-thread list and its per-widget records.
xzun_widget &dialog_widget(int index);
int dialog_widget_count();
int dialog_toolbar_count();
bool dialog_widget_shared(int index);
int dialog_widget_index(const xzun_widget &definition); // -1 when not in the list
// A zero-filled record of size bytes (at least sizeof(widget_info)) for the
// definition, recorded as its widget's record; a previous one is freed.
widget_info *widget_info_new(std::size_t size, xzun_widget &definition);
widget_info *dialog_widget_info(int index);
void widget_info_free(int index);
void widget_info_forget_all(); // frees every record
