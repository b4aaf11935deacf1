// Dialog windows built with GTK in the GTK thread.
#include "terminal/gtk/dialog_window.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <gtk/gtk.h>

#include "system/interrupt.h"
#include "terminal/board.h"
#include "terminal/gtk/gtk_thread.h"
#include "terminal/prompt.h"
#include "terminal/widget_board.h"

namespace {

// State of one dialog window (the main window or a more-options window),
// attached to its GTK window under "DIALOG_INFO".
struct dialog_info {
    dialog_info_common common;
    GtkWidget *window;
    GtkWidget *help_window; // opened from its Help button
    GtkWidget *scrolled;
    GtkWidget *main_box;
    GtkWidget *container;  // the current group's box
    int32_t in_section;
    GtkWidget *section;     // the expander being filled
    GtkWidget *table;       // the current two-column table
    int32_t rows;
    int32_t cells_left;
    GtkWidget *line_box;
    int32_t closing;
};

// Per-widget record: the toolkit's objects of one definition.
struct gtk_widget_record {
    widget_info info;
    GtkWidget *widget;         // the main GTK object
    GtkWidget *entry;          // files and sliders: the text entry
    int32_t options_state;     // buttons: 1 once the more-options window was built
    GtkWidget *tool_button;    // buttons of a group: the tool button carrying them
    GtkWidget *options_window; // buttons: the more-options window
    GtkWidget *help_window;    // buttons: the help window
};

constexpr int response_ok = -5;
constexpr int response_close = -7;
constexpr int response_help = -11;
constexpr int response_cancel = -6;
constexpr int response_accept = -3;

struct dialog_statics {
    std::string title, help, command; // from the widget board
    std::string help_text;
    dialog_info *main = nullptr;      // the main window's state (GTK thread)
    bool in_entry = false, in_file = false, in_slider = false; // recursion guards
};
dialog_statics S;

gtk_widget_record *record_of(widget_info &info) { return reinterpret_cast<gtk_widget_record *>(&info); }
gtk_widget_record *record_of(int index) {
    widget_info *info = dialog_widget_info(index);
    return info ? record_of(*info) : nullptr;
}
dialog_info *dialog_of(dialog_info_common &common) { return reinterpret_cast<dialog_info *>(&common); }

// Signal handlers find their record by the widget's index: a record freed
// with its window is then never reached by a late signal.
gpointer key_of(gtk_widget_record *r) { return GINT_TO_POINTER(r->info.index + 1); }
gtk_widget_record *record_from_key(gpointer key) { return record_of(GPOINTER_TO_INT(key) - 1); }

gtk_widget_record *new_record(xzun_widget &definition) {
    widget_info *info = widget_info_new(sizeof(gtk_widget_record), definition);
    return info ? record_of(*info) : nullptr;
}

void beep() { gdk_display_beep(gdk_display_get_default()); }

std::string field(const char *text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// The help file for a widget: the dialog's, or for a widget of a
// more-options window the help file of the button owning that window.
std::string help_file_of(const xzun_widget &definition) {
    if (definition.window == 0) return S.help;
    const xzun_widget *button = widget_find_button_from_window_id(definition.window);
    return button ? field(button->button.help, sizeof button->button.help) : std::string();
}

GtkWidget *display_help(const std::string &help_file, const std::string &variable, gtk_widget_record *button);

// ---------------------------------------------------------------- layout

// The box inside the section (expander) being filled, made on first use.
GtkWidget *section_box(dialog_info &d) {
    GtkWidget *child = gtk_bin_get_child(GTK_BIN(d.section));
    if (child) return child;
    child = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(d.section), child);
    return child;
}

void on_label_clicked(GtkButton *, gpointer data) {
    const xzun_widget *w = static_cast<const xzun_widget *>(data);
    std::string file = help_file_of(*w);
    if (file.empty()) return;
    display_help(file, field(w->variable, sizeof w->variable), nullptr);
}

// One row of the current table: the label on the left, the widget on the right.
void add_row(dialog_info &d, xzun_widget &definition, GtkWidget *widget) {
    if (!d.table) {
        // A widget outside any group: give it one.
        qgtk_dialog_api().create_group_box(d.common);
    }
    GtkWidget *label = gtk_button_new_with_label(definition.label);
    gtk_button_set_relief(GTK_BUTTON(label), GTK_RELIEF_NONE);
    gtk_button_set_alignment(GTK_BUTTON(label), 1.0, 0.5);
    gtk_widget_set_can_focus(label, FALSE);
    g_signal_connect(label, "clicked", G_CALLBACK(on_label_clicked), &definition);
    gtk_table_resize(GTK_TABLE(d.table), static_cast<guint>(d.rows + 1), 2);
    gtk_table_attach(GTK_TABLE(d.table), label, 0, 1, static_cast<guint>(d.rows), static_cast<guint>(d.rows + 1),
                     GTK_FILL, GTK_FILL, 0, 0);
    gtk_table_attach(GTK_TABLE(d.table), widget, 1, 2, static_cast<guint>(d.rows), static_cast<guint>(d.rows + 1),
                     GtkAttachOptions(GTK_EXPAND | GTK_FILL), GTK_FILL, 0, 0);
    ++d.rows;
    d.cells_left = 0;
}

void dialog_info_create_group_box(dialog_info_common &common) {
    dialog_info &d = *dialog_of(common);
    d.table = gtk_table_new(1, 2, FALSE);
    d.rows = 0;
    d.cells_left = 2;
    gtk_container_set_border_width(GTK_CONTAINER(d.table), 5);
    gtk_table_set_row_spacings(GTK_TABLE(d.table), 3);
    gtk_table_set_col_spacings(GTK_TABLE(d.table), 3);
    if (d.in_section && d.section) {
        gtk_box_pack_start(GTK_BOX(section_box(d)), d.table, FALSE, FALSE, 0);
        d.in_section = 0;
    } else {
        d.container = gtk_vbox_new(FALSE, 0);
        gtk_container_set_border_width(GTK_CONTAINER(d.container), 5);
        gtk_box_pack_start(GTK_BOX(d.main_box), d.container, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(d.container), d.table, FALSE, FALSE, 0);
    }
}

void dialog_separator_add(dialog_info_common &common, xzun_widget &) {
    dialog_info &d = *dialog_of(common);
    gtk_box_pack_start(GTK_BOX(d.main_box), gtk_hseparator_new(), FALSE, FALSE, 0);
    d.in_section = 0;
    d.table = nullptr;
}

void apply_scroll_policy(dialog_info &d) {
    if (d.scrolled)
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(d.scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
}

void on_expander_activate(GtkExpander *, gpointer data) { apply_scroll_policy(*static_cast<dialog_info *>(data)); }

void dialog_show_add(dialog_info_common &common, xzun_widget &definition) {
    dialog_info &d = *dialog_of(common);
    d.table = nullptr;
    if (d.in_section && d.section) {
        GtkWidget *box = gtk_vbox_new(FALSE, 0);
        gtk_container_set_border_width(GTK_CONTAINER(box), 5);
        GtkWidget *label = gtk_label_new(definition.show.text);
        gtk_misc_set_alignment(GTK_MISC(label), 0.5, 0.5);
        gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(section_box(d)), box, FALSE, FALSE, 0);
        return;
    }
    GtkWidget *expander = gtk_expander_new_with_mnemonic(definition.show.text);
    gtk_expander_set_expanded(GTK_EXPANDER(expander), TRUE);
    g_signal_connect(expander, "activate", G_CALLBACK(on_expander_activate), &d);
    gtk_box_pack_start(GTK_BOX(d.main_box), expander, FALSE, FALSE, 0);
    d.section = expander;
    d.in_section = 1;
    if (gtk_widget_record *r = new_record(definition)) r->widget = expander;
}

// ---------------------------------------------------------------- logical

void show_logic_label(GtkWidget *check, bool on) { gtk_button_set_label(GTK_BUTTON(check), on ? "Yes" : "No"); }

void on_logic_toggled(GtkToggleButton *check, gpointer data) {
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    xzun_widget &w = *r->info.definition;
    w.logical.value = gtk_toggle_button_get_active(check) ? 1 : 0;
    show_logic_label(GTK_WIDGET(check), w.logical.value != 0);
    update_other_widgets(qgtk_dialog_api(), w);
}

void dialog_logic_add(dialog_info_common &common, xzun_widget &definition) {
    gtk_widget_record *r = new_record(definition);
    if (!r) return;
    bool on = definition.logical.value != 0;
    r->widget = gtk_check_button_new_with_label(on ? "Yes" : "No");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(r->widget), on);
    g_signal_connect(r->widget, "toggled", G_CALLBACK(on_logic_toggled), key_of(r));
    add_row(*dialog_of(common), definition, r->widget);
}

void logic_info_get_value(widget_info &info) {
    gtk_widget_record *r = record_of(info);
    if (r->widget) info.definition->logical.value = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(r->widget)) ? 1 : 0;
}

void logic_info_set_value(widget_info &info, int value) {
    gtk_widget_record *r = record_of(info);
    info.definition->logical.value = value != 0 ? 1 : 0;
    if (!r->widget) return;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(r->widget), value != 0);
    show_logic_label(r->widget, value != 0);
}

// ---------------------------------------------------------------- text

void on_text_changed(GtkEditable *entry, gpointer data) {
    if (S.in_entry) return;
    S.in_entry = true;
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    xzun_widget &w = *r->info.definition;
    xzun_copy_field(w.text.value, sizeof w.text.value, gtk_entry_get_text(GTK_ENTRY(entry)));
    update_other_widgets(qgtk_dialog_api(), w);
    S.in_entry = false;
}

void dialog_chain_add(dialog_info_common &common, xzun_widget &definition) {
    gtk_widget_record *r = new_record(definition);
    if (!r) return;
    r->widget = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(r->widget), definition.text.value);
    gtk_editable_set_editable(GTK_EDITABLE(r->widget), definition.text.editable != 0);
    g_signal_connect(r->widget, "changed", G_CALLBACK(on_text_changed), key_of(r));
    add_row(*dialog_of(common), definition, r->widget);
}

// Text and file widgets: a value field of the definition shown in a text entry.
template <std::size_t N>
void entry_get_value(char (&field)[N], GtkWidget *entry) {
    if (entry) xzun_copy_field(field, N, gtk_entry_get_text(GTK_ENTRY(entry)));
}

template <std::size_t N>
void entry_set_value(char (&field)[N], GtkWidget *entry, const char *given) {
    const std::string text(given); // the entry shows the text as given
    xzun_copy_field(field, N, text);
    if (entry && text != gtk_entry_get_text(GTK_ENTRY(entry))) gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
}

void chain_info_get_value(widget_info &info) {
    entry_get_value(info.definition->text.value, record_of(info)->widget);
}

void chain_info_set_value(widget_info &info, const char *given) {
    entry_set_value(info.definition->text.value, record_of(info)->widget, given);
}

// ---------------------------------------------------------------- file

void on_file_changed(GtkEditable *entry, gpointer data) {
    if (S.in_file) return;
    S.in_file = true;
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    xzun_widget &w = *r->info.definition;
    xzun_copy_field(w.file.value, sizeof w.file.value, gtk_entry_get_text(GTK_ENTRY(entry)));
    update_other_widgets(qgtk_dialog_api(), w);
    S.in_file = false;
}

void on_file_browse(GtkButton *button, gpointer data) {
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    xzun_widget &w = *r->info.definition;
    GtkWidget *top = gtk_widget_get_toplevel(GTK_WIDGET(button));
    GtkWidget *chooser = gtk_file_chooser_dialog_new(w.label, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr,
                                                     GTK_FILE_CHOOSER_ACTION_OPEN, "gtk-cancel", response_cancel,
                                                     "gtk-open", response_accept, nullptr);
    if (w.file.filter[0] != '\0') {
        GtkFileFilter *own = gtk_file_filter_new();
        gtk_file_filter_set_name(own, w.file.filter);
        gtk_file_filter_add_pattern(own, w.file.filter);
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), own);
        GtkFileFilter *all = gtk_file_filter_new();
        gtk_file_filter_set_name(all, "*");
        gtk_file_filter_add_pattern(all, "*");
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), all);
    }
    if (w.file.value[0] != '\0') gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), w.file.value);
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == response_accept) {
        gchar *name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (name) {
            // The entry's "changed" stores the name and propagates it.
            gtk_entry_set_text(GTK_ENTRY(r->entry), name);
            g_free(name);
        }
    }
    gtk_widget_destroy(chooser);
}

void dialog_browser_add(dialog_info_common &common, xzun_widget &definition) {
    gtk_widget_record *r = new_record(definition);
    if (!r) return;
    r->widget = gtk_hbox_new(FALSE, 3);
    r->entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(r->entry), definition.file.value);
    g_signal_connect(r->entry, "changed", G_CALLBACK(on_file_changed), key_of(r));
    GtkWidget *browse = gtk_button_new_with_label("File");
    g_signal_connect(browse, "clicked", G_CALLBACK(on_file_browse), key_of(r));
    gtk_box_pack_start(GTK_BOX(r->widget), r->entry, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(r->widget), browse, FALSE, FALSE, 0);
    add_row(*dialog_of(common), definition, r->widget);
}

void file_info_get_value(widget_info &info) {
    entry_get_value(info.definition->file.value, record_of(info)->entry);
}

void file_info_set_value(widget_info &info, const char *given) {
    entry_set_value(info.definition->file.value, record_of(info)->entry, given);
}

// ---------------------------------------------------------------- choice

bool fixed_choice(const xzun_widget &w) { return w.choice.mode == xzun_choice_index || w.choice.mode == xzun_choice_fixed; }

void on_choice_changed(GtkComboBox *combo, gpointer data) {
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    xzun_widget &w = *r->info.definition;
    if (fixed_choice(w)) {
        int active = gtk_combo_box_get_active(combo);
        if (active < 0) return;
        choice_set_index(w, active);
    } else {
        GtkWidget *entry = gtk_bin_get_child(GTK_BIN(combo));
        xzun_copy_field(w.choice.value, sizeof w.choice.value, gtk_entry_get_text(GTK_ENTRY(entry)));
    }
    update_other_widgets(qgtk_dialog_api(), w);
}

void show_choice(gtk_widget_record *r) {
    const xzun_widget &w = *r->info.definition;
    if (fixed_choice(w)) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(r->widget), choice_get_index(w));
    } else {
        GtkWidget *entry = gtk_bin_get_child(GTK_BIN(r->widget));
        if (std::strcmp(gtk_entry_get_text(GTK_ENTRY(entry)), w.choice.value) != 0)
            gtk_entry_set_text(GTK_ENTRY(entry), w.choice.value);
    }
}

void dialog_choice_add(dialog_info_common &common, xzun_widget &definition) {
    gtk_widget_record *r = new_record(definition);
    if (!r) return;
    const bool fixed = fixed_choice(definition);
    r->widget = fixed ? gtk_combo_box_text_new() : gtk_combo_box_text_new_with_entry();
    const int count = std::clamp(definition.choice.count, 0, xzun_max_choices);
    for (int k = 0; k < count; ++k)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(r->widget),
                                       field(definition.choice.choices[k], xzun_choice_size).c_str());
    show_choice(r);
    g_signal_connect(r->widget, "changed", G_CALLBACK(on_choice_changed), key_of(r));
    add_row(*dialog_of(common), definition, r->widget);
}

void choice_info_get_value(widget_info &info) {
    gtk_widget_record *r = record_of(info);
    if (!r->widget) return;
    xzun_widget &w = *info.definition;
    if (fixed_choice(w)) {
        int active = gtk_combo_box_get_active(GTK_COMBO_BOX(r->widget));
        if (active >= 0) choice_set_index(w, active);
    } else {
        GtkWidget *entry = gtk_bin_get_child(GTK_BIN(r->widget));
        xzun_copy_field(w.choice.value, sizeof w.choice.value, gtk_entry_get_text(GTK_ENTRY(entry)));
    }
}

void choice_info_set_value(widget_info &info, const char *given) {
    gtk_widget_record *r = record_of(info);
    xzun_copy_field(info.definition->choice.value, sizeof info.definition->choice.value, given);
    if (r->widget) show_choice(r);
}

// ---------------------------------------------------------------- slider

double slider_maximum(const xzun_widget &w) { return w.slider.minimum + w.slider.width; }

void show_slider_entry(gtk_widget_record *r, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5g", value);
    gtk_entry_set_text(GTK_ENTRY(r->entry), text);
}

void on_scale_moved(GtkRange *range, gpointer data) {
    if (S.in_slider) return;
    S.in_slider = true;
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    xzun_widget &w = *r->info.definition;
    w.slider.value = gtk_range_get_value(range);
    show_slider_entry(r, w.slider.value);
    update_other_widgets(qgtk_dialog_api(), w);
    S.in_slider = false;
}

// A value typed or received: limited to the scale's range; when the limited
// value differs from the one given or from the current one by more than a
// hundred-thousandth of the width, it becomes the value and both the scale
// and the entry show it.
void slider_set_value(gtk_widget_record *r, double value) {
    xzun_widget &w = *r->info.definition;
    double lo = w.slider.minimum, hi = slider_maximum(w);
    double limited = std::clamp(value, std::min(lo, hi), std::max(lo, hi));
    double tolerance = std::fabs(w.slider.width) * 1e-5;
    // The current value is the one the scale shows (a propagated value is
    // stored in the definition before it reaches here).
    double current = r->widget ? gtk_range_get_value(GTK_RANGE(r->widget)) : w.slider.value;
    if (limited != value || std::fabs(limited - current) > tolerance) {
        w.slider.value = limited;
        if (r->widget) {
            bool guard = S.in_slider;
            S.in_slider = true;
            gtk_range_set_value(GTK_RANGE(r->widget), limited);
            S.in_slider = guard;
        }
        if (r->entry) show_slider_entry(r, limited);
    }
}

void on_slider_entry(GtkEntry *entry, gpointer data) {
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    const char *text = gtk_entry_get_text(entry);
    char *end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text) {
        show_slider_entry(r, r->info.definition->slider.value);
        return;
    }
    double before = r->info.definition->slider.value;
    slider_set_value(r, value);
    if (r->info.definition->slider.value != before) update_other_widgets(qgtk_dialog_api(), *r->info.definition);
}

gboolean on_slider_entry_focus_out(GtkWidget *entry, GdkEvent *, gpointer data) {
    on_slider_entry(GTK_ENTRY(entry), data);
    return FALSE;
}

void dialog_slider_add(dialog_info_common &common, xzun_widget &definition) {
    gtk_widget_record *r = new_record(definition);
    if (!r) return;
    GtkWidget *line = gtk_hbox_new(FALSE, 3);
    r->entry = gtk_entry_new();
    gtk_entry_set_width_chars(GTK_ENTRY(r->entry), 8);
    double lo = definition.slider.minimum, hi = slider_maximum(definition);
    double step = std::fabs(definition.slider.width) / 1000.0;
    if (!(step > 0)) step = 1e-3;
    double low = std::min(lo, hi), high = std::max(lo, hi);
    if (!(high > low)) high = low + step;
    r->widget = gtk_hscale_new_with_range(low, high, step);
    gtk_scale_set_draw_value(GTK_SCALE(r->widget), FALSE);
    gtk_range_set_value(GTK_RANGE(r->widget), definition.slider.value);
    show_slider_entry(r, definition.slider.value);
    g_signal_connect(r->widget, "value-changed", G_CALLBACK(on_scale_moved), key_of(r));
    g_signal_connect(r->entry, "activate", G_CALLBACK(on_slider_entry), key_of(r));
    g_signal_connect(r->entry, "focus-out-event", G_CALLBACK(on_slider_entry_focus_out), key_of(r));
    gtk_box_pack_start(GTK_BOX(line), r->entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(line), r->widget, TRUE, TRUE, 0);
    add_row(*dialog_of(common), definition, line);
}

void slider_info_set_value(widget_info &info, double value) { slider_set_value(record_of(info), value); }

// ---------------------------------------------------------------- buttons

void close_button_dialog(xzun_widget &definition) {
    if (!S.main) return;
    int index = dialog_widget_index(definition);
    if (on_close_dialog(qgtk_dialog_api(), S.main->common, definition.button.command, index) != 0) beep();
}

void on_button_clicked(GtkWidget *, gpointer data) { close_button_dialog(*static_cast<xzun_widget *>(data)); }

GtkWidget *qgtk_dialog_create(GtkWidget *window, int number, dialog_info *&info);

gboolean on_options_delete(GtkWidget *, GdkEvent *, gpointer data) {
    gtk_widget_record *r = record_from_key(data);
    if (!r) return FALSE;
    int number = r->info.definition->button.window_number;
    // The options window's records go with it: keep their values first.
    r->options_window = nullptr;
    r->options_state = 0;
    save_context(qgtk_dialog_api(), number, true);
    return FALSE;
}

void on_options_response(GtkDialog *dialog, gint response, gpointer data) {
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    xzun_widget &w = *r->info.definition;
    if (response == response_close) {
        gtk_widget_hide(GTK_WIDGET(dialog));
    } else if (response == response_ok) {
        close_button_dialog(w);
    } else if (response == response_help) {
        display_help(field(w.button.help, sizeof w.button.help), "", r);
    }
}

void popup_moreoptionshell(gtk_widget_record *r) {
    if (r->options_window) {
        gtk_window_present(GTK_WINDOW(r->options_window));
        return;
    }
    xzun_widget &w = *r->info.definition;
    GtkWidget *window = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(window), w.button.title);
    gtk_container_set_border_width(GTK_CONTAINER(window), 1);
    dialog_info *info = nullptr;
    GtkWidget *body = qgtk_dialog_create(window, w.button.window_number, info);
    GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scrolled), body);
    info->scrolled = scrolled;
    GtkWidget *content = gtk_dialog_get_content_area(GTK_DIALOG(window));
    gtk_box_pack_start(GTK_BOX(content), scrolled, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(content), gtk_hseparator_new(), FALSE, FALSE, 0);
    gtk_dialog_add_button(GTK_DIALOG(window), "Go", response_ok);
    gtk_dialog_add_button(GTK_DIALOG(window), "gtk-close", response_close);
    gtk_dialog_add_button(GTK_DIALOG(window), "gtk-help", response_help);
    g_signal_connect(window, "delete_event", G_CALLBACK(on_options_delete), key_of(r));
    g_signal_connect(window, "response", G_CALLBACK(on_options_response), key_of(r));
    r->options_window = window;
    r->options_state = 1;
    gtk_widget_show_all(window);
}

void on_options_clicked(GtkButton *, gpointer data) {
    if (gtk_widget_record *r = record_from_key(data)) popup_moreoptionshell(r);
}

void on_button_help_clicked(GtkButton *, gpointer data) {
    gtk_widget_record *r = record_from_key(data);
    if (!r) return;
    display_help(field(r->info.definition->button.help, sizeof r->info.definition->button.help), "", r);
}

void dialog_button_add(dialog_info_common &common, xzun_widget &definition) {
    gtk_widget_record *r = new_record(definition);
    if (!r) return;
    GtkWidget *line = gtk_hbox_new(TRUE, 3);
    r->widget = gtk_button_new_with_label(definition.button.label);
    g_signal_connect(r->widget, "clicked", G_CALLBACK(on_button_clicked), &definition);
    gtk_box_pack_start(GTK_BOX(line), r->widget, TRUE, TRUE, 0);
    if (strnlen(definition.button.title, sizeof definition.button.title) >= 2) {
        GtkWidget *options = gtk_button_new_with_label(definition.button.title);
        g_signal_connect(options, "clicked", G_CALLBACK(on_options_clicked), key_of(r));
        gtk_box_pack_start(GTK_BOX(line), options, TRUE, TRUE, 0);
        GtkWidget *help = gtk_button_new_with_label("Help");
        g_signal_connect(help, "clicked", G_CALLBACK(on_button_help_clicked), key_of(r));
        gtk_box_pack_start(GTK_BOX(line), help, TRUE, TRUE, 0);
    }
    add_row(*dialog_of(common), definition, line);
}

// Relabels the group's tool button with the item and makes the item its
// action, then runs it.
void click_option_menu(GtkMenuItem *item, gpointer data) {
    xzun_widget &w = *static_cast<xzun_widget *>(data);
    gtk_widget_record *r = record_of(dialog_widget_index(w));
    if (r && r->tool_button) {
        GtkWidget *tool = r->tool_button;
        gtk_tool_button_set_label(GTK_TOOL_BUTTON(tool), gtk_menu_item_get_label(item));
        gulong old = static_cast<gulong>(GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(tool), "CONNECT_ID")));
        if (old) g_signal_handler_disconnect(tool, old);
        gulong id = g_signal_connect(tool, "clicked", G_CALLBACK(on_button_clicked), &w);
        g_object_set_data(G_OBJECT(tool), "CONNECT_ID", GSIZE_TO_POINTER(id));
    }
    close_button_dialog(w);
}

GtkWidget *build_toolbar() {
    GtkWidget *toolbar = nullptr;
    GtkWidget *group_tool = nullptr, *group_menu = nullptr;
    int it = parse_menu_button_begin();
    while (xzun_widget *w = parse_menu_button_next(it)) {
        if (!toolbar) {
            toolbar = gtk_toolbar_new();
            gtk_toolbar_set_show_arrow(GTK_TOOLBAR(toolbar), TRUE);
            gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_TEXT);
        }
        gtk_widget_record *r = new_record(*w);
        if (w->button.group == 1) {
            GtkToolItem *tool = gtk_menu_tool_button_new(nullptr, w->button.label);
            gtk_toolbar_insert(GTK_TOOLBAR(toolbar), tool, -1);
            group_menu = gtk_menu_new();
            gtk_menu_tool_button_set_menu(GTK_MENU_TOOL_BUTTON(tool), group_menu);
            gulong id = g_signal_connect(tool, "clicked", G_CALLBACK(on_button_clicked), w);
            g_object_set_data(G_OBJECT(tool), "CONNECT_ID", GSIZE_TO_POINTER(id));
            group_tool = GTK_WIDGET(tool);
        }
        if (group_menu) {
            GtkWidget *item = gtk_menu_item_new_with_label(w->button.label);
            g_signal_connect(item, "activate", G_CALLBACK(click_option_menu), w);
            gtk_menu_shell_append(GTK_MENU_SHELL(group_menu), item);
            gtk_widget_show(item);
            if (r) {
                r->widget = item;
                r->tool_button = group_tool;
            }
        } else {
            GtkToolItem *tool = gtk_tool_button_new(nullptr, w->button.label);
            gtk_widget_set_can_focus(GTK_WIDGET(tool), FALSE);
            gtk_toolbar_insert(GTK_TOOLBAR(toolbar), tool, -1);
            g_signal_connect(tool, "clicked", G_CALLBACK(on_button_clicked), w);
            if (r) r->widget = GTK_WIDGET(tool);
        }
        if (w->button.group == -1) group_menu = group_tool = nullptr;
    }
    return toolbar;
}

// ---------------------------------------------------------------- help windows

void on_help_response(GtkDialog *dialog, gint response, gpointer data) {
    if (response != response_close) return;
    if (data) // the help window of a button: kept for later
        gtk_widget_hide(GTK_WIDGET(dialog));
    else
        gtk_widget_destroy(GTK_WIDGET(dialog));
}

GtkWidget *display_help(const std::string &help_file, const std::string &variable, gtk_widget_record *button) {
    if (button && button->help_window) {
        gtk_window_present(GTK_WINDOW(button->help_window));
        return button->help_window;
    }
    int a = 0, b = 0;
    gdialog_build_help(help_file, variable, S.help_text, a, b);
    GtkWidget *window = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(window), variable.empty() ? "Help" : variable.c_str());
    gtk_container_set_border_width(GTK_CONTAINER(window), 1);
    GtkWidget *view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), S.help_text.c_str(), -1);
    GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(window))), scrolled, TRUE, TRUE, 0);
    gtk_dialog_add_button(GTK_DIALOG(window), "gtk-close", response_close);
    g_signal_connect(window, "response", G_CALLBACK(on_help_response), button);
    GtkRequisition natural;
    gtk_widget_size_request(view, &natural);
    gtk_window_set_default_size(GTK_WINDOW(window), natural.width, natural.height);
    if (button) {
        button->help_window = window;
        g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer *>(&button->help_window));
    }
    gtk_widget_show_all(window);
    return window;
}

// Destroys a window kept in a pointer that the window clears when it goes.
void destroy_kept(GtkWidget *&window) {
    if (!window) return;
    GtkWidget *w = window;
    g_object_remove_weak_pointer(G_OBJECT(w), reinterpret_cast<gpointer *>(&window));
    window = nullptr;
    gtk_widget_destroy(w);
}

// ---------------------------------------------------------------- main window

void dialog_close(dialog_info_common &common) {
    dialog_info &d = *dialog_of(common);
    if (d.window) gtk_widget_destroy(d.window);
}

void close_dialog_with(dialog_info &d, int code) {
    if (d.closing) return;
    if (code != 0 && d.window) qgtk_save_window_props(GTK_WINDOW(d.window));
    std::string command;
    int answer = code;
    if (code == 0 || code == -3) {
        d.closing = 1;
        answer = -3;
    } else if (code == -1) {
        command = S.command;
    }
    if (on_close_dialog(qgtk_dialog_api(), d.common, command, answer) != 0) beep();
}

void on_response(GtkDialog *, gint response, gpointer data) {
    dialog_info &d = *static_cast<dialog_info *>(data);
    if (response == response_close) {
        close_dialog_with(d, -3);
    } else if (response == response_ok) {
        close_dialog_with(d, -1);
    } else if (response == response_help) {
        if (d.help_window) {
            gtk_window_present(GTK_WINDOW(d.help_window));
        } else {
            d.help_window = display_help(S.help, "", nullptr);
            g_object_set_data(G_OBJECT(d.help_window), "DIALOG_INFO", &d);
            g_object_add_weak_pointer(G_OBJECT(d.help_window), reinterpret_cast<gpointer *>(&d.help_window));
        }
    }
}

gboolean qgtk_delete_event(GtkWidget *window, GdkEvent *, gpointer) {
    qgtk_save_window_props(GTK_WINDOW(window));
    return FALSE;
}

void qgtk_destroy_event(GtkWidget *, gpointer data) {
    dialog_info &d = *static_cast<dialog_info *>(data);
    if (d.help_window) {
        g_object_set_data(G_OBJECT(d.help_window), "DIALOG_INFO", nullptr);
        g_object_remove_weak_pointer(G_OBJECT(d.help_window), reinterpret_cast<gpointer *>(&d.help_window));
        d.help_window = nullptr;
    }
    d.window = nullptr;
    for (int i = 0; i < dialog_widget_count(); ++i) {
        gtk_widget_record *r = record_of(i);
        if (!r || dialog_widget(i).kind != xzun_kind_button) continue;
        destroy_kept(r->help_window);
        if (GtkWidget *options = r->options_window) {
            r->options_window = nullptr;
            gtk_widget_destroy(options);
        }
    }
    widget_info_forget_all();
    close_dialog_with(d, 0);
    if (S.main == &d) S.main = nullptr;
}

GtkWidget *qgtk_dialog_create(GtkWidget *window, int number, dialog_info *&info) {
    info = static_cast<dialog_info *>(g_malloc0(sizeof(dialog_info)));
    g_object_set_data_full(G_OBJECT(window), "DIALOG_INFO", info, g_free);
    info->window = window;
    info->main_box = gtk_vbox_new(FALSE, 0);
    dialog_info_prepare(info->common, number);
    dialog_info_build(qgtk_dialog_api(), info->common, number);
    return info->main_box;
}

void destroy_in_gtk_thread(void *data) {
    dialog_info *d = static_cast<dialog_info *>(data);
    if (d != S.main || !d->window) return;
    d->closing = 1;
    gtk_widget_destroy(d->window);
}

// The dialog's texts, taken from the widget board in the interpreter's
// thread and handed to the GTK thread with the building.
struct dialog_texts {
    std::string title, help, command;
};

void build_in_gtk_thread(void *data) {
    dialog_texts *texts = static_cast<dialog_texts *>(data);
    S.title = std::move(texts->title);
    S.help = std::move(texts->help);
    S.command = std::move(texts->command);
    delete texts;
    create_widgets();
}

// The index of the newest update handed to the GTK thread and not yet run:
// a second update of the same widget is not queued (the first one reads
// the newest value from the widget board).
std::atomic<int> pending_update{-1};

void update_in_gtk_thread(void *data) {
    int index = static_cast<int>(reinterpret_cast<intptr_t>(data));
    int expected = index;
    pending_update.compare_exchange_strong(expected, -1);
    dialog_widget_set_need_redraw(index);
    widget_update(qgtk_dialog_api(), index);
}

std::string props_file() {
    gchar *name = g_build_filename(g_get_home_dir(), ".zun.gtk", nullptr);
    std::string result = name;
    g_free(name);
    return result;
}

bool qgtk_create_props_file(const std::string &name) {
    if (FILE *f = std::fopen(name.c_str(), "a")) {
        std::fclose(f);
        return true;
    }
    g_message("Problem creating properties file in home directory!");
    return false;
}

} // namespace

const qgtk_widget_api &qgtk_dialog_api() {
    static const qgtk_widget_api table = {
        dialog_info_create_group_box,
        dialog_separator_add,
        dialog_chain_add,
        chain_info_get_value,
        chain_info_set_value,
        dialog_slider_add,
        slider_info_set_value,
        dialog_show_add,
        dialog_logic_add,
        logic_info_get_value,
        logic_info_set_value,
        dialog_browser_add,
        file_info_get_value,
        file_info_set_value,
        dialog_choice_add,
        choice_info_get_value,
        choice_info_set_value,
        dialog_button_add,
        nullptr,
        dialog_close,
    };
    return table;
}

int run_dialog() {
    if (!qgtk_start_gtk_thread()) return -1;
    dialog_texts *texts = new (std::nothrow) dialog_texts;
    if (!texts) return -1;
    zib_open_widget_board();
    try {
        zib_get_widget_global_infos(texts->title, texts->help, texts->command);
    } catch (const std::bad_alloc &) {
        // the texts stay empty
    }
    zib_close_widget_board();
    if (qgtk_run_in_gtk_thread(build_in_gtk_thread, texts) == 0) {
        delete texts;
        return -1;
    }
    return 0;
}

void create_widgets() {
    // A window left over from an earlier dialog goes first, without answering.
    if (S.main && S.main->window) {
        S.main->closing = 1;
        gtk_widget_destroy(S.main->window);
    }
    widget_info_forget_all();
    on_run_dialog(qgtk_update_variable, 0);

    GtkWidget *window = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(window), S.title.c_str());
    gtk_container_set_border_width(GTK_CONTAINER(window), 1);
    GtkWidget *content = gtk_dialog_get_content_area(GTK_DIALOG(window));

    if (GtkWidget *toolbar = build_toolbar()) gtk_box_pack_start(GTK_BOX(content), toolbar, FALSE, FALSE, 2);

    dialog_info *d = nullptr;
    GtkWidget *body = qgtk_dialog_create(window, 0, d);
    S.main = d;
    GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_NEVER);
    gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scrolled), body);
    d->scrolled = scrolled;
    gtk_box_pack_start(GTK_BOX(content), scrolled, TRUE, TRUE, 0);

    set_close_dialog_handler(destroy_widgets, d);
    g_signal_connect(window, "delete_event", G_CALLBACK(qgtk_delete_event), d);
    g_signal_connect(window, "destroy", G_CALLBACK(qgtk_destroy_event), d);

    gtk_dialog_add_button(GTK_DIALOG(window), S.command.empty() ? "gtk-ok" : "Go", response_ok);
    gtk_dialog_add_button(GTK_DIALOG(window), "gtk-close", response_close);
    GtkWidget *help = gtk_dialog_add_button(GTK_DIALOG(window), "gtk-help", response_help);
    gtk_dialog_set_default_response(GTK_DIALOG(window), response_ok);
    g_signal_connect(window, "response", G_CALLBACK(on_response), d);

    qgtk_load_window_props(GTK_WINDOW(window));
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(help);
    gtk_window_present(GTK_WINDOW(window));
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    apply_scroll_policy(*d);
    zib_post_widget_created();
}

void qgtk_update_variable(int index, const xzun_widget *definition, int64_t) {
    if (!definition) return;
    zib_set_widget_def(index, *definition);
    if (pending_update.exchange(index) == index) return;
    qgtk_run_in_gtk_thread(update_in_gtk_thread, reinterpret_cast<void *>(static_cast<intptr_t>(index)));
}

void destroy_widgets(void *dialog) {
    if (dialog) qgtk_run_in_gtk_thread(destroy_in_gtk_thread, dialog);
}

void qgtk_save_window_props(GtkWindow *window) {
    const std::string name = props_file();
    GKeyFile *keys = g_key_file_new();
    GError *error = nullptr;
    if (!g_key_file_load_from_file(keys, name.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error)) {
        g_clear_error(&error);
        qgtk_create_props_file(name);
        if (!g_key_file_load_from_file(keys, name.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error)) {
            if (error->code != 1) g_message("error (%d): %s\n", error->code, error->message);
            g_error_free(error);
            g_key_file_free(keys);
            return;
        }
    }
    const gchar *title = gtk_window_get_title(window);
    if (!title) title = "";
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(window, &x, &y);
    gtk_window_get_size(window, &width, &height);
    g_key_file_set_integer(keys, title, "x", x);
    g_key_file_set_integer(keys, title, "y", y);
    g_key_file_set_integer(keys, title, "width", width);
    g_key_file_set_integer(keys, title, "height", height);
    gsize length = 0;
    gchar *data = g_key_file_to_data(keys, &length, nullptr);
    if (!g_file_set_contents(name.c_str(), data, static_cast<gssize>(length), &error)) {
        g_message("error (%d): %s\n", error->code, error->message);
        g_error_free(error);
    }
    g_free(data);
    g_key_file_free(keys);
}

void qgtk_load_window_props(GtkWindow *window) {
    GKeyFile *keys = g_key_file_new();
    if (!g_key_file_load_from_file(keys, props_file().c_str(), G_KEY_FILE_NONE, nullptr)) {
        g_key_file_free(keys);
        return;
    }
    const gchar *title = gtk_window_get_title(window);
    if (!title) title = "";
    // Missing keys count as 0.
    int x = g_key_file_get_integer(keys, title, "x", nullptr);
    int y = g_key_file_get_integer(keys, title, "y", nullptr);
    int width = g_key_file_get_integer(keys, title, "width", nullptr);
    int height = g_key_file_get_integer(keys, title, "height", nullptr);
    g_key_file_free(keys);
    GdkScreen *screen = gdk_screen_get_default();
    int screen_width = gdk_screen_get_width(screen), screen_height = gdk_screen_get_height(screen);
    if (x != 0 && y != 0) {
        if (x + width > screen_width) x = 0;
        if (y + height > screen_height) y = 0;
        gtk_window_move(window, x, y);
    }
    if (width != 0 && height != 0)
        gtk_window_set_default_size(window, std::min(width, screen_width), std::min(height, screen_height));
}

GtkWidget *qgtk_dialog_window() { return S.main ? S.main->window : nullptr; }

GtkWidget *qgtk_dialog_widget(int index) {
    gtk_widget_record *r = record_of(index);
    return r ? r->widget : nullptr;
}

GtkWidget *qgtk_dialog_entry(int index) {
    gtk_widget_record *r = record_of(index);
    return r ? r->entry : nullptr;
}

GtkWidget *qgtk_dialog_tool_button(int index) {
    gtk_widget_record *r = record_of(index);
    return r ? r->tool_button : nullptr;
}

GtkWidget *qgtk_dialog_options_window(int index) {
    gtk_widget_record *r = record_of(index);
    return r ? r->options_window : nullptr;
}

GtkWidget *qgtk_dialog_help_window() { return S.main ? S.main->help_window : nullptr; }
