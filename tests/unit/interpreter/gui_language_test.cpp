// The GUI\ language: dialogs defined by GUI\ commands and LET with dialog
// options, their answers turned back into LET commands and the answer file,
// and detached menus. The dialog is answered here through the window-thread
// half of the dialog layer, without a toolkit.
#include <chrono>
#include <cstring>
#include <thread>
#include <filesystem>

#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "interpreter/gui/gui_language.h"
#include "terminal/board.h"
#include "terminal/dialog.h"
#include "terminal/prompt.h"
#include "terminal/widget_board.h"
#include "variables_commands_fixture.h"

namespace {

class Gui : public VarcmdTest {
protected:
    karven_test::TempDir dir;
    void SetUp() override {
        VarcmdTest::SetUp();
        zib_widget_board_reset_for_tests();
        prompt_reset_for_tests();
        zib_interactions.zib_window = true;
        const auto &words = gui_vocabulary();
        zib_begin("GUI", "", -static_cast<int>(words.size()), words, "1.2", run_gui, err_gui);
    }
    void TearDown() override {
        zib_gui_reset_for_tests();
        zib_widget_board_reset_for_tests();
        prompt_reset_for_tests();
        VarcmdTest::TearDown();
    }
    // The user's answer: edit the shown widgets, then press a button.
    template <class Edit> void answer(int code, Edit edit) {
        on_run_dialog(nullptr, 0);
        edit();
        qgtk_widget_api table{};
        dialog_info_common dialog;
        on_close_dialog(table, dialog, "", code);
    }
    void check(const std::string &line) { ASSERT_FALSE(run(line)) << line << "\n" << joined() << out; }
    bool error_said(const std::string &text) const { return out.find(text) != std::string::npos || said(text); }
};

TEST_F(Gui, TextFieldAnswerIsAssignedAndLogged) {
    check("ZIB\\DEFINE REAL A");
    check("ZIB\\LET A 3");
    check("GUI\\PANEL \"My title\" myhelp /LOG \"" + (dir / "answers").string() + "\"");
    check("ZIB\\LET A 3 /PROMPT \"Value of A\"");
    check("GUI\\GO \"SAY done\"");
    ASSERT_EQ(xzun_widget_count(), 1);
    const xzun_widget &w = xzun_widgets()[0];
    EXPECT_EQ(w.kind, xzun_kind_text);
    EXPECT_STREQ(w.label, "Value of A");
    EXPECT_STREQ(w.variable, "A");
    EXPECT_STREQ(w.text.value, "3");
    EXPECT_EQ(w.text.editable, 1);
    std::string title, help, command;
    zib_get_widget_global_infos(title, help, command);
    EXPECT_EQ(title, "My title");
    EXPECT_NE(help.find("myhelp.hlp"), std::string::npos);
    EXPECT_EQ(command, "SAY done");
    answer(-1, [] { std::strcpy(dialog_widget(0).text.value, "5"); });
    check("GUI\\END");
    EXPECT_EQ(values<float>("A"), std::vector<float>{5});
    EXPECT_EQ(karven_test::read_file(dir / "answers.save"), "5\n");
    // The widget variables stay; a later END writes no answer file.
    EXPECT_EQ(zib_gui.x_commands, 1);
}

TEST_F(Gui, EveryWidgetKindGivesItsLetLine) {
    check("ZIB\\DEFINE LOGICAL L");
    check("ZIB\\DEFINE CHARACTER*16 C F P");
    check("ZIB\\DEFINE REAL S");
    check("ZIB\\DEFINE INTEGER N");
    check("GUI\\PANEL T h /LOG \"" + (dir / "kinds").string() + "\"");
    check("ZIB\\LET L NO /PROMPT Check");
    check("ZIB\\LET C RED /CHOICE RED GREEN \"Blue\"");
    check("ZIB\\LET P any /CHOICE ONE TWO *");
    check("ZIB\\LET N 2 /INDEX ONE TWO THREE");
    check("ZIB\\LET S 0.5 /RANGE 0 1");
    check("ZIB\\LET F a.txt /FILE *.txt");
    check("GUI\\GO");
    const xzun_widget *w = xzun_widgets();
    ASSERT_EQ(xzun_widget_count(), 6);
    EXPECT_EQ(w[0].kind, xzun_kind_logical);
    EXPECT_EQ(w[1].kind, xzun_kind_choice);
    EXPECT_EQ(w[1].choice.mode, xzun_choice_fixed);
    EXPECT_EQ(w[1].choice.count, 3);
    EXPECT_STREQ(w[1].choice.choices[2], "Blue");
    EXPECT_EQ(w[2].choice.mode, xzun_choice_editable);
    EXPECT_EQ(w[2].choice.count, 2);
    EXPECT_EQ(w[3].choice.mode, xzun_choice_index);
    EXPECT_STREQ(w[3].choice.value, "2");
    EXPECT_EQ(w[4].kind, xzun_kind_slider);
    EXPECT_DOUBLE_EQ(w[4].slider.width, 1.0);
    EXPECT_EQ(w[5].kind, xzun_kind_file);
    EXPECT_STREQ(w[5].file.filter, "*.txt");
    answer(-1, [] {
        dialog_widget(0).logical.value = 1;
        std::strcpy(dialog_widget(1).choice.value, "Blue");
        std::strcpy(dialog_widget(2).choice.value, "my own");
        std::strcpy(dialog_widget(3).choice.value, "3");
        dialog_widget(4).slider.value = 0.25;
        std::strcpy(dialog_widget(5).file.value, "b.txt");
    });
    check("GUI\\END");
    EXPECT_EQ(values<zib_logical>("L")[0].value, -1);
    EXPECT_EQ(text("C"), "Blue            ");
    EXPECT_EQ(text("P"), "my own          ");
    EXPECT_FLOAT_EQ(values<float>("S")[0], 0.25f);
    EXPECT_EQ(text("F"), "b.txt           ");
    EXPECT_EQ(karven_test::read_file(dir / "kinds.save"),
              "YES\n\"Blue\"\n\"my own\"\n3\n2.5000000000000000E-01\n\"b.txt\"\n");
}

TEST_F(Gui, LetOfAShownVariableRefreshesItsWidget) {
    // The window thread tells when the window is built.
    set_dialog_handler(
        [] {
            zib_post_widget_created();
            return 0;
        },
        nullptr);
    check("ZIB\\DEFINE LOGICAL L");
    check("ZIB\\DEFINE CHARACTER*8 C D");
    check("ZIB\\LET D hello");
    check("GUI\\PANEL T h");
    check("ZIB\\LET L NO /PROMPT Check");
    check("ZIB\\LET C abc /PROMPT Text");
    check("ZIB\\LET D /PROMPT \"No value\""); // starts from the variable
    EXPECT_STREQ(xzun_widgets()[2].text.value, "hello");
    check("GUI\\GO");
    ASSERT_NE(xzun_dialog_state(), 0);
    check("ZIB\\LET L YES");
    check("ZIB\\LET C xyz");
    EXPECT_EQ(xzun_widgets()[0].logical.value, 1);
    EXPECT_STREQ(xzun_widgets()[1].text.value, "xyz");
}

TEST_F(Gui, SayInAPanelAddsTextLinesAndSeparators) {
    check("GUI\\PANEL T h");
    check("ZIB\\SAY \"Some text\" here");
    check("ZIB\\SAY");
    check("ZIB\\SAY \"x\" /FORMAT A");
    ASSERT_EQ(xzun_widget_count(), 3);
    EXPECT_EQ(xzun_widgets()[0].kind, xzun_kind_show);
    EXPECT_STREQ(xzun_widgets()[0].show.text, "Some text here");
    EXPECT_EQ(xzun_widgets()[1].kind, xzun_kind_separator);
    EXPECT_STREQ(xzun_widgets()[2].show.text, "x");
    EXPECT_EQ(out.find("Some text"), std::string::npos);
}

TEST_F(Gui, QuotingKeepsSingleQuotedPartsOutside) {
    struct row {
        const char *text, *quoted;
    };
    for (row r : {row{"abc", "\"abc\""}, row{"abc 'X' def", "\"abc \"'X'\" def\""}, row{"'X' def", "'X'\" def\""},
                  row{"a 'X", "\"a \"'X"}, row{"", "\"\""}}) {
        std::string q;
        xzun_quote(r.text, q);
        EXPECT_EQ(q, r.quoted) << r.text;
    }
}

TEST_F(Gui, CaseOptionsNoquoteAndResizeShapeTheAnswer) {
    check("ZIB\\DEFINE CHARACTER*16 U W Q");
    check("ZIB\\DEFINE REAL V[2]");
    check("GUI\\PANEL T h /LOG \"" + (dir / "shape").string() + "\"");
    check("ZIB\\LET U x /PROMPT Up /UPPER");
    check("ZIB\\LET W x /PROMPT Low /LOWER");
    check("ZIB\\LET Q x /PROMPT Raw /NOQUOTE");
    check("ZIB\\LET V 1 2 /PROMPT Sized /RESIZE");
    check("GUI\\GO");
    answer(-1, [] {
        std::strcpy(dialog_widget(0).text.value, "MiXed");
        std::strcpy(dialog_widget(1).text.value, "MiXed");
        std::strcpy(dialog_widget(2).text.value, "1+1 3");
        std::strcpy(dialog_widget(3).text.value, "4 5 6");
    });
    check("GUI\\END");
    EXPECT_EQ(text("U"), "MIXED           ");
    EXPECT_EQ(text("W"), "mixed           ");
    EXPECT_EQ(text("Q"), "2 3             ");
    EXPECT_EQ(values<float>("V"), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(karven_test::read_file(dir / "shape.save"), "\"MIXED\"\n\"mixed\"\n1+1 3\n4 5 6\n");
}

TEST_F(Gui, OneVariableTwiceIsAssignedTwiceFromOneWidget) {
    check("ZIB\\DEFINE REAL A");
    check("GUI\\PANEL T h /LOG \"" + (dir / "twice").string() + "\"");
    check("ZIB\\LET A 1 /PROMPT First");
    check("ZIB\\LET A 2 /PROMPT Second");
    check("GUI\\GO");
    EXPECT_EQ(zib_gui.x_commands, 2);
    ASSERT_EQ(xzun_widget_count(), 1);
    EXPECT_STREQ(xzun_widgets()[0].label, "First");
    answer(-1, [] { std::strcpy(dialog_widget(0).text.value, "7"); });
    check("GUI\\END");
    EXPECT_EQ(values<float>("A"), std::vector<float>{7});
    EXPECT_EQ(karven_test::read_file(dir / "twice.save"), "1\n7\n");
}

TEST_F(Gui, ACancelAssignsNothingAndWaitReportsIt) {
    check("ZIB\\DEFINE REAL A");
    check("ZIB\\LET A 3");
    check("GUI\\PANEL T h");
    check("ZIB\\LET A 3 /PROMPT Value");
    check("GUI\\GO");
    answer(-3, [] { std::strcpy(dialog_widget(0).text.value, "9"); });
    // The window's GUI\END reaches the interpreter once it waits; lines
    // other than GUI\END are dropped meanwhile.
    std::thread window([] {
        while (zib_post_command_text("SAY other") != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (zib_post_command_text("GUI\\END") != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    EXPECT_TRUE(run("GUI\\WAIT"));
    window.join();
    EXPECT_NE(out.find("Waiting ..."), std::string::npos);
    EXPECT_TRUE(error_said("Aborted by user"));
    EXPECT_EQ(values<float>("A"), std::vector<float>{3});
    EXPECT_EQ(zib_gui.x_commands, 0);
}

TEST_F(Gui, AnAnswerLetCannotTakeStopsTheEnd) {
    check("ZIB\\DEFINE REAL A B");
    check("GUI\\PANEL T h");
    check("ZIB\\LET A 1 /PROMPT A");
    check("ZIB\\LET B 2 /PROMPT B");
    check("GUI\\GO");
    answer(-1, [] {
        std::strcpy(dialog_widget(0).text.value, "1 2");
        std::strcpy(dialog_widget(1).text.value, "5");
    });
    EXPECT_TRUE(run("GUI\\END"));
    EXPECT_TRUE(error_said("E-XEND,  Error executing"));
    EXPECT_TRUE(error_said("ZIB\\LET A 1 2"));
    EXPECT_EQ(values<float>("B"), std::vector<float>{0});
}

TEST_F(Gui, PanelWithOnlyButtonsIsNotShown) {
    check("GUI\\PANEL T h");
    check("GUI\\BUTTON \"SAY 1\" One");
    check("GUI\\BUTTON \"SAY 2\" Two Row h2 more");
    EXPECT_EQ(zib_gui.noptscr, 1);
    check("GUI\\GO");
    EXPECT_EQ(zib_widget_def_count(), 0);
    EXPECT_FALSE(zib_gui.lxwindow);
    ASSERT_EQ(xzun_widget_count(), 2);
    EXPECT_STREQ(xzun_widgets()[0].button.label, "One");
    EXPECT_EQ(xzun_widgets()[0].button.body, 0);
    EXPECT_EQ(xzun_widgets()[1].button.body, 3);
    EXPECT_STREQ(xzun_widgets()[1].button.title, "more");
}

TEST_F(Gui, RefusedCommandsAndOptions) {
    check("ZIB\\DEFINE REAL A");
    check("ZIB\\DEFINE CHARACTER*8 C");
    check("ZIB\\DEFINE CHARACTER*8 C2[2,2]");
    struct row {
        const char *line, *message;
    };
    for (row r : {row{"GUI\\BUTTON \"SAY 1\"", "X-Window mode not active"},
                  row{"GUI\\MENU /CLOSE", "X-Window mode not active"},
                  row{"GUI\\SUBMENU A", "X-Window mode not active"},
                  row{"GUI\\URI http://x label", "X-Window mode not active"}}) {
        out.clear();
        EXPECT_TRUE(run(r.line)) << r.line;
        EXPECT_TRUE(error_said(r.message)) << r.line << "\n" << out;
    }
    check("GUI\\PANEL T h");
    for (row r : {row{"GUI\\MENU /CLOSE", "No current group"},
                  row{"GUI\\MENU A", "Command invalid in this context"},
                  row{"ZIB\\LET C x /PROMPT a /UPPER /LOWER", "Conflicting options"},
                  row{"ZIB\\LET C x /PROMPT a /LOWER /NOQUOTE", "Conflicting options"},
                  row{"ZIB\\LET A 1 /PROMPT a /UPPER", "Invalid option in this context"},
                  row{"ZIB\\LET NOPE 1 /PROMPT a", "Variable NOPE does not exists"},
                  row{"ZIB\\LET PI 1 /PROMPT a", "Variable PI cannot be modified"}}) {
        out.clear();
        messages.clear();
        EXPECT_TRUE(run(r.line)) << r.line;
        EXPECT_TRUE(error_said(r.message)) << r.line << "\n" << out << joined();
    }
    EXPECT_EQ(zib_gui.x_commands, 0);
    // A two-dimensional array of choices ends the command without widget and without error.
    EXPECT_FALSE(run("ZIB\\LET C x /CHOICE C2"));
    EXPECT_TRUE(error_said("Character Array C2 must be of Dimension 0 or 1"));
    EXPECT_EQ(zib_gui.x_commands, 0);
    check("GUI\\MENU G /CHOICES");
    check("GUI\\BUTTON \"SAY 1\" a");
    check("GUI\\MENU /CLOSE");
    EXPECT_EQ(xzun_widgets()[0].button.group, -1);
}

TEST_F(Gui, TheTwoHundredFiftySeventhWidgetVariableIsRefused) {
    check("ZIB\\DEFINE REAL A");
    check("GUI\\PANEL T h");
    for (int i = 0; i < zib_gui_max_variables; ++i) ASSERT_FALSE(run("ZIB\\LET A 1 /PROMPT a")) << i;
    EXPECT_TRUE(run("ZIB\\LET A 1 /PROMPT a"));
    EXPECT_TRUE(error_said("Too many commands in X-Window mode"));
    EXPECT_EQ(zib_gui.x_commands, zib_gui_max_variables);
}

TEST_F(Gui, ChoicesFromVariablesAndTheirLimit) {
    check("ZIB\\DEFINE CHARACTER*40 LONG[3]");
    check("ZIB\\DEFINE CHARACTER*8 C");
    check("ZIB\\LET LONG \"short\" \" \" \"" + std::string(40, 'x') + "\"");
    check("GUI\\PANEL T h");
    check("ZIB\\LET C x /CHOICE LONG lit");
    EXPECT_TRUE(error_said("Elements of LONG are too long, truncated"));
    const xzun_widget &w = xzun_widgets()[0];
    ASSERT_EQ(w.choice.count, 3);
    EXPECT_STREQ(w.choice.choices[0], "short");
    EXPECT_EQ(std::strlen(w.choice.choices[1]), 31u);
    EXPECT_STREQ(w.choice.choices[2], "LIT");
    // 128 choices fit; the 129th is refused and the list is kept.
    std::string line = "ZIB\\LET C x /CHOICE";
    for (int k = 1; k <= 128; ++k) line += " C" + std::to_string(k);
    check(line);
    EXPECT_FALSE(error_said("Too Many Choices"));
    EXPECT_TRUE(run(line + " EXTRA"));
    EXPECT_TRUE(error_said("Too Many Choices (at EXTRA), truncated"));
    EXPECT_EQ(xzun_widgets()[0].choice.count, 128);
}

TEST_F(Gui, DetachedMenuDescription) {
    check("GUI\\PANEL \"Menu title\" mhelp /DETACH");
    check("GUI\\BUTTON \"SAY top\" Top");
    check("GUI\\MENU A");
    check("GUI\\MENU B"); // A has no entry yet: ignored
    check("GUI\\BUTTON \"SAY a\" ItemA");
    check("GUI\\SUBMENU Sub");
    check("GUI\\URI \"/tmp/x.html\" Page");
    check("GUI\\SUBMENU /CLOSE");
    check("GUI\\MENU C");
    EXPECT_TRUE(run("ZIB\\LET PI 1 /PROMPT a"));
    EXPECT_TRUE(error_said("Command invalid in this context"));
    const std::string &d = xzun_menu_description();
    EXPECT_EQ(d.substr(d.find('\n') + 1),
              std::string(zib_gui.detach_help) + "\nTop\nSAY top\nMENU\nA\nItemA\nSAY a\nMENU\nSub\n<URI>\nPage\n"
              "/tmp/x.html\nENDMENU\nENDMENU\nMENU\nC\n");
    EXPECT_EQ(d.substr(0, d.find('\n')), "Menu title");
}

TEST_F(Gui, AMenuFileThatCannotBeWrittenFailsGo) {
    check("GUI\\PANEL M h /DETACH");
    check("GUI\\BUTTON \"SAY a\" A");
    ASSERT_EQ(zib_setlog("ZUN_SCRATCH:", "/nonexistent/scratch/"), 1);
    EXPECT_TRUE(run("GUI\\GO"));
    EXPECT_FALSE(zib_gui.lxwindow);
    EXPECT_EQ(zib_gui.x_mode, 0);
}

TEST_F(Gui, WindowsOffRefusesEveryCommand) {
    zib_interactions.zib_window = false;
    EXPECT_TRUE(run("GUI\\PANEL T h"));
    EXPECT_TRUE(error_said("E-GUI,  Command 'PANEL' invalid in this context"));
}

} // namespace
