// Dialog windows on a display: built from a list of definitions, answered
// with OK, Go, Close, buttons and the window manager's close; widgets bound
// to one variable; the window's geometry kept by title.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "gtk_display.h"
#include "terminal/board.h"
#include "terminal/dialog.h"
#include "terminal/gtk/dialog_window.h"
#include "terminal/gtk/gtk_thread.h"
#include "test_support.h"

namespace {

using karven_test::command_posted_by;
using karven_test::in_gtk_thread;

std::vector<GtkWidget *> children(GtkWidget *container) {
    std::vector<GtkWidget *> out;
    GList *list = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList *l = list; l; l = l->next) out.push_back(GTK_WIDGET(l->data));
    g_list_free(list);
    return out;
}

// The first descendant of a given type, or null.
GtkWidget *find_child(GtkWidget *widget, GType type) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    for (GtkWidget *c : children(widget))
        if (GtkWidget *found = find_child(c, type)) return found;
    return nullptr;
}

std::string props_path() { return std::string(g_get_home_dir()) + "/.zun.gtk"; }

class DialogWindow : public ::testing::Test {
protected:
    void SetUp() override {
        KARVEN_REQUIRE_DISPLAY();
        zib_create_comm_board();
        in_gtk_thread([] { dialog_reset_for_tests(); });
        std::strcpy(text, "first");
        std::strcpy(choice, "beta");
        std::strcpy(file, "/tmp/in.fits");
    }
    void TearDown() override {
        if (!karven_test::gtk_display_ready()) return;
        end_dialog();
        karven_test::wait_for([] { return window() == nullptr; });
    }

    // Declares the usual body: a section with a logical, a text, a slider
    // and a fixed choice, then a separator and a file.
    void declare_body() {
        bool error = false;
        xzun_show("Settings", 0, error);
        xzun_logic("FLAG", "Flag", &flag, 0, error);
        xzun_ch("NAME", "Name", text, sizeof text, 0, true, error);
        xzun_slider("LEVEL", "Level", &level, 0.0, 10.0, 0, error);
        xzun_choice("MODE", "Mode", choice, sizeof choice, {"alpha", "beta", "gamma"}, -1, 0, error);
        xzun_separator(0, error);
        xzun_file("INPUT", "Input", file, sizeof file, "*.fits", 0, error);
        ASSERT_FALSE(error);
    }

    // Index in the window-side list of the widget bound to a variable.
    static int index_of(int kind, const char *variable) {
        int found = -1;
        in_gtk_thread([&] {
            for (int i = 0; i < dialog_widget_count() && found < 0; ++i)
                if (dialog_widget(i).kind == kind && std::strcmp(dialog_widget(i).variable, variable) == 0) found = i;
        });
        return found;
    }

    static GtkWidget *window() {
        GtkWidget *w = nullptr;
        in_gtk_thread([&] { w = qgtk_dialog_window(); });
        return w;
    }

    // Gives the answer's code after the dialog posted.
    static int code() {
        int c = 99;
        get_user_input(c);
        return c;
    }

    int32_t flag = 0;
    char text[32] = {};
    double level = 2.5;
    char choice[16] = {};
    char file[64] = {};
};

TEST_F(DialogWindow, ToolbarGroupsSectionsAndActionButtons) {
    bool error = false;
    xzun_open("Layout", "");
    xzun_begin_group("Plots");
    xzun_button("Map", "PLOT MAP", "", 0, "", "", error);
    xzun_button("Scan", "PLOT SCAN", "", 0, "", "", error);
    xzun_button("Grid", "PLOT GRID", "", 0, "", "", error);
    xzun_end_group();
    xzun_button("Solo", "SOLO", "", 0, "", "", error);
    declare_body();
    xzun_dialog("");
    GtkWidget *w = window();
    ASSERT_NE(w, nullptr);

    std::string title, ok_label;
    GtkWidget *toolbar = nullptr, *expander = nullptr;
    std::vector<GtkWidget *> tools, items;
    bool expanded = false;
    const int show = index_of(xzun_kind_show, "");
    in_gtk_thread([&] {
        title = gtk_window_get_title(GTK_WINDOW(w));
        ok_label = gtk_button_get_label(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(w), -5)));
        toolbar = find_child(w, GTK_TYPE_TOOLBAR);
        if (toolbar) tools = children(toolbar);
        if (!tools.empty() && GTK_IS_MENU_TOOL_BUTTON(tools[0]))
            items = children(gtk_menu_tool_button_get_menu(GTK_MENU_TOOL_BUTTON(tools[0])));
        expander = qgtk_dialog_widget(show);
        expanded = expander && GTK_IS_EXPANDER(expander) && gtk_expander_get_expanded(GTK_EXPANDER(expander));
    });
    EXPECT_EQ(title, "Layout");
    EXPECT_EQ(ok_label, "gtk-ok"); // no dialog command: the stock OK button
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(tools.size(), 2u);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(expanded);

    // The third item of the group runs and becomes the tool button's action.
    EXPECT_EQ(command_posted_by([&] { gtk_menu_item_activate(GTK_MENU_ITEM(items[2])); }), "GUI\\END; PLOT GRID");
    EXPECT_EQ(code(), 2);
    std::string tool_label;
    in_gtk_thread([&] { tool_label = gtk_tool_button_get_label(GTK_TOOL_BUTTON(tools[0])); });
    EXPECT_EQ(tool_label, "Grid");
    EXPECT_EQ(command_posted_by([&] { g_signal_emit_by_name(tools[0], "clicked"); }), "GUI\\END; PLOT GRID");
    EXPECT_EQ(code(), 2);
    EXPECT_EQ(command_posted_by([&] { g_signal_emit_by_name(tools[1], "clicked"); }), "GUI\\END; SOLO");
    EXPECT_EQ(code(), 3);
    EXPECT_NE(window(), nullptr) << "buttons leave the window open";
}

TEST_F(DialogWindow, WithoutToolbarButtonsAndWithACommand) {
    declare_body();
    xzun_dialog("MAP");
    GtkWidget *w = window();
    ASSERT_NE(w, nullptr);
    GtkWidget *toolbar = reinterpret_cast<GtkWidget *>(1);
    std::string ok_label;
    in_gtk_thread([&] {
        toolbar = find_child(w, GTK_TYPE_TOOLBAR);
        ok_label = gtk_button_get_label(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(w), -5)));
    });
    EXPECT_EQ(toolbar, nullptr);
    EXPECT_EQ(ok_label, "Go");
}

TEST_F(DialogWindow, GoWritesTheVariablesAndPostsTheCommand) {
    xzun_open("Answers", "");
    declare_body();
    xzun_dialog("MAP /ALL");
    GtkWidget *w = window();
    ASSERT_NE(w, nullptr);
    const int logic = index_of(xzun_kind_logical, "FLAG"), name = index_of(xzun_kind_text, "NAME"),
              slider = index_of(xzun_kind_slider, "LEVEL"), mode = index_of(xzun_kind_choice, "MODE"),
              input = index_of(xzun_kind_file, "INPUT");
    std::string check_label;
    in_gtk_thread([&] {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(qgtk_dialog_widget(logic)), TRUE);
        check_label = gtk_button_get_label(GTK_BUTTON(qgtk_dialog_widget(logic)));
        gtk_entry_set_text(GTK_ENTRY(qgtk_dialog_widget(name)), "second");
        gtk_range_set_value(GTK_RANGE(qgtk_dialog_widget(slider)), 7.25);
        gtk_combo_box_set_active(GTK_COMBO_BOX(qgtk_dialog_widget(mode)), 2);
        gtk_entry_set_text(GTK_ENTRY(qgtk_dialog_entry(input)), "/tmp/out.fits");
    });
    EXPECT_EQ(check_label, "Yes");
    EXPECT_EQ(command_posted_by([&] { gtk_dialog_response(GTK_DIALOG(w), -5); }), "GUI\\END; MAP /ALL");
    EXPECT_EQ(code(), -1);
    EXPECT_EQ(flag, 1);
    EXPECT_STREQ(text, "second");
    EXPECT_DOUBLE_EQ(level, 7.25);
    EXPECT_EQ(std::string(choice, sizeof choice), "gamma" + std::string(sizeof choice - 5, ' ')); // blank-padded
    EXPECT_EQ(std::string(file, 13), "/tmp/out.fits");
    EXPECT_NE(window(), nullptr) << "Go leaves the window open";
}

TEST_F(DialogWindow, CloseCancelsKeepsTheVariablesAndDestroysTheWindow) {
    xzun_open("Cancel", "");
    declare_body();
    xzun_dialog("");
    GtkWidget *w = window();
    ASSERT_NE(w, nullptr);
    const int name = index_of(xzun_kind_text, "NAME");
    in_gtk_thread([&] { gtk_entry_set_text(GTK_ENTRY(qgtk_dialog_widget(name)), "edited"); });
    EXPECT_EQ(command_posted_by([&] { gtk_dialog_response(GTK_DIALOG(w), -7); }), "GUI\\END");
    EXPECT_EQ(code(), -3);
    EXPECT_STREQ(text, "first");
    EXPECT_STREQ(xzun_widgets()[2].variable, "NAME");
    EXPECT_STREQ(xzun_widgets()[2].text.value, "first");
    EXPECT_TRUE(karven_test::wait_for([] { return window() == nullptr; }));
}

TEST_F(DialogWindow, WindowManagerCloseCancelsAndKeepsTheGeometry) {
    std::filesystem::remove(props_path());
    xzun_open("Closed by the manager", "");
    declare_body();
    xzun_dialog("");
    GtkWidget *w = window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(karven_test::wait_window_shown(w));
    int width = 0, height = 0;
    EXPECT_EQ(command_posted_by([&] {
                  // The size the window has when it is closed.
                  gtk_window_get_size(GTK_WINDOW(w), &width, &height);
                  GdkEvent *event = gdk_event_new(GDK_DELETE);
                  event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w)));
                  event->any.send_event = TRUE;
                  gtk_main_do_event(event);
                  gdk_event_free(event);
              }),
              "GUI\\END");
    EXPECT_EQ(code(), -3);
    EXPECT_EQ(window(), nullptr);
    GKeyFile *keys = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(keys, props_path().c_str(), G_KEY_FILE_NONE, nullptr));
    EXPECT_EQ(g_key_file_get_integer(keys, "Closed by the manager", "width", nullptr), width);
    EXPECT_EQ(g_key_file_get_integer(keys, "Closed by the manager", "height", nullptr), height);
    g_key_file_free(keys);
}

TEST_F(DialogWindow, ReopenedWindowTakesItsGeometryLimitedToTheScreen) {
    karven_test::write_file(props_path(), "[Placed]\nx=40\ny=30\nwidth=500\nheight=400\n"
                                          "[Too big]\nx=40\ny=30\nwidth=9000\nheight=7000\n");
    int screen_width = 0, screen_height = 0;
    in_gtk_thread([&] {
        screen_width = gdk_screen_get_width(gdk_screen_get_default());
        screen_height = gdk_screen_get_height(gdk_screen_get_default());
    });
    struct expected {
        const char *title;
        int width, height;
    };
    for (const expected &e : {expected{"Placed", 500, 400}, expected{"Too big", screen_width, screen_height}}) {
        SCOPED_TRACE(e.title);
        xzun_open(e.title, "");
        declare_body();
        xzun_dialog("");
        GtkWidget *w = window();
        ASSERT_NE(w, nullptr);
        int width = 0, height = 0;
        in_gtk_thread([&] { gtk_window_get_default_size(GTK_WINDOW(w), &width, &height); });
        EXPECT_EQ(width, e.width);
        EXPECT_EQ(height, e.height);
        end_dialog();
        EXPECT_TRUE(karven_test::wait_for([] { return window() == nullptr; }));
    }
}

TEST_F(DialogWindow, WidgetsBoundToOneVariableFollowEachOther) {
    bool error = false;
    xzun_open("Shared", "");
    xzun_slider("LEVEL", "Level", &level, 0.0, 10.0, 0, error);
    std::strcpy(text, "2.5");
    xzun_ch("LEVEL", "Level as text", text, sizeof text, 0, true, error);
    xzun_logic("FLAG", "Flag", &flag, 0, error);
    xzun_dialog("");
    ASSERT_NE(window(), nullptr);
    const int slider = index_of(xzun_kind_slider, "LEVEL"), entry = index_of(xzun_kind_text, "LEVEL"),
              logic = index_of(xzun_kind_logical, "FLAG");
    std::string shown, slider_entry;
    double scale = 0;
    in_gtk_thread([&] {
        gtk_range_set_value(GTK_RANGE(qgtk_dialog_widget(slider)), 4.0);
        shown = gtk_entry_get_text(GTK_ENTRY(qgtk_dialog_widget(entry)));
        gtk_entry_set_text(GTK_ENTRY(qgtk_dialog_widget(entry)), "6.5");
        scale = gtk_range_get_value(GTK_RANGE(qgtk_dialog_widget(slider)));
        slider_entry = gtk_entry_get_text(GTK_ENTRY(qgtk_dialog_entry(slider)));
    });
    EXPECT_EQ(shown, "4");
    EXPECT_DOUBLE_EQ(scale, 6.5);
    EXPECT_EQ(slider_entry, "6.5");

    // The interpreter assigns a shown variable: the check box follows.
    auto active = [&] { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(qgtk_dialog_widget(logic))) == TRUE; };
    xzun_update("FLAG", "YES");
    EXPECT_TRUE(karven_test::wait_in_gtk_thread(active));
    xzun_update("FLAG", "yes");
    EXPECT_TRUE(karven_test::wait_in_gtk_thread([&] { return !active(); }));
}

TEST_F(DialogWindow, SliderEntryIsLimitedToTheRange) {
    bool error = false;
    xzun_open("Slider", "");
    xzun_slider("LEVEL", "Level", &level, 0.0, 10.0, 0, error);
    xzun_dialog("");
    ASSERT_NE(window(), nullptr);
    const int slider = index_of(xzun_kind_slider, "LEVEL");
    struct typed {
        const char *text;
        double value;
        const char *shown;
    };
    for (const typed &t : {typed{"25", 10.0, "10"}, typed{"-3", 0.0, "0"}, typed{"3.14159265", 3.14159265, "3.1416"}}) {
        SCOPED_TRACE(t.text);
        double scale = -1;
        std::string shown;
        in_gtk_thread([&] {
            GtkWidget *entry = qgtk_dialog_entry(slider);
            gtk_entry_set_text(GTK_ENTRY(entry), t.text);
            gtk_widget_activate(entry);
            scale = gtk_range_get_value(GTK_RANGE(qgtk_dialog_widget(slider)));
            shown = gtk_entry_get_text(GTK_ENTRY(entry));
        });
        EXPECT_NEAR(scale, t.value, 1e-9);
        EXPECT_EQ(shown, t.shown);
    }
}

std::string help_asked;

TEST_F(DialogWindow, MoreOptionsWindowAndHelpWindows) {
    help_asked.clear();
    xzun_set_callback_help([](std::string_view file, std::string_view variable, std::string &out, std::size_t) {
        help_asked = std::string(file) + "|" + std::string(variable);
        out = "Help of " + std::string(variable.empty() ? "the dialog" : variable);
    });
    bool error = false;
    xzun_open("Options", "main.hlp");
    xzun_button("Run", "RUN FAST", "Reduce", 6, "run.hlp", "Run options", error);
    xzun_logic("DEEP", "Deep", &flag, 1, error); // in the first more-options window
    xzun_dialog("");
    GtkWidget *w = window();
    ASSERT_NE(w, nullptr);
    int run = 0;
    GtkWidget *options = nullptr;
    std::string options_title;
    in_gtk_thread([&] {
        GtkWidget *row = gtk_widget_get_parent(qgtk_dialog_widget(run));
        std::vector<GtkWidget *> buttons = children(row);
        ASSERT_EQ(buttons.size(), 3u);
        gtk_button_clicked(GTK_BUTTON(buttons[1]));
        options = qgtk_dialog_options_window(run);
        if (options) options_title = gtk_window_get_title(GTK_WINDOW(options));
    });
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options_title, "Run options");
    const int deep = index_of(xzun_kind_logical, "DEEP");
    GtkWidget *check = nullptr;
    in_gtk_thread([&] { check = qgtk_dialog_widget(deep); });
    ASSERT_NE(check, nullptr);
    in_gtk_thread([&] { EXPECT_EQ(gtk_widget_get_toplevel(check), options); });

    // Go of the options window runs the button.
    in_gtk_thread([&] { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), TRUE); });
    EXPECT_EQ(command_posted_by([&] { gtk_dialog_response(GTK_DIALOG(options), -5); }), "GUI\\END; RUN FAST");
    EXPECT_EQ(code(), run);
    EXPECT_EQ(flag, 1);

    // The main window's Help, and the help of a widget of the options window.
    GtkWidget *help = nullptr;
    std::string help_text;
    in_gtk_thread([&] {
        gtk_dialog_response(GTK_DIALOG(w), -11);
        help = qgtk_dialog_help_window();
        GtkWidget *view = help ? find_child(help, GTK_TYPE_TEXT_VIEW) : nullptr;
        if (!view) return;
        GtkTextBuffer *buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
        GtkTextIter a, b;
        gtk_text_buffer_get_bounds(buffer, &a, &b);
        gchar *t = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
        help_text = t;
        g_free(t);
    });
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help_text, "Help of the dialog");
    EXPECT_EQ(help_asked, "main.hlp|");
    in_gtk_thread([&] {
        GtkWidget *label = find_child(options, GTK_TYPE_TABLE);
        ASSERT_NE(label, nullptr);
        // The row's label button opens the help of its variable in the button's help file.
        for (GtkWidget *c : children(label))
            if (GTK_IS_BUTTON(c) && !GTK_IS_TOGGLE_BUTTON(c)) gtk_button_clicked(GTK_BUTTON(c));
    });
    EXPECT_EQ(help_asked, "run.hlp|DEEP");

    // Closed by the window manager, the options window keeps its values for
    // the next time it is opened.
    bool reopened_active = true;
    GtkWidget *again = nullptr;
    in_gtk_thread([&] {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), FALSE);
        GdkEvent *event = gdk_event_new(GDK_DELETE);
        event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(options)));
        event->any.send_event = TRUE;
        gtk_main_do_event(event);
        gdk_event_free(event);
    });
    in_gtk_thread([&] {
        EXPECT_EQ(qgtk_dialog_options_window(run), nullptr);
        GtkWidget *row = gtk_widget_get_parent(qgtk_dialog_widget(run));
        gtk_button_clicked(GTK_BUTTON(children(row)[1]));
        again = qgtk_dialog_options_window(run);
        if (GtkWidget *c = qgtk_dialog_widget(deep)) reopened_active = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c));
    });
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(reopened_active);
}

TEST_F(DialogWindow, RealPointerClickOnGoAnswers) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    xzun_open("Clicked", "");
    declare_body();
    xzun_dialog("MAP");
    GtkWidget *w = window();
    ASSERT_NE(w, nullptr);
    // The pointer goes to the button's place in the window, wherever the
    // window manager has put the window (xdotool takes the window's place
    // when it moves the pointer, and --sync waits until it is there), until
    // the button shows the pointer over it; then it clicks.
    ASSERT_TRUE(karven_test::wait_window_shown(w));
    GtkWidget *go = nullptr;
    in_gtk_thread([&] { go = gtk_dialog_get_widget_for_response(GTK_DIALOG(w), -5); });
    ASSERT_NE(go, nullptr);
    const bool over = karven_test::wait_for([&] {
        int x = 0, y = 0;
        unsigned long xid = 0;
        in_gtk_thread([&] {
            GtkAllocation a;
            gtk_widget_get_allocation(go, &a);
            int bx = 0, by = 0, wx = 0, wy = 0;
            gdk_window_get_origin(gtk_widget_get_window(go), &bx, &by);
            gdk_window_get_origin(gtk_widget_get_window(w), &wx, &wy);
            x = bx - wx + a.x + a.width / 2;
            y = by - wy + a.y + a.height / 2;
            xid = GDK_WINDOW_XID(gtk_widget_get_window(w));
        });
        const std::string move = "/usr/bin/xdotool mousemove --sync --window " + std::to_string(xid) + " " +
                                 std::to_string(x) + " " + std::to_string(y);
        if (std::system(move.c_str()) != 0) return false;
        return karven_test::wait_in_gtk_thread([&] { return gtk_widget_get_state(go) == GTK_STATE_PRELIGHT; },
                                               2000);
    });
    ASSERT_TRUE(over) << "the pointer never came over Go";
    EXPECT_EQ(karven_test::command_posted_while([] { EXPECT_EQ(std::system("/usr/bin/xdotool click 1"), 0); }),
              "GUI\\END; MAP");
    EXPECT_EQ(code(), -1);
}

TEST_F(DialogWindow, FileButtonOpensAChooserWithThePatternAndAll) {
    bool error = false;
    xzun_open("Files", "");
    xzun_file("INPUT", "Input map", file, sizeof file, "*.fits", 0, error);
    xzun_dialog("");
    ASSERT_NE(window(), nullptr);
    const int input = index_of(xzun_kind_file, "INPUT");
    std::filesystem::create_directories(std::string(g_get_home_dir()) + "/.local/share"); // the chooser's history
    // The chooser runs modally in the GTK thread; work handed over meanwhile still runs.
    GtkWidget *browse = nullptr;
    in_gtk_thread([&] { browse = children(qgtk_dialog_widget(input)).back(); });
    qgtk_run_in_gtk_thread([](void *b) { gtk_button_clicked(GTK_BUTTON(b)); }, browse);
    auto visible_chooser = [] {
        GtkWidget *found = nullptr;
        GList *tops = gtk_window_list_toplevels();
        for (GList *l = tops; l; l = l->next)
            if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
                found = GTK_WIDGET(l->data);
        g_list_free(tops);
        return found;
    };
    GtkWidget *chooser = nullptr;
    std::string title;
    std::vector<std::string> filters;
    karven_test::wait_in_gtk_thread([&] {
        chooser = visible_chooser();
        if (!chooser) return false;
        title = gtk_window_get_title(GTK_WINDOW(chooser));
        GSList *list = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
        for (GSList *f = list; f; f = f->next) filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
        g_slist_free(list);
        gtk_dialog_response(GTK_DIALOG(chooser), -6); // cancelled: nothing changes
        return true;
    });
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(title, "Input map");
    EXPECT_EQ(filters, (std::vector<std::string>{"*.fits", "*"}));
    EXPECT_TRUE(karven_test::wait_in_gtk_thread([&] { return visible_chooser() == nullptr; }));
    std::string value;
    in_gtk_thread([&] { value = gtk_entry_get_text(GTK_ENTRY(qgtk_dialog_entry(input))); });
    EXPECT_EQ(value, "/tmp/in.fits");
}

TEST_F(DialogWindow, FullListOf256WidgetsIsShownAndThe257thRefused) {
    static char values[257][12];
    xzun_open("Full", "");
    bool error = false;
    for (int i = 0; i < 256; ++i) {
        std::snprintf(values[i], sizeof values[i], "%d", i + 1);
        xzun_ch("V" + std::to_string(i + 1), "Value", values[i], sizeof values[i], 0, true, error);
    }
    ASSERT_FALSE(error);
    xzun_ch("V257", "Value", values[256], sizeof values[256], 0, true, error);
    EXPECT_TRUE(error);
    xzun_dialog("");
    ASSERT_NE(window(), nullptr);
    int count = 0;
    std::string last;
    in_gtk_thread([&] {
        count = dialog_widget_count();
        if (GtkWidget *entry = qgtk_dialog_widget(255)) last = gtk_entry_get_text(GTK_ENTRY(entry));
    });
    EXPECT_EQ(count, 256);
    EXPECT_EQ(last, "256");
}

TEST_F(DialogWindow, EndedByTheInterpreterTheWindowPostsNothing) {
    xzun_open("Ended", "");
    declare_body();
    xzun_dialog("");
    ASSERT_NE(window(), nullptr);
    // Nothing may come: a second after the window is gone is long enough.
    EXPECT_EQ(karven_test::command_posted_while(
                  [] {
                      end_dialog();
                      karven_test::wait_for([] { return window() == nullptr; });
                  },
                  1000),
              "<none>");
    EXPECT_EQ(window(), nullptr);
}

} // namespace
