// The astronomy package's languages, their dispatch and its initialisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "astronomy/init.h"
#include "astronomy/languages.h"
#include "astronomy/package.h"
#include "astronomy/state.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/setup.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "interpreter/expressions/text_values.h"
#include "system/message.h"

namespace {

std::vector<std::string> said;

class Stelo : public ::testing::Test {
protected:
    void SetUp() override {
        std::freopen("/dev/null", "r", stdin);
        zib_core_reset_for_tests();
        zib_inivariable_capacity(1000);
        ast_state_reset();
        said.clear();
        qmessage_set_listener_for_tests([](int, int kind, std::string_view routine, std::string_view text) {
            if (kind == seve.d || kind == seve.t) return;
            said.push_back(std::string(1, seve_levels[static_cast<std::size_t>(kind - 1)]) + "-" +
                           std::string(routine) + ",  " + std::string(text));
        });
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        ast_state_reset();
        zib_vardict_reset_for_tests();
    }
    static bool has(const std::string &line) { return std::find(said.begin(), said.end(), line) != said.end(); }
};

int language(std::string_view name) { return zib_language_number(name); }

TEST_F(Stelo, SixLanguagesWithTheirVocabularies) {
    EXPECT_EQ(stelo_vocabulary().size(), 70u);
    EXPECT_EQ(svki_vocabulary().size(), 27u);
    EXPECT_EQ(ulmoroffline_vocabulary().size(), 32u);
    EXPECT_EQ(ulmoronline_vocabulary().size(), 15u);
    EXPECT_EQ(alma_vocabulary().size(), 14u);
    EXPECT_EQ(kolm_vocabulary().size(), 8u);
    for (const auto *v : {&stelo_vocabulary(), &svki_vocabulary(), &ulmoroffline_vocabulary(),
                          &ulmoronline_vocabulary(), &alma_vocabulary(), &kolm_vocabulary()})
        for (const auto &w : *v) EXPECT_LE(w.size(), 12u) << w;
    load_stelo("INTERACTIVE");
    EXPECT_EQ(ast_stelo.freq, 100.0);
    EXPECT_FALSE(ast_stelo.library_mode);
    for (const char *name : {"STELO", "SVKI", "ULMOROFFLINE", "ULMORONLINE", "ALMA", "KOLM"})
        EXPECT_GT(language(name), 0) << name;
    EXPECT_EQ(zib_dictionaries.languages[static_cast<std::size_t>(language("STELO"))].version,
              "3.1    30-Nov-2006 ");
}

TEST_F(Stelo, LibraryModeRegistersSteloAlone) {
    load_stelo("LIBRARY");
    EXPECT_TRUE(ast_stelo.library_mode);
    EXPECT_GT(language("STELO"), 0);
    EXPECT_EQ(language("SVKI"), 0);
    EXPECT_EQ(language("KOLM"), 0);
}

TEST_F(Stelo, SetupLanguagesCheckTheObservatoryAndMode) {
    bool error = false;
    ast_put(ast_stelo.obsname, "ALMA");
    run_svki("SVKI\\PRINT", "PRINT", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(has("E-SVKI,  Command invalid with current observatory ALMA"));
    error = false;
    run_40m("KOLM\\OSKA", "OSKA", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(has("E-40M ,  Command invalid with current observatory ALMA"));

    ast_put(ast_stelo.obsname, "ULMOR");
    ast_put(ast_line.ulmor_mode, "ONLINE");
    error = false;
    run_ulmoroffline("ULMOROFFLINE\\TUNING", "TUNING", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(has("E-ULMOROFFLINE,  Command invalid with current ULMOR mode: ONLINE"));
    ast_put(ast_line.ulmor_mode, "OFFLINE");
    error = false;
    run_ulmoronline("ULMORONLINE\\LINE", "LINE", error);
    EXPECT_TRUE(has("E-ULMORONLINE,  Command invalid with current ULMOR mode: OFFLINE"));
    ast_put(ast_stelo.obsname, "SARV");
    error = false;
    run_ulmoronline("ULMORONLINE\\LINE", "LINE", error);
    EXPECT_TRUE(has("E-ULMORONLINE,  Command invalid with current observatory: SARV"));
}

TEST_F(Stelo, OldSvkiStatusYears) {
    ast_put(ast_stelo.obsname, "SARV");
    ast_line.svki_year = 2005;
    ast_line.plot_mode = 9;
    bool error = false;
    run_svki("SVKI\\PRINT", "PRINT", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(said, (std::vector<std::string>{"C-SVKI,  SVKI\\PRINT", "I-SVKI,  Using SVKI status as of 2005",
                                              "I-SVKI,  Command invalid in this context"}));
    said.clear();
    run_svki("SVKI\\PLOT", "PLOT", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(has("I-SVKI,  You have selected the old  generation receivers"));
    said.clear();
    error = false;
    ast_line.plot_mode = 10; // the set-up plot itself is not built yet
    run_svki("SVKI\\PLOT", "PLOT", error);
    EXPECT_TRUE(has("E-STELO,  svki_plot: not available in this build"));
}

TEST_F(Stelo, UnknownCommandAndExecFromCode) {
    load_stelo("INTERACTIVE");
    bool error = false;
    run_stelo("STELO\\NOTHING", "NOTHING", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(has("E-RUN_STELO,  Unimplemented command NOTHING     "));

    // CONVERT chooses its handler by its options.
    const std::pair<const char *, const char *> cases[] = {
        {"STELO\\CONVERT", "stelo_convert"},
        {"STELO\\CONVERT /ALTERNATE /OBSINP", "stelo_convert"},
        {"STELO\\CONVERT /GALACTIC", "stelo_j2000"},
        {"STELO\\CONVERT /OBSINP /NAME", "stelo_j2000"}};
    for (const auto &[line, handler] : cases) {
        said.clear();
        error = false;
        stelo_exec(line, error);
        EXPECT_TRUE(error) << line;
        EXPECT_TRUE(has(std::string("E-STELO,  ") + handler + ": not available in this build")) << line;
        EXPECT_TRUE(has("F-STELO_EXEC,  Error Executing Line")) << line;
        EXPECT_TRUE(has(std::string("F-STELO_EXEC,  ") + line)) << line;
    }
    said.clear();
    error = false;
    stelo_exec("ZIB\\SAY hello    ", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(said, (std::vector<std::string>{"F-STELO_EXEC,  Language Mismatch Line",
                                              "F-STELO_EXEC,  ZIB\\SAY hello"}));
    said.clear();
    error = false;
    stelo_exec("STELO\\NOSUCHWORD", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(has("F-STELO_EXEC,  Error Interpreting Line"));
}

TEST_F(Stelo, InitialisationDefinesTheStateVariables) {
    load_stelo("INTERACTIVE");
    bool error = false;
    stelo_init(error);
    ASSERT_FALSE(error);
    EXPECT_EQ(ast_stelo.jnow_utc, 2447162.0);
    EXPECT_NEAR((ast_stelo.jnow_tdt - ast_stelo.jnow_utc) * 86400.0, 56.184, 1e-4);
    EXPECT_EQ(ast_get(ast_stelo.frame), "HORIZONTAL");
    EXPECT_EQ(ast_stelo.azref, 'S');
    EXPECT_GT(ast_stelo.lonlat[0], 5.9);
    EXPECT_GT(ast_stelo.lonlat[1], 44.6);
    const std::pair<const char *, bool> variables[] = {
        {"AZIMUTH", true},    {"ELEVATION", true},   {"LAMBDA", true},       {"BETA", true},
        {"RA", true},         {"DEC", true},         {"PAR_ANGLE", true},    {"DOPPLER", false},
        {"FREQUENCY", false}, {"SUN_LIMIT", false},  {"FRAME", true},        {"CATALOG", true},
        {"CATALOG_ALT", true}, {"OBSERVATORY", true}, {"OBS_LONLAT", true},  {"OBS_ALTITUDE", true},
        {"RECEIVER", false},  {"TOLERANCE_FREQ", false}};
    for (const auto &[name, readonly] : variables) {
        int type = 0;
        bool ro = false, failed = false;
        zib_vtype(name, type, ro, failed);
        EXPECT_FALSE(failed) << name;
        EXPECT_EQ(ro, readonly) << name;
    }
}

} // namespace
