#include "system_env.h"

#include "system/os.h"
#include "system/sysio.h"

#include <sys/time.h>
#include <unistd.h>

using namespace karven_test;

namespace {
class SysioTest : public SystemTest {};

int64_t fake_now = 0;
int fake_clock(int64_t &t) {
    t = fake_now;
    return 0;
}

void set_mtime(const std::string &file, int64_t seconds) {
    struct timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ::utimes(file.c_str(), times);
}
} // namespace

TEST_F(SysioTest, StatusTexts) {
    struct case_t { int code; const char *text; };
    for (auto c : {case_t{-1, "End of file"}, case_t{29, "File not found"}, case_t{47, "Write to READONLY file"}, case_t{62, "Syntax error in format"},
                   case_t{12345, "Unknown error code 12345"}, case_t{7, "Unknown error code     7"}}) {
        std::string text;
        zun_iostat(text, c.code);
        EXPECT_EQ(text, c.text);
    }
    CaptureStdout out;
    putios("E-LINES,  ", 10);
    putmsg("E-SETDIR,  ", 2);
    bool error = false;
    failed_allocate("ZIB", "file list", 0, error);
    EXPECT_FALSE(error);
    failed_allocate("ZIB", "file list", 41, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.take(), "E-LINES,  Cannot overwrite existing file\n"
                          "E-SETDIR,  System Error number      2\n"
                          "E-ZIB,  Could not allocate memory for file list (IER = 41)\n");
}

TEST_F(SysioTest, ExitCodes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(sysexi(1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            sysexi(2);
        },
        ::testing::ExitedWithCode(1), "F-SYSTEM,  Exit code            2 from call to SYSEXI");
}

TEST_F(SysioTest, UserHostAndSystem) {
    save("USER");
    save("LOGNAME");
    save("HOST");
    save("HOSTNAME");
    ::unsetenv("USER");
    ::unsetenv("LOGNAME");
    std::string name;
    zib_username(name);
    EXPECT_EQ(name, "Vorlan");
    ::setenv("LOGNAME", "lg", 1);
    zib_username(name);
    EXPECT_EQ(name, "lg");
    ::setenv("USER", "us", 1);
    zib_username(name);
    EXPECT_EQ(name, "us");
    ::unsetenv("HOST");
    ::setenv("HOSTNAME", "box", 1);
    zib_hostname(name);
    EXPECT_EQ(name, "box");
    zun_os(name);
    EXPECT_EQ(name, "LINUX");
    float cpu = -1;
    zun_cpu(cpu);
    EXPECT_GE(cpu, 0.0f);
}

TEST_F(SysioTest, DirectoryListingNewestFirst) {
    std::filesystem::create_directories(home / "d" / "sub");
    write_file(home / "d" / "a.dat", "");
    write_file(home / "d" / "b.dat", "");
    write_file(home / "d" / "c.txt", "");
    write_file(home / "d" / "sub" / "s.dat", "");
    write_file(home / "d" / ".hidden", "");
    set_mtime((home / "d" / "a.dat").string(), 1000);
    set_mtime((home / "d" / "b.dat").string(), 2000);
    set_mtime((home / "d" / "c.txt").string(), 2000);
    set_mtime((home / "d" / "sub").string(), 500);
    std::vector<std::string> list;
    int count = -1;
    bool error = false;
    zun_directory("*.dat", (home / "d").string(), list, count, error);
    EXPECT_EQ(list, (std::vector<std::string>{"b.dat", "a.dat"}));
    EXPECT_EQ(count, 2);
    zun_directory("", (home / "d").string() + "/", list, count, error);
    EXPECT_EQ(list, (std::vector<std::string>{"b.dat", "c.txt", "a.dat", "sub"}));
    zun_directory("s*/*.dat", (home / "d").string(), list, count, error, 4);
    EXPECT_EQ(list, (std::vector<std::string>{"sub/"}));
    zun_directory("*", (home / "none").string(), list, count, error);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(error);
}

TEST_F(SysioTest, LineCounts) {
    auto file = (home / "lines.txt").string();
    write_file(file, "! comment\nfirst\n\n   \t\nsecond\n!another\nlast");
    int count = 0;
    bool error = false;
    zun_fillines(file, false, count, error);
    EXPECT_EQ(count, 7);
    zun_fillines(file, true, count, error);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(error);
    CaptureStdout out;
    zun_fillines(home.str() + "/none", false, count, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.take(), "E-LINES,  Error opening " + home.str() + "/none\nE-LINES,  File not found\n");
    int lun = 0;
    EXPECT_EQ(zib_getlun(lun), 1);
    EXPECT_EQ(lun, 51); // the unit was released
}

TEST_F(SysioTest, ChangingDirectory) {
    std::string saved;
    set_dir(saved);
    std::string dir = home.str() + "/none";
    int length = static_cast<int>(dir.size());
    bool error = false;
    CaptureStdout out;
    zib_setdir(dir, length, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.take(), "E-SETDIR,  No such directory " + home.str() + "/none\n");
    EXPECT_EQ(dir, saved);
    EXPECT_EQ(length, static_cast<int>(saved.size()));
    error = false;
    dir = "ZUN_LOG:";
    length = static_cast<int>(dir.size());
    zib_setdir(dir, length, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(dir, std::filesystem::canonical(home / ".karven" / "log").string());
    dir = "/";
    length = 1;
    zib_setdir(dir, length, error);
    EXPECT_EQ(dir, "/");
    length = 0;
    dir = "ignored";
    zib_setdir(dir, length, error);
    EXPECT_EQ(dir, "/");
    EXPECT_FALSE(error);
    set_dir(saved);
}

TEST_F(SysioTest, FindingExecutables) {
    TempDir first, second;
    write_file(second / "tool", "");
    write_file(first / "other", "");
    save("PATH");
    ::setenv("PATH", (first.str() + ":" + second.str()).c_str(), 1);
    std::string full;
    EXPECT_TRUE(zun_which("tool", "$PATH", full));
    EXPECT_EQ(full, (second / "tool").string());
    EXPECT_TRUE(zun_which("other", first.str() + ";" + second.str(), full));
    EXPECT_EQ(full, (first / "other").string());
    EXPECT_FALSE(zun_which("absent", "$PATH", full));
    EXPECT_TRUE(zun_which((second / "tool").string(), "$PATH", full));
    std::string saved;
    set_dir(saved);
    std::string there = second.str();
    set_dir(there);
    EXPECT_TRUE(zun_which("./tool", "$PATH", full));
    EXPECT_EQ(full, there + "/./tool");
    EXPECT_TRUE(zun_which("tool", "", full));
    set_dir(saved);
}

TEST_F(SysioTest, ModificationWatch) {
    zun_filmodif_set_clock(fake_clock);
    auto file = (home / "watched").string();
    write_file(file, "1");
    set_mtime(file, 100);
    zun_watch_record watch;
    bool error = false;
    fake_now = 1'000'000'000'000;
    zun_filmodif(file, watch, error);
    EXPECT_FALSE(watch.modified);
    set_mtime(file, 200);
    zun_filmodif(file, watch, error);
    EXPECT_TRUE(watch.modified);
    fake_now += 500'000'000; // still within the second
    zun_filmodif(file, watch, error);
    EXPECT_TRUE(watch.modified);
    fake_now += 600'000'000;
    zun_filmodif(file, watch, error);
    EXPECT_FALSE(watch.modified);
    EXPECT_FALSE(error);
    fake_now -= 5'000'000'000;
    CaptureStdout out;
    zun_filmodif(file, watch, error);
    zun_filmodif(home.str() + "/none", watch, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out.take(), "E-TIME,  Internal error: last evaluation in the future!\n"
                          "E-TIME,  Error getting modification time for file " + home.str() + "/none\n");
    zun_filmodif_set_clock(nullptr);
}

TEST_F(SysioTest, MakingAndDeletingAndCounting) {
    bool error = false;
    zib_setlog("NEWDIR:", home.str() + "/made/deep");
    zun_mkdir("NEWDIR:", error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(std::filesystem::is_directory(home / "made" / "deep"));
    zun_mkdir((home / "made").string(), error); // an existing directory is no failure
    EXPECT_FALSE(error);
    write_file(home / "plain", "");
    CaptureStdout out;
    zun_mkdir((home / "plain" / "x").string(), error);
    EXPECT_TRUE(error);
    zun_delete((home / "nothing").string());
    zun_delete((home / "plain").string());
    EXPECT_FALSE(std::filesystem::exists(home / "plain"));
    int count = 0;
    error = false;
    zun_directory_num("$HOME/made", count, error);
    EXPECT_EQ(count, 3);
    zun_directory_num("$HOME/none", count, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out.take(), "E-ZUN_MKDIR,  Could not create directory " + home.str() + "/plain/x\n" +
                              "E-ZUN_DIRECTORY_NUM,  No such directory " + home.str() + "/none\n");
}
