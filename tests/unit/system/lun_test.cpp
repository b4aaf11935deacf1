#include "system_env.h"

#include "system/os.h"
#include "system/sysio.h"

using namespace karven_test;

namespace {
class LunTest : public SystemTest {};
} // namespace

TEST_F(LunTest, PoolHandsOutUnitsInOrderUntilExhausted) {
    int lun = -1;
    for (int expected = 51; expected <= 99; ++expected) {
        ASSERT_EQ(zib_getlun(lun), 1);
        ASSERT_EQ(lun, expected);
    }
    ASSERT_EQ(zib_open(55, (home / "f55").string(), "NEW", false), 0);
    CaptureStdout out;
    EXPECT_EQ(zib_getlun(lun), 0);
    EXPECT_EQ(lun, 0);
    auto lines = lines_of(out.take());
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "E-GETLUN,  No more logical unit available");
    EXPECT_EQ(lines[1], "E-GETLUN,  Reserved logical units are:");
    EXPECT_EQ(lines[2], "Lun 51 zib_closed");
    EXPECT_EQ(lines[6], "Lun 55 zib_opened on " + (home / "f55").string());
    EXPECT_EQ(zib_frelun(60), 1);
    EXPECT_EQ(zib_getlun(lun), 1);
    EXPECT_EQ(lun, 60);
}

TEST_F(LunTest, ReleasingUnits) {
    int lun = 0;
    zib_getlun(lun);
    CaptureStdout out;
    EXPECT_EQ(zib_frelun(5), 0);
    EXPECT_EQ(zib_frelun(100), 0);
    EXPECT_EQ(zib_frelun(70), 1); // a free unit of the pool
    EXPECT_EQ(zib_open(lun, (home / "kept").string(), "NEW", false), 0);
    EXPECT_EQ(zib_frelun(lun), 1);
    EXPECT_EQ(out.take(), "W-FRELUN,  lun #51 is still opened on file " + (home / "kept").string() + "\n");
    // The file stays open on the unit; the unit is free again.
    std::string name;
    EXPECT_TRUE(zib_unit_inquire(51, name));
    EXPECT_EQ(zib_getlun(lun), 1);
    EXPECT_EQ(lun, 51);
}

TEST_F(LunTest, StatusesOfOpening) {
    auto data = (home / "data.txt").string();
    write_file(data, "old content\n");
    int lun = 0;
    zib_getlun(lun);
    EXPECT_EQ(zib_open(lun, data, "new", false), 0);
    EXPECT_EQ(zib_close(lun), 0);
    EXPECT_EQ(read_file(data + "~"), "old content\n");
    EXPECT_EQ(read_file(data), "");

    struct open_case { const char *file; const char *status; bool readonly; int ios; };
    const open_case cases[] = {
        {"missing", "APPEND", false, zib_iostat::file_not_found},
        {"missing", "OLD", true, zib_iostat::file_not_found},
        {"missing", "UNKNOWN", true, zib_iostat::file_not_found},
        {"created", "UNKNOWN", false, 0},
        {"data.txt", "OLD", true, 0},
        {"data.txt", "SOMETHING", false, zib_iostat::open_failure},
        {"", "OLD", false, zib_iostat::name_error},
        {".", "OLD", true, zib_iostat::open_failure},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.status);
        std::string file = *c.file ? (home / c.file).string() : "";
        if (std::string(c.file) == ".") file = home.str();
        EXPECT_EQ(zib_open(lun, file, c.status, c.readonly), c.ios);
        zib_close(lun);
    }
    EXPECT_EQ(zib_open(0, data, "OLD", true), zib_iostat::invalid_unit);
    ASSERT_EQ(zib_open(lun, data, "OLD", true), 0);
    EXPECT_EQ(zib_open(lun, data, "OLD", true), zib_iostat::unit_open);
}

TEST_F(LunTest, RecordsReadWriteAppendAndTruncate) {
    auto file = (home / "records.txt").string();
    int lun = 0;
    zib_getlun(lun);
    ASSERT_EQ(zib_open(lun, file, "NEW", false), 0);
    EXPECT_EQ(zib_write_record(lun, "one"), 0);
    EXPECT_EQ(zib_write_record(lun, ""), 0);
    EXPECT_EQ(zib_write_text(lun, "thr"), 0);
    EXPECT_EQ(zib_write_record(lun, "ee"), 0);
    EXPECT_EQ(zib_close(lun), 0);
    EXPECT_EQ(read_file(file), "one\n\nthree\n");

    ASSERT_EQ(zib_open(lun, file, "OLD", true), 0);
    std::string line;
    std::vector<std::string> got;
    int ios;
    while ((ios = zib_read_record(lun, line)) == 0) got.push_back(line);
    EXPECT_EQ(ios, zib_iostat::end_of_file);
    EXPECT_EQ(got, (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(zib_write_record(lun, "no"), zib_iostat::write_readonly);
    zib_close(lun);

    ASSERT_EQ(zib_open(lun, file, "APPEND", true), 0); // the read-only flag is not consulted
    EXPECT_EQ(zib_write_record(lun, "four"), 0);
    zib_close(lun);
    EXPECT_EQ(read_file(file), "one\n\nthree\nfour\n");

    // A sequential write after reading makes that record the last one.
    ASSERT_EQ(zib_open(lun, file, "OLD", false), 0);
    EXPECT_EQ(zib_read_record(lun, line), 0);
    EXPECT_EQ(zib_write_record(lun, "TWO"), 0);
    zib_close(lun);
    EXPECT_EQ(read_file(file), "one\nTWO\n");

    // A last line without its line end is still a record.
    write_file(file, "a\nb");
    ASSERT_EQ(zib_open(lun, file, "OLD", true), 0);
    EXPECT_EQ(zib_read_record(lun, line), 0);
    EXPECT_EQ(zib_read_record(lun, line), 0);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(zib_read_record(lun, line), zib_iostat::end_of_file);
    EXPECT_EQ(zib_rewind(lun), 0);
    EXPECT_EQ(zib_read_record(lun, line), 0);
    EXPECT_EQ(line, "a");
    zib_close(lun);
    EXPECT_EQ(zib_read_record(lun, line), zib_iostat::unit_not_open);
}

TEST_F(LunTest, CloseAllAndStatusLines) {
    int a = 0, b = 0;
    zib_getlun(a);
    zib_getlun(b);
    ASSERT_EQ(zib_open(a, (home / "a").string(), "NEW", false), 0);
    ASSERT_EQ(zib_open(b, (home / "b").string(), "NEW", false), 0);
    ASSERT_EQ(zib_open(7, (home / "fixed").string(), "NEW", false), 0);
    EXPECT_EQ(zib_close(0), 0);
    std::string name;
    EXPECT_FALSE(zib_unit_inquire(a, name));
    EXPECT_TRUE(zib_unit_inquire(7, name)); // units outside the pool are the caller's
    CaptureStdout out;
    EXPECT_EQ(zun_stalun(0), 0);
    EXPECT_EQ(zun_stalun(7), 1);
    zib_close(7);
    zun_stalun(7);
    zib_frelun(b);
    zib_getlun(b);
    zun_stalun(b);
    EXPECT_EQ(out.take(), "Lun 51 zib_closed (last zib_opened on " + (home / "a").string() + ")\n" +
                              "Lun 52 zib_closed (last zib_opened on " + (home / "b").string() + ")\n" +
                              "Lun  7 opened on " + (home / "fixed").string() + "\nLun  7 closed\n" +
                              "Lun 52 zib_closed (last zib_opened on " + (home / "b").string() + ")\n");
}

TEST_F(LunTest, FullFileNames) {
    std::string log = home.str() + "/.karven/log/";
    struct name_case { const char *name, *dir, *ext, *file; };
    const name_case cases[] = {
        {"run1", "ZUN_LOG:", ".mes", "@run1.mes"},
        {"run1", "ZUN_LOG:", ".MES", "@run1.mes"},
        {"run1.txt", "ZUN_LOG:", ".mes", "@run1.txt"},
        {"!run1", "ZUN_LOG:", ".mes", "@run1.mes"},
        {"ZUN_LOG:run2", "", ".mes", "@run2.mes"},
        {"/tmp/x", "ZUN_LOG:", ".mes", "/tmp/x.mes"},
        {"/tmp/a.b/x", "ZUN_LOG:", ".mes", "/tmp/a.b/x.mes"},
        {"\\tmp\\y", "", ".dat", "/tmp/y.dat"},
        {"plain", "", "", "plain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        zib_parse_file(c.name, c.dir, c.ext, file);
        std::string expected = c.file[0] == '@' ? log + (c.file + 1) : c.file;
        EXPECT_EQ(file, expected);
    }
    std::string bare, ext, dir;
    zib_parse_name("/a/b/c.tar.gz", bare, &ext, &dir);
    EXPECT_EQ(bare, "c");
    EXPECT_EQ(ext, "tar.gz");
    EXPECT_EQ(dir, "/a/b/");
    zib_parse_name("ZUN_LOG:x", bare, &ext, &dir);
    EXPECT_EQ(dir, log);
    EXPECT_EQ(ext, "");
    std::string name = "ZUN_LOG:run3.log", file;
    zib_parsef(name, file, "", ".mes");
    EXPECT_EQ(name, "run3");
    EXPECT_EQ(file, log + "run3.log");
}

TEST_F(LunTest, ResolvingLeadingLogicalNames) {
    std::string text = "ZUN_LOG:file.mes";
    bool error = false;
    zib_resolve_log(text, error);
    EXPECT_EQ(text, home.str() + "/.karven/log/file.mes");
    ASSERT_EQ(zib_setlog("ONE:", "TWO:sub/"), 1);
    ASSERT_EQ(zib_setlog("TWO:", "/top/"), 1);
    text = "ONE:x";
    zib_resolve_log(text, error);
    EXPECT_EQ(text, "/top/sub/x");
    text = "ZUN_EDIT";
    zib_resolve_log(text, error);
    EXPECT_EQ(text, "YES");
    EXPECT_FALSE(error);
    // A path name translating to itself first is stopped and named.
    ASSERT_EQ(zib_setlog("LOOP:", "LOOP:sub/"), 1);
    text = "LOOP:f";
    CaptureStdout out;
    zib_resolve_log(text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, "LOOP:f");
    EXPECT_EQ(out.take(), "E-RESOLVE_LOG,  Logical name LOOP: translates into itself without end\n");
}

TEST_F(LunTest, SearchingAlongPaths) {
    TempDir first, second;
    write_file(second / "pro.zib", "");
    write_file(first / "both.zib", "");
    write_file(second / "both.zib", "");
    write_file(second / "other.txt", "");
    ASSERT_EQ(zib_setlog("MACRO#DIR:", first.str() + ";" + second.str()), 1);
    std::string name = "pro", file;
    EXPECT_TRUE(zib_findfile(name, file, "MACRO#DIR:", ".ZIB"));
    EXPECT_EQ(file, second.str() + "/pro.zib");
    EXPECT_EQ(name, "pro");
    EXPECT_TRUE(zib_query_file("both", "MACRO#DIR:", ".zib", file));
    EXPECT_EQ(file, first.str() + "/both.zib");
    EXPECT_TRUE(zib_query_file("other.txt", "MACRO#DIR:", ".zib", file));
    EXPECT_EQ(file, second.str() + "/other.txt");
    EXPECT_FALSE(zib_query_file("none", "MACRO#DIR:", ".zib", file));
    EXPECT_EQ(file, second.str() + "/none.zib");
    // An absolute name is tried by itself after the path fails.
    std::string absolute = (second / "pro").string();
    EXPECT_TRUE(zib_query_file(absolute, "ZUN_LOG:", ".zib", file));
    EXPECT_EQ(file, absolute + ".zib");
    // A path name written in front of the name is searched instead of the path.
    write_file(home / ".karven" / "init.karven", "");
    name = "ZUN_INIT:init";
    EXPECT_TRUE(zib_findfile(name, file, "MACRO#DIR:", ".karven"));
    EXPECT_EQ(file, home.str() + "/.karven/init.karven");
    EXPECT_EQ(name, "init");
    name = "";
    EXPECT_FALSE(zib_findfile(name, file, "MACRO#DIR:", ".zib"));
    EXPECT_EQ(file, "");
}
