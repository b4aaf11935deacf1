// The run's numbered LOG and MES files.
#include <gtest/gtest.h>

#include <filesystem>

#include "karven/core/logmes.h"
#include "karven_fixture.h"

namespace {

struct LogMesTest : KarvenTest {
    void SetUp() override {
        KarvenTest::SetUp();
        karven_message.lunmes = 2;
    }
    void touch(const std::string &name) { karven_test::write_file(name, "x\n"); }
    std::string open(int mode, bool &error) {
        karven_test::CaptureStdout cap;
        error = false;
        mioplm(mode, error);
        zib_flush(karven_message.lunmes);
        return cap.take();
    }
    std::string names() const {
        const auto n = static_cast<std::size_t>(karven_fnlm.lfnam);
        return std::string(karven_fnlm.fnlog.view().substr(0, n)) + " " +
               std::string(karven_fnlm.fnmes.view().substr(0, n));
    }
};

} // namespace

TEST_F(LogMesTest, NumberedModeTakesTheFirstFreeNumber) {
    struct { std::vector<std::string> present; const char *expected; } rows[] = {
        {{}, "OLVU.LOG1 OLVU.MES1"},
        {{"OLVU.MES1", "OLVU.MES3"}, "OLVU.LOG2 OLVU.MES2"},
        {{"OLVU.MES1", "OLVU.MES2", "OLVU.MES3", "OLVU.MES4", "OLVU.MES5", "OLVU.MES6", "OLVU.MES7", "OLVU.MES8",
          "OLVU.MES9"},
         "OLVU.LOG10 OLVU.MES10"},
        // A LOG file without its MES file is skipped, not a failure.
        {{"OLVU.LOG1", "OLVU.MES2"}, "OLVU.LOG3 OLVU.MES3"},
    };
    for (const auto &r : rows) {
        for (const auto &f : std::filesystem::directory_iterator(".")) std::filesystem::remove(f.path());
        zib_lun_reset_for_tests();
        zib_core_reset_for_tests();
        for (const auto &p : r.present) touch(p);
        bool error = false;
        EXPECT_EQ(open(2, error), "");
        EXPECT_FALSE(error);
        EXPECT_EQ(names(), r.expected);
        EXPECT_EQ(karven_fnlm.lblank, 6);
    }
    // The files start with the version.
    EXPECT_EQ(karven_test::read_file("OLVU.MES3"), "OLVU 12.05.2020, Karven developers\n\n");
    bool e = false;
    zib_close_log(e);
    EXPECT_EQ(karven_test::read_file("OLVU.LOG3").rfind("! OLVU 12.05.2020, Karven developers", 0), 0u);
}

TEST_F(LogMesTest, AllNumbersTaken) {
    for (int n = 1; n <= 99; ++n) touch("OLVU.MES" + std::to_string(n));
    bool error = false;
    const std::string bang42(42, '!'), bang36(36, '!');
    EXPECT_EQ(open(2, error), bang42 + "\nopLM: Too many existing LOG or MES files !\n" + bang42 + "\n");
    EXPECT_TRUE(error);
    EXPECT_EQ(open(6, error), bang36 + "\nopLM: Too many existing MES files !\n" + bang36 + "\n");
    EXPECT_TRUE(error);
}

TEST_F(LogMesTest, OpenFailureIsReportedAsSuch) {
    // The stem names a directory that does not exist.
    karven_fnlm.prompto = "no/OLVU>  ";
    karven_fnlm.lblankorig = 9;
    bool error = false;
    EXPECT_EQ(open(2, error), "opLM: Can't open the LOG or the MES file !\n");
    EXPECT_TRUE(error);
    EXPECT_EQ(open(1, error), "opLM: Can't open the LOG or the MES file !\n");
    EXPECT_TRUE(error);
}

TEST_F(LogMesTest, NewMesFileOnly) {
    for (int n : {1, 2, 3}) touch("OLVU.MES" + std::to_string(n));
    bool error = false;
    open(2, error);
    ASSERT_EQ(names(), "OLVU.LOG4 OLVU.MES4");
    zib_close(karven_message.lunmes);
    EXPECT_EQ(open(6, error), "opLM: The new MES file is OLVU.MES5\n");
    EXPECT_FALSE(error);
    EXPECT_EQ(karven_fnlm.fnlog.view().substr(0, 9), "OLVU.LOG4");
    EXPECT_EQ(karven_test::read_file("OLVU.MES5"), "opLM: The new MES file is OLVU.MES5\n");
    zib_close(karven_message.lunmes);
    EXPECT_EQ(open(5, error), "opLM: The new MES file is OLVU.MES\n");
    zib_close(karven_message.lunmes);
    // The fixed MES name exists now: not replaced.
    EXPECT_EQ(open(5, error), "opLM: Can't open the LOG or the MES file !\n");
    EXPECT_TRUE(error);
    EXPECT_EQ(open(3, error), "opLM: Internal ERROR !\n");
}

TEST_F(LogMesTest, LogFileThatCannotBeOpenedTakesTheNewMesFileAway) {
    std::filesystem::create_directory("OLVU.LOG");
    bool error = false;
    const std::string out = open(1, error);
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("opLM: Can't open the LOG or the MES file !\n"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists("OLVU.MES"));
}
