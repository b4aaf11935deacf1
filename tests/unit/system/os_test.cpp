#include "system_env.h"

#include "system/os.h"

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace karven_test;

namespace {
class OsTest : public SystemTest {};
bool file_exists(const std::filesystem::path &p) { return std::filesystem::exists(p); }
// Whether a text has the given shape: 9 a digit, A an upper-case letter, a a
// lower-case letter, # a digit or a blank, any other character itself.
bool shaped(const std::string &text, const std::string &shape) {
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i], s = shape[i];
        bool ok = s == '9'   ? std::isdigit(static_cast<unsigned char>(c))
                  : s == 'A' ? std::isupper(static_cast<unsigned char>(c))
                  : s == 'a' ? std::islower(static_cast<unsigned char>(c))
                  : s == '#' ? c == ' ' || std::isdigit(static_cast<unsigned char>(c))
                             : c == s;
        if (!ok) return false;
    }
    return true;
}
} // namespace

TEST_F(OsTest, LockFiles) {
    auto taken = (home / "taken.lock").string();
    write_file(taken, "someone");
    EXPECT_EQ(zun_lock_file(taken), -1);
    EXPECT_EQ(read_file(taken), "someone");
    // A lock taken by a process is gone after it ends normally.
    auto mine = (home / "mine.lock").string();
    EXPECT_EXIT(
        {
            int rc = zun_lock_file(mine);
            std::exit(rc == 0 && file_exists(mine) && read_file(mine).empty() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(file_exists(mine));
    // The 65th lock is refused before any file is made.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 64; ++i)
                if (zun_lock_file((home / ("l" + std::to_string(i))).string()) != 0) std::exit(3);
            int rc = zun_lock_file((home / "l64").string());
            std::exit(rc == ENOLCK && !file_exists(home / "l64") ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    for (int i = 0; i < 65; ++i) EXPECT_FALSE(file_exists(home / ("l" + std::to_string(i))));
}

TEST_F(OsTest, LockedFilesAreListed) {
    auto a = (home / "a.lock").string();
    ASSERT_EQ(zun_lock_file(a), 0);
    CaptureStdout out;
    zun_show_locked_files();
    EXPECT_EQ(out.take(), a + "\n");
    remove_locks();
    EXPECT_FALSE(file_exists(a));
}

TEST_F(OsTest, Arguments) {
    const char *argv[] = {"/usr/bin/karven", "-nw", "@ run"};
    zib_set_args(3, argv);
    EXPECT_EQ(zib_get_arg_count(), 2);
    std::string text = "x";
    for (int n : {0, -1, 3}) {
        zib_get_arg(n, text);
        EXPECT_EQ(text, "");
    }
    zib_get_arg(2, text);
    EXPECT_EQ(text, "@ run");
    zib_get_program_name(text);
    EXPECT_EQ(text, "/usr/bin/karven");
    executable_extension(text);
    EXPECT_EQ(text, "exe");
}

TEST_F(OsTest, EnvironmentExpansion) {
    ::setenv("KARVEN_T1", "one", 1);
    ::unsetenv("KARVEN_UNSET");
    struct case_t { const char *in, *out; };
    const case_t cases[] = {
        {"$HOME/data", "@/data"},
        {"a$KARVEN_UNSET/b", "a/b"},
        {"~/x", "@/x"},
        {"a/~/x", "a/~/x"},
        {"$KARVEN_T1$KARVEN_T1.x", "oneone.x"},
        {"cost $ 5", "cost  5"},
        {"$", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        std::string result;
        zib_resolve_env(c.in, result);
        std::string expected = c.out;
        if (!expected.empty() && expected[0] == '@') expected = home.str() + expected.substr(1);
        EXPECT_EQ(result, expected);
    }
    std::string long_text(9000, 'a'), result;
    zib_resolve_env(long_text, result);
    EXPECT_EQ(result.size(), 8191u);
    EXPECT_EQ(zib_setenv("KARVEN_T2", "two words"), 0);
    zib_getenv("KARVEN_T2", result);
    EXPECT_EQ(result, "two words");
    zib_getenv("KARVEN_UNSET", result);
    EXPECT_EQ(result, "");
}

TEST_F(OsTest, WholeFiles) {
    auto a = (home / "a.txt").string(), b = (home / "b.txt").string();
    write_file(a, "alpha\n");
    EXPECT_EQ(zun_inquire(a), 0);
    EXPECT_EQ(zun_inquire(home.str()), 0);
    EXPECT_NE(zun_inquire(home.str() + "/none"), 0);
    EXPECT_EQ(zun_isdir(home.str()), 0);
    EXPECT_EQ(zun_isdir(a), -1);
    int64_t size = 0, ns = 0, seconds = 0;
    EXPECT_EQ(zun_filsize(a, size), 0);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(zun_mtime(a, ns), 0);
    EXPECT_EQ(zun_mdate(a, seconds), 0);
    EXPECT_EQ(ns / 1000000000, seconds);
    EXPECT_NE(zun_mtime(home.str() + "/none", ns), 0);
    EXPECT_EQ(ns, 0);

    EXPECT_EQ(zun_filcopy(a, b), 0);
    EXPECT_EQ(zun_filappend(a, b), 0);
    EXPECT_EQ(read_file(b), "alpha\nalpha\n");
    EXPECT_EQ(zun_filappend(a, (home / "new.txt").string()), 0);
    EXPECT_EQ(read_file(home / "new.txt"), "alpha\n");

    ASSERT_EQ(::link(a.c_str(), (home / "link.txt").c_str()), 0);
    CaptureStdout out;
    EXPECT_EQ(zun_filcopy(a, a), 1);
    EXPECT_EQ(zun_filcopy(a, (home / "link.txt").string()), 1);
    EXPECT_EQ(zun_filcopy(home.str() + "/none", b), 1);
    EXPECT_EQ(zun_filcopy(a, home.str() + "/no/dir/x"), 1);
    EXPECT_NE(zun_filrm(home.str() + "/none"), 0);
    EXPECT_EQ(zun_filrename(home.str() + "/none", b), -1);
    EXPECT_EQ(out.take(), "E-CFILE,  " + a + " and " + a + " are identical files\n" +
                              "E-CFILE,  " + a + " and " + home.str() + "/link.txt are identical files\n" +
                              "E-CFILE,  Open error on " + home.str() + "/none\n" +
                              "E-CFILE,  Open error on " + home.str() + "/no/dir/x\n" +
                              "E-CFILE,  File " + home.str() + "/none not found\n" +
                              "E-RENAME,  Could not rename " + home.str() + "/none to " + b +
                              ": No such file or directory\n");
    EXPECT_EQ(read_file(a), "alpha\n");

    std::filesystem::create_directory(home / "sub");
    EXPECT_EQ(zun_filmove(b, (home / "sub").string()), 0);
    EXPECT_EQ(read_file(home / "sub" / "b.txt"), "alpha\nalpha\n");
    EXPECT_EQ(zun_filmove((home / "sub" / "b.txt").string(), (home / "c; rm -rf x").string()), 0);
    EXPECT_TRUE(file_exists(home / "c; rm -rf x"));
    EXPECT_EQ(zun_filrm(a), 0);
    EXPECT_FALSE(file_exists(a));
    std::string text;
    zun_errno(ENOENT, text);
    EXPECT_EQ(text, "No such file or directory");
}

TEST_F(OsTest, FilesByDescriptor) {
    int fd = -2;
    auto f = (home / "d.bin").string();
    ASSERT_GE(zun_filnew(fd, f), 0);
    EXPECT_EQ(zun_filwrite(fd, "abcdef", 6), 6);
    EXPECT_EQ(zun_filseek(fd, 2), 2);
    char buffer[8] = {};
    EXPECT_EQ(zun_filread(fd, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer), "cdef");
    EXPECT_EQ(zun_filclose(fd), 0);
    EXPECT_EQ(zun_filtest(f), 0);
    CaptureStdout out;
    EXPECT_EQ(zun_fillook(fd, home.str() + "/none"), -1);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(out.take(), "E-CFILE,  Open error on " + home.str() + "/none\n");
}

TEST_F(OsTest, Directories) {
    int status = 1;
    zun_mkpath(home.str() + "//x/y//z/", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(zun_isdir(home.str() + "/x/y/z"), 0);
    write_file(home / "x" / "file", "");
    EXPECT_EQ(qsys_c_mkpath(home.str() + "/x/file/below"), -1);
    int count = 0;
    EXPECT_EQ(zun_directory_num_c(home.str() + "/x", count), 0);
    EXPECT_EQ(count, 4); // ., .., y, file
    EXPECT_EQ(zun_directory_num_c(home.str() + "/none", count), 1);
    EXPECT_EQ(zun_rmdir(home.str() + "/x"), 0);
    EXPECT_FALSE(file_exists(home / "x"));

    std::string cwd;
    ASSERT_EQ(set_dir(cwd), 0);
    std::string target = home.str();
    EXPECT_EQ(set_dir(target), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(home.path()));
    std::string bad = home.str() + "/none";
    EXPECT_EQ(set_dir(bad), -1);
    EXPECT_EQ(bad, home.str() + "/none");
    set_dir(cwd);
}

TEST_F(OsTest, RemovingATreeGoesOnPastFilesThatStay) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    auto locked = home / "t" / "locked";
    std::filesystem::create_directories(locked);
    write_file(locked / "kept", "");
    write_file(home / "t" / "gone", "");
    ::chmod(locked.c_str(), 0555);
    CaptureStdout out;
    EXPECT_NE(zun_rmdir((home / "t").string()), 0);
    std::string said = out.take();
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(said, "E-RMDIR,  Could not delete file " + (locked / "kept").string() + ": permission denied\n" +
                        "E-RMDIR,  Could not delete directory " + locked.string() + ": directory not empty\n" +
                        "E-RMDIR,  Could not delete directory " + (home / "t").string() + ": directory not empty\n");
    EXPECT_FALSE(file_exists(home / "t" / "gone"));
}

TEST_F(OsTest, Shell) {
    EXPECT_EQ(zun_system("true"), 0);
    EXPECT_NE(zun_system("exit 3"), 0);
    EXPECT_EQ(zun_debug_system(1), 1);
    CaptureStdout out;
    zun_system("true");
    zun_debug_system(0);
    EXPECT_EQ(out.take(), "I-SYSTEM,  Executing command: true\n");
}

TEST_F(OsTest, CrashSignalsOnlyTheInterpreterThatStartedTheTask) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::unsetenv(zun_task_parent_env);
    trap_ctrlc();
    zib_ctrlc();
    EXPECT_EXIT(zun_crash(), ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(zib_ctrlc());
    // A task is told its interpreter's process id (here: the test process).
    EXPECT_EXIT(
        {
            ::setenv(zun_task_parent_env, std::to_string(::getppid()).c_str(), 1);
            zun_crash();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(zib_ctrlc());
    EXPECT_EXIT(zib_c_assert(0, "broken"), ::testing::ExitedWithCode(1), "ZIB_ASSERT: broken");
    zib_c_assert(1, "fine");
}

TEST_F(OsTest, ClockTexts) {
    std::string text;
    zib_c_datetime(text);
    EXPECT_TRUE(shaped(text, "99-Aaa-9999 99:99:99")) << text;
    zib_c_date(text);
    EXPECT_TRUE(shaped(text, "99-Aaa-9999")) << text;
    zib_c_time(text);
    EXPECT_TRUE(shaped(text, "99:99:99")) << text;
    zib_c_isodatetime(text);
    EXPECT_TRUE(shaped(text, "9999-99-99T99:99:99.999999")) << text;
    zib_c_datetime_from_raw(0, text);
    EXPECT_TRUE(shaped(text, "99Aaa99 99:99")) << text;
    // Seconds after January 2038 keep their meaning.
    ::setenv("TZ", "UTC", 1);
    tzset();
    zib_c_datetime_from_raw(4102444800LL, text);
    EXPECT_EQ(text, "01Jan00 00:00");
    std::array<int, 6> v{};
    float fraction = -1;
    zib_c_idatetime(v, fraction);
    EXPECT_GE(v[0], 2024);
    EXPECT_TRUE(v[1] >= 1 && v[1] <= 12);
    EXPECT_TRUE(fraction >= 0 && fraction < 1);
    int64_t now = 0, s = 0;
    int32_t ns = 0;
    EXPECT_EQ(zun_time(now), 0);
    EXPECT_EQ(zun_time_c(s, ns), 0);
    EXPECT_LE(std::llabs(now / 1000000000 - s), 1);
    std::array<double, 5> t{};
    zun_c_cputime(t);
    EXPECT_NEAR(t[0], static_cast<double>(s), 2.0);
}

TEST_F(OsTest, TerminalAndMachine) {
    CaptureStdout out; // standard output is a file here
    EXPECT_EQ(zib_ttyncol(), 76);
    EXPECT_EQ(zib_ttynlin(), 24);
    out.take();
    int64_t mib = 0;
    zun_ramsize(mib);
    EXPECT_GT(mib, 0);
    zib_wait(0.001f);
}

TEST_F(OsTest, ResourcesAndLocale) {
    CaptureStdout out;
    zun_resources();
    zun_printlocale();
    auto lines = lines_of(out.take());
    ASSERT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Current usage (self/children/thread):");
    EXPECT_EQ(lines[2], "Warning: no thread usage");
    EXPECT_TRUE(shaped(lines[3], "utime_sec:  ############ ############            0")) << lines[3];
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(lines[22], "Current limits (soft/hard):");
    EXPECT_EQ(lines[23].substr(0, 18), "CPU time          ");
    EXPECT_EQ(lines[23].substr(lines[23].size() - 8), " seconds");
    EXPECT_EQ(lines[37].substr(0, 18), "Realtime priority ");
    EXPECT_EQ(lines[39], "Current locale LC_ALL is : C");
    EXPECT_EQ(lines[40], "Decimal point            : .");
    EXPECT_EQ(zun_setlocale("C"), 0);
    EXPECT_EQ(zun_setlocale("xx_NOWHERE"), 1);
}

TEST_F(OsTest, TraceLinesFollowTheRules) {
    CaptureStdout hidden;
    zun_filtest("/none");
    EXPECT_EQ(hidden.take(), "");
    bool error = false;
    qmessage_parse_and_set(0, "a+t", error);
    CaptureStdout out;
    zun_filtest("/none");
    zib_wait(0.0f);
    std::string tid = std::to_string(::gettid());
    EXPECT_EQ(out.take(), "T-TRACE,  " + tid + ": <trace> zun_filtest \"/none\"\n" +
                              "T-TRACE,  " + tid + ": <trace> zib_wait \"0.000000\"\n");
}
