// The dispatcher: every row reaches its handler, the refusals and the rows' own steps.
#include <gtest/gtest.h>

#include "karven/core/dispatch.h"
#include "karven/core/languages.h"

#include <algorithm>
#include "karven_fixture.h"

namespace {

struct DispatchTest : KarvenTest {
    // Runs a command; returns what it printed.
    std::string run(const std::string &command, bool &error) {
        karven_test::CaptureStdout cap;
        error = false;
        karven_run(command, command, error);
        return cap.take();
    }
};

} // namespace

TEST_F(DispatchTest, EveryRowReachesItsHandler) {
    struct { const char *command, *routine; } rows[] = {
        {"?", "mihelp"}, {"+", "mioptnas"}, {"-", "mioptnas"}, {"*", "mioptndivmul"}, {"|", "mioptndivmul"},
        {"=", "mioptnequal"}, {"<", "mioptnlow"}, {">", "mioptnhig"}, {"<>", "mioptnoutside"},
        {"><", "mioptnwithin"}, {"CUMULATE", "mioptnaccum"}, {"AEOBS", "mishowaeo"}, {"ALIGN", "mioptnalign"},
        {"ALTERNATE", "mioptnaltern"}, {"APPLY", "mioptnapply"}, {"AVERAGE", "mioptnav"},
        {"BACKGROUND", "mioptnbackgr"}, {"BAD", "mioptnbad"}, {"BASE", "mioptnbase"}, {"BIN", "mioptnbin"},
        {"BSMOOTH", "mioptnbsm"}, {"CALCULATE", "mioptncalc"}, {"CALIBRATE", "mioptncali"}, {"CHECK", "micheck"},
        {"CHSMOOTH", "mioptnchsm"}, {"CGSMOOTH", "mioptncgsm"}, {"CLOSE", "mioptnclose"},
        {"COMBINE", "mioptncomb"}, {"REPROJECT", "mioptncomb"}, {"COMPARE", "mioptncomp"},
        {"COPY", "mioptncp"}, {"CORRECT", "mioptncorrect"},
        {"CORRELATE", "mioptncorrel"}, {"CSF", "micsf"}, {"DEFINE", "mioptndefine"}, {"DELETE", "mioptndel"},
        {"DEROTATE", "mioptnderot"},
        {"EXPAND", "mioptnexpand"}, {"EXTINCT", "micorrext"},
        {"EXTRACT", "mioptnextract"}, {"FFT", "mioptnfft"}, {"FILE", "mioptnfile"}, {"FIND", "mioptnfind"},
        {"FLIP", "miflip"}, {"FOCUS", "mifocus"}, {"GFITS", "mioptngfit2d"},
        {"GRID", "mioptngrid"}, {"GSMOOTH", "mioptngsm"}, {"GSOURCES", "mioptngsou"}, {"HISTOGRAM", "mipldata"},
        {"INTEGRATE", "mioptnintg"},
        {"INTERPOLATE", "mioptninterp"}, {"LFITS", "mioptnlfit2d"}, {"LOAD", "mioptnload"},
        {"LSOURCES", "mioptnlsou"}, {"MASK", "mioptnmask"}, {"MJYTONH", "mimjytonh"},
        {"MONTECARLO", "mimontecarlo"}, {"MOVE", "mioptnmv"}, {"MSMOOTH", "mioptnmsm"}, {"NHTOMJY", "minhtomjy"},
        {"NORM", "mioptnnorm"}, {"OPEN", "mioptnopen"}, {"PLACE", "mioptnplace"},
        {"PLAIT", "mioptnplait"}, {"PLANE", "mioptnplane"}, {"PLANETS", "mioptnplanets"}, {"PLOT", "mioptnplot"},
        {"POINTING", "mipointing"}, {"POWERSPEC", "mioptnpowersp"},
        {"READ", "mioptnread"}, {"REPLACE", "mireplist"}, {"REVERSE", "mioptnreverse"},
        {"REWIND", "mioptnrewind"}, {"ROTATE", "mioptnrotate"}, {"RUN", "mioptnrun"}, {"SCAN", "mioptnscan"},
        {"SHIFT", "mioptnshift"}, {"SHOW", "mioptnshow"},
        {"SIMULATE", "mioptnsim"}, {"SKYDIP", "miskydip"}, {"SMOOTH", "mioptnsm"}, {"SLICE", "mislice"},
        {"MEAN", "mioptnstat"}, {"STATISTICS", "mioptnstat"}, {"STORE", "mioptnstore"},
        {"SUBCUBE", "mioptnsubc"}, {"SUM", "mioptnsum"}, {"TAKE", "mioptntake"}, {"TAU", "mioptntautim"},
        {"TRANSPOSE", "mioptntransp"}, {"TREND", "mioptntrend"}, {"TSMOOTH", "mioptntsm"},
        {"WRITE", "mioptnwrite"}, {"XSMOOTH", "mioptnxsm"}, {"ZERO", "mioptnzero"},
    };
    for (const auto &r : rows) {
        bool error = false;
        const std::string out = run(r.command, error);
        EXPECT_NE(out.find(r.routine), std::string::npos) << r.command << ": " << out;
        EXPECT_NE(out.find(std::string("(command ") + r.command + ")"), std::string::npos) << out;
        // Also AEOBS and MONTECARLO, which have no status: not built is never success.
        EXPECT_TRUE(error) << r.command;
    }
    // DEVICE is the graphics library's own: without arguments it names the device.
    bool error = false;
    EXPECT_NE(run("DEVICE", error).find("I-DEVICE,  Current device is"), std::string::npos);
    EXPECT_FALSE(error);
    // With the names tested in RefusalsAndBuiltInAnswers, SORT (numerics tests) and NEWS: 123 names.
    EXPECT_EQ(karven_dispatch_name_count(), 123);
}

TEST_F(DispatchTest, RefusalsAndBuiltInAnswers) {
    struct { const char *command, *text; } rows[] = {
        {"DBCORRECT", "OLVU: dbCorrect is disabled\n"},
        {"DBFILTER", "OLVU: dbFilter is disabled\n"},
        {"DBRESTORE", "OLVU: dbRestore is disabled\n"},
        {"OO", "OLVU: oo is disabled\n"},
        {"PUT", "OLVU: For R*4 data currently only PLOT possible\n"},
        {"ISOPHOTES", "OLVU: For R*4 data currently only PLOT possible\n"},
        {"RESAMPLE", "OLVU> SIGNALS not defined\n"},
        {"FINISH", "OLVU> Command FINISH invalid in this context\n"},
        {"RPS", "OLVU> Command RPS invalid in this context\n"},
        {"BEAMSEP", "OLVU> Command BEAMSEP invalid in this context\n"},
        {"EXAMPLE", "examples: For TOVA2 no examples available\n"},
        {"FREE", "dealloc: FREE what ?\n"},
        {"CONVERT", "optnCNV: Read or create the data first\n"},
        {"MODIFY", "modify: MODIFY what ?\n"},
        {"APPEND", "append: Read or create the data first\n"},
        {"DROP", "optnDrop: DROP WHAT ?\n"},
        {"EXCLUDE", "optnExcl: Don't know how to EXCLUDE\n"},
        {"INLIST", "miloadlist: not available in this build\n"},
        {"INITIALIZE", "init: INITIALIZE what ?\n"},
        {"SELECT", "optnSelect: Don't know what to select\n"},
    };
    karven_tdhea.dbleprec = false;   // data in 4-byte reals
    for (const auto &r : rows) {
        bool error = false;
        EXPECT_EQ(run(r.command, error), r.text);
        EXPECT_TRUE(error) << r.command;
    }
    // An empty input list is no error for LIST.
    bool listed = false;
    EXPECT_EQ(run("LIST", listed), "prList: Input LIST is empty\n");
    EXPECT_FALSE(listed);
    // The prompt shows the kind of the current data.
    karven_fnlm.prompt = "QV_cube>  ";
    karven_fnlm.lblank = 9;
    bool error = false;
    EXPECT_EQ(run("FINISH", error), "QV_cube> Command FINISH invalid in this context\n");
}

TEST_F(DispatchTest, RowSteps) {
    bool error = false;
    // A failing LOAD leaves the READ format; a failing PLACE leaves the current one.
    karven_reaopt.nrfin = 3;
    karven_defs.nrf = 7;
    run("LOAD", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(karven_reaopt.nrfin, 3);
    run("PLACE", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(karven_defs.nrf, 7);
    // The history flag survives only the INITIALIZE command itself.
    karven_history.historyinitialized = true;
    run("INITIALIZE", error);
    EXPECT_TRUE(karven_history.historyinitialized);
    run("FFT", error);
    EXPECT_FALSE(karven_history.historyinitialized);
    // An unknown name returns before that step.
    karven_history.historyinitialized = true;
    run("FINISH", error);
    EXPECT_TRUE(karven_history.historyinitialized);
    // The status is reset at every command.
    karven_status.stat = 5;
    run("NEWS", error);
    EXPECT_EQ(karven_status.stat, 0);
}

// HELP names the commands not built yet from the dispatcher's own table: each
// of them reports so when run, and the built ones are not among them.
TEST_F(DispatchTest, UnbuiltCommandsAreTheOnesThatSaySo) {
    const std::vector<std::string> names = karven_unbuilt_commands();
    auto listed = [&](std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    for (const char *built : {"NEWS", "EXAMPLE", "DBCORRECT", "DBFILTER", "DBRESTORE", "OO"})
        EXPECT_FALSE(listed(built)) << built;
    // These check the data before they reach their handler; without data they stop there.
    const std::vector<std::string> checking_first = {"ISOPHOTES", "PUT", "RESAMPLE"};
    for (const auto &name : names) {
        bool error = false;
        const std::string out = run(name, error);
        EXPECT_TRUE(error) << name;
        if (std::find(checking_first.begin(), checking_first.end(), name) != checking_first.end()) continue;
        EXPECT_NE(out.find("not available in this build (command " + name + ")"), std::string::npos)
            << name << ": " << out;
    }
    // A small language can run only once its sub-dialog can.
    const std::vector<std::string> csf = karven_unbuilt_in_language("CSF");
    EXPECT_EQ(listed("CSF"), !csf.empty());
    if (!csf.empty()) {
        EXPECT_EQ(csf.size(), 33u); // every CSF command
    }
    EXPECT_EQ(karven_unbuilt_in_language("OLVU"), names);
    EXPECT_TRUE(karven_unbuilt_in_language("ZIB").empty());
}
