// Program variables: program memory published without copies.
#include <array>
#include <cstring>
#include <vector>

#include "interpreter/variables/access.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "variables_fixture.h"

namespace {

using Program = VarTest;

TEST_F(Program, MatrixIsPublishedInPlace) {
    static double table[3][100] = {};
    bool error = false;
    zib_def_dble("TABLE", table, 2, std::array<std::int64_t, 7>{100, 3}, false, error);
    ASSERT_FALSE(error);
    zib_varkey key;
    key.set("TABLE");
    int slot = 0;
    ASSERT_EQ(zib_hasfin(zib_vardict, key, slot), 1);
    const zib_vardesc &d = zib_vardict.dicvar[slot].desc;
    EXPECT_EQ(d.type, -12);
    EXPECT_EQ(d.size, 600);
    EXPECT_EQ(d.addr, &table[0][0]);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(zib_vardict.dicvar[slot].key.level, 0);
    const std::int64_t dims[7] = {100, 3, 1, 1, 1, 1, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d.dims[i], dims[i]);
    EXPECT_EQ(zib_vardict.var_g, zib_vardict.maxvar + 1); // no back pointer

    // Procedures see the program's current values and change them.
    table[2][4] = 7.5;
    double v = 0;
    zib_get_dble("TABLE[5,3]", v, error);
    EXPECT_EQ(v, 7.5);
    zib_variable_fillr8_0d("TEST", "TABLE[,2]", 1.25, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(table[1][99], 1.25);
    EXPECT_EQ(table[0][0], 0.0);
}

TEST_F(Program, ShapesOfProgramData) {
    bool error = false;
    std::int32_t count = 4;
    zib_def_inte_0d_1i4("COUNT", count, 0, 0, true, error);
    const zib_vardesc c = desc_of("COUNT");
    EXPECT_EQ(c.size, 1);
    EXPECT_EQ(c.ndim, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c.dims[i], 1);
    EXPECT_TRUE(c.readonly);

    std::vector<float> vec(5, 2.0f);
    zib_def_real("VEC", vec, 1, vec.size(), false, error);
    EXPECT_EQ(desc_of("VEC").addr, vec.data());
    EXPECT_EQ(desc_of("VEC").size, 5);

    std::int64_t grid[2][3] = {};
    zib_def_long("FLAT", grid, 1, std::int64_t{6}, false, error); // a 2-D array as one dimension
    EXPECT_EQ(desc_of("FLAT").size, 12);

    char names[10][12];
    zib_def_charn("NAMES", names, 1, 10, false, error);
    EXPECT_EQ(desc_of("NAMES").type, 12);
    EXPECT_EQ(desc_of("NAMES").size, 30);

    std::vector<std::array<char, 8>> list(3);
    zib_def_charn_1d_1i4("LIST", list, 1, 3, false, error);
    EXPECT_EQ(desc_of("LIST").type, 8);
    EXPECT_EQ(desc_of("LIST").addr, list[0].data());

    char title[20];
    std::memset(title, ' ', sizeof title);
    std::memcpy(title, "SCAN", 4);
    zib_def_char("TITLE", title, false, error);
    EXPECT_EQ(desc_of("TITLE").type, 20);
    EXPECT_EQ(desc_of("TITLE").size, 5);
    std::string text;
    int length = 0;
    zib_get_char("TITLE", text, length, error);
    EXPECT_EQ(length, 4);

    zib_logical flag = true;
    zib_def_logi("FLAG", flag, false, error);
    EXPECT_EQ(*static_cast<std::int32_t *>(desc_of("FLAG").addr), -1);

    zib_complex z[2];
    zib_def_cplx("Z", z, 1, 2, false, error);
    EXPECT_EQ(desc_of("Z").size, 4);
    EXPECT_FALSE(error);
}

TEST_F(Program, RefusedDefinitions) {
    bool error = false;
    std::int32_t a = 0, b = 0;
    zib_def_inte("dup", a, 0, 0, false, error);
    ASSERT_FALSE(error);
    EXPECT_TRUE(zib_varexist("DUP"));
    zib_def_inte("DUP  ", b, 0, 0, false, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Variable DUP already exists");
    EXPECT_EQ(desc_of("DUP").addr, &a);

    error = false;
    zib_def_inte("9LIVES", a, 0, 0, false, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text().rfind("Invalid variable name 9LIVES", 0), 0u);

    alignas(8) char buffer[16] = {};
    error = false;
    zib_def_real_addr("ODD", reinterpret_cast<float *>(buffer + 2), 0, nullptr, false, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Address of ODD is not multiple of 4");
    error = false;
    zib_def_strn("ODDTEXT", buffer + 3, 5, false, error);
    EXPECT_FALSE(error);

    error = false;
    zib_def_inte(std::string(65, 'N'), a, 0, 0, false, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Variable name too long " + std::string(65, 'N'));
}

TEST_F(Program, ReadOnlyVariablesCannotBeAssigned) {
    float value = 1.0f;
    bool error = false;
    zib_def_real("RO", value, 0, 0, true, error);
    zib_variable_fillr4_0d("TEST", "RO", 2.0f, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(last_text(), "Readonly variables cannot be modified");
    error = false;
    zib_let_real("RO", 3.0f, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(value, 1.0f);
    float out = 0;
    error = false;
    zib_get_real("RO", out, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(out, 1.0f);
}

} // namespace
