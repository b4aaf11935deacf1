// ZIB: the interpreter's settings command. One keyword per line; switches and
// modes report at I when shown and at D when just set, and a line that
// changes a setting is rewritten into its full canonical form.
#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/control/begin_areas.h"
#include "interpreter/control/errors.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/startup_variables.h"
#include "interpreter/core/state.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/internal.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"

std::string zib_canonical_line;
zibcmd_settings_t zibcmd_settings;

void zibcmd_reset_for_tests() {
    zibcmd_settings = zibcmd_settings_t{};
    zib_canonical_line.clear();
    zib_vars.systemerror = true;
}

namespace {

constexpr std::array<std::string_view, 45> acts = {
    "APPEND",  "BEEP",      "COPY",     "CPU",       "DATE",        "DEBUG",     "DELAY",   "DELETE",
    "DIRECTORY", "EDIT",    "ERROR",    "EXPAND",    "EXTENSION",   "FFT",       "FIND",    "FLUSH",
    "HEADERS", "HELP",      "INTEGER",  "LOCK",      "LOGICAL",     "MACRO",     "MEMORY",  "MESSAGE",
    "MKDIR",   "MODIFIED",  "OUTPUT",   "PARALLEL",  "PARSE",       "PRECISION", "PRIORITY", "RANDOM_SEED",
    "RENAME",  "SAVE",      "SEARCH",   "SYNTAX",    "SYSTEM",      "TIMER",     "USER",    "UVT_VERSION",
    "VERIFY",  "VERSION",   "WAIT",     "WHICH",     "WINDOW"};

void summary_line(std::string_view label, std::string_view value) {
    zib_message(seve.i, "ZIB", core_pad(label, 24) + " is  " + std::string(value));
}

const char *help_names[] = {"SCROLL", "PAGE", "HTML"};

void summary() {
    for (int k = 1; k <= zib_dictionaries.nlang; ++k) {
        const auto &lang = zib_dictionaries.languages[static_cast<std::size_t>(k)];
        std::string name = lang.name;
        name.erase(name.find_last_not_of(' ') + 1);
        summary_line("Language " + name + "\\",
                     lang.library_only ? "in LIBRARY ONLY" : (lang.disabled ? "OFF" : "ON"));
    }
    summary_line("MEMORY switch", zib_interactions.logbuf ? "ON" : "OFF");
    summary_line("VERIFY switch", zib_structures.lverif ? "ON" : "OFF");
    summary_line("EDIT Mode", zib_interactions.edit_mode ? "ON" : "OFF");
    if (zib_interactions.edit_mode) summary_line("Selected editor", core_pad(zib_interactions.tt_edit, 256));
    const int h = std::clamp(zib_interactions.help_mode, 1, 3);
    summary_line("HELP Mode", help_names[h - 1]);
    summary_line("Precision of arithmetic", core_pad(zibprecis_name, 8));
    summary_line("Macro extension", core_pad(zib_extension_text(), 482));
    summary_line("Syntax", zib_interpreter.lsynt == 1 ? "FIXED" : "FREE");
    std::string name;
    if (ziblun != 0 && zib_unit_inquire(ziblun, name))
        summary_line("ZIB OUTPUT file", name);
    else
        summary_line("ZIB OUTPUT", "on terminal");
    zibcmd_version_report();
    zib_error_command();
}

// Reads argument 2 as a keyword and completes it from the list.
bool sub_keyword(std::string_view line, int argument, int width, std::string_view routine,
                 std::span<const std::string_view> list, std::string &full, int &index, bool &error) {
    std::string word;
    int n = 0;
    zib_ke(line, 0, argument, word, width, n, true, error);
    if (error) return false;
    word.resize(static_cast<std::size_t>(n));
    zib_ambigs(routine, word, full, index, list, error);
    return !error;
}

void language_status(std::string_view line, std::string_view given, int quiet, bool &error) {
    const std::string want(given.substr(0, given.size() - 1));
    std::vector<std::string> names;
    for (int k = 1; k <= zib_dictionaries.nlang; ++k)
        names.push_back(core_pad(zib_dictionaries.languages[static_cast<std::size_t>(k)].name, 12));
    std::string full;
    int index = 0;
    bool bad = false;
    zib_ambigs("ZIB", want, full, index, std::span<const std::string>(names), bad);
    if (bad || index < 1) {
        zib_message(seve.e, "ZIB", "Could not modify status for language " + std::string(given));
        error = true;
        return;
    }
    auto &lang = zib_dictionaries.languages[static_cast<std::size_t>(index)];
    std::string name = lang.name;
    name.erase(name.find_last_not_of(' ') + 1);
    const bool has_value = zib_present(0, 2);
    if (name == "ZIB" && has_value) {
        zib_message(seve.w, "ZIB", "Cannot change ZIB\\ language status");
        return;
    }
    if (lang.library_only) {
        zib_message(has_value ? seve.e : seve.i, "ZIB", "Language " + name + "\\ is in LIBRARY ONLY");
        if (has_value) error = true;
        return;
    }
    if (has_value) {
        std::string value;
        int n = 0;
        zib_ke(line, 0, 2, value, 40, n, true, error);
        if (error) return;
        value.resize(static_cast<std::size_t>(n));
        if (value == "ON" || value == "OFF") {
            lang.disabled = value == "OFF";
            zibcmd_set_canonical("ZIB " + name + "\\ " + value);
        } else {
            zib_message(seve.w, "ZIB", "Cannot set " + name + "\\ language " + core_pad(value, 40));
            error = true;
        }
    }
    if (!quiet)
        zib_message(has_value ? seve.d : seve.i, "ZIB",
                    name + "\\ language is " + (lang.disabled ? "OFF" : "ON"));
}

void set_edit(std::string_view line, int quiet, bool &error) {
    const bool given = zib_present(0, 2);
    if (given) {
        std::string text;
        int n = 0;
        zib_ch(line, 0, 2, text, 40, n, true, error);
        if (error) return;
        text.resize(static_cast<std::size_t>(n));
        const std::string up = core_upper(text);
        if (up == "ON") {
            zib_interactions.edit_mode = zib_interactions.inter_state;
            if (zib_interactions.edit_mode) {
                zibcmd_set_canonical("ZIB EDIT ON");
            } else {
                zib_message(seve.w, "ZIB", "Edit mode requires an ANSI-CRT");
                zibcmd_set_canonical("ZIB EDIT OFF");
            }
        } else if (up == "OFF") {
            zib_interactions.edit_mode = false;
            zibcmd_set_canonical("ZIB EDIT OFF");
        } else {
            zib_interactions.tt_edit = text.substr(0, 256);
            zibcmd_set_canonical("ZIB EDIT \"" + text + "\"");
        }
        zib_getlog_inplace(zib_interactions.tt_edit);
    }
    if (!quiet) zib_message(given ? seve.d : seve.i, "ZIB", "Editor is " + core_pad(zib_interactions.tt_edit, 256));
}

void set_help(std::string_view line, int quiet, bool &error) {
    const bool given = zib_present(0, 2);
    if (given) {
        static const std::string_view modes[] = {"SCROLL", "PAGE", "HTML"};
        std::string full;
        int index = 0;
        if (!sub_keyword(line, 2, 40, "HELP", modes, full, index, error)) return;
        zib_interactions.help_mode = index;
        zibcmd_set_canonical("ZIB HELP " + core_pad(full, 8));
    }
    if (!quiet)
        zib_message(given ? seve.d : seve.i, "ZIB",
                    std::string("HELP mode is ") + core_pad(help_names[std::clamp(zib_interactions.help_mode, 1, 3) - 1], 6));
}

void set_precision(std::string_view line, int quiet, bool &error) {
    const bool given = zib_present(0, 2);
    if (given) {
        static const std::string_view kinds[] = {"SINGLE", "REAL", "DOUBLE", "LONG", "AUTO"};
        static const int codes[] = {-11, -11, -12, -19, 0};
        std::string full;
        int index = 0;
        if (!sub_keyword(line, 2, 40, "PRECISION", kinds, full, index, error)) return;
        zibprecis = codes[index - 1];
        zibprecis_name = full;
        zib_vars_set_text(zib_vars.precision, sizeof zib_vars.precision, full);
        zibcmd_set_canonical("ZIB PRECISION " + core_pad(full, 8));
    }
    if (!quiet)
        zib_message(given ? seve.d : seve.i, "ZIB", "Precision of arithmetic is " + core_pad(zibprecis_name, 8));
}

void set_syntax(std::string_view line, bool &error) {
    const bool given = zib_present(0, 2);
    if (given) {
        std::string word;
        int n = 0;
        zib_ke(line, 0, 2, word, 40, n, true, error);
        if (error) return;
        word.resize(static_cast<std::size_t>(n));
        if (n > 8) {
            zib_message(seve.w, "ZIB", "Invalid syntax " + word);
        } else if (n > 0 && std::string_view("FIXED").starts_with(word)) {
            if (n == 1)
                zib_message(seve.w, "ZIB", "Ambiguous keyword");
            else
                zib_interpreter.lsynt = 1;
            zibcmd_set_canonical("ZIB SYNTAX FIXED");
        } else if (n > 0 && std::string_view("FREE").starts_with(word)) {
            zib_interpreter.lsynt = 2;
            zibcmd_set_canonical("ZIB SYNTAX FREE");
        } else {
            zib_message(seve.w, "ZIB", "Invalid syntax " + word);
        }
    }
    zib_message(given ? seve.d : seve.i, "ZIB",
                std::string("Syntax is ") + (zib_interpreter.lsynt == 1 ? "FIXED" : "FREE"));
}

void set_integer(std::string_view line, bool &error) {
    if (zib_present(0, 2)) {
        static const std::string_view kinds[] = {"SHORT", "LONG"};
        std::string full;
        int index = 0;
        if (!sub_keyword(line, 2, 40, "ZIB INTEGER", kinds, full, index, error)) return;
        zibcmd_settings.zibinteger = index == 2 ? -19 : -13;
    }
    if (zibcmd_settings.zibinteger == -13) zib_message(seve.i, "ZIB", "Default ZIB INTEGER is SHORT");
    if (zibcmd_settings.zibinteger == -19) zib_message(seve.i, "ZIB", "Default ZIB INTEGER is LONG ");
}

void set_system(std::string_view line, bool &error) {
    if (zib_present(0, 2)) {
        static const std::string_view kinds[] = {"ERROR", "NOERROR"};
        std::string full;
        int index = 0;
        if (!sub_keyword(line, 2, 40, "ZIB SYSTEM", kinds, full, index, error)) return;
        zib_vars.systemerror = index == 1;
    }
    zib_message(seve.i, "ZIB",
                zib_vars.systemerror ? "ZIB\\SYSTEM, ZIB COPY and ZIB APPEND can raise errors"
                                     : "ZIB\\SYSTEM, ZIB COPY and ZIB APPEND won't raise errors");
}

void set_extension(std::string_view line, bool &error) {
    const int last = std::min(zib_narg(0), 33);
    std::vector<std::string> given;
    for (int k = 2; k <= last; ++k) {
        std::string text;
        int n = 0;
        zib_ch(line, 0, k, text, 40, n, true, error);
        if (error) return;
        text = std::string(text.substr(0, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(text.size())))));
        if (!text.empty() && text[0] != '.') text.insert(0, 1, '.');
        given.push_back(text);
    }
    for (auto it = given.rbegin(); it != given.rend(); ++it) zib_extension_front(*it);
    zib_message(given.empty() ? seve.i : seve.d, "ZIB", "Default macro extensions: " + zib_extension_text());
    zib_extension_variable();
    if (given.empty()) return;
    std::string canonical = "ZIB EXTENSION";
    for (const std::string &e : given) canonical += " " + e.substr(0, 12);
    zibcmd_set_canonical(canonical);
}

}  // namespace

void zibcmd_set_canonical(std::string_view command) { zib_canonical_line = "ZIB\\" + std::string(command); }

void zib_switch(std::string_view line, std::string_view name, bool &value, int quiet, bool &error) {
    const bool given = zib_present(0, 2);
    if (given) {
        static const std::string_view values[] = {"ON", "OFF"};
        std::string full;
        int index = 0;
        if (!sub_keyword(line, 2, 4, "ZIB", values, full, index, error)) return;
        value = index == 1;
        zibcmd_set_canonical("ZIB " + std::string(name) + " " + core_pad(full, 3));
    }
    if (!quiet)
        zib_message(given ? seve.d : seve.i, "ZIB", std::string(name) + " is " + core_pad(value ? "ON" : "OFF", 4));
}

void zib_setverify(std::string_view line, int quiet, bool &error) {
    const bool given = zib_present(0, 2);
    if (given) {
        static const std::string_view values[] = {"ON", "OFF", "MACRO"};
        std::string full;
        int index = 0;
        if (!sub_keyword(line, 2, 8, "ZIB", values, full, index, error)) return;
        if (index == 1) {
            zib_structures.lverif = true;
            zibcmd_set_canonical("ZIB VERIFY ON");
        } else if (index == 2) {
            zib_structures.lverif = false;
            zibcmd_set_canonical("ZIB VERIFY OFF");
        } else {
            static const std::string_view modes[] = {"ON", "OFF", "STEP"};
            std::string mode = "ON";
            int m = 1;
            if (zib_present(0, 3) && !sub_keyword(line, 3, 8, "ZIB", modes, mode, m, error)) return;
            if (m == 2) {
                zib_structures.zib_stepin = 0;
                zibcmd_settings.verify_macro_text = "VERIFY MACRO is OFF";
                zibcmd_set_canonical("ZIB VERIFY MACRO OFF");
            } else {
                zib_structures.zib_stepin = m == 1 ? -1 : 1;
                zibcmd_settings.verify_macro_text =
                    m == 1 ? "VERIFY MACRO is  ON (at enter/exit)" : "VERIFY MACRO is STEP (at each command)";
                zibcmd_set_canonical("ZIB VERIFY MACRO ON");
            }
        }
    }
    if (!quiet) {
        const int kind = given ? seve.d : seve.i;
        zib_message(kind, "ZIB", zib_structures.lverif ? "VERIFY is ON" : "VERIFY is OFF");
        zib_message(kind, "ZIB", zibcmd_settings.verify_macro_text);
    }
}

void zibset(std::string &line, int quiet, bool &error) {
    zibset(std::string_view(line), quiet, error);
    // Arguments are all read: the line may now take its canonical form.
    if (!zib_canonical_line.empty()) line = zib_canonical_line;
}

void zibset(std::string_view line, int quiet, bool &error) {
    zib_canonical_line.clear();
    if (!zib_present(0, 1)) {
        summary();
        return;
    }
    std::string key;
    int n = 0;
    zib_ke(line, 0, 1, key, 16, n, true, error);
    if (error) return;
    key.resize(static_cast<std::size_t>(std::min(n, 16)));
    if (!key.empty() && key.back() == '\\') return language_status(line, key, quiet, error);
    std::string full;
    int index = 0;
    zib_ambigs("ZIB", key, full, index, std::span<const std::string_view>(acts), error);
    if (error) return;

    if (full == "MEMORY") {
        bool v = zib_interactions.logbuf;
        zib_switch(line, core_pad("MEMORY", 12), v, quiet, error);
        zib_interactions.logbuf = v;
    } else if (full == "WINDOW") {
        bool v = zib_interactions.zib_window;
        zib_switch(line, "WINDOW", v, quiet, error);
        zib_interactions.zib_window = v;
    } else if (full == "VERIFY") {
        zib_setverify(line, quiet, error);
    } else if (full == "EDIT") {
        set_edit(line, quiet, error);
    } else if (full == "HELP") {
        set_help(line, quiet, error);
    } else if (full == "PRECISION") {
        set_precision(line, quiet, error);
    } else if (full == "SYNTAX") {
        set_syntax(line, error);
    } else if (full == "INTEGER") {
        set_integer(line, error);
    } else if (full == "SYSTEM") {
        set_system(line, error);
    } else if (full == "EXTENSION") {
        set_extension(line, error);
    } else if (full == "EXPAND") {
        expand_macro(line, error);
    } else if (full == "OUTPUT") {
        zib_output(line, error);
    } else if (full == "PRIORITY") {
        parse_priority(line, error);
    } else if (full == "MESSAGE") {
        zibset_message(line, error);
    } else if (zibcmd_files(full, line, error) || zibcmd_timing(full, line, error) ||
               zibcmd_diagnostics(full, line, error) || zibcmd_versions(full, line, error) || zibcmd_names(full, line, error)) {
    } else {
        zib_message(seve.e, "ZIB", "ZIB " + full + ": not available in this build");
        error = true;
    }
}
