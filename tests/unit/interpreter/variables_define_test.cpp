// DEFINE, DELETE, aliases, renaming and arguments as descriptors.
#include "variables_commands_fixture.h"

#include "interpreter/commands/zib_commands.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "interpreter/variables/references.h"
#include "system/memory.h"

TEST_F(VarcmdTest, DefineTypesAndShapes) {
    ok("ZIB\\DEFINE REAL A B[3] C[2,4]");
    ASSERT_NE(find("C"), nullptr);
    EXPECT_EQ(find("C")->ndim, 2);
    EXPECT_EQ(values<float>("B"), (std::vector<float>{0, 0, 0}));
    ok("ZIB\\DEFINE CHARACTER*8 S T*4 U[2]");
    EXPECT_EQ(find("S")->type, 8);
    EXPECT_EQ(find("T")->type, 4);
    EXPECT_EQ(text("U"), std::string(16, ' '));
    ok("ZIB\\DEFINE INTEGER N[3,4]");
    ok("ZIB\\DEFINE REAL L /LIKE N");
    EXPECT_EQ(find("L")->type, zib_type_real);
    EXPECT_EQ(find("L")->dims[1], 4);
    ok("ZIB\\DEFINE REAL");
    const std::pair<const char *, const char *> cases[] = {
        {"ZIB\\DEFINE DOUBLE*8 X", "E-DEFINE DOUBLE,   *Length not supported"},
        {"ZIB\\DEFINE CHARACTER Z", "Missing character size"},
        {"ZIB\\DEFINE REAL A", "Variable A already exists"},
        {"ZIB\\DEFINE REAL X /LIKE NOPE", "E-DEFINE /LIKE,  No such variable NOPE"},
        {"ZIB\\DEFINE I X", ""},
        {"ZIB\\DEFINE STRUCTURE Q[2]", "Structure cannot have Dimensionality"},
        {"ZIB\\DEFINE REAL NOSUCH%X", "E-CHECK,  Global structure NOSUCH does not exist"},
        {"ZIB\\DEFINE REAL A%B", "A is not a structure"},
        {"ZIB\\DEFINE IMAGE X F READ /TRIM 0", "E-DEFINE /TRIM,  Invalid trim value, must be in range [-7,-1] or [1,7]"},
    };
    for (const auto &[line, message] : cases) {
        messages.clear();
        EXPECT_TRUE(run(line)) << line;
        if (*message) {
            EXPECT_TRUE(said(message)) << line << "\n" << joined();
        }
    }
    ok("ZIB\\DEFINE STRUCTURE " + std::string(52, 'S'));
    EXPECT_TRUE(run("ZIB\\DEFINE STRUCTURE " + std::string(53, 'S')));
}

TEST_F(VarcmdTest, SizesThatOverflowOrExceedTheMachineAreRefused) {
    // element counts that wrap (to 0, or within DEFINE itself) define nothing
    const char *lines[] = {
        "ZIB\\DEFINE REAL R[4294967296,4294967296]",
        "ZIB\\DEFINE REAL R[9223372036854775807,2]",
        "ZIB\\DEFINE CHARACTER*65536 R[140737488355328]",
        "ZIB\\LET R[4294967296,4294967296] 5 /NEW REAL",
    };
    for (const char *line : lines) {
        messages.clear();
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(said("E-DEFINE,  Memory allocation failure")) << line << "\n" << joined();
        EXPECT_EQ(find("R"), nullptr) << line;
    }
    EXPECT_TRUE(run("ZIB\\LET R[1000,1000] 5"));
    // what the machine cannot hold is refused at once
    zib_set_memory_limit(4000);
    messages.clear();
    EXPECT_TRUE(run("ZIB\\DEFINE LONG V[1000]"));
    EXPECT_TRUE(said("E-DEFINE,  Memory allocation failure")) << joined();
    EXPECT_EQ(find("V"), nullptr);
    ok("ZIB\\DEFINE LONG V[500]");
    zib_set_memory_limit(-1);
    EXPECT_EQ(values<std::int64_t>("V"), std::vector<std::int64_t>(500, 0));
}

TEST_F(VarcmdTest, StructureLikeCopiesTheLayout) {
    ok("ZIB\\DEFINE STRUCTURE S");
    ok("ZIB\\DEFINE REAL S%X");
    ok("ZIB\\DEFINE DOUBLE S%V[3]");
    ok("ZIB\\DEFINE STRUCTURE S%T");
    ok("ZIB\\DEFINE CHARACTER*6 S%T%Y");
    ok("ZIB\\LET S%X 4");
    ok("ZIB\\DEFINE STRUCTURE S2 /LIKE S");
    ASSERT_NE(find("S2%T%Y"), nullptr);
    EXPECT_EQ(find("S2%T%Y")->type, 6);
    EXPECT_EQ(find("S2%V")->dims[0], 3);
    EXPECT_EQ(values<float>("S2%X")[0], 0);
    EXPECT_TRUE(run("ZIB\\DEFINE REAL X /LIKE S"));
    EXPECT_TRUE(said("E-DEFINE /LIKE,  No variable S%DATA"));
}

TEST_F(VarcmdTest, DeleteWalksItsNames) {
    ok("ZIB\\DEFINE REAL A C");
    EXPECT_TRUE(run("ZIB\\DELETE /VARIABLE a B C"));
    EXPECT_TRUE(said("E-DELETE,  Variable B not deleted"));
    EXPECT_EQ(find("A"), nullptr);
    EXPECT_NE(find("C"), nullptr);
    messages.clear();
    ok("ZIB\\DELETE C /VARIABLE");
    EXPECT_TRUE(said("Delete arguments must come after the option"));
    EXPECT_NE(find("C"), nullptr);
    EXPECT_TRUE(run("ZIB\\DELETE C"));
    EXPECT_TRUE(said("E-DELETE,  Missing option"));
    EXPECT_TRUE(run("ZIB\\DELETE /SYMBOL X /FUNCTION F"));
    EXPECT_TRUE(said("E-DELETE,  Incompatible options"));
    EXPECT_TRUE(run("ZIB\\DELETE /VARIABLE PI"));
    EXPECT_NE(find("PI"), nullptr);
}

TEST_F(VarcmdTest, AliasesFollowTheirTarget) {
    ok("ZIB\\DEFINE REAL A[5] M[3,3]");
    ok("ZIB\\LET A 1 2 3 4 5");
    ok("ZIB\\DEFINE ALIAS B A[2:3]");
    ok("ZIB\\LET B 9");
    EXPECT_EQ(values<float>("A"), (std::vector<float>{1, 9, 9, 4, 5}));
    EXPECT_TRUE(run("ZIB\\DEFINE ALIAS D B"));
    EXPECT_TRUE(said("An alias can not point to another alias"));
    EXPECT_TRUE(run("ZIB\\DEFINE ALIAS E NOPE"));
    EXPECT_TRUE(said("Pointee Variable NOPE does not exist"));
    // A row of M is not contiguous: no alias, no entry, no copy left behind.
    const int used = zib_vardict.pfvar[27];
    EXPECT_TRUE(run("ZIB\\DEFINE ALIAS R M[2,]"));
    EXPECT_TRUE(said("is not contiguous"));
    EXPECT_EQ(find("R"), nullptr);
    EXPECT_EQ(zib_vardict.pfvar[27], used);
    ok("ZIB\\DEFINE ALIAS COL M[2]");
    ok("ZIB\\EXAMINE /ALIAS");
    EXPECT_EQ(out, "B                 =>  A[2:3]\nCOL               =>  M[2]\n");
    ok("ZIB\\DELETE /VARIABLE A");
    EXPECT_EQ(find("B"), nullptr);
    EXPECT_EQ(zib_vardict.nalias, 1);
}

TEST_F(VarcmdTest, RenamingMovesMembersAndAliases) {
    ok("ZIB\\DEFINE STRUCTURE S");
    ok("ZIB\\DEFINE REAL S%A[2]");
    ok("ZIB\\DEFINE STRUCTURE S%B");
    ok("ZIB\\DEFINE INTEGER S%B%C");
    ok("ZIB\\LET S%A 1 2");
    ok("ZIB\\DEFINE ALIAS P S%A");
    ok("ZIB\\LET T S /REPLACE");
    EXPECT_EQ(find("S"), nullptr);
    EXPECT_EQ(find("S%A"), nullptr);
    EXPECT_NE(find("T%B%C"), nullptr);
    EXPECT_EQ(values<float>("T%A"), (std::vector<float>{1, 2}));
    ok("ZIB\\LET P 7");
    EXPECT_EQ(values<float>("T%A"), (std::vector<float>{7, 7}));
    ok("ZIB\\EXAMINE /ALIAS");
    EXPECT_EQ(out, "P                 =>  T%A\n");
    // The alias goes with its renamed target; the new name is found for deletion.
    ok("ZIB\\DELETE /VARIABLE T");
    EXPECT_EQ(find("P"), nullptr);
    EXPECT_EQ(zib_vardict.nalias, 0);
    // Every member name is checked before anything moves.
    ok("ZIB\\DEFINE STRUCTURE U V");
    ok("ZIB\\DEFINE REAL U%X V%X");
    ok("ZIB\\DEFINE STRUCTURE W");
    ok("ZIB\\DEFINE REAL W%X");
    EXPECT_TRUE(run("ZIB\\LET U%X = V%X /REPLACE"));
    EXPECT_TRUE(said("Variable U%X already exists"));
    ok("ZIB\\DEFINE REAL " + std::string(60, 'K'));
    ok("ZIB\\DEFINE STRUCTURE Z");
    ok("ZIB\\DEFINE REAL Z%" + std::string(55, 'M'));
    messages.clear();
    EXPECT_TRUE(run("ZIB\\LET " + std::string(20, 'Y') + " Z /REPLACE"));
    EXPECT_TRUE(said("too long"));
    EXPECT_NE(find("Z"), nullptr);
    EXPECT_NE(find("Z%" + std::string(55, 'M')), nullptr);
    const std::pair<const char *, const char *> cases[] = {
        {"ZIB\\LET N NOPE /REPLACE", "E-LET /REPLACE,  No such variable NOPE"},
        {"ZIB\\LET N PI /REPLACE", "Program-defined variables can not be renamed"},
        {"ZIB\\LET V W /REPLACE", "Variable V already exists"},
        {"ZIB\\LET Q%N W /REPLACE", "Structure Q does not exist"},
        {"ZIB\\LET N W /REPLACE /NEW", "Option /NEW conflicts with /REPLACE"},
    };
    for (const auto &[line, message] : cases) {
        messages.clear();
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(said(message)) << line << "\n" << joined();
    }
    ok("ZIB\\LET W%Y W%X /REPLACE");
    EXPECT_NE(find("W%Y"), nullptr);
}

namespace {
// Runs a test language command whose handler reads its arguments as descriptors.
std::vector<zib_vardesc> seen;
std::vector<int> modes;
void descriptor_run(const std::string &line, std::string_view, bool &error) {
    seen.clear();
    zib_vardesc want;
    want.type = modes[0];
    for (int i = 1; i <= zib_narg(0) && !error; ++i) {
        zib_vardesc d;
        if (modes[1] == 1) zib_desc(line, 0, i, d, want, true, error);
        else zib_inca(line, 0, i, d, want, true, error);
        if (!error) seen.push_back(d);
    }
}
bool descriptor_err() { return false; }
}  // namespace

TEST_F(VarcmdTest, ArgumentsAsDescriptors) {
    zib_begin("TST", "", 1, {" DESC"}, "1.0", descriptor_run, descriptor_err);
    ok("ZIB\\DEFINE INTEGER IV[3]");
    ok("ZIB\\DEFINE REAL R");
    modes = {zib_type_real, 2};
    ok("TST\\DESC 2*PI IV R *");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(*static_cast<float *>(seen[0].addr), 6.2831855f);
    EXPECT_EQ(seen[1].status, zib_status_scratch);
    EXPECT_EQ(seen[1].dims[0], 3);
    EXPECT_EQ(seen[2].addr, find("R")->addr);
    EXPECT_EQ(seen[3].type, zib_type_real);
    for (auto &d : seen) zib_volatile(d);
    modes = {zib_type_real, 1};
    EXPECT_TRUE(run("TST\\DESC 2*PI"));
    EXPECT_TRUE(said("E-DECODE,  No such variable 2*PI      ..."));
    EXPECT_TRUE(run("TST\\DESC IV"));
    EXPECT_TRUE(said("E-DECODE,  Variable type mismatch"));
    ok("TST\\DESC '1+1'");
    EXPECT_FLOAT_EQ(*static_cast<float *>(seen[0].addr), 2.0f);
    modes = {0, 2};
    ok("TST\\DESC \"abc\" IV");
    EXPECT_EQ(seen[0].type, 3);
    EXPECT_EQ(seen[1].type, zib_type_inte);
    // The value slots of one line are bounded: the 101st value is an error.
    modes = {zib_type_real, 2};
    std::string line = "TST\\DESC";
    for (int i = 0; i < 101; ++i) line += " 1+" + std::to_string(i);
    messages.clear();
    EXPECT_TRUE(run(line));
    EXPECT_TRUE(said("Too many argument values"));
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(VarcmdTest, IntegerKindFollowsTheSetting) {
    ok("ZIB\\DEFINE INTEGER N4");
    zibcmd_settings.zibinteger = zib_type_long;
    ok("ZIB\\DEFINE INTEGER N8");
    ok("ZIB\\LET N9 5 /NEW INTEGER");
    zibcmd_settings.zibinteger = zib_type_inte;
    EXPECT_EQ(find("N4")->type, zib_type_inte);
    EXPECT_EQ(find("N8")->type, zib_type_long);
    EXPECT_EQ(values<std::int64_t>("N9")[0], 5);
}
