// The atmosphere tables: computing, writing, reading and interpolating.
#include <cmath>
#include <cstring>
#include <fstream>

#include "atm_fixture.h"
#include "atmosphere/atm_table.h"
#include "interpreter/variables/access.h"
#include "system/logname.h"
#include "test_support.h"

namespace {

class Table : public AtmTest {
protected:
    karven_test::TempDir dir;
    void TearDown() override {
        zib_logname_reset_for_tests();
        AtmTest::TearDown();
    }
    // MAKE: nf frequencies from fmin to fmax at the altitude.
    std::string make(const std::string &name, int nf, float fmin, float fmax, bool &error, float altitude = 0.0f) {
        std::string file = (dir / name).string();
        int length = 0;
        atmos_i_table(true, file, length, nf, fmin, fmax, altitude, error);
        return file;
    }
    void point_table_at(const std::string &file) { ASSERT_EQ(zib_setlog("ZUN_ATMOSPHERE", file), 1); }
};

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

float model_emission(float t, float p, float water, float airmass, float freq) {
    atm_atmosp(t, p, 0.0f);
    float temi, tatm, tauox, tauw, taut;
    std::int32_t ier;
    atm_transm_0d(water, airmass, freq, temi, tatm, tauox, tauw, taut, ier);
    return temi;
}

} // namespace

TEST_F(Table, MakeWritesReadsBackAndInterpolates) {
    bool error = false;
    atm_zibvariables(error);
    const std::string file = make("tab", 2, 150.0f, 250.0f, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(file, (dir / "tab.bin").string());
    const auto m = messages();
    EXPECT_NE(std::find(m.begin(), m.end(), "I-ATM_TABLE,      5 pressures    from 985.00 to 1030.00 x "), m.end());
    EXPECT_NE(std::find(m.begin(), m.end(), "I-ATM_TABLE,     10 temperatures from 250.00 to 305.00 x "), m.end());
    EXPECT_NE(std::find(m.begin(), m.end(), "I-ATM_TABLE,      2 frequencies  from 150.00 to 250.00"), m.end());
    EXPECT_EQ(m.back(), "I-ATM_TABLE,  112 records written");
    EXPECT_EQ(std::filesystem::file_size(file), 112u * 512u);
    EXPECT_TRUE(zib_varexist("ATM%TABLE%EMIS"));

    // Read back through the logical name.
    atm_table_reset_for_tests();
    point_table_at(file);
    bool e = false;
    atm_i(e);
    const float t = 250.0f + 55.0f / 9.0f * 3, p = 985.0f + 45.0f / 4.0f * 2;
    atm_atmosp_i(t, p, 0.0f);
    EXPECT_EQ(atm_data.atm_mode, 1);
    EXPECT_EQ(trimmed(std::string(atm_data.tab_code, 4)), "IEEE");
    float temi = 0, tatm = 0, tauox = 0, tauw = 0, taut = 0, path = 0;
    std::int32_t ier = 5;
    const float w4 = atm_data.tab_w[3];
    atm_transm_i(w4, 10.0f, 250.0f, temi, tatm, tauox, tauw, taut, ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(temi, model_emission(atm_data.tab_t[3], atm_data.tab_p[2], w4, 10.0f, 250.0f));
    // Past the last airmass: the airmass-10 values.
    float temi12 = 0;
    atm_transm_i(w4, 12.0f, 250.0f, temi12, tatm, tauox, tauw, taut, ier);
    EXPECT_EQ(temi12, temi);
    EXPECT_FLOAT_EQ(taut, tauox + tauw);
    atm_path_i(w4, 12.0f, 250.0f, path, ier);
    EXPECT_GT(path, 100.0f);
    // Between grid points: linear along the frequency.
    atm_transm_i(w4, 10.0f, 200.0f, temi12, tatm, tauox, tauw, taut, ier);
    float lo = 0;
    atm_transm_i(w4, 10.0f, 150.0f, lo, tatm, tauox, tauw, taut, ier);
    EXPECT_NEAR(temi12, (lo + temi) / 2, 1e-3f);
}

TEST_F(Table, ABigEndianCopyReadsTheSame) {
    bool error = false;
    const std::string file = make("tab", 2, 150.0f, 250.0f, error);
    ASSERT_FALSE(error);
    std::string bytes = karven_test::read_file(file);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) std::swap(bytes[i], bytes[i + 3]), std::swap(bytes[i + 1], bytes[i + 2]);
    std::memcpy(bytes.data(), "EEEI", 4);
    const std::string swapped = (dir / "swapped.bin").string();
    karven_test::write_file(swapped, bytes);
    const std::vector<float> emis = atm_data.tab_temis, path = atm_data.tab_path;
    atm_table_reset_for_tests();
    point_table_at(swapped);
    atm_atmosp_i(280.0f, 1000.0f, 0.0f);
    EXPECT_EQ(atm_data.atm_mode, 1);
    EXPECT_EQ(std::string(atm_data.tab_code, 4), "EEEI");
    EXPECT_EQ(atm_data.tab_nf, 2);
    EXPECT_EQ(atm_data.tab_temis, emis);
    EXPECT_EQ(atm_data.tab_path, path);
}

TEST_F(Table, FailuresReportAndLeaveNoTable) {
    // No logical name: every tabulated call says so and computes nothing.
    float temi = -5, tatm = 0, tauox = 0, tauw = 0, taut = 0, path = -5;
    std::int32_t ier = 0;
    atm_atmosp_i(280.0f, 1000.0f, 0.0f);
    atm_transm_i(1.0f, 1.0f, 230.0f, temi, tatm, tauox, tauw, taut, ier);
    EXPECT_EQ(ier, 1);
    atm_transm_i(1.0f, 1.0f, 230.0f, temi, tatm, tauox, tauw, taut, ier);
    atm_path_i(1.0f, 1.0f, 230.0f, path, ier);
    atm_path_i(1.0f, 1.0f, 230.0f, path, ier);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(messages(), std::vector<std::string>(5, "E-ATM_READ_TABLE,  Logical ZUN_ATMOSPHERE not found"));
    EXPECT_EQ(temi, -5.0f);
    EXPECT_EQ(path, -5.0f);

    // SAVE before any table: an empty file stays.
    std::string file = (dir / "empty").string();
    int length = 0;
    bool error = false;
    atmos_i_table(false, file, length, 2, 1.0f, 2.0f, 0.0f, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-ATM_TABLE,  No table in memory. Use ATM MAKE"));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    // An existing file is not overwritten.
    error = false;
    atmos_i_table(false, file, length, 2, 1.0f, 2.0f, 0.0f, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-ATM_TABLE,  Filename: " + file));
    // No frequencies.
    error = false;
    make("none", 0, 1.0f, 2.0f, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-ATM_TABLE,  Number of frequency points is null or negative"));
    EXPECT_TRUE(std::filesystem::exists(dir / "none.bin"));

    // A header whose lengths do not fit the file.
    error = false;
    const std::string good = make("good", 1, 100.0f, 100.0f, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(atm_data.tab_f, std::vector<float>{100.0f});
    std::string bytes = karven_test::read_file(good);
    const std::int32_t huge = 2000000000;
    std::memcpy(bytes.data() + 4 * 3, &huge, 4);
    karven_test::write_file((dir / "bad.bin").string(), bytes);
    atm_table_reset_for_tests();
    point_table_at((dir / "bad.bin").string());
    messages();
    atm_atmosp_i(280.0f, 1000.0f, 0.0f);
    EXPECT_EQ(atm_data.atm_mode, -1);
    EXPECT_TRUE(said("E-ATM,  Invalid table: axis lengths 5 10 2000000000 7 10 do not fit the file"));
}

TEST_F(Table, TheTableVariablesFollowEveryNewTable) {
    bool error = false;
    atm_zibvariables(error);
    make("one", 1, 100.0f, 100.0f, error);
    ASSERT_FALSE(error);
    make("two", 3, 100.0f, 120.0f, error);
    ASSERT_FALSE(error);
    std::int32_t n = 0;
    zib_get_inte("ATM%TABLE%NFREQUENCY", n, error);
    EXPECT_EQ(n, 3);
    float f = 0;
    zib_get_real("ATM%TABLE%FREQUENCY[3]", f, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(f, 120.0f);
}

TEST_F(Table, Version2009TablesHoldNoPaths) {
    use("2009");
    bool error = false;
    make("t2009", 1, 230.0f, 230.0f, error, 2.5f);
    ASSERT_FALSE(error);
    EXPECT_TRUE(said("E-ATM_2009_PATH,  Not yet implemented"));
    for (float p : atm_data.tab_path) ASSERT_EQ(p, 0.0f);
    EXPECT_NEAR(atm_data.tab_p[0], 985.0f * std::pow(2.0f, -2.5f / 5.5f), 1e-3f);
    EXPECT_GT(atm_data.tab_temis[0], 0.0f);
}
