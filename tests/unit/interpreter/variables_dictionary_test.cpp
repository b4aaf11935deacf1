// The variable dictionary: capacity, levels, creation, hash, listings, name checks.
#include <cstring>
#include <random>
#include <set>

#include "interpreter/variables/delete.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "test_support.h"
#include "variables_fixture.h"

namespace {

using Dictionary = VarTest;

TEST_F(Dictionary, FullTableReportsCapacityAndFreedSlotServesAgain) {
    start(3);
    define(-11, "A");
    define(-11, "B");
    define(-11, "C");
    bool error = false;
    zib_defvariable(-11, "D", true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Too many variables, set ZIB_MAXVAR to more than 3 in your $HOME/.zun.dico");
    EXPECT_FALSE(zib_varexist("D"));
    error = false;
    zib_delvariable("B", true, error);
    ASSERT_FALSE(error);
    define(-11, "D");
    EXPECT_EQ(zib_vardict.pfvar[27], 3);
}

TEST_F(Dictionary, NamesIgnoreCaseAndLevelsHideGlobals) {
    define(-11, "A");
    bool error = false;
    zib_defvariable(-13, "a", true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Variable A already exists");

    zib_enter_level(2);
    define(-13, "A", false);
    EXPECT_EQ(desc_of("A").type, -13);
    EXPECT_EQ(zib_level("a"), 2);
    erase_variables();
    EXPECT_EQ(zib_vardict.var_level, 1);
    EXPECT_EQ(desc_of("A").type, -11);
    EXPECT_EQ(zib_level("A"), 0);
}

TEST_F(Dictionary, NamesThatDoNotBeginWithALetterAreRefused) {
    for (const char *name : {"1A", "_A"}) {
        zib_varkey key;
        key.set(name);
        int slot = -1;
        EXPECT_EQ(zib_hasins("DEFINE", zib_vardict, key, slot), 0) << name;
        EXPECT_EQ(slot, 0);
        EXPECT_EQ(last_text().rfind(std::string("Invalid variable name ") + name, 0), 0u);
        EXPECT_EQ(zib_hasfin(zib_vardict, key, slot), 0);
    }
    bool error = false;
    zib_defvariable(-11, "1A", true, error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(zib_varexist("1A"));
}

TEST_F(Dictionary, CreationShapesSizesAndInitialValues) {
    define(-11, "A[2,3]");
    const zib_vardesc a = desc_of("A");
    EXPECT_EQ(a.ndim, 2);
    const std::int64_t dims[7] = {2, 3, 0, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(a.dims[i], dims[i]);
    EXPECT_EQ(a.size, 6);
    EXPECT_EQ(a.status, -5);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<float *>(a.addr)[i], 0.0f);

    define(-12, "D[2,3]");
    EXPECT_EQ(desc_of("D").size, 12);

    define(0, "S*5[3]");
    const zib_vardesc s = desc_of("S");
    EXPECT_EQ(s.type, 5);
    EXPECT_EQ(s.size, 4);
    EXPECT_EQ(std::string(static_cast<char *>(s.addr), 15), std::string(15, ' '));

    // Extents may be given by numeric scalar variables.
    define(-13, "N");
    bool error = false;
    *static_cast<std::int32_t *>(desc_of("N").addr) = 4;
    define(-11, "V[N]");
    EXPECT_EQ(desc_of("V").dims[0], 4);

    zib_defvariable(-11, "A[2,3]", true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Variable A[2,3] already exists");
    EXPECT_EQ(desc_of("A").addr, a.addr);

    error = false;
    zib_defvariable(-11, "B-C", true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Invalid variable name B-C");
}

TEST_F(Dictionary, SaveFileReceivesTheCommandAndTheNewName) {
    static std::vector<std::string> lines;
    lines.clear();
    zib_set_savefile_hook([](int, std::string_view line) { lines.emplace_back(line); });
    zib_vardict.lunsav = 60;
    zib_vardict.savcom = "EXAMINE";
    zib_vardict.lsavcom = 7;
    define(-11, "B");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "EXAMINE B");
}

TEST_F(Dictionary, AbbreviationsCountAndListMatches) {
    define(-11, "ABC");
    int first = 0, last = 0;
    EXPECT_EQ(zib_hasambigs(zib_vardict, "ABC", first, last), 1);
    EXPECT_TRUE(messages.empty());
    {
        karven_test::CaptureStdout out;
        EXPECT_EQ(zib_hasambigs(zib_vardict, "AB", first, last), 1);
        EXPECT_EQ(out.take(), "ABC\n");
    }
    EXPECT_EQ(last_text(), "Ambiguous Name, Could be:");
    define(-11, "ABD");
    karven_test::CaptureStdout out;
    EXPECT_EQ(zib_hasambigs(zib_vardict, "ab", first, last), 2);
    EXPECT_EQ(out.take(), "ABD\nABC\n"); // chain order: newest first
    EXPECT_EQ(zib_hasambigs(zib_vardict, "X", first, last), 0);
}

TEST_F(Dictionary, LevelQueries) {
    define(-11, "G");
    zib_enter_level(1);
    EXPECT_EQ(zib_level("G"), 0);
    EXPECT_EQ(zib_level("NOWHERE"), -1);
    EXPECT_EQ(zib_level(""), -1);
    EXPECT_TRUE(zib_varexist("G[100]")); // subscripts are not checked against extents
    EXPECT_FALSE(zib_varexist("G[1"));
}

TEST_F(Dictionary, DescriptorUtilities) {
    zib_vardesc d;
    EXPECT_EQ(d.status, -999);
    EXPECT_EQ(desc_nelem(d), 1);
    d.type = -11;
    d.ndim = 2;
    d.dims[0] = 65536;
    d.dims[1] = 32768;
    EXPECT_TRUE(desc_2gelems(d));
    d.dims[1] = 32767;
    EXPECT_FALSE(desc_2gelems(d));
    EXPECT_TRUE(desc_2gbytes(d));
    d.type = 7;
    EXPECT_EQ(desc_size(d), 65536LL * 32767 * 7);
}

// The fast index must agree with the letter chains through any sequence of
// insertions and removals at several levels.
TEST_F(Dictionary, IndexAgreesWithChainsUnderChurn) {
    start(300);
    std::mt19937 rng(7);
    std::set<std::pair<std::string, int>> present;
    for (int step = 0; step < 5000; ++step) {
        zib_varkey key;
        const std::string name = std::string(1, static_cast<char>('A' + rng() % 3)) + std::to_string(rng() % 60);
        key.set(name);
        key.level = static_cast<int>(rng() % 3);
        int slot = 0;
        if (rng() % 2) {
            const int answer = zib_hasins("T", zib_vardict, key, slot);
            if (answer == 1) {
                present.insert({name, key.level});
            } else {
                EXPECT_EQ(answer, 3);
                EXPECT_TRUE(present.count({name, key.level}));
            }
        } else {
            const int answer = zib_hasdel(zib_vardict, key);
            EXPECT_EQ(answer == 1, present.erase({name, key.level}) == 1);
        }
    }
    int n = 0;
    std::vector<int> list;
    zib_haslis(zib_vardict, list, n);
    ASSERT_EQ(static_cast<std::size_t>(n), present.size());
    for (int s : list) {
        zib_varkey key = zib_vardict.dicvar[s].key;
        int slot = 0;
        EXPECT_EQ(zib_hasfin(zib_vardict, key, slot), 1);
        EXPECT_EQ(slot, s);
    }
    zib_hassort(zib_vardict, list, n);
    for (int i = 1; i < n; ++i)
        EXPECT_LE(std::memcmp(zib_vardict.dicvar[list[i - 1]].key.name, zib_vardict.dicvar[list[i]].key.name, 64), 0);
}

TEST_F(Dictionary, LocalRequestAtLevelZeroMakesAGlobal) {
    define(-11, "X", false);
    EXPECT_EQ(zib_vardict.var_n, 0);
    EXPECT_EQ(zib_vardict.var_g, zib_vardict.maxvar);
    bool error = false;
    zib_delvariable("X", true, error);
    EXPECT_FALSE(error) << last_text();
    EXPECT_EQ(zib_vardict.var_g, zib_vardict.maxvar + 1);
}

TEST_F(Dictionary, ValidName) {
    struct Case {
        const char *in, *out;
        bool error;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"abc", "ABC", false, {}},
        {"A$", "A$", false, {}},
        {"A$B", "A$B", false, {"$ is only valid as last char A$B"}},
        {"A-B", "A-B", true, {"- is not a valid character", "Invalid variable A-B"}},
        {"A B", "A B", true, {"  is not a valid character", "Invalid variable A B"}},
        {"1A", "1A", false, {}},
        {"_a", "_A", false, {}},
        {"    ", "    ", false, {}},
        {"s%x", "S%X", false, {}},
    };
    for (const Case &c : cases) {
        std::string name = c.in;
        bool error = false;
        zib_validname(name, error);
        EXPECT_EQ(name, c.out);
        EXPECT_EQ(error, c.error) << c.in;
        EXPECT_EQ(texts(), c.texts) << c.in;
    }
}

TEST_F(Dictionary, MembersNeedAStructureThatTakesThem) {
    bool error = false;
    zib_defvariable(-11, "T%X", false, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Global structure T does not exist"); // level 0 is global
    zib_enter_level(1);
    EXPECT_FALSE(zib_checkstruct("T%X", false));
    EXPECT_EQ(last_text(), "Structure T does not exist");
    zib_enter_level(0);

    define(-11, "A");
    EXPECT_FALSE(zib_checkstruct("A%B", true));
    EXPECT_EQ(last_text(), "A is not a structure");
    EXPECT_FALSE(zib_checkstruct("S%", true));
    EXPECT_EQ(last_text(), "Invalid structure member name S");

    // A structure entry of another status is closed to new members.
    zib_varkey key;
    key.set("W");
    int slot = 0;
    ASSERT_EQ(zib_hasins("T", zib_vardict, key, slot), 1);
    zib_vardict.dicvar[slot].desc = zib_vardesc{};
    zib_vardict.dicvar[slot].desc.status = -6;
    EXPECT_FALSE(zib_checkstruct("W%X", true));
    EXPECT_EQ(last_text(), "Not allowed on the structure W" + std::string(63, ' '));

    // A variable that carries a header takes members.
    std::int32_t header = 0;
    zib_vardict.dicvar[slot].desc.type = -11;
    zib_vardict.dicvar[slot].desc.header_addr = &header;
    EXPECT_TRUE(zib_checkstruct("W%X", true));
    EXPECT_TRUE(zib_checkstruct("PLAIN", true));
}

TEST_F(Dictionary, DebugListing) {
    {
        karven_test::CaptureStdout out;
        zib_debug_variables();
        EXPECT_EQ(out.take(),
                  "         #  Lev Stat Name\n\nLocal user-defined variables:\n\nGlobal user-defined variables:\n");
    }
    start(10000);
    define(-11, "G");
    std::int32_t p = 0;
    bool error = false;
    zib_def_inte("PROG", p, 0, 0, false, error);
    zib_enter_level(1);
    define(-11, "L", false);
    karven_test::CaptureStdout out;
    zib_debug_variables();
    EXPECT_EQ(out.take(), "         #  Lev Stat Name\n"
                          "   1:    1   0  -5 G\n"
                          "   2:    3   1  -5 L\n"
                          "   3:    2   0   0 PROG\n"
                          "\nLocal user-defined variables:\n"
                          "   1:    3   1  -5 L\n"
                          "\nGlobal user-defined variables:\n"
                          "****:    1   0  -5 G\n");
}

} // namespace

#include "system/logname.h"

namespace {

TEST(NameTableSort, SortsEachLetterChain) {
    zun_hash_table table(10);
    zun_hasini(table);
    for (std::string name : {"beta", "alpha", "BE", "al", "zed"}) {
        int slot = 0;
        ASSERT_EQ(zun_hasins(table, name, slot), 1);
    }
    std::vector<int> list;
    int n = 0;
    zun_hassort(table, list, n);
    std::vector<std::string> names;
    for (int s : list) names.push_back(table.names[static_cast<std::size_t>(s - 1)]);
    EXPECT_EQ(names, (std::vector<std::string>{"AL", "ALPHA", "BE", "BETA", "ZED"}));
    zun_hash_table empty(3);
    zun_hasini(empty);
    zun_hassort(empty, list, n);
    EXPECT_EQ(n, 0);
}

} // namespace

namespace {

TEST_F(Dictionary, CapacityFromTheLogicalName) {
    ASSERT_EQ(zib_setlog("ZIB_MAXVAR", "3"), 1);
    zib_vardict_reset_for_tests();
    zib_inivariable();
    zib_logname_reset_for_tests();
    EXPECT_EQ(zib_vardict.maxvar, 3);
    EXPECT_EQ(zib_vardict.var_g, 4);
    EXPECT_EQ(last_text(), "User-defined ZIB_MAXVAR is 3");
    zib_vardict_reset_for_tests();
    zib_inivariable();
    EXPECT_EQ(zib_vardict.maxvar, 10000);
}

} // namespace
