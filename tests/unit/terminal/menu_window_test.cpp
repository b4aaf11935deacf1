// Detached menu windows on a display: building, item commands, replacement
// by a new menu and closing when the menu ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "gtk_display.h"
#include "terminal/board.h"
#include "terminal/gtk/menu_window.h"
#include "terminal/prompt.h"
#include "test_support.h"

namespace {

using karven_test::in_gtk_thread;
using karven_test::write_file;

class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        KARVEN_REQUIRE_DISPLAY();
        zib_create_comm_board();
    }
    void TearDown() override {
        if (!karven_test::gtk_display_ready()) return;
        kill_menu();
        karven_test::gtk_drain(); // the window goes in the GTK thread's next work
    }

    // Launches a menu from a description file and waits until it is built.
    GtkWidget *launch(const std::string &text) {
        auto file = dir / ("menu" + std::to_string(++count));
        write_file(file, text);
        launch_menu(file.string());
        karven_test::gtk_drain(); // the GTK thread builds launches in their order, before later work
        EXPECT_FALSE(std::filesystem::exists(file)) << "the description file is deleted once read";
        GtkWidget *window = nullptr;
        in_gtk_thread([&] { window = static_cast<GtkWidget *>(qgtk_current_menu_window()); });
        return window;
    }

    static std::vector<GtkWidget *> children(GtkWidget *container) {
        std::vector<GtkWidget *> out;
        GList *list = gtk_container_get_children(GTK_CONTAINER(container));
        for (GList *l = list; l; l = l->next) out.push_back(GTK_WIDGET(l->data));
        g_list_free(list);
        return out;
    }
    static std::string label(GtkWidget *item) { return gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item)))); }

    karven_test::TempDir dir;
    int count = 0;
};

TEST_F(MenuWindow, BarWithDropDownMenuAndItemsThatPostCommands) {
    GtkWidget *window = launch("Reduction\nname\nFirst\nSHOW FIRST\nMENU\nPlots\nMap\nPLOT MAP\nScan\nPLOT SCAN\n"
                               "ENDMENU\nLast\nSHOW LAST\n");
    ASSERT_NE(window, nullptr);
    std::vector<GtkWidget *> bar_items;
    std::vector<GtkWidget *> sub_items;
    std::string title;
    in_gtk_thread([&] {
        title = gtk_window_get_title(GTK_WINDOW(window));
        bar_items = children(gtk_bin_get_child(GTK_BIN(window)));
        if (bar_items.size() == 3) sub_items = children(gtk_menu_item_get_submenu(GTK_MENU_ITEM(bar_items[1])));
    });
    EXPECT_EQ(title, "Reduction");
    ASSERT_EQ(bar_items.size(), 3u);
    ASSERT_EQ(sub_items.size(), 2u);
    std::vector<std::string> labels;
    in_gtk_thread([&] {
        for (auto *w : bar_items) labels.push_back(label(w));
        for (auto *w : sub_items) labels.push_back(label(w));
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"First", "Plots", "Last", "Map", "Scan"}));

    EXPECT_EQ(karven_test::command_posted_by([&] { gtk_menu_item_activate(GTK_MENU_ITEM(sub_items[1])); }),
              "PLOT SCAN");
    EXPECT_EQ(karven_test::command_posted_by([&] { gtk_menu_item_activate(GTK_MENU_ITEM(bar_items[2])); }),
              "SHOW LAST");
    // While the interpreter is busy the item's command is refused, not queued.
    int posted = 0;
    in_gtk_thread([&] { posted = zib_post_command_text("SHOW LAST"); });
    EXPECT_EQ(posted, -1);
}

TEST_F(MenuWindow, NewMenuReplacesTheOldAndEndingTheMenuClosesIt) {
    GtkWidget *first = launch("One\nn\nA\nCMD A\n");
    ASSERT_NE(first, nullptr);
    bool first_alive = true;
    in_gtk_thread([&] {
        g_object_weak_ref(G_OBJECT(first), [](gpointer flag, GObject *) { *static_cast<bool *>(flag) = false; },
                          &first_alive);
    });
    GtkWidget *second = launch("Two\nn\nB\nCMD B\n");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first_alive);

    kill_menu();
    karven_test::gtk_drain();
    void *current = reinterpret_cast<void *>(1);
    in_gtk_thread([&] { current = qgtk_current_menu_window(); });
    EXPECT_EQ(current, nullptr);
}

TEST_F(MenuWindow, TwoLaunchesBeforeTheWindowThreadRunsKeepTheirOwnFiles) {
    auto one = dir / "one", two = dir / "two";
    write_file(one, "One\nn\nA\nCMD A\n");
    write_file(two, "Two\nn\nB\nCMD B\n");
    // Both launches are scheduled before the GTK thread builds either.
    in_gtk_thread([&] {
        launch_menu(one.string());
        launch_menu(two.string());
    });
    karven_test::gtk_drain();
    EXPECT_FALSE(std::filesystem::exists(one));
    EXPECT_FALSE(std::filesystem::exists(two));
    std::string title;
    in_gtk_thread([&] {
        if (auto *w = static_cast<GtkWidget *>(qgtk_current_menu_window())) title = gtk_window_get_title(GTK_WINDOW(w));
    });
    EXPECT_EQ(title, "Two");
}

TEST(MenuItemUri, PathsBecomeFileUrisAndUrisStay) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(qgtk_menu_item_uri("doc/manual.html"), "file://" + cwd + "/doc/manual.html");
    EXPECT_EQ(qgtk_menu_item_uri("/tmp/notes.txt"), "file:///tmp/notes.txt");
    EXPECT_EQ(qgtk_menu_item_uri("http://example.org/help"), "http://example.org/help");
}

TEST_F(MenuWindow, UnreadableFileBuildsNoWindow) {
    launch_menu((dir / "absent").string());
    karven_test::gtk_drain();
    void *current = reinterpret_cast<void *>(1);
    in_gtk_thread([&] { current = qgtk_current_menu_window(); });
    EXPECT_EQ(current, nullptr);
}

} // namespace
