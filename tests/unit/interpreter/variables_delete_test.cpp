// Deleting variables: by name, structures, levels, aliases, program variables.
#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/structures.h"
#include "variables_fixture.h"

namespace {

using Delete = VarTest;

void del(const char *name, bool user = true) {
    bool error = false;
    zib_delvariable(name, user, error);
    EXPECT_FALSE(error) << name;
}

TEST_F(Delete, LocalFirstThenGlobal) {
    define(-11, "A");
    zib_enter_level(1);
    define(-13, "A", false);
    del("A");
    EXPECT_EQ(desc_of("A").type, -11);
    del("A");
    EXPECT_FALSE(zib_varexist("A"));
    bool error = false;
    zib_delvariable("A", true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "No such variable A");
    messages.clear();
    error = false;
    zib_delvariable("A", false, error); // program code deletes unconditionally
    EXPECT_FALSE(error);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Delete, ProgramVariablesAreProtectedFromUsers) {
    double data[3] = {1, 2, 3};
    bool error = false;
    zib_def_dble("PROG", data, 1, 3, false, error);
    ASSERT_FALSE(error);
    zib_delvariable("PROG", true, error);
    EXPECT_TRUE(error);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].text, "Program defined variables are protected");
    EXPECT_TRUE(zib_varexist("PROG"));
    del("PROG", false);
    EXPECT_FALSE(zib_varexist("PROG"));
    EXPECT_EQ(data[2], 3.0);
}

TEST_F(Delete, StructureTakesItsMembersOfItsLevelOnly) {
    bool error = false;
    zib_crestructure("S", true, error);
    zib_crestructure("S%T", true, error);
    ASSERT_FALSE(error);
    define(-11, "S%A");
    define(-11, "S%B[3]");
    define(-11, "S%T%C");
    define(-11, "SX");
    zib_enter_level(1);
    zib_crestructure("S", false, error);
    define(-11, "S%A", false);
    zib_enter_level(0);
    del("S");
    for (const char *gone : {"S", "S%A", "S%B", "S%T", "S%T%C"}) EXPECT_FALSE(zib_varexist(gone)) << gone;
    EXPECT_TRUE(zib_varexist("SX"));
    zib_enter_level(1);
    EXPECT_TRUE(zib_varexist("S%A"));
    EXPECT_EQ(zib_level("S%A"), 1);
}

TEST_F(Delete, StructureCreationRules) {
    bool error = false;
    zib_crestructure("S%", true, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(desc_of("S").type, 0);
    zib_crestructure("R[2]", true, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Structure cannot have Dimensionality");
    error = false;
    zib_crestructure(std::string(53, 'L'), true, error);
    EXPECT_EQ(last_text(), "STRUCTURE names must be at most 52 char");
    error = false;
    zib_crestructure(std::string(52, 'L'), true, error);
    EXPECT_FALSE(error);
    zib_defstructure("ZIB", true, error);
    zib_defstructure("ZIB", true, error);
    EXPECT_EQ(last_text(), "Variable ZIB already exists");
    EXPECT_EQ(desc_of("ZIB").status, 0);
}

TEST_F(Delete, LeavingALevelFreesItsLocals) {
    define(-11, "G");
    const int var_n = zib_vardict.var_n;
    zib_enter_level(1);
    define(-11, "L1", false);
    define(0, "L2*4[2]", false);
    bool error = false;
    zib_crestructure("L3", false, error);
    define(-11, "L3%M", false);
    erase_variables();
    EXPECT_EQ(zib_vardict.var_n, var_n);
    EXPECT_EQ(zib_vardict.var_level, 0);
    for (const char *gone : {"L1", "L2", "L3", "L3%M"}) EXPECT_FALSE(zib_varexist(gone)) << gone;
    EXPECT_TRUE(zib_varexist("G"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Delete, RepeatedGlobalChurnKeepsTheStackStable) {
    const int var_g = zib_vardict.var_g;
    for (int i = 0; i < 50; ++i) {
        define(-11, "X");
        del("X");
    }
    EXPECT_EQ(zib_vardict.var_g, var_g);
    EXPECT_EQ(zib_vardict.pfvar[27], 0);
}

// A program deletion of a variable with a back pointer must take the pointer
// too: otherwise, once the slot holds another variable, the end of the level
// deletes that one.
TEST_F(Delete, ProgramDeletionLeavesNoStalePointer) {
    zib_enter_level(1);
    define(-11, "L", false);
    del("L", false);
    EXPECT_EQ(zib_vardict.var_n, 0);
    float value = 5;
    bool error = false;
    zib_def_real("P", value, 0, 0, false, error);
    ASSERT_FALSE(error);
    erase_variables();
    EXPECT_TRUE(messages.empty()) << last_text();
    EXPECT_TRUE(zib_varexist("P"));

    // The same for the members of a structure deleted by program code.
    zib_crestructure("S", true, error);
    define(-11, "S%A");
    const int var_g = zib_vardict.var_g;
    del("S", false);
    EXPECT_EQ(zib_vardict.var_g, var_g + 2);
}

TEST_F(Delete, AliasesGoWithTheirTarget) {
    define(-11, "V[3]");
    zib_varkey vkey;
    vkey.set("V");
    int target = 0;
    zib_hasfin(zib_vardict, vkey, target);
    // Two aliases of V, made as DEFINE ALIAS makes them.
    for (const char *name : {"W1", "W2"}) {
        zib_varkey key;
        key.set(name);
        int slot = 0;
        ASSERT_EQ(zib_hasins("DEFINE", zib_vardict, key, slot), 1);
        zib_vardict.dicvar[slot].desc = zib_vardict.dicvar[target].desc;
        zib_vardict.dicvar[slot].desc.status = -6;
        var_push_pointer(slot, true);
        zib_dictionary &d = zib_vardict;
        d.nalias += 1;
        d.alias[d.nalias] = slot;
        d.pointee[d.nalias] = target;
        d.dicali[d.nalias] = key;
    }
    del("W1");
    EXPECT_TRUE(zib_varexist("V"));
    EXPECT_EQ(zib_vardict.nalias, 1);
    del("V");
    EXPECT_FALSE(zib_varexist("W2"));
    EXPECT_EQ(zib_vardict.nalias, 0);
    EXPECT_EQ(zib_vardict.var_g, zib_vardict.maxvar + 1);
    zap_alias(12345);
    EXPECT_EQ(last_text(), "lost alias ...");
}

TEST_F(Delete, EndOfRun) {
    define(-11, "G");
    bool error = false;
    zib_crestructure("S", true, error);
    define(-12, "S%D[4]");
    del_ima_var();
    EXPECT_TRUE(messages.empty()) << last_text();
    EXPECT_EQ(desc_of("G").status, -999);
    zib_free_variable();
    EXPECT_EQ(zib_vardict.maxvar, 0);
    float f = 0;
    zib_def_real("AFTER", f, 0, 0, false, error);
    EXPECT_EQ(last_text(), "ZIB is not loaded");
}

} // namespace
