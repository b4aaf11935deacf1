// The kernel's state and conversions, loading and the languages, the
// programmatic interface, pens and the library's variables.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "interpreter/core/history.h"
#include "interpreter/core/languages.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "plotting/kernel/arrays.h"
#include "plotting/kernel/pens.h"
#include "plotting/maps/maps.h"
#include "plotting_fixture.h"
#include "test_support.h"

namespace {

TEST_F(PlottingTest, LoadRegistersTheLanguagesAndSetsTheDefaults) {
    const auto &D = zib_dictionaries;
    for (const char *name : {"KURVO1", "KURVO2", "KURVO3"}) EXPECT_GT(zib_language_number(name), 0) << name;
    EXPECT_EQ(kurvo1_vocabulary().size(), 75u);
    EXPECT_EQ(kurvo2_vocabulary().size(), 79u);
    EXPECT_EQ(kurvo3_vocabulary().size(), 11u);
    EXPECT_EQ(D.languages[std::size_t(zib_language_number("KURVO1"))].help_file, "ZUN_HELP_KURVO1");
    const auto &K = kurvo01;
    EXPECT_EQ(K.user_xmax, 1.0);
    EXPECT_EQ(K.x_scale, 24.0);
    EXPECT_EQ(K.y_scale, 17.0);
    EXPECT_EQ(K.blank_tolerance, -1.0);
    EXPECT_EQ(K.page_xmax, 30.0f);
    EXPECT_EQ(K.cursor_x, 15.0f);
    EXPECT_EQ(kurvo_kernel.cdef, 0.6f);
    EXPECT_EQ(kurvo_kernel.ndecimx, 1);
    EXPECT_TRUE(kurvo_kernel.axis_xsexag_brief);
    EXPECT_EQ(kurvo_pen.cpen, 0);
    EXPECT_EQ(kurvo_pen.ldashe[15], 3);
    EXPECT_EQ(kurvo_pen.lcolou[0], orbu_foreground);
    EXPECT_NE(kurvo_pen.lcolou[1], kurvo_pen.lcolou[2]);
    EXPECT_FALSE(gr_error());
}

TEST_F(PlottingTest, ConversionsBetweenUserAndPage) {
    const double ux[2] = {0, 1}, uy[2] = {0, 1};
    float px[2], py[2];
    us8_to_int(ux, uy, px, py, 2);
    EXPECT_EQ(px[0], 4.0f);
    EXPECT_EQ(py[0], 2.5f);
    EXPECT_EQ(px[1], 28.0f);
    EXPECT_EQ(py[1], 19.5f);
    const float bx = 16, by = 11;
    double x = 0, y = 0;
    gr8_phys_user(&bx, &by, &x, &y, 1);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    // Logarithmic X from 1 to 100: 10 in the middle, 0 and -5 on the edge where the axis starts.
    kurvo_kernel.axis_xlog = true;
    setlim(1, 100, 0, 1);
    const double lx[3] = {10, 0, -5}, ly[3] = {0, 0, 0};
    float lpx[3], lpy[3];
    us8_to_int(lx, ly, lpx, lpy, 3);
    EXPECT_NEAR(lpx[0], 16.0f, 1e-5);
    EXPECT_EQ(lpx[1], 4.0f);
    EXPECT_EQ(lpx[2], 4.0f);
    setlim(100, 1, 0, 1);  // reversed: the axis starts on the right
    us8_to_int(lx, ly, lpx, lpy, 3);
    EXPECT_EQ(lpx[1], 28.0f);
    // A non-positive limit on a log axis falls back to linear.
    setlim(0, 10, 0, 1);
    EXPECT_TRUE(said("W-SETLIM,  Invalid X LOG axis, ignored"));
    EXPECT_FALSE(kurvo_kernel.axis_xlog);
    EXPECT_DOUBLE_EQ(kurvo01.x_scale, 2.4);
    setphysical(200, 100);
    EXPECT_EQ(kurvo01.page_xmax, 160.0f);
    EXPECT_EQ(kurvo01.page_ymax, 100.0f);
}

TEST_F(PlottingTest, DirectoriesKeepTheirOwnLimits) {
    setlim(0, 10, 0, 5);
    ASSERT_TRUE(run("ORBUL\\CREATE DIRECTORY <KURVO<A"));
    setlim(-1, 1, -1, 1);
    ASSERT_TRUE(run("ORBUL\\CHANGE DIRECTORY <KURVO<A"));
    EXPECT_EQ(kurvo01.user_xmax, 10.0);  // restored from the directory's copy
    EXPECT_EQ(kurvo_kernel.gxp, kurvo_no_point);
    EXPECT_TRUE(kurvo_pen.penupd);
}

TEST_F(PlottingTest, ExecutionFromCode) {
    gr_exec1("TICKSPACE 1 2 3 4");
    EXPECT_FALSE(gr_error());
    gr_exec1("TICKSPACE 1 2");
    EXPECT_TRUE(said("E-TICKSPACE,  4 arguments required"));
    EXPECT_EQ(kurvo_error.message, "F-KURVO,  Error executing line");
    EXPECT_TRUE(gr_error());
    EXPECT_FALSE(gr_error());
    gr_exec("IMAGE");
    EXPECT_EQ(kurvo_error.message, "F-KURVO,  Unexpected language KURVO3");
    EXPECT_TRUE(gr_error());
    gr_exec1("NOSUCH");
    EXPECT_EQ(kurvo_error.message, "F-KURVO,  Error interpreting line");
    EXPECT_TRUE(gr_error());
    // A run routine given a command outside its table.
    bool error = false;
    run_kurvo1("KURVO1\\FOO", "FOO", error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("W-KURVO1,  No code to execute for FOO"));
}

TEST_F(PlottingTest, TheSelectorOfGrExecLooksInItsLanguagesOnly) {
    // A language of the program with a PLOT of its own, registered first.
    static bool program_plot = false;
    zib_begin("OLVU", "", 1, {" PLOT"}, "1", [](const std::string &, std::string_view, bool &) { program_plot = true; },
              [] { return false; });
    gr_exec("PLOT");
    gr_error();
    EXPECT_FALSE(program_plot);
    EXPECT_TRUE(said("E-PLOT,  not available in this build"));  // KURVO2\PLOT ran
}

TEST_F(PlottingTest, AnUnreadErrorEndsTheProgram) {
    gr_exec1("TICKSPACE 1");
    EXPECT_EXIT(gr_exec1("TICKSPACE 0 0 0 0"), ::testing::ExitedWithCode(1), "");
}

TEST_F(PlottingTest, SegmentCommandsDrawIntoTheirSegment) {
    bool error = false;
    run_kurvo1("KURVO1\\AXIS", "AXIS", error);
    EXPECT_TRUE(error);
    ASSERT_NE(orbu_buffers.cw_directory->last_leaf, nullptr);
    EXPECT_EQ(orbu_buffers.cw_directory->last_leaf->name, "AXIS:1");
    EXPECT_EQ(orbu_buffers.co_segment, nullptr);
}

TEST_F(PlottingTest, GiveAndGetTheColumns) {
    std::vector<double> a(10), b(10);
    for (int i = 0; i < 10; ++i) a[std::size_t(i)] = i, b[std::size_t(i)] = 10 * i;
    gr8_give("X", 10, a.data());
    EXPECT_TRUE(said("I-KURVO,  Re-allocating XYZ buffers to 8192 > 10"));
    gr8_give("Y", 10, b.data());
    EXPECT_EQ(kurvo_xyz.nxy, 10);
    zib_vardesc d;
    bool found = false;
    zib_descriptor("Y", d, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(d.dims[0], 10);
    zib_descriptor("Z", d, found = false);
    EXPECT_FALSE(found);  // Z not given
    std::vector<double> z(10, 7.0);
    std::int64_t n = 10;
    gr8_get("Z", n, z.data());
    EXPECT_EQ(z, std::vector<double>(10, 0.0));
    gr8_give("Z", 10, b.data());
    zib_descriptor("Z", d, found = false);
    EXPECT_TRUE(found);
    // More points: X, Y and Z again with 20 elements; the other columns keep their storage.
    std::vector<float> f(20, 2.5f);
    gr4_give("X", 20, f.data());
    zib_descriptor("Z", d, found = false);
    ASSERT_TRUE(found);
    EXPECT_EQ(d.dims[0], 20);
    n = 5;
    gr8_get("X", n, a.data());
    EXPECT_TRUE(said("E-GR8_GET,  Too many values in X, Y or Z array"));
    EXPECT_TRUE(gr_error());
    gr8_give("W", 3, a.data());
    EXPECT_TRUE(said("W-GR8_GIVE,  Unknown array W"));
    EXPECT_FALSE(gr_error());
    // Growth past the capacity: the other columns read as zeros, not old storage.
    std::vector<double> big(9000, 1.0), back(9000, -1.0);
    gr8_give("X", 9000, big.data());
    EXPECT_TRUE(said("I-KURVO,  Re-allocating XYZ buffers to 16384 > 9000"));
    n = 9000;
    gr8_get("Y", n, back.data());
    EXPECT_EQ(n, 9000);
    EXPECT_EQ(back, std::vector<double>(9000, 0.0));
    EXPECT_FALSE(gr_error());
}

TEST_F(PlottingTest, AUsersXBlocksTheBinding) {
    ASSERT_TRUE(run("ZIB\\DEFINE REAL X[3]"));
    const double a[3] = {1, 2, 3};
    gr8_give("X", 3, a);
    EXPECT_TRUE(said("E-COLUMN,  Variable X not defined by Kurvo"));
    EXPECT_TRUE(gr_error());
}

TEST_F(PlottingTest, TheRegularGrid) {
    const kurvo_conversion conv{1, 0, 1, 1, 0, 1};
    std::vector<double> map(30 * 20);
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 30; ++i) map[std::size_t(j * 30 + i)] = 100 * j + i;
    gr8_tgive(0, 5, conv, map.data());
    EXPECT_TRUE(said("E-GR8_TGIVE,  Dimension error NX      0 NY      5"));
    EXPECT_TRUE(gr_error());
    gr8_tgivesub(30, 20, conv, map.data(), 20, 11, 2, 3);
    EXPECT_FALSE(gr_error());
    EXPECT_EQ(kurvo_rg.nx, 10);
    EXPECT_EQ(kurvo_rg.ny, 2);
    EXPECT_EQ(kurvo_rg.data[0], 110.0f);  // column 11, row 2
    EXPECT_EQ(kurvo_rg.conv[0], -9.0);
    EXPECT_EQ(kurvo_rg.conv[3], 0.0);
    EXPECT_TRUE(zib_varexist("RG") && zib_varexist("NXRG"));
    gr8_tgivesub(30, 20, conv, map.data(), 0, 5, 1, 2);
    EXPECT_TRUE(said("E-RGDATA,  Map subset does not lie in the map"));
    EXPECT_TRUE(gr_error());
    std::vector<float> view(4, 3.0f);
    gr4_rgive(2, 2, conv, view.data());
    EXPECT_EQ(kurvo_rg.data, view.data());
    gr4_tgive(1, 1, conv, nullptr);
    EXPECT_TRUE(said("W-GR4_TGIVE,  Regular grid array unloaded"));
    EXPECT_FALSE(zib_varexist("NXRG"));
    EXPECT_FALSE(gr_error());
}

TEST_F(PlottingTest, CoordinateSystemsAndWindowExtrema) {
    bool error = false;
    gr8_system(4, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-GR8_SYSTEM,  Coordinate system is not supported"));
    EXPECT_EQ(kurvo_wcs.i_system, 1);
    error = false;
    gr8_system(2, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(kurvo_wcs.i_equinox, 2000.0f);
    setsys(4);
    EXPECT_EQ(kurvo_wcs.i_system, 1);
    const float a[6] = {5, NAN, -2, 9, 0, 7};  // 3 by 2
    float lo = 0, hi = 0;
    gr4_sub_extrema(a, 3, 2, 0, 0, lo, hi, 2, 3, 1, 2);  // blanks 0 and skips NaN
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, 7.0f);
}

TEST_F(PlottingTest, PencilAndPens) {
    ASSERT_TRUE(run("KURVO1\\PENCIL 3 /COLOUR RED /DASHED 2 /WEIGHT 0.5mm"));
    EXPECT_EQ(kurvo_pen.cpen, 3);
    EXPECT_EQ(kurvo_pen.ldashe[3], 2);
    EXPECT_NEAR(kurvo_pen.lweigh[3], 0.05f, 1e-6);
    EXPECT_EQ(kurvo_pen.lcolou[3], kurvo_pen.lcolou[1]);
    EXPECT_FALSE(run("KURVO1\\PENCIL 16"));
    EXPECT_TRUE(said("E-PEN,  Pen number out of range 0:15"));
    EXPECT_TRUE(said("E-PEN,  Default pen not changed"));
    EXPECT_FALSE(run("KURVO1\\PENCIL 2 /DASHED 9"));
    EXPECT_TRUE(said("E-PEN,  Dashed pattern out of range 1:8"));
    EXPECT_EQ(kurvo_pen.cpen, 3);
    ASSERT_TRUE(run("KURVO1\\PENCIL /DEFAULT /COLOUR RED"));
    EXPECT_EQ(kurvo_pen.cpen, 0);
    EXPECT_EQ(kurvo_pen.lcolou[3], kurvo_pen.defcolid[3]);
    EXPECT_EQ(kurvo_pen.ccolou, kurvo_pen.defcolid[0]);  // /COLOUR ignored
    ASSERT_TRUE(run("KURVO1\\PENCIL 3 /DEFAULT /COLOUR RED"));
    EXPECT_EQ(kurvo_pen.lcolou[3], kurvo_pen.defcolid[1]);
    // Accessors.
    setdas(0);
    EXPECT_EQ(kurvo_pen.cdashe, 1);
    setdas(12);
    EXPECT_EQ(kurvo_pen.cdashe, 8);
    kurvo_pen.penupd = false;
    setcol(kurvo_pen.ccolou);
    EXPECT_FALSE(kurvo_pen.penupd);
    setsty(4);
    EXPECT_EQ(kurvo_kernel.istyle, 4);
    gr_set_marker(20000, 4, 0.2f);
    EXPECT_EQ(kurvo_kernel.istyle, 3);
    EXPECT_EQ(kurvo_kernel.nsides, 10000);
    // gr_spen: a pen above 15 only asks.
    EXPECT_EQ(gr_spen(20), 3);
    EXPECT_EQ(gr_spen(-1), 3);
    EXPECT_EQ(gr_spen(5), 3);
    EXPECT_EQ(kurvo_pen.cpen, 5);
    bool error = false;
    gr_pen_args both;
    both.icolour = 1;
    both.colour = "RED";
    gr_pen(both, error);
    EXPECT_TRUE(said("E-PEN,  Exclusive arguments 'icolour' and 'colour'"));
}

TEST_F(PlottingTest, VariablesAndValues) {
    EXPECT_FALSE(run("LET USER_XMIN 3"));
    ASSERT_TRUE(run("LET MARKER_SIZE 0.5"));
    EXPECT_EQ(kurvo_kernel.csymb, 0.5f);
    ASSERT_TRUE(run("LET BLANKING[2] 0"));
    EXPECT_EQ(kurvo01.blank_tolerance, 0.0);
    EXPECT_TRUE(zib_varexist("SET%KURVO"));
    EXPECT_FALSE(run("KURVO1\\VALUES A"));
    EXPECT_TRUE(said("E-VALUES,  0, 2, or 3 arguments required"));
    // Without Z data, VALUES fails on the column buffers' Z and writes nothing.
    const double a[2] = {0.5, 0.6};
    gr8_give("X", 2, a);
    gr8_give("Y", 2, a);
    EXPECT_FALSE(run("KURVO1\\VALUES"));
    EXPECT_TRUE(said("E-VALUES,  Unknown variable Z"));
}

TEST_F(PlottingTest, ArrayArgumentsOfDifferentSizes) {
    ASSERT_TRUE(run("ZIB\\DEFINE DOUBLE A[10] B[12]"));
    ASSERT_TRUE(run("ZIB\\DEFINE INTEGER I[4] J[4]"));
    ASSERT_TRUE(run("ZIB\\DEFINE REAL R[3] S[3]"));
    // get_incarnation reads the current command's arguments: parse one.
    bool error = false;
    std::string line = "KURVO1\\CONNECT A B", command;
    int length = static_cast<int>(line.size());
    zib_analyse(command, line, length, error);
    ASSERT_FALSE(error);
    int type = 0;
    std::int64_t n = 0;
    zib_vardesc x, y;
    get_incarnation("CONNECT", line, type, n, x, y, error);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(type, zib_type_dble);
    EXPECT_TRUE(said("W-CONNECT,  Arrays have different sizes"));
    for (const auto &[text, wanted] : {std::pair{"KURVO1\\CONNECT I J", zib_type_dble},
                                        std::pair{"KURVO1\\CONNECT R S", zib_type_real}}) {
        line = text;
        length = static_cast<int>(line.size());
        zib_analyse(command, line, length, error);
        type = 0;
        get_incarnation("CONNECT", line, type, n, x, y, error);
        EXPECT_EQ(type, wanted) << text;
        zib_volatile(x);
        zib_volatile(y);
    }
    // The buffers hold 25 points; a variable of 10 elements limits the count.
    std::vector<double> v(25, 1.0);
    gr8_give("X", 25, v.data());
    std::int64_t count = 0;
    zib_vardesc z;
    get_kurvo_inca("VALUES", "X", zib_type_dble, count, z, error);
    EXPECT_EQ(count, 25);
    get_kurvo_inca("VALUES", "A", zib_type_dble, count, z, error);
    EXPECT_EQ(count, 10);
    EXPECT_FALSE(error);
}

TEST_F(PlottingTest, SetDefaultResetsTheWholeKernel) {
    kurvo_kernel.cdef = 2;
    kurvo_kernel.sangle = 30;
    kurvo01.box_xmin = 1;
    kurvo01.blank_tolerance = 3;
    kurvo_wcs.i_system = 3;
    ASSERT_TRUE(run("KURVO1\\SET /DEFAULT"));
    EXPECT_EQ(kurvo_kernel.cdef, 0.6f);
    EXPECT_EQ(kurvo_kernel.sangle, 30.0);  // not reset
    EXPECT_EQ(kurvo01.box_xmin, 4.0f);
    EXPECT_EQ(kurvo01.blank_tolerance, -1.0);
    EXPECT_EQ(kurvo_wcs.i_system, 1);
    EXPECT_FALSE(run("KURVO1\\SET"));
    EXPECT_TRUE(said("E-SET,  Missing argument"));
}

// Every line executed from code must have its error read before the next one.
TEST(PlottingSources, EveryGrExecIsFollowedByGrError) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(KARVEN_TEST_FIXTURES_DIR).parent_path().parent_path();
    // A call: gr_exec, gr_exec1, gr_exec2 or gr_execl, then "(".
    auto call = [](const std::string &l) {
        for (std::size_t p = l.find("gr_exec"); p != std::string::npos; p = l.find("gr_exec", p + 1)) {
            if (p > 0 && (std::isalnum(static_cast<unsigned char>(l[p - 1])) || l[p - 1] == '_')) continue;
            std::size_t q = p + 7;
            if (q < l.size() && (l[q] == '1' || l[q] == '2' || l[q] == 'l')) ++q;
            while (q < l.size() && l[q] == ' ') ++q;
            if (q < l.size() && l[q] == '(') return true;
        }
        return false;
    };
    std::vector<std::string> missing;
    for (const char *dir : {"karven", "plotting", "astronomy", "graphics"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto &entry : fs::recursive_directory_iterator(root / dir)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::vector<std::string> lines;
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (!call(lines[i]) || lines[i].find("void gr_exec") != std::string::npos) continue;
                // The call's statement may run over lines; gr_error comes in the next statement.
                std::size_t j = i;
                while (j < lines.size() && lines[j].find(';') == std::string::npos) ++j;
                std::string next;
                for (std::size_t k = j + 1; k < lines.size() && k <= j + 2; ++k) next += lines[k];
                if (lines[j].find("gr_error") == std::string::npos && next.find("gr_error") == std::string::npos)
                    missing.push_back(entry.path().string() + ":" + std::to_string(i + 1));
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace
