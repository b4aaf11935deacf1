// The pause prompt between plots, the command filter behind it, and the
// quoting of file names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/control/errors.h"
#include "interpreter/variables/delete.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/dictionary.h"
#include "karven/analysis/automatic_pause.h"
#include "karven/core/languages.h"
#include "karven/core/neighbours.h"
#include "karven/core/numerics/pause.h"
#include "karven/core/numerics/quoting.h"
#include "karven/core/rec_dev.h"
#include "karven/core/subdialog.h"
#include "interpreter/core/system_services.h"
#include "karven_fixture.h"

namespace {

const std::string prompt = "PAUSE> <CR> or a VORLAN command (3 chars min): ";

struct PauseTest : KarvenTest {
    std::vector<std::string> executed;
    void SetUp() override {
        KarvenTest::SetUp();
        zib_interactions.inter_state = false;
        zib_interactions.edit_mode = false;
        zib_errors.nerr[0] = -1;
        karven_version.mcversion = "OLVU 12.05.2020, Karven developers";
        load_karven();
        executed.clear();
        gr_exec_set_listener_for_tests([this](std::string_view routine, std::string_view line) {
            executed.push_back(std::string(routine) + ": " + std::string(line));
        });
    }
    void TearDown() override {
        gr_exec_set_listener_for_tests(nullptr);
        KarvenTest::TearDown();
    }
    void feed(const std::string &text) {
        karven_test::write_file(dir_ / "stdin", text);
        ASSERT_NE(std::freopen((dir_ / "stdin").c_str(), "r", stdin), nullptr);
    }
    // The filter on one typed line.
    int kind_of(const std::string &typed, int &ier) {
        std::string line = typed;
        line.resize(256, ' ');
        int first = 0, last = 0, status = 0;
        migetword(line, first, last, status);
        int kind = -1;
        michkzuncomm(line, first, last, kind, ier);
        return kind;
    }
};

}  // namespace

TEST_F(PauseTest, CommandsOfTheSuiteRunUntilAnEmptyLine) {
    feed("box 0 10 /unit\n  ;DEFINE REAL PAUSEVAR\nsay hello\nSOURCE x\nbo x\nSt\nstopp\n\nnot read\n");
    karven_dev.idev = -1;
    karven_test::CaptureStdout cap;
    mipautokurvo();
    const std::string out = cap.take();
    EXPECT_EQ(executed, (std::vector<std::string>{"GR_EXEC: box 0 10 /unit"}));
    EXPECT_TRUE(zib_varexist("PAUSEVAR"));
    EXPECT_NE(out.find("Command 'SAY' not supported in this context"), std::string::npos) << out;
    // Eight prompts: one per line up to the empty one.
    std::size_t prompts = 0;
    for (std::size_t at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at + 1)) ++prompts;
    EXPECT_EQ(prompts, 8u) << out;
    EXPECT_EQ(karven_dev.idev, -1);
    std::string rest;
    EXPECT_TRUE(core_read_stdin_record(rest));
    EXPECT_EQ(rest, "not read");
    bool error = false;
    zib_delvariable("PAUSEVAR", true, error);
    EXPECT_FALSE(error);
}

TEST_F(PauseTest, TheEndOfTheInputEndsThePause) {
    feed("");
    karven_test::CaptureStdout cap;
    mipautokurvo2("elErr2>   ");
    EXPECT_EQ(cap.take(), "elErr2> <CR> or a VORLAN command (3 chars min): ");
}

TEST_F(PauseTest, TheFilterRecognisesWordsByTheirFirstLetters) {
    struct row { const char *line; int kind; const char *executed; } rows[] = {
        {"DRAW TEXT 0 0 \"a\"", 2, "GR_EXEC: DRAW TEXT 0 0 \"a\""},
        {"hardcopy /print", 3, "GR_EXECL: hardcopy /print"},
        {"ZOOM", 3, "GR_EXECL: ZOOM"},
        {"HEADER", 4, nullptr},
        {"UV_FMT", 4, nullptr},
        {"XY 1 2", 0, nullptr},
        {"@proc", 0, nullptr},
        {"lut", 3, "GR_EXECL: lut"},
    };
    for (const auto &r : rows) {
        executed.clear();
        int ier = -1;
        karven_test::CaptureStdout cap;
        EXPECT_EQ(kind_of(r.line, ier), r.kind) << r.line;
        cap.take();
        EXPECT_EQ(ier, 0);
        if (r.executed) EXPECT_EQ(executed, std::vector<std::string>{r.executed}) << r.line;
        else EXPECT_TRUE(executed.empty()) << r.line;
    }
    // DEVICE marks the device as open whatever came of it.
    karven_dev.idev = -1;
    executed.clear();
    int ier = 0;
    karven_test::CaptureStdout cap;
    EXPECT_EQ(kind_of("  device image white", ier), 3);
    // The interpreter's commands other than DEFINE, LET, EXAMINE and COMPUTE are refused.
    EXPECT_EQ(kind_of("@ proc", ier), 1);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(kind_of("on error continue", ier), 1);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(kind_of("EXAMINE NOSUCH_VARIABLE", ier), 1);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(kind_of("COMPUTE", ier), 1);
    cap.take();
    EXPECT_EQ(karven_dev.idev, 1);
    EXPECT_EQ(executed.front(), "GR_EXECL: device image white");
}

namespace {

struct QuoteCase {
    std::string name;
    int width;
};

std::string quote(const std::string &name, int width, int &flag, std::string *message = nullptr) {
    std::string field = name;
    field.resize(static_cast<std::size_t>(width), ' ');
    int n = static_cast<int>(name.size());
    karven_test::CaptureStdout cap;
    miadquota(field, n, flag);
    const std::string out = cap.take();
    if (message) *message = out;
    return field.substr(0, static_cast<std::size_t>(n));
}

}  // namespace

TEST_F(PauseTest, NamesWithSeparatorsAreQuoted) {
    int flag = 0;
    EXPECT_EQ(quote("data/scan1.fits", 20, flag), "\"data/scan1.fits\"");
    EXPECT_EQ(quote("a;b", 5, flag), "\"a;b\"");  // exactly fits
    EXPECT_EQ(quote("plain name.fits", 20, flag), "plain name.fits");
    EXPECT_EQ(quote("odd\"name", 20, flag), "odd\"name");  // no separator: unchanged
    EXPECT_EQ(quote("", 20, flag), "");
    EXPECT_EQ(flag, 0);
    std::string message;
    EXPECT_EQ(quote("a/b", 4, flag, &message), "a/b");
    EXPECT_EQ(message, "adQuota: Can't put the name into QUOTAS\n");
    EXPECT_EQ(flag, 1);
}

TEST_F(PauseTest, NamesThatCannotBeQuotedSafelyAreRefused) {
    for (const std::string &name : {std::string("x\";SYSTEM \"rm -rf ~"), std::string("\"a/b\""),
                                   std::string("a/b\tc"), std::string("a/\x1b[2Jb")}) {
        int flag = 0;
        std::string message;
        EXPECT_EQ(quote(name, 128, flag, &message), name);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(message.rfind("adQuota: Can't quote the name: ", 0), 0u) << message;
        EXPECT_EQ(message.find('\x1b'), std::string::npos);
    }
}
