#pragma once
// The reader of menu description files: one item per line; "MENU" and a
// label open a menu, "ENDMENU" closes it, "<URI>", a label and a URI make
// an item that opens the URI, any other line is an item's label followed by
// the command it posts. The first two lines are the title and a name.
#include <string>
#include <string_view>
#include <vector>

struct qgtk_menu_entry {
    enum entry_kind { submenu, command, uri };
    entry_kind kind = command;
    std::string label;
    std::string action; // the command or the URI
    std::vector<qgtk_menu_entry> items; // a sub-menu's items
};

struct qgtk_menu_description {
    std::string title;
    std::vector<qgtk_menu_entry> bar; // the menu bar's entries
};

// Menus nest at most this deep below the menu bar.
inline constexpr int qgtk_menu_max_depth = 11;

// Reads a menu description file into menu. A file that cannot be opened is
// reported and gives false (menu untouched). A menu nested too deep is
// dropped with its items, a stray ENDMENU and an item cut short by the end
// of the file are ignored; each is reported as a warning.
bool qgtk_read_menu_file(std::string_view file, qgtk_menu_description &menu);
