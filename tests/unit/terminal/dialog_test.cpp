// Dialog definitions, their answers, the menu description file and the
// window-thread half of a dialog driven through a fake operation table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "system/message.h"
#include "terminal/board.h"
#include "terminal/dialog.h"
#include "terminal/prompt.h"
#include "terminal/widget_board.h"
#include "test_support.h"

namespace {

std::vector<std::string> calls; // what the fake toolkit was asked to do
std::vector<std::string> messages;

void record(const std::string &what) { calls.push_back(what); }

// A toolkit that records the calls and gives every widget a record.
qgtk_widget_api fake_table() {
    qgtk_widget_api t{};
    t.create_group_box = [](dialog_info_common &) { record("group"); };
    t.add_separator = [](dialog_info_common &, xzun_widget &) { record("separator"); };
    t.add_text = [](dialog_info_common &, xzun_widget &w) {
        widget_info_new(sizeof(widget_info), w);
        record(std::string("text ") + w.variable);
    };
    t.get_text = [](widget_info &) { record("get text"); };
    t.set_text = [](widget_info &i, const char *v) { record("set text " + std::to_string(i.index) + " " + v); };
    t.add_slider = [](dialog_info_common &, xzun_widget &w) {
        widget_info_new(sizeof(widget_info), w);
        record(std::string("slider ") + w.variable);
    };
    t.set_slider = [](widget_info &i, double v) { record("set slider " + std::to_string(i.index) + " " + std::to_string(v)); };
    t.add_show = [](dialog_info_common &, xzun_widget &w) { record(std::string("show ") + w.show.text); };
    t.add_logic = [](dialog_info_common &, xzun_widget &w) {
        widget_info_new(sizeof(widget_info), w);
        record(std::string("logic ") + w.variable);
    };
    t.get_logic = [](widget_info &) { record("get logic"); };
    t.set_logic = [](widget_info &i, int v) { record("set logic " + std::to_string(i.index) + " " + std::to_string(v)); };
    t.add_button = [](dialog_info_common &, xzun_widget &w) { record(std::string("button ") + w.button.label); };
    return t;
}

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_reset_for_tests();
        zib_widget_board_reset_for_tests();
        prompt_reset_for_tests();
        calls.clear();
        messages.clear();
        qmessage_set_listener_for_tests([](int, int kind, std::string_view routine, std::string_view text) {
            if (kind <= seve.w) messages.push_back(std::string(routine) + ": " + std::string(text));
        });
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        dialog_reset_for_tests();
        zib_widget_board_reset_for_tests();
        prompt_reset_for_tests();
    }
    // Shows the interpreter's list in the window thread (no toolkit).
    void show() {
        xzun_dialog("");
        on_run_dialog(nullptr, 0);
    }
};

TEST_F(Dialog, DefinitionsReuseWidgetsOfOneVariableAndCutTheirTexts) {
    bool error = false;
    char a[512] = "3   ";
    char b[512] = "x";
    xzun_open("Title", "file.hlp");
    xzun_ch("A", "first label", a, 512, 0, true, error);
    xzun_ch("A", "second label", b, 512, 0, true, error);   // same kind, variable, window: reused
    xzun_ch("A", "other screen", b, 512, 1, true, error);   // another window: a new one
    xzun_ch(std::string(70, 'V'), std::string(90, 'L'), a, 512, 0, false, error);
    ASSERT_FALSE(error);
    ASSERT_EQ(xzun_widget_count(), 3);
    const xzun_widget *w = xzun_widgets();
    EXPECT_STREQ(w[0].label, "first label");
    EXPECT_STREQ(w[0].text.value, "x");
    EXPECT_EQ(w[0].text.address, b);
    EXPECT_EQ(w[1].window, 1);
    EXPECT_EQ(std::strlen(w[2].variable), 63u);
    EXPECT_EQ(std::strlen(w[2].label), 79u);
    EXPECT_EQ(w[2].text.editable, 0);
    EXPECT_STREQ(xzun_widgets()[0].text.value, "x");
    xzun_open("Next", "");
    EXPECT_EQ(xzun_widget_count(), 0);
    EXPECT_EQ(xzun_widgets()[0].kind, xzun_kind_empty);
}

// A field copied onto itself (a definition's own value handed back) keeps
// its text, trimmed, and the rest of the field is cleared.
TEST(DialogField, CopyOntoItselfKeepsTheText) {
    char field[12];
    std::memcpy(field, "abc   \0xyzw", sizeof field);
    xzun_copy_field(field, sizeof field, std::string_view(field, 6));
    EXPECT_STREQ(field, "abc");
    for (std::size_t i = 3; i < sizeof field; ++i) EXPECT_EQ(field[i], '\0');
    xzun_copy_field(field, sizeof field, "a longer text than fits");
    EXPECT_STREQ(field, "a longer te");
}

TEST_F(Dialog, TheListRefusesItsTwoHundredFiftySeventhWidget) {
    bool error = false;
    for (int i = 0; i < xzun_max_widgets; ++i) xzun_separator(0, error);
    ASSERT_FALSE(error);
    xzun_show("one more", 0, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(xzun_widget_count(), xzun_max_widgets);
    ASSERT_EQ(messages.size(), 1u);
}

TEST_F(Dialog, ButtonGroupsAndToolbarNumbering) {
    bool error = false;
    xzun_button("tool", "SAY 1", "", 0, "", "", error);
    xzun_begin_group("G");
    xzun_button("first", "SAY 2", "", 0, "", "", error);
    xzun_button("middle", "SAY 3", "", 0, "", "", error);
    xzun_button("last", "SAY 4", "", 0, "", "", error);
    xzun_end_group();
    xzun_button("body", "SAY 5", "Row", 3, "h.hlp", "More", error);
    xzun_button("body2", "SAY 6", "Row2", 4, "", "", error);
    const xzun_widget *w = xzun_widgets();
    EXPECT_EQ(w[0].button.group, 0);
    EXPECT_EQ(w[1].button.group, 1);
    EXPECT_EQ(w[2].button.group, 0);
    EXPECT_EQ(w[3].button.group, -1);
    show();
    EXPECT_EQ(dialog_toolbar_count(), 4);
    EXPECT_EQ(dialog_widget(4).button.window_number, 1);
    EXPECT_EQ(dialog_widget(5).button.window_number, 2);
    EXPECT_EQ(widget_find_button_from_window_id(2), &dialog_widget(5));
    EXPECT_EQ(widget_find_button_from_window_id(3), nullptr);
    std::vector<std::string> tools;
    int it = parse_menu_button_begin();
    while (xzun_widget *b = parse_menu_button_next(it)) tools.push_back(b->button.label);
    EXPECT_EQ(tools, (std::vector<std::string>{"tool", "first", "middle", "last"}));
}

TEST_F(Dialog, BodyIsBuiltInGroupsBrokenBySeparatorsAndShows) {
    bool error = false;
    std::int32_t yes = 1;
    char t[512] = "abc";
    double s = 0.5;
    xzun_logic("L", "check", &yes, 0, error);
    xzun_ch("T", "text", t, 512, 0, true, error);
    xzun_separator(0, error);
    xzun_slider("S", "slide", &s, 0, 1, 0, error);
    xzun_show("Section", 0, error);
    xzun_button("tool", "SAY 1", "", 0, "", "", error);
    xzun_button("body", "SAY 2", "Row", 3, "", "", error);
    xzun_ch("T2", "more", t, 512, 1, true, error);
    show();
    qgtk_widget_api table = fake_table();
    dialog_info_common dialog;
    dialog_info_prepare(dialog, 0);
    EXPECT_EQ(dialog.widget_count, 6);
    EXPECT_EQ(dialog.toolbar_count, 1);
    dialog_info_build(table, dialog, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"group", "logic L", "text T", "separator", "group", "slider S",
                                               "show Section", "group", "button body"}));
    calls.clear();
    dialog_info_build(table, dialog, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"group", "text T2"}));
}

TEST_F(Dialog, AnswersReachTheVariablesAndACancelResetsTheWidgets) {
    bool error = false;
    std::int32_t flag = 0;
    char text[512] = "old";
    char file[512];
    std::memset(file, ' ', sizeof file);
    std::memcpy(file, "a.txt", 5);
    double slider = 0.25;
    xzun_logic("L", "", &flag, 0, error);
    xzun_ch("T", "", text, 512, 0, true, error);
    xzun_file("F", "", file, 512, "*.txt", 0, error);
    xzun_slider("S", "", &slider, 0, 1, 0, error);
    show();
    auto edit = [] {
        dialog_widget(0).logical.value = 1;
        std::strcpy(dialog_widget(1).text.value, "new text");
        std::strcpy(dialog_widget(2).file.value, "b.txt");
        dialog_widget(3).slider.value = 0.75;
    };
    qgtk_widget_api table{};
    dialog_info_common dialog;
    // Closing: nothing reaches the variables and every widget shows them again.
    edit();
    EXPECT_EQ(on_close_dialog(table, dialog, "", -3), 0);
    int code = 0;
    get_user_input(code);
    EXPECT_EQ(code, -3);
    EXPECT_EQ(flag, 0);
    EXPECT_STREQ(text, "old");
    EXPECT_DOUBLE_EQ(slider, 0.25);
    const xzun_widget *w = xzun_widgets();
    EXPECT_EQ(w[0].logical.value, 0);
    EXPECT_STREQ(w[1].text.value, "old");
    EXPECT_STREQ(w[2].file.value, "a.txt");
    EXPECT_DOUBLE_EQ(w[3].slider.value, 0.25);
    // OK: the variables receive the answers; files are blank-padded.
    edit();
    on_close_dialog(table, dialog, "SAY done", -1);
    get_user_input(code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(flag, 1);
    EXPECT_STREQ(text, "new text");
    EXPECT_EQ(std::string(file, 6), "b.txt ");
    EXPECT_EQ(file[511], ' ');
    EXPECT_DOUBLE_EQ(slider, 0.75);
}

TEST_F(Dialog, ACancelShowsTheValuesAgainWhenTheWindowStays) {
    bool error = false;
    std::int32_t flag = 1;
    xzun_logic("L", "", &flag, 0, error);
    show();
    qgtk_widget_api table = fake_table();
    dialog_info_common dialog;
    dialog_info_build(table, dialog, 0);
    dialog_widget(0).logical.value = 0;
    calls.clear();
    on_close_dialog(table, dialog, "", -3);
    EXPECT_EQ(calls, (std::vector<std::string>{"get logic", "set logic 0 1"}));
    EXPECT_EQ(dialog_widget(0).logical.value, 1);
    bool closed = false;
    static bool *closed_flag = &closed;
    table.close_dialog = [](dialog_info_common &) { *closed_flag = true; };
    on_close_dialog(table, dialog, "", -3);
    EXPECT_TRUE(closed);
}

TEST_F(Dialog, PropagationReachesEveryWidgetOfTheVariableOnce) {
    bool error = false;
    double value = 0.5;
    char text[512] = "0.5";
    std::int32_t flag = 0;
    xzun_slider("X", "", &value, 0, 1, 0, error);
    xzun_ch("X", "", text, 512, 0, true, error);
    xzun_ch("X", "", text, 512, 1, true, error); // not shown: its definition follows
    xzun_logic("X", "", &flag, 0, error);
    xzun_ch("Y", "", text, 512, 0, true, error);
    show();
    EXPECT_TRUE(dialog_widget_shared(0));
    EXPECT_FALSE(dialog_widget_shared(4));
    qgtk_widget_api table = fake_table();
    // A set routine that propagates again, as a toolkit's change handler does.
    table.set_text = [](widget_info &i, const char *v) {
        record("set text " + std::to_string(i.index) + " " + v);
        qgtk_widget_api again = fake_table();
        update_other_widgets(again, *i.definition);
    };
    dialog_info_common dialog;
    dialog_info_build(table, dialog, 0);
    calls.clear();
    dialog_widget(0).slider.value = 0.75;
    update_other_widgets(table, dialog_widget(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"set text 1 0.75", "set logic 3 0"}));
    EXPECT_STREQ(dialog_widget(1).text.value, "0.75");
    EXPECT_STREQ(dialog_widget(2).text.value, "0.75");
    EXPECT_STREQ(dialog_widget(4).text.value, "0.5");
    calls.clear();
    std::strcpy(dialog_widget(1).text.value, "1.5e-1");
    update_other_widgets(table, dialog_widget(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"set slider 0 0.150000", "set logic 3 0"}));
    EXPECT_DOUBLE_EQ(dialog_widget(0).slider.value, 0.15);
    EXPECT_STREQ(dialog_widget(2).text.value, "1.5e-1");
    // Show lines and widgets of unshared variables propagate nothing.
    calls.clear();
    update_other_widgets(table, dialog_widget(4));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Dialog, AModifiedVariableRedrawsItsWidgetsOnceInTheWindowThread) {
    bool error = false;
    char text[512] = "1";
    double value = 1;
    xzun_ch("X", "", text, 512, 0, true, error);
    xzun_slider("X", "", &value, 0, 10, 0, error);
    show();
    qgtk_widget_api table = fake_table();
    dialog_info_common dialog;
    dialog_info_build(table, dialog, 0);
    // The interpreter stores the changed definition on the board and flags the widget.
    xzun_widget changed = dialog_widget(0);
    std::strcpy(changed.text.value, "4");
    zib_set_widget_def(0, changed);
    dialog_widget_set_need_redraw(0);
    calls.clear();
    widget_update(table, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"set text 0 4", "set slider 1 4.000000"}));
    calls.clear();
    widget_update(table, 0); // no flag: nothing more
    EXPECT_TRUE(calls.empty());
}

TEST_F(Dialog, ModifiedVariableUpdatesItsWidgetOnlyWhenChanged) {
    // The window thread tells when the window is built.
    set_dialog_handler(
        [] {
            zib_post_widget_created();
            return 0;
        },
        nullptr);
    bool error = false;
    std::int32_t flag = 0;
    char text[512] = "abc";
    xzun_logic("L", "", &flag, 0, error);
    xzun_ch("T", "", text, 512, 0, true, error);
    xzun_dialog("");
    ASSERT_NE(xzun_dialog_state(), 0);
    xzun_update("L", "YES");
    EXPECT_EQ(xzun_widgets()[0].logical.value, 1);
    xzun_update("L", "yes");
    EXPECT_EQ(xzun_widgets()[0].logical.value, 0);
    xzun_update("T", "new");
    EXPECT_STREQ(xzun_widgets()[1].text.value, "new");
    end_dialog();
    xzun_update("T", "ignored");
    EXPECT_EQ(xzun_widget_count(), 0);
}

TEST_F(Dialog, ChoiceIndexBothWays) {
    xzun_widget w = xzun_widget_empty();
    w.kind = xzun_kind_choice;
    w.choice.count = 3;
    for (int k = 0; k < 3; ++k) xzun_copy_field(w.choice.choices[k], 32, std::vector<std::string>{"ONE", "TWO", "THREE"}[k]);
    struct row {
        int mode;
        const char *value;
        int index;
    };
    for (row r : {row{1, "2", 1}, row{1, "4", -1}, row{1, "x", -1}, row{-1, "THREE", 2}, row{0, "FOUR", -1}}) {
        w.choice.mode = r.mode;
        xzun_copy_field(w.choice.value, 512, r.value);
        EXPECT_EQ(choice_get_index(w), r.index) << r.mode << " " << r.value;
    }
    w.choice.mode = 1;
    choice_set_index(w, 2);
    EXPECT_STREQ(w.choice.value, "3");
    w.choice.mode = -1;
    choice_set_index(w, 0);
    EXPECT_STREQ(w.choice.value, "ONE");
    choice_set_index(w, 7);
    EXPECT_STREQ(w.choice.value, "ONE");
}

TEST_F(Dialog, HelpTextComesFromTheRegisteredRoutine) {
    std::string text;
    int a = 1, b = 1;
    gdialog_build_help("f.hlp", "A", text, a, b);
    EXPECT_EQ(text, "Internal error: help function is not declared");
    xzun_set_callback_help([](std::string_view f, std::string_view v, std::string &t, std::size_t) {
        t = std::string(f) + "/" + std::string(v);
    });
    gdialog_build_help("f.hlp", "A", text, a, b);
    EXPECT_EQ(text, "f.hlp/A");
    EXPECT_EQ(a + b, 0);
}

// ---------------------------------------------------------------- menu file

std::string launched;

TEST_F(Dialog, MenuDescriptionIsWrittenToAPrivateFileAndLaunched) {
    karven_test::TempDir dir;
    xzun_detach("Title", "menu.hlp");
    xzun_command("Top", "SAY top");
    xzun_menu("File");
    xzun_command("Open", "SAY open");
    xzun_uri_menu("Site", "/tmp/page.html");
    xzun_endmenu();
    const std::string expected = "Title\nmenu.hlp\nTop\nSAY top\nMENU\nFile\nOpen\nSAY open\n<URI>\nSite\n"
                                 "/tmp/page.html\nENDMENU\n";
    EXPECT_EQ(xzun_menu_description(), expected);
    std::string name;
    bool error = false;
    // A planted link under any predictable name changes nothing.
    std::filesystem::create_symlink(dir / "target", dir / "zun_tmp");
    xzun_write_menu_file(dir.str(), name, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(std::filesystem::path(name).parent_path(), dir.path());
    EXPECT_EQ(std::filesystem::path(name).filename().string().rfind("zun_tmp", 0), 0u);
    EXPECT_EQ(karven_test::read_file(name), expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "target"));
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Dialog, AMenuFileThatCannotBeCreatedIsAnErrorNotTheEnd) {
    std::string name;
    bool error = false;
    xzun_detach("T", "h");
    xzun_write_menu_file("/nonexistent/dir", name, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(name.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("DIALOGS: Cannot create /nonexistent/dir/zun_tmp", 0), 0u);
}

TEST_F(Dialog, LaunchHandsTheFileToTheMenuHandler) {
    set_menu_handlers([](std::string_view file) { launched = std::string(file); }, nullptr);
    bool error = false;
    xzun_launch(error);
    EXPECT_TRUE(error); // nothing defined
    error = false;
    xzun_detach("T", "h");
    xzun_command("A", "SAY a");
    xzun_launch(error);
    ASSERT_FALSE(error);
    EXPECT_EQ(karven_test::read_file(launched), "T\nh\nA\nSAY a\n");
    std::filesystem::remove(launched);
}

} // namespace
