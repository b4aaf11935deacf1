// Reading a menu description file into a tree of menus and items.
#include "terminal/gtk/menu_reader.h"

#include <fstream>
#include <new>

#include "system/message.h"
#include "terminal/message.h"

namespace {

constexpr std::size_t title_width = 255; // header lines
constexpr std::size_t line_width = 511;  // item lines

// One line without its newline, cut to width characters; false at the end.
bool next_line(std::istream &in, std::string &line, std::size_t width) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > width) line.resize(width);
    return true;
}

bool begins_with(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

} // namespace

bool qgtk_read_menu_file(std::string_view file, qgtk_menu_description &menu) {
    std::string name(file);
    std::ifstream in(name);
    if (!in) {
        qgui_c_message(seve.e, "MENU", "Cannot open menu file %s", name.c_str());
        return false;
    }
    try {
        qgtk_menu_description result;
        std::string line, second;
        next_line(in, result.title, title_width);
        next_line(in, second, title_width); // the launcher's name: not used

        // The open menus, innermost last; empty means the menu bar.
        std::vector<std::vector<qgtk_menu_entry> *> open;
        auto current = [&]() -> std::vector<qgtk_menu_entry> & { return open.empty() ? result.bar : *open.back(); };
        int dropped = 0; // levels of a menu nested too deep, being skipped
        bool truncated = false;
        while (next_line(in, line, line_width)) {
            if (begins_with(line, "ENDMENU")) {
                if (dropped > 0)
                    --dropped;
                else if (!open.empty())
                    open.pop_back();
                else
                    qgui_c_message(seve.w, "MENU", "ENDMENU without MENU ignored");
                continue;
            }
            qgtk_menu_entry entry;
            if (begins_with(line, "MENU")) {
                entry.kind = qgtk_menu_entry::submenu;
                if (!next_line(in, entry.label, line_width)) {
                    truncated = true;
                    break;
                }
                if (dropped > 0 || static_cast<int>(open.size()) >= qgtk_menu_max_depth) {
                    if (dropped++ == 0)
                        qgui_c_message(seve.w, "MENU", "Menu %s nested deeper than %d levels ignored",
                                       entry.label.c_str(), qgtk_menu_max_depth);
                    continue;
                }
                auto &items = current();
                items.push_back(std::move(entry));
                open.push_back(&items.back().items);
                continue;
            }
            if (begins_with(line, "<URI>")) {
                entry.kind = qgtk_menu_entry::uri;
                if (!next_line(in, entry.label, line_width) || !next_line(in, entry.action, line_width)) {
                    truncated = true;
                    break;
                }
            } else {
                entry.kind = qgtk_menu_entry::command;
                entry.label = line;
                if (!next_line(in, entry.action, line_width)) {
                    truncated = true;
                    break;
                }
            }
            if (dropped == 0) current().push_back(std::move(entry));
        }
        if (truncated) qgui_c_message(seve.w, "MENU", "Incomplete last item of %s ignored", name.c_str());
        menu = std::move(result);
        return true;
    } catch (const std::bad_alloc &) {
        qgui_c_message(seve.e, "MENU", "Not enough memory to read %s", name.c_str());
        return false;
    }
}
