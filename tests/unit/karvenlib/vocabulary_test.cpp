// The nine vocabularies, their registration, the symbols and SUZ.
#include <gtest/gtest.h>

#include "interpreter/core/languages.h"
#include "interpreter/core/symbols.h"
#include "interpreter/core/system_services.h"
#include "karven/core/languages.h"
#include "karven/core/vocabulary.h"
#include "karven_fixture.h"

using VocabularyTest = KarvenTest;

TEST(Vocabulary, CountsOfEntriesAndCommands) {
    EXPECT_EQ(karven_vocab_olvu.size(), 748u);
    EXPECT_EQ(karven_command_count(karven_vocab_olvu), 127);
    struct { std::size_t entries; int commands; std::size_t got_entries; int got_commands; } rows[] = {
        {14, 14, karven_vocab_aeo.size(), karven_command_count(karven_vocab_aeo)},
        {6, 5, karven_vocab_cmb.size(), karven_command_count(karven_vocab_cmb)},
        {41, 33, karven_vocab_csf.size(), karven_command_count(karven_vocab_csf)},
        {22, 15, karven_vocab_image.size(), karven_command_count(karven_vocab_image)},
        {29, 29, karven_vocab_lfit.size(), karven_command_count(karven_vocab_lfit)},
        {5, 5, karven_vocab_plait.size(), karven_command_count(karven_vocab_plait)},
        {9, 5, karven_vocab_planets.size(), karven_command_count(karven_vocab_planets)},
        {15, 9, karven_vocab_slice.size(), karven_command_count(karven_vocab_slice)},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(r.got_entries, r.entries);
        EXPECT_EQ(r.got_commands, r.commands);
    }
}

TEST(Vocabulary, OptionNumbersFollowTheTables) {
    // Repeated names, late options and options of the small languages.
    static_assert(karven_opt("MEAN", "YRANGE") == 26 && karven_opt("MEAN", "YRANGE", 2) == 27);
    static_assert(karven_opt("MEAN", "/NEGATIVE") == 28);
    static_assert(karven_opt("STATISTICS", "NEGATIVE") == 27 && karven_opt("STATISTICS", "PLOT") == 29);
    static_assert(karven_opt("+", "POSITION") == 14 && karven_opt("-", "CALCULATED") == 1);
    static_assert(karven_opt("READ", "USE") == 26 && karven_opt("SCAN", "NAME") == 25);
    static_assert(karven_opt("PLOT", "OFFSETS") == 45 && karven_opt("CALCULATE", "POSITION") == 45);
    static_assert(karven_opt("ZERO", "ALLRPS") == 21 && karven_opt("WRITE", "BUFFER") == 9);
    static_assert(karven_opt_in(karven_vocab_slice, "ROWS", "RP") == 2);
    static_assert(karven_opt_in(karven_vocab_image, "CONVOLUTION", "WIDTH") == 6);
    static_assert(karven_opt_in(karven_vocab_csf, "FFC", "STORED") == 8);
    static_assert(karven_opt_in(karven_vocab_planets, "MAP", "NTERMS") == 4);
    // Order of commands: the first, one in the middle, the last.
    EXPECT_EQ(karven_vocab_olvu.front(), " ?");
    EXPECT_EQ(karven_vocab_olvu.back(), " PLANETS");
    EXPECT_EQ(karven_vocab_olvu[747 - 22], " ZERO");
    for (auto e : karven_vocab_olvu) EXPECT_LE(e.size(), 12u) << e;
}

TEST_F(VocabularyTest, LanguagesRegisteredInOrderWithTheirCounts) {
    karven_version.mcversion = "OLVU 12.05.2020, Karven developers";
    const int before = zib_dictionaries.nlang;
    load_karven();
    const char *names[] = {"OLVU", "AEO", "CMB", "CSF", "IMAGE", "LFIT", "PLAIT", "PLANETS", "SLICE"};
    const char *help[] = {"ZUN_HELP_KARVEN", "ZUN_HELP_AEO",   "ZUN_HELP_CMB",     "ZUN_HELP_CSF",  "ZUN_HELP_IMAGE",
                          "ZUN_HELP_LFIT",   "ZUN_HELP_PLAIT", "ZUN_HELP_PLANETS", "ZUN_HELP_SLICE"};
    ASSERT_EQ(zib_dictionaries.nlang, before + 9);
    for (int k = 0; k < 9; ++k) {
        const auto &l = zib_dictionaries.languages[static_cast<std::size_t>(before + 1 + k)];
        EXPECT_EQ(l.name, names[k]);
        EXPECT_EQ(l.help_file, help[k]);
        EXPECT_FALSE(l.library_only);
        EXPECT_EQ(l.version, ".05.2020, Karven developers");  // from the eighth character
    }
    const int olvu = zib_language_number("OLVU");
    EXPECT_EQ(zib_dictionaries.mbuilt[static_cast<std::size_t>(olvu)] -
                  zib_dictionaries.mbuilt[static_cast<std::size_t>(olvu - 1)],
              748);
}

TEST_F(VocabularyTest, SymbolsWithTheirShortestForms) {
    load_karven();
    struct { const char *name; const char *translation; } rows[] = {
        {"CEN", "IMAGE\\POSITION"},      {"CENTRE", "IMAGE\\POSITION"}, {"LOG", "OLVU\\_"},
        {"SUBT", "OLVU\\-"},            {"RMS", "OLVU\\STATISTICS"},    {"FLATFIELD", "OLVU\\CALCU RPG"},
        {"MKDIR", "ORBUL\\CREATE DIR"}, {"CD", "ORBUL\\CHANGE DIR"},
    };
    for (const auto &r : rows) {
        std::string t;
        bool e = false;
        zib_getsymbol(r.name, t, e);
        EXPECT_FALSE(e) << r.name;
        EXPECT_EQ(t, r.translation) << r.name;
    }
    std::string t;
    for (const char *missing : {"CE", "SUB", "FLA", "SUZ"}) {
        bool e = false;
        zib_getsymbol(missing, t, e);
        EXPECT_TRUE(e) << missing;
    }
}

TEST_F(VocabularyTest, SuzOnlyFromTheInstallationAndOnlyForAPlainName) {
    core_setlog(karven_suz_setting, "observer_1");
    load_karven();
    std::string t;
    bool e = false;
    zib_getsymbol("SUZ", t, e);
    EXPECT_FALSE(e);
    EXPECT_EQ(t, "OLVU\\SET USE observer_1");
    EXPECT_EQ(karven_suz_translation("  "), "");
    EXPECT_EQ(karven_suz_translation("bob; SYSTEM rm"), "");
    EXPECT_EQ(karven_suz_translation("a\\b"), "");
    core_setlog(karven_suz_setting, "");
}
