#include "system_env.h"

#include "system/os.h"

#include <cmath>
#include <unistd.h>

using namespace karven_test;

namespace {
class LognameTest : public SystemTest {
protected:
    std::string translate(const std::string &name) {
        std::string value = "<unchanged>";
        zib_getlog_ch(name, value);
        return value;
    }
};
} // namespace

TEST_F(LognameTest, DictionariesAreReadInOrder) {
    struct case_t { const char *name, *value; };
    const case_t cases[] = {
        {"TEST_GBL", "global"},        {"TEST_LCL", "local"},     {"TEST_USER", "user"},
        {"TEST_OVERRIDE", "user"},     {"test_twice", "second"},  {"TEST_SPACES", "a b"},
        {"TEST_ALONE", "<unchanged>"}, {"ZUN_EDIT", "YES"},
        {"zun_log:", ""},              {"TEST_PATH:", "/a/;/b/;/c/d/;OTHER:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = *c.value ? c.value : home.str() + "/.karven/log/";
        EXPECT_EQ(translate(c.name), expected);
    }
}

TEST_F(LognameTest, TranslationStatuses) {
    std::string text = "$HOME/x";
    EXPECT_EQ(zib_getlog_inplace(text), 0);
    EXPECT_EQ(text, home.str() + "/x");
    text = "UNDEFINED_NAME";
    EXPECT_EQ(zib_getlog_inplace(text), 1);
    EXPECT_EQ(text, "UNDEFINED_NAME");
    std::string value = "kept";
    EXPECT_EQ(zib_getlog_ch("UNDEFINED_NAME", value), 1);
    EXPECT_EQ(value, "kept");
    // Only the whole text is looked up.
    text = "ZUN_LOG:file";
    EXPECT_EQ(zib_getlog_inplace(text), 1);
}

TEST_F(LognameTest, Definitions) {
    CaptureStdout out;
    EXPECT_EQ(zib_setlog("1BAD", "x"), 0);
    EXPECT_EQ(zib_setlog("_BAD", "x"), 0);
    EXPECT_EQ(zib_setlog("my_dir:", "/p\\q;;$HOME;/p/q/"), 1);
    EXPECT_EQ(out.take(), "E-GTLGTR,  Invalid logical name 1BAD\nE-GTLGTR,  Invalid logical name _BAD\n");
    EXPECT_EQ(translate("MY_DIR:"), "/p/q/;" + home.str() + "/;");
    EXPECT_EQ(zib_setlog("TEST_GBL", "redefined"), 1);
    EXPECT_EQ(translate("TEST_GBL"), "redefined");
}

TEST_F(LognameTest, TableHoldsFiveHundredNames) {
    int defined = 0;
    CaptureStdout out;
    for (int i = 0; i < 600 && zib_setlog("FILL" + std::to_string(i), "v") == 1; ++i) ++defined;
    std::string said = out.take();
    EXPECT_EQ(zib_setlog("ONE_MORE", "v"), 2);
    EXPECT_EQ(said.substr(said.find("W-")), "W-GTLGTR,  Too many logical names: FILL" +
                                                 std::to_string(defined) + " ignored\n");
    EXPECT_EQ(zib_setlog("FILL0", "again"), 1);
    EXPECT_EQ(translate("FILL0"), "again");
    std::vector<int> slots;
    int count = 0;
    CaptureStdout out2;
    zib_listlog("FILL1*");
    EXPECT_EQ(lines_of(out2.take()).size(), 111u); // FILL1, FILL10..19, FILL100..199
    (void)slots;
    (void)count;
}

TEST_F(LognameTest, Listing) {
    zib_setlog("ZZ_A", "first");
    zib_setlog("ZZ_B", "second");
    zib_setlog("ZZ_LONGER_THAN_TWENTY_ONE", "x");
    CaptureStdout out;
    zib_listlog("zz*");
    zib_listlog("NOTHING*");
    EXPECT_EQ(out.take(), "ZZ_LONGER_THAN_TWENTY_ONE = x\n"
                          "ZZ_B                  = second\n"
                          "ZZ_A                  = first\n"
                          "W-GTLGTR,  No logical name found\n");
}

TEST_F(LognameTest, NoUsableDictionaryStillExpandsTheEnvironment) {
    std::vector<int> units(49);
    for (int &u : units) zib_getlun(u);
    std::string text = "ZUN_EDIT";
    {
        CaptureStdout out;
        EXPECT_EQ(zib_getlog_inplace(text), 1);
        out.take();
    }
    EXPECT_EQ(text, "ZUN_EDIT");
    text = "$HOME";
    EXPECT_EQ(zib_getlog_inplace(text), 0);
    EXPECT_EQ(text, home.str());
    // A definition makes the table usable again.
    EXPECT_EQ(zib_setlog("LATE", "defined"), 1);
    EXPECT_EQ(translate("LATE"), "defined");
}

TEST_F(LognameTest, TypedGetters) {
    zib_setlog("V_INT", "42");
    zib_setlog("V_1E3", "1e3");
    zib_setlog("V_BIG", "3e9");
    zib_setlog("V_ABC", "abc");
    zib_setlog("V_NAN", "nan");
    zib_setlog("V_REAL", "2.5d0");
    int64_t i8 = 7;
    EXPECT_EQ(zib_getlog_i8("V_INT", i8), 0);
    EXPECT_EQ(i8, 42);
    EXPECT_EQ(zib_getlog_i8("V_1E3", i8), 0);
    EXPECT_EQ(i8, 1000);
    EXPECT_EQ(zib_getlog_i8("V_BIG", i8), 0);
    EXPECT_EQ(i8, 3000000000LL);
    EXPECT_EQ(zib_getlog_i8("V_UNDEFINED", i8), 1);
    EXPECT_EQ(i8, 3000000000LL);
    int32_t i4 = 5;
    double r8 = 0.05;
    float r4 = 1.5f;
    CaptureStdout out;
    i8 = 7;
    EXPECT_EQ(zib_getlog_i8("V_ABC", i8), 2);
    EXPECT_EQ(zib_getlog_i8("V_NAN", i8), 2);
    EXPECT_EQ(i8, 7);
    EXPECT_EQ(zib_getlog_i4("V_BIG", i4), 2);
    EXPECT_EQ(i4, 5);
    EXPECT_EQ(zib_getlog_r8("V_ABC", r8), 2);
    EXPECT_EQ(zib_getlog_r4("V_ABC", r4), 2);
    EXPECT_EQ(out.take(), "W-GETLOG,  Failed decoding V_ABC, default to 7\n"
                          "W-GETLOG,  Failed decoding V_NAN, default to 7\n"
                          "E-ZIB,  INTEGER*8 value is too large to accomodate in an INTEGER*4\n"
                          "W-GETLOG,  Failed decoding V_BIG, default to 5\n"
                          "W-GETLOG,  Failed decoding V_ABC, default to   5.0000E-02\n"
                          "W-GETLOG,  Failed decoding V_ABC, default to   1.5000\n");
    EXPECT_EQ(zib_getlog_i4("V_1E3", i4), 0);
    EXPECT_EQ(i4, 1000);
    EXPECT_EQ(zib_getlog_r8("V_REAL", r8), 0);
    EXPECT_EQ(r8, 2.5);
    EXPECT_EQ(zib_getlog_r4("V_INT", r4), 0);
    EXPECT_EQ(r4, 42.0f);
}

TEST_F(LognameTest, LogicalGetter) {
    struct case_t { const char *text; int status; bool value; };
    for (auto c : {case_t{"yes", 0, true}, case_t{"Y", 0, true}, case_t{"No", 0, false},
                   case_t{"n", 0, false}, case_t{"TRUE", 2, true}}) {
        SCOPED_TRACE(c.text);
        zib_setlog("V_LOGICAL", c.text);
        bool value = !c.value;
        if (c.status == 2) value = true;
        CaptureStdout out;
        EXPECT_EQ(zib_getlog_l("V_LOGICAL", value), c.status);
        EXPECT_EQ(value, c.value);
        if (c.status == 2) {
            EXPECT_EQ(out.take(), "W-GETLOG,  Failed decoding V_LOGICAL, default to  T\n");
        }
    }
}

TEST_F(LognameTest, MemorySizes) {
    int64_t total = 0;
    zun_ramsize(total);
    struct case_t { const char *text; int status; double value; const char *message; };
    const case_t cases[] = {
        {"50%", 0, total / 2.0, ""},
        {"2GiB", 0, 2048, ""},
        {"2GB", 0, 1907.3486328125, ""},
        {"1TiB", 0, 1048576, ""},
        {"512", 0, 512, ""},
        {"4kiB", 0, 4.0 / 1024, ""},
        {"-1", 2, 100, "W-RAMLOG,  V_RAM can not be negative, defaults to 100.00 MiB\n"},
        {"0GB", 2, 100, "W-RAMLOG,  V_RAM can not be negative, defaults to 100.00 MiB\n"},
        {"lots", 2, 100, "W-RAMLOG,  V_RAM not understood, defaults to 100.00 MiB\n"},
        {"nan", 2, 100, "W-RAMLOG,  V_RAM not understood, defaults to 100.00 MiB\n"},
        {"NaNGB", 2, 100, "W-RAMLOG,  V_RAM not understood, defaults to 100.00 MiB\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        zib_setlog("V_RAM", c.text);
        float value = 100;
        CaptureStdout out;
        EXPECT_EQ(zib_ramlog("V_RAM", value), c.status);
        EXPECT_FLOAT_EQ(value, static_cast<float>(c.value));
        EXPECT_EQ(out.take(), c.message);
    }
}

TEST_F(LognameTest, NameTable) {
    zun_hash_table t(4);
    zun_hasini(t);
    int slot = 0;
    std::string n = "beta";
    EXPECT_EQ(zun_hasins(t, n, slot), 1);
    EXPECT_EQ(n, "BETA");
    EXPECT_EQ(slot, 1);
    n = "alpha";
    EXPECT_EQ(zun_hasins(t, n, slot), 1);
    n = "bravo";
    EXPECT_EQ(zun_hasins(t, n, slot), 1);
    EXPECT_EQ(slot, 3);
    n = "Beta";
    EXPECT_EQ(zun_hasins(t, n, slot), 3);
    EXPECT_EQ(slot, 1);
    n = "9x";
    EXPECT_EQ(zun_hasins(t, n, slot), 0);
    std::vector<int> list;
    int count = 0;
    zun_haslis(t, list, count);
    EXPECT_EQ(list, (std::vector<int>{2, 3, 1})); // A chain, then B newest first
    n = "alpha";
    EXPECT_EQ(zun_hasdel(t, n), 1);
    EXPECT_EQ(t.heads[0], 0);
    n = "alpha";
    EXPECT_EQ(zun_hasdel(t, n), 3);
    n = "Able";
    EXPECT_EQ(zun_hasins(t, n, slot), 1);
    EXPECT_EQ(slot, 2); // the freed slot is used first
    n = "c1";
    EXPECT_EQ(zun_hasins(t, n, slot), 1);
    n = "c2";
    EXPECT_EQ(zun_hasins(t, n, slot), 2);
    n = "BRAVO";
    EXPECT_EQ(zun_hasfin(t, n, slot), 1);
    EXPECT_EQ(slot, 3);
    zun_hasini(t);
    EXPECT_EQ(zun_hasfin(t, n, slot), 0);
    EXPECT_EQ(slot, 0);
}

TEST_F(LognameTest, LineCompactionAndLists) {
    struct case_t { const char *in, *out; };
    for (auto c : {case_t{"  NAME \t a   b  ! note", "NAME a b"}, case_t{"! all comment", ""},
                   case_t{"X a!b", "X a"}, case_t{"\t\t", ""}}) {
        std::string line = c.in;
        EXPECT_EQ(gtlblanc(line), static_cast<int>(std::string(c.out).size()));
        EXPECT_EQ(line, c.out);
    }
    EXPECT_EQ(zib_get_npath("", ';'), 0);
    EXPECT_EQ(zib_get_npath("/a/;/b/;", ';'), 2);
    EXPECT_EQ(zib_get_npath("/a/;;/b/   ", ';'), 3);
    int first = 0, last = 0;
    zib_get_path("/a/;/bc/;x", ';', 2, first, last);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 8);
    zib_get_path("/a/;/bc/;x", ';', 3, first, last);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 10);
    char in, out, dir;
    zun_separ(in, out, dir);
    EXPECT_EQ(std::string() + in + out + dir, "\\//");
}

TEST_F(LognameTest, BoundedTranslationForNulTerminatedCallers) {
    zib_setlog("V_LONG", std::string(300, 'x'));
    char buffer[300];
    int max = 256;
    zib_ctrans("V_LONG", buffer, max);
    EXPECT_EQ(max, 256);
    EXPECT_EQ(std::string(buffer), std::string(256, 'x'));
    EXPECT_EQ(std::string(zib_s_get_translation("ZUN_EDIT")), "YES");
    EXPECT_EQ(std::string(zib_s_get_logical_path("ZUN_LOG:x.mes")), home.str() + "/.karven/log/x.mes");
}

TEST_F(LognameTest, ReleaseLine) {
    std::string text;
    zun_release(text);
    EXPECT_EQ(text, "VORLAN Version: v1.0 (karven)");
    // A development version is dated with the executable's modification time.
    auto program = (home / "karven").string();
    write_file(program, "");
    const char *argv[] = {program.c_str()};
    zib_set_args(1, argv);
    std::string when;
    int64_t seconds = 0;
    int32_t ns = 0;
    zun_mtime_c(program, seconds, ns);
    zib_c_datetime_from_raw(seconds, when);
    for (char &c : when) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    zib_setlog("ZUN_VERSION", "dev v2 (old) (rest)");
    zun_release(text);
    EXPECT_EQ(text, "VORLAN Version: dev v2 (" + when + ") (rest)");
    zib_setlog("ZUN_VERSION", "dev v4 (rest)");
    zun_release(text);
    EXPECT_EQ(text, "VORLAN Version: dev v4 (" + when + ") (rest)");
    zib_setlog("ZUN_VERSION", "");
    zun_release(text);
    EXPECT_EQ(text, "VORLAN Version: ");
}

using LognameDeathTest = LognameTest;

TEST_F(LognameDeathTest, MissingDictionariesEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The reports go to standard output, sent to the error output here so
    // that the death test sees them.
    ::unsetenv("ZUN_PATH");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            translate("ZUN_EDIT");
        },
        ::testing::ExitedWithCode(1),
        "F-DICTNAME,  Environment variable \\$ZUN_PATH is not set\n"
        "F-SYSTEM,  Exit code           44 from call to SYSEXI");
    TempDir empty;
    ::setenv("ZUN_PATH", (empty.str() + ":" + empty.str() + "/none").c_str(), 1);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            translate("ZUN_EDIT");
        },
        ::testing::ExitedWithCode(1),
        "E-DICTNAME,  Did not found zun.dico.gbl in \\$ZUN_PATH\n"
        "F-DICT,  No global logical name table\n"
        "F-SYSTEM,  Exit code           44 from call to SYSEXI");
}

TEST_F(LognameTest, MissingLocalAndUserDictionariesAreNotFatal) {
    TempDir dico;
    write_file(dico / "zun.dico.gbl", "ONLY_GLOBAL yes\n9BAD x\n");
    ::setenv("ZUN_PATH", ("/nonexistent:" + dico.str()).c_str(), 1);
    std::filesystem::remove(home / ".zun.dico");
    zib_setlog("X", "y"); // loads with the debug messages hidden
    CaptureStdout out;
    zib_logname_reset_for_tests();
    EXPECT_EQ(translate("ONLY_GLOBAL"), "yes");
    EXPECT_EQ(out.take(), "E-DICT,  Invalid logical name 9BAD\n"
                          "E-DICTNAME,  Did not found zun.dico.lcl in $ZUN_PATH\n"
                          "W-DICT,  No local logical name table\n");
}
