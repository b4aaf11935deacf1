#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageio/header/uv_codes.h"

namespace {

TEST(UvCodes, ColumnNames) {
    EXPECT_EQ(uv_column_name(9), "DOPPLER     ");
    EXPECT_EQ(uv_column_name(28), "SOURCE_ID   ");
    EXPECT_EQ(uv_column_name(0), "Unknown     ");
    EXPECT_EQ(uv_column_name(29), "Unknown     ");
    std::vector<std::string> ten(10), many(30, "x");
    uv_column_names(ten);
    EXPECT_EQ(ten[9], "L_PHASE_OFF ");
    uv_column_names(many);
    EXPECT_EQ(many[27], "SOURCE_ID   ");
    EXPECT_EQ(many[28], "x");
}

TEST(UvCodes, StokesAndPolarisation) {
    struct Case {
        const char *name;
        int code;
    } ok[] = {{"RR", -1}, {"I", 1}, {"VH", -16}, {"NONE", 0}, {"V", 4}, {"XX", -5}};
    for (const auto &c : ok) {
        int code = 0;
        bool error = false;
        qdf_stokes_code(c.name, code, error);
        EXPECT_FALSE(error) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(qdf_stokes_name(c.code).substr(0, std::string(c.name).size()), c.name);
    }
    int code = 0;
    bool error = false;
    qdf_stokes_code("rr", code, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(code, -1000);
    EXPECT_EQ(qdf_stokes_name(-17), "UNKN");
    EXPECT_EQ(qdf_stokes_name(1), "I   ");
    EXPECT_EQ(qdf_polar_name(5), 'R');
    EXPECT_EQ(qdf_polar_name(9), '?');
    error = false;
    qdf_polar_code('S', code, error);
    EXPECT_EQ(code, 8);
    qdf_polar_code('Z', code, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(code, -1000);
}

} // namespace
