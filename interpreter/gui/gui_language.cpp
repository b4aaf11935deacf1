// The GUI\ language: dialogs and detached menus defined by procedures, the
// widgets of LET with dialog options, and the answers turned back into LET
// commands (and the answer file of GUI\PANEL /LOG).
#include "interpreter/gui/gui_language.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/state.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/help/help_command.h"
#include "interpreter/internal.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/lock.h"
#include "interpreter/variables/references.h"
#include "system/format.h"
#include "system/interrupt.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"
#include "system/text.h"
#include "terminal/dialog.h"

zib_gui_t zib_gui;

namespace {

// Options of the GUI\ commands and of LET, by number.
enum panel_option { p_close = 1, p_detach, p_log };
enum menu_option { m_close = 1, m_choices };
enum let_option {
    o_choice = 1, o_file, o_format, o_formula, o_index, o_lower, o_new, o_noquote, o_prompt, o_range, o_replace,
    o_resize, o_sexagesimal, o_status, o_upper, o_where
};

void fail(std::string_view routine, const std::string &text, bool &error) {
    zib_message(seve.e, routine, text);
    error = true;
}

std::string panel_help_file(std::string_view name) {
    std::string file;
    zib_parse_file(name, "ZUN_PROC:", ".hlp", file);
    return file;
}

void release_variables() {
    zib_gui.variables.clear();
    zib_gui.x_commands = 0;
}

bool panel_required(bool &error) {
    if (zib_gui.lxwindow) return true;
    fail("ZIB", "X-Window mode not active", error);
    return false;
}

// The dictionary slot of a name (its subscript ignored): current level, then global.
int slot_of(std::string_view name) {
    std::string_view base = name;
    if (const std::size_t b = base.find('['); b != std::string_view::npos) base = base.substr(0, b);
    zib_varkey key;
    key.set(core_trim(base));
    return zib_findvar(key);
}

const zib_vardesc &desc_of(int slot) { return zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc; }

// The choices of /CHOICE or /INDEX. Returns false when the command ends
// without widget; error is set for the failures that carry it.
bool read_choices(std::string_view line, int option, std::vector<std::string> &choices, bool &error) {
    const int n = zib_narg(option);
    auto add = [&](const std::string &choice, bool element, const std::string &what) {
        if (static_cast<int>(choices.size()) >= zib_gui_max_choices) {
            fail("LET /CHOICE",
                 "Too Many Choices (at " + what + ")" + (element ? ", end of list ignored" : ", truncated"), error);
            return false;
        }
        choices.push_back(choice.substr(0, 32));
        return true;
    };
    for (int k = 1; k <= n; ++k) {
        const std::string typed(zib_arg_raw(line, option, k));
        if (!typed.empty() && typed.front() == '"') {
            std::string t = typed.substr(1);
            if (!t.empty() && t.back() == '"') t.pop_back();
            if (!add(t, false, t)) return true;
            continue;
        }
        const int slot = slot_of(core_upper(typed));
        if (slot == 0) {
            if (!add(core_upper(typed), false, core_upper(typed))) return true;
            continue;
        }
        if (desc_of(slot).type <= 0) {
            if (!add(typed, false, typed)) return true;
            continue;
        }
        zib_vardesc d;
        bool e = false;
        zib_de(line, option, k, d, true, e);
        if (e) {
            error = true;
            return false;
        }
        struct release {
            zib_vardesc &r;
            ~release() { zib_volatile(r); }
        } guard{d};
        const std::string name = core_upper(typed);
        if (d.ndim > 1) {
            zib_message(seve.e, "LET /CHOICE", "Character Array " + name + " must be of Dimension 0 or 1");
            return false;
        }
        const int len = d.type;
        const std::int64_t count = desc_nelem(d);
        const char *base = static_cast<const char *>(d.addr);
        bool warned = false;
        for (std::int64_t i = 0; i < count && base; ++i) {
            std::string element(core_trim(std::string_view(base + i * len, static_cast<std::size_t>(len))));
            if (element.empty()) continue;
            if (element.size() > 32 && !warned) {
                zib_message(seve.w, "LET /CHOICE", "Elements of " + name + " are too long, truncated");
                warned = true;
            }
            if (!add(element, true, element)) return true;
        }
    }
    return true;
}

// A slider's value as the answer writes it: 1PE23.16 without blanks.
std::string slider_text(double value) {
    std::string text, why;
    zfmt_write_text("(1PE23.16)", {value}, text, why);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The value of a variable as its widget shows it.
bool widget_value_text(int slot, std::string &text) {
    const zib_vardesc &d = desc_of(slot);
    if (!d.addr || desc_nelem(d) < 1) return false;
    if (d.type > 0) {
        text.assign(core_trim(std::string_view(static_cast<const char *>(d.addr), static_cast<std::size_t>(d.type))));
        return true;
    }
    switch (d.type) {
    case zib_type_logi:
        text = *static_cast<const zib_logical *>(d.addr) ? "YES" : "NO";
        return true;
    case zib_type_real: zib_real_to_string(*static_cast<const float *>(d.addr), text); return true;
    case zib_type_dble: zib_dble_to_string(*static_cast<const double *>(d.addr), text); return true;
    case zib_type_inte: zib_long_to_string(*static_cast<const std::int32_t *>(d.addr), text); return true;
    case zib_type_long: zib_long_to_string(*static_cast<const std::int64_t *>(d.addr), text); return true;
    default: return false;
    }
}

// The LET line and the answer-file line of one widget variable.
bool answer_line(const zib_gui_variable &v, std::string &let, std::string &save, bool &error) {
    const std::string name(core_trim(std::string_view(v.name, strnlen(v.name, sizeof v.name))));
    int code = v.type;
    const bool resize = code > 127900;
    if (resize) code -= zib_gui_resize;
    std::string text;
    if (code > 31900 && code < 63900) {
        code -= zib_gui_binary;
        if (code == zib_type_logi) {
            std::int32_t b = 0;
            std::memcpy(&b, v.value, sizeof b);
            text = b != 0 ? "YES" : "NO";
        } else {
            double r = 0;
            std::memcpy(&r, v.value, sizeof r);
            text = slider_text(r);
        }
    } else {
        text.assign(core_trim(std::string_view(v.value, strnlen(v.value, sizeof v.value))));
    }
    if (code < 1 || (!text.empty() && text.front() == '"')) {
        save = core_upper(text);
        let = "ZIB\\LET " + name + " " + save;
    } else if (code > zib_gui_noquote) {
        save = text;
        std::string words, word;
        int length = 0, position = 1;
        while (position <= static_cast<int>(text.size())) {
            zib_next(std::string_view(text).substr(static_cast<std::size_t>(position - 1)), word, length, position);
            if (length <= 0) break;
            double value = 0;
            zib_math_dble(word, static_cast<int>(word.size()), value, error);
            if (error) return false;
            std::string number;
            zib_dble_to_string(value, number);
            if (!words.empty()) words += ' ';
            words += number;
        }
        let = "ZIB\\LET " + name + " " + words + " /NOQUOTE";
    } else if (resize) {
        save = text;
        let = "ZIB\\LET " + name + " " + text;
    } else {
        if (code > zib_gui_lower) text = core_lower(text);
        else if (code > zib_gui_upper) text = core_upper(text);
        std::string quoted;
        xzun_quote(text, quoted);
        save = "\"" + text + "\"";
        let = "ZIB\\LET " + name + " " + quoted;
    }
    if (resize) let += " /RESIZE";
    return true;
}

// Refreshes the widgets of a variable that LET changed.
void refresh_widgets(std::string_view name) {
    const int slot = slot_of(name);
    if (slot == 0) return;
    std::string text;
    if (!widget_value_text(slot, text)) return;
    for (int i = 0; i < zib_gui.x_commands && i < static_cast<int>(zib_gui.variables.size()); ++i) {
        const zib_gui_variable &v = *zib_gui.variables[static_cast<std::size_t>(i)];
        if (v.slot == slot) xzun_update(std::string_view(v.name, strnlen(v.name, sizeof v.name)), text);
    }
}

void help_routine(std::string_view file, std::string_view variable, std::string &text, std::size_t limit) {
    help_button(file, variable, text, limit);
}

} // namespace

// ---------------------------------------------------------------- commands

void xzun_input(std::string_view line, bool &error) {
    zib_gui_t &G = zib_gui;
    if (zib_present(p_close, 0)) {
        std::string name = G.detach_help;
        if (zib_present(0, 1)) {
            const std::string arg = arg_ch(line, 0, 1, 256, false, error);
            if (error) return;
            name = panel_help_file(arg);
        }
        xzun_end_detach(name);
        return;
    }
    const std::string title = arg_ch(line, 0, 1, 256, true, error);
    if (error) return;
    const std::string help_arg = arg_ch(line, 0, 2, 256, true, error);
    if (error) return;
    const std::string help = panel_help_file(help_arg);
    std::string log;
    if (!zib_present(p_detach, 0) && zib_present(p_log, 0)) {
        log = arg_ch(line, p_log, 1, 512, true, error);
        if (error) return;
    }
    if (zib_present(p_detach, 0)) {
        xzun_detach(title, help);
        G.detach_help = help;
        G.lxwindow = true;
        G.x_mode = 1;
        return;
    }
    G.lxwindow = true;
    G.x_mode = 0;
    G.x_group = 0;
    xzun_open(title, help);
    release_variables();
    G.noptscr = 0;
    xzun_set_callback_help(help_routine);
    xzun_finish();
    if (!log.empty()) {
        int unit = 0;
        if (zib_getlun(unit) != 1) {
            error = true;
            return;
        }
        std::string file;
        zib_parse_file(log, "", ".save", file);
        const int status = zib_open(unit, file, "REPLACE", false);
        if (status != 0) {
            zib_message(seve.e, "ZIB", "Cannot open " + file);
            putios("E-ZIB,  ", status);
            zib_frelun(unit);
            error = true;
            return;
        }
        G.xlun = unit;
    }
}

void xzun_menus(std::string_view line, bool &error) {
    zib_gui_t &G = zib_gui;
    if (G.x_mode == 0) {
        if (!panel_required(error)) return;
        if (zib_present(m_close, 0)) {
            if (!G.x_group) return fail("ZIB", "No current group", error);
            xzun_end_group();
            G.x_group = 0;
        } else if (zib_present(m_choices, 0)) {
            const std::string name = arg_ch(line, 0, 1, 256, false, error);
            if (error) return;
            if (G.x_group) xzun_end_group();
            xzun_begin_group(name);
            G.x_group = 1;
        } else {
            fail("ZIB", "Command invalid in this context", error);
        }
        return;
    }
    if (zib_present(m_close, 0)) {
        if (G.x_mode != 1) xzun_endmenu();
        G.x_mode = 1;
        return;
    }
    std::string name = arg_ch(line, 0, 1, 256, true, error);
    if (error) return;
    name.resize(std::min<std::size_t>(name.size(), 31));
    if (G.x_mode == 2) return; // the current menu has no entry yet
    if (G.x_mode == 3) xzun_endmenu();
    xzun_menu(name);
    G.x_mode = 2;
}

void xzun_submenu(std::string_view line, bool &error) {
    zib_gui_t &G = zib_gui;
    if (!panel_required(error)) return;
    // Menus belong to detached menus; a dialog has none.
    if (G.x_mode == 0) return fail("ZIB", "Command invalid in this context", error);
    if (zib_present(m_close, 0)) {
        if (G.x_mode != 1) xzun_endmenu();
        return;
    }
    std::string name = arg_ch(line, 0, 1, 256, true, error);
    if (error) return;
    name.resize(std::min<std::size_t>(name.size(), 31));
    xzun_menu(name);
}

void xzun_uri(std::string_view line, bool &error) {
    zib_gui_t &G = zib_gui;
    if (!panel_required(error)) return;
    std::string address = arg_ch(line, 0, 1, 512, true, error);
    if (error) return;
    const std::string label = arg_ch(line, 0, 2, 64, true, error);
    if (error) return;
    if (G.x_mode == 0) return fail("ZIB", "Command invalid in this context", error);
    zib_resolve_log(address);
    xzun_uri_menu(label, address);
    if (G.x_mode >= 2) G.x_mode = 3;
}

void xzun_comm(std::string_view line, bool &error) {
    zib_gui_t &G = zib_gui;
    if (!panel_required(error)) return;
    std::string command = arg_ch(line, 0, 1, 256, true, error);
    if (error) return;
    std::string label = command;
    if (zib_present(0, 2)) {
        label = arg_ch(line, 0, 2, 256, false, error);
        if (error) return;
    }
    if (command == "*") command.clear();
    if (G.x_mode != 0) {
        xzun_command(label, command);
        if (G.x_mode >= 2) G.x_mode = 3;
        return;
    }
    std::string title, help, option;
    if (zib_present(0, 3)) title = arg_ch(line, 0, 3, 256, false, error);
    if (!error && zib_present(0, 4)) {
        const std::string name = arg_ch(line, 0, 4, 256, false, error);
        if (!error && !zib_query_file(name, "TASK#DIR:", ".hlp", help)) help = panel_help_file(name);
    }
    if (!error && zib_present(0, 5)) option = arg_ch(line, 0, 5, 256, false, error);
    if (error) return;
    int flag = 0;
    if (zib_present(0, 5)) {
        ++G.noptscr;
        flag = static_cast<int>(title.size());
    }
    xzun_button(label, command, title, flag, help, option, error);
}

void xzun_more(std::string_view label, std::string_view command, std::string_view text, std::string_view option,
               bool &error) {
    ++zib_gui.noptscr;
    xzun_button(label, command, text, static_cast<int>(text.size()), zib_gui.task_help, option, error);
}

void xzun_go(std::string_view line, bool &error) {
    zib_gui_t &G = zib_gui;
    if (G.x_mode != 0) {
        if (G.x_mode == 2 || G.x_mode == 3) xzun_endmenu();
        G.x_mode = 0;
        G.lxwindow = false;
        xzun_launch(error);
        return;
    }
    if (!G.lxwindow) return;
    G.lxwindow = false;
    if (G.x_commands == 0) return;
    std::string command;
    if (zib_present(0, 1)) command = arg_ch(line, 0, 1, 256, false, error);
    if (error) return;
    xzun_dialog(command);
}

void xzun_finish() {
    if (zib_gui.xlun == 0) return;
    zib_close(zib_gui.xlun);
    zib_frelun(zib_gui.xlun);
    zib_gui.xlun = 0;
}

void xzun_end(bool report_cancel, bool &error) {
    zib_gui_t &G = zib_gui;
    int code = 0;
    get_user_input(code);
    const bool cancelled = code == -3;
    if (!cancelled) {
        const int count = G.x_commands;
        G.x_commands = 0;
        for (int i = 0; i < count && i < static_cast<int>(G.variables.size()); ++i) {
            const zib_gui_variable &v = *G.variables[static_cast<std::size_t>(i)];
            if (v.type == 0) continue;
            std::string let, save;
            if (!answer_line(v, let, save, error)) break;
            if (G.xlun != 0) zib_write_record(G.xlun, save);
            std::string parsed = let;
            int n = static_cast<int>(parsed.size());
            zib_format(parsed, n);
            std::string command;
            zib_analyse(command, parsed, n, error);
            if (error) break;
            parsed.resize(static_cast<std::size_t>(n));
            bool failed = false;
            let_variable(parsed, failed);
            if (failed) {
                zib_message(seve.e, "XEND", "Error executing ");
                zib_message(seve.e, "XEND", let);
                error = true;
                break;
            }
        }
        G.x_commands = count;
    }
    xzun_finish();
    trap_ctrlc();
    if (cancelled) {
        release_variables();
        if (report_cancel) fail("ZIB", "Aborted by user", error);
    }
}

void xzun_quote(std::string_view text, std::string &quoted) {
    quoted.clear();
    bool inside = false;
    std::size_t i = 0;
    if (!text.empty() && text.front() == '\'') {
        quoted += '\'';
        inside = true;
        i = 1;
    } else {
        quoted += '"';
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            quoted += inside ? "'\"" : "\"'";
            inside = !inside;
        } else {
            quoted += c;
        }
    }
    if (!inside) quoted += '"';
}

void xzun_variable(std::string_view line, bool &error, std::string *completed) {
    zib_gui_t &G = zib_gui;
    const bool range = zib_present(o_range, 0), choice = zib_present(o_choice, 0), index = zib_present(o_index, 0),
               file = zib_present(o_file, 0), prompt = zib_present(o_prompt, 0);
    if (!range && !choice && !index && !file && !prompt) return let_variable(line, error, completed);
    if (G.x_mode != 0) return fail("ZIB", "Command invalid in this context", error);
    if (G.x_commands >= zib_gui_max_variables) return fail("ZIB", "Too many commands in X-Window mode", error);
    const bool up = zib_present(o_upper, 0), low = zib_present(o_lower, 0), noquote = zib_present(o_noquote, 0);
    if ((up && (low || noquote)) || (low && noquote)) return fail("ZIB", "Conflicting options", error);
    const std::string name = arg_ke(line, 0, 1, 64, true, error);
    if (error) return;
    const int slot = slot_of(name);
    std::string_view base = name;
    if (const std::size_t b = base.find('['); b != std::string_view::npos) base = base.substr(0, b);
    if (slot == 0) return fail("LET", "Variable " + std::string(base) + " does not exists", error);
    const zib_vardesc &d = desc_of(slot);
    if (d.readonly) return fail("LET", "Variable " + std::string(base) + " cannot be modified", error);
    const int type = d.type;
    if ((up || low) && type <= 0) return fail("ZIB", "Invalid option in this context", error);

    std::unique_ptr<zib_gui_variable> v(new (std::nothrow) zib_gui_variable);
    if (!v) return fail("LET", "Memory allocation failure", error);
    std::memcpy(v->name, name.data(), std::min<std::size_t>(name.size(), sizeof v->name - 1));
    v->type = type;
    v->slot = slot;
    std::string joined;
    const int first = zib_arg_raw(line, 0, 2) == "=" ? 3 : 2;
    for (int k = first; k <= zib_narg(0); ++k) {
        const std::string t = arg_ch(line, 0, k, 512, false, error);
        if (error) return;
        if (k > first) joined += ' ';
        joined += t;
    }
    // Without a value the widget starts from the variable's own value (an
    // empty answer would leave GUI\END a LET without value).
    if (!zib_present(0, first)) widget_value_text(slot, joined);
    std::memcpy(v->value, joined.data(), std::min<std::size_t>(joined.size(), sizeof v->value - 1));
    std::string label;
    if (prompt && zib_present(o_prompt, 1)) {
        label = arg_ch(line, o_prompt, 1, 256, false, error);
        if (error) return;
    }
    const std::string widget_name(core_trim(name));
    const int screen = G.noptscr;
    // With no value given, a slider or a check box starts from the variable.
    auto current_real = [&](double fallback) {
        std::string text;
        if (type < 0 && type != zib_type_logi && widget_value_text(slot, text)) {
            double r = 0;
            bool e = false;
            zib_math_dble(text, static_cast<int>(text.size()), r, e);
            if (!e) return r;
        }
        return fallback;
    };

    if (range) {
        double lo = 0, hi = 0, value = 0;
        zib_r8(line, o_range, 1, lo, true, error);
        if (!error) zib_r8(line, o_range, 2, hi, true, error);
        if (error) return;
        if (zib_present(0, first)) {
            zib_r8(line, 0, first, value, true, error);
            if (error) return;
        } else {
            value = current_real(lo);
        }
        std::memset(v->value, 0, sizeof v->value);
        std::memcpy(v->value, &value, sizeof value);
        v->type = type + zib_gui_binary;
        xzun_slider(widget_name, label, reinterpret_cast<double *>(v->value), lo, hi, screen, error);
    } else if (choice || index) {
        const int option = index ? o_index : o_choice;
        std::vector<std::string> choices;
        bool refused = false;
        bool complete = false;
        try {
            complete = read_choices(line, option, choices, refused);
        } catch (const std::bad_alloc &) {
            return fail("LET /CHOICE", "Memory allocation failure", error);
        }
        if (!complete) {
            if (refused) error = true;
            return;
        }
        if (refused) error = true; // a list cut at its limit is still shown
        if (index) {
            std::int32_t position = 0;
            if (zib_present(0, first)) {
                bool e = false;
                zib_i4(line, 0, first, position, false, e);
                if (!e && position >= 1 && position <= static_cast<int>(choices.size())) {
                    const std::string t = std::to_string(position);
                    std::memset(v->value, 0, sizeof v->value);
                    std::memcpy(v->value, t.data(), t.size());
                }
            }
            xzun_choice(widget_name, label, v->value, 512, choices, xzun_choice_index, screen, error);
        } else if (choices.empty()) {
            xzun_ch(widget_name, label, v->value, 512, screen, false, error);
        } else if (choices.back() == "*") {
            choices.pop_back();
            xzun_choice(widget_name, label, v->value, 512, choices, xzun_choice_editable, screen, error);
        } else {
            xzun_choice(widget_name, label, v->value, 512, choices, xzun_choice_fixed, screen, error);
        }
    } else if (file) {
        std::string filter;
        if (zib_present(o_file, 1)) filter = arg_ch(line, o_file, 1, 256, false, error);
        if (error) return;
        xzun_file(widget_name, label, v->value, 512, filter, screen, error);
    } else if (type == zib_type_logi) {
        std::int32_t b = 0;
        if (zib_present(0, first)) {
            bool t = false;
            zib_l4(line, 0, first, t, true, error);
            if (error) return;
            b = t ? 1 : 0;
        } else {
            std::string text;
            b = widget_value_text(slot, text) && text == "YES" ? 1 : 0;
        }
        std::memset(v->value, 0, sizeof v->value);
        std::memcpy(v->value, &b, sizeof b);
        v->type = type + zib_gui_binary;
        xzun_logic(widget_name, label, reinterpret_cast<std::int32_t *>(v->value), screen, error);
    } else {
        if (noquote) v->type = type + zib_gui_noquote;
        else if (up) v->type = type + zib_gui_upper;
        else if (low) v->type = type + zib_gui_lower;
        else if (zib_present(o_resize, 0)) v->type = type + zib_gui_resize;
        xzun_ch(widget_name, label, v->value, 512, screen, true, error);
    }
    // A widget the dialog layer refused leaves no widget variable behind;
    // a list cut at its limit keeps its variable.
    const xzun_widget *list = xzun_widgets();
    bool bound = false;
    for (int i = 0; i < xzun_widget_count(); ++i) {
        const xzun_widget &w = list[i];
        const char *address = w.kind == xzun_kind_logical ? reinterpret_cast<const char *>(w.logical.address)
                              : w.kind == xzun_kind_slider ? reinterpret_cast<const char *>(w.slider.address)
                              : w.kind == xzun_kind_file   ? w.file.address
                              : w.kind == xzun_kind_choice ? w.choice.address
                              : w.kind == xzun_kind_text   ? w.text.address
                                                           : nullptr;
        if (address == v->value) bound = true;
    }
    if (!bound) return;
    try {
        G.variables.push_back(std::move(v));
    } catch (const std::bad_alloc &) {
        return fail("LET", "Memory allocation failure", error);
    }
    G.x_commands = static_cast<int>(G.variables.size());
}

void zib_let_command(std::string_view line, bool &error, std::string *completed) {
    if (zib_gui.lxwindow) return xzun_variable(line, error, completed);
    std::string name;
    if (zib_gui.x_commands > 0) name = arg_ke(line, 0, 1, 64, false, error);
    let_variable(line, error, completed);
    if (!error && !name.empty()) refresh_widgets(name);
}

void zib_gui_command(const std::string &line, std::string_view command, bool &error) {
    if (command == "BUTTON") return xzun_comm(line, error);
    if (command == "URI") return xzun_uri(line, error);
    if (command == "END") return xzun_end(false, error);
    if (command == "ERASE") return end_dialog();
    if (command == "GO") return xzun_go(line, error);
    if (command == "PANEL") return xzun_input(line, error);
    if (command == "MENU") return xzun_menus(line, error);
    if (command == "SUBMENU") return xzun_submenu(line, error);
    if (command == "WAIT") {
        {
            const zib_dictionary_idle idle;
            xzun_wait();
        }
        return xzun_end(true, error);
    }
    fail("GUI", "No code to execute for " + std::string(command), error);
}

void zib_gui_reset_for_tests() {
    xzun_finish();
    zib_gui = zib_gui_t{};
    dialog_reset_for_tests();
}
