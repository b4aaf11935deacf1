// The reader of menu description files: structure, bounds and bad files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/message.h"
#include "terminal/gtk/menu_reader.h"
#include "test_support.h"

namespace {

using karven_test::TempDir;
using karven_test::write_file;

std::vector<std::string> heard;

class MenuReader : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        qmessage_set_listener_for_tests([](int, int, std::string_view routine, std::string_view text) {
            heard.push_back(std::string(routine) + ": " + std::string(text));
        });
    }
    void TearDown() override { qmessage_set_listener_for_tests(nullptr); }

    qgtk_menu_description read(const std::string &text, bool expect_ok = true) {
        write_file(dir / "menu", text);
        qgtk_menu_description menu;
        EXPECT_EQ(qgtk_read_menu_file((dir / "menu").string(), menu), expect_ok);
        return menu;
    }
    TempDir dir;
};

TEST_F(MenuReader, NestedMenusCommandsAndUris) {
    auto m = read("Tools\nname\n"
                  "Show\nSHOW ALL\n"
                  "MENU\nPlots\n"
                  "Map\nPLOT MAP\n"
                  "MENU\nMore\n<URI>\nManual\ndoc/manual.html\nENDMENU\n"
                  "Scan\nPLOT SCAN\n"
                  "ENDMENU\n"
                  "Quit\nEXIT\n");
    EXPECT_EQ(m.title, "Tools");
    ASSERT_EQ(m.bar.size(), 3u);
    EXPECT_EQ(m.bar[0].kind, qgtk_menu_entry::command);
    EXPECT_EQ(m.bar[0].label, "Show");
    EXPECT_EQ(m.bar[0].action, "SHOW ALL");
    const auto &plots = m.bar[1];
    EXPECT_EQ(plots.kind, qgtk_menu_entry::submenu);
    EXPECT_EQ(plots.label, "Plots");
    ASSERT_EQ(plots.items.size(), 3u);
    EXPECT_EQ(plots.items[0].action, "PLOT MAP");
    ASSERT_EQ(plots.items[1].items.size(), 1u);
    EXPECT_EQ(plots.items[1].items[0].kind, qgtk_menu_entry::uri);
    EXPECT_EQ(plots.items[1].items[0].label, "Manual");
    EXPECT_EQ(plots.items[1].items[0].action, "doc/manual.html");
    // After the inner ENDMENU items go back to the outer menu.
    EXPECT_EQ(plots.items[2].label, "Scan");
    EXPECT_EQ(m.bar[2].action, "EXIT");
    EXPECT_TRUE(heard.empty());
}

TEST_F(MenuReader, NestingBeyondElevenLevelsIsDroppedWithItsItems) {
    std::string text = "T\nn\n";
    for (int i = 1; i <= 13; ++i) text += "MENU\nLevel" + std::to_string(i) + "\n";
    text += "Deep\nDEEP\n";
    for (int i = 1; i <= 13; ++i) text += "ENDMENU\n";
    text += "After\nAFTER\n";
    auto m = read(text);
    ASSERT_EQ(m.bar.size(), 2u);
    const qgtk_menu_entry *e = &m.bar[0];
    int depth = 1;
    while (!e->items.empty()) {
        e = &e->items[0];
        ++depth;
    }
    EXPECT_EQ(depth, 11);
    EXPECT_EQ(e->label, "Level11");
    // The matching ENDMENUs of the dropped levels close nothing else.
    EXPECT_EQ(m.bar[1].label, "After");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "MENU: Menu Level12 nested deeper than 11 levels ignored");
}

TEST_F(MenuReader, StrayEndmenuAndIncompleteLastItemAreIgnored) {
    auto m = read("T\nn\nENDMENU\nOne\nONE\nMENU\nSub\nTwo\nTWO\nENDMENU\nENDMENU\nThree\nTHREE\nLabel only\n");
    ASSERT_EQ(m.bar.size(), 3u);
    EXPECT_EQ(m.bar[2].label, "Three");
    EXPECT_EQ(heard, (std::vector<std::string>{"MENU: ENDMENU without MENU ignored", "MENU: ENDMENU without MENU ignored",
                                              "MENU: Incomplete last item of " + (dir / "menu").string() + " ignored"}));
}

TEST_F(MenuReader, LongLinesAreCutAndLastLineNeedsNoNewline) {
    std::string long_command(700, 'c');
    auto m = read(std::string(300, 't') + "\nn\nItem\n" + long_command);
    EXPECT_EQ(m.title.size(), 255u);
    ASSERT_EQ(m.bar.size(), 1u);
    EXPECT_EQ(m.bar[0].action, std::string(511, 'c'));
}

TEST_F(MenuReader, MissingFileIsReportedAndLeavesTheMenu) {
    qgtk_menu_description m;
    m.title = "kept";
    std::string name = (dir / "absent").string();
    EXPECT_FALSE(qgtk_read_menu_file(name, m));
    EXPECT_EQ(m.title, "kept");
    EXPECT_EQ(heard, std::vector<std::string>{"MENU: Cannot open menu file " + name});
}

} // namespace
