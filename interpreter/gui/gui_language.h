#pragma once
// The GUI\ language: dialogs (a panel of widgets bound to variables, with
// buttons and a help file) and detached menus, defined by GUI\ commands and
// by LET with dialog options; the answers come back as LET commands.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One widget variable: its name as written in LET and the block the widget
// works on (a text; an 8-byte real for a slider; a 4-byte 0 or 1 for a check box).
struct zib_gui_variable {
    char name[64] = {};
    alignas(8) char value[512] = {};
    int type = 0; // the variable's type code plus the modifiers below
    int slot = 0; // the variable's slot in the dictionary
};

// Type-code modifiers of a widget variable.
inline constexpr int zib_gui_binary = 32000;
inline constexpr int zib_gui_noquote = 64000;
inline constexpr int zib_gui_upper = 10000;
inline constexpr int zib_gui_lower = 20000;
inline constexpr int zib_gui_resize = 128000;
inline constexpr int zib_gui_max_variables = 256;
inline constexpr int zib_gui_max_choices = 128;

struct zib_gui_t {
    bool lxwindow = false; // a panel is being defined
    int x_mode = 0;        // 0 dialog; 1 detached menu, top level; 2 in a menu without entry; 3 with entries
    int x_group = 0;       // a group of buttons is open
    int noptscr = 0;       // screen receiving the next widgets
    int xlun = 0;          // unit of the /LOG answer file
    int x_commands = 0;    // number of widget variables
    std::vector<std::unique_ptr<zib_gui_variable>> variables;
    std::string detach_help; // help file named at /DETACH
    std::string task_help;   // help file of the task being defined (task language)
};
extern zib_gui_t zib_gui;

// Handlers of the GUI\ commands.
void xzun_input(std::string_view line, bool &error);
void xzun_menus(std::string_view line, bool &error);
void xzun_submenu(std::string_view line, bool &error);
void xzun_comm(std::string_view line, bool &error);
void xzun_uri(std::string_view line, bool &error);
void xzun_go(std::string_view line, bool &error);
void xzun_end(bool report_cancel, bool &error);
// The widget of one variable, from the current LET command.
void xzun_variable(std::string_view line, bool &error, std::string *completed = nullptr);
// The button that opens the next screen (task language).
void xzun_more(std::string_view label, std::string_view command, std::string_view text, std::string_view option,
               bool &error);
// The text in double quotes, single-quoted parts left outside.
void xzun_quote(std::string_view text, std::string &quoted);
// Closes the answer file.
void xzun_finish();
// LET as the ZIB\ language runs it: the dialog-variable handler while a
// panel is being defined, else the assignment; a variable shown in a dialog
// gets its widget refreshed.
// LET, or its widget form while a panel is defined; completed as let_variable's.
void zib_let_command(std::string_view line, bool &error, std::string *completed = nullptr);
// Runs one GUI\ command (windows on).
void zib_gui_command(const std::string &line, std::string_view command, bool &error);

void zib_gui_reset_for_tests();
