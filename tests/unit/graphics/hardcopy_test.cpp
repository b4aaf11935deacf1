// HARDCOPY: file names, device types and keywords, overwriting, PDF
// conversion and printing, with the recording driver in place of the file
// drivers and small scripts in place of the converters and the printer.
#include "graphics_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "system/logname.h"

namespace {

namespace fs = std::filesystem;

class HardcopyTest : public GraphicsTest {
protected:
    karven_test::TempDir dir_, bin_;
    fs::path saved_cwd_;
    std::string saved_path_;

    void SetUp() override {
        GraphicsTest::SetUp();
        for (int p : {gt_protocol_postscript, gt_protocol_svg, gt_protocol_png}) gt_recording().install(p);
        saved_cwd_ = fs::current_path();
        fs::current_path(dir_.path());
        saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin_.str() + ":" + saved_path_).c_str(), 1);
        segment("BOX", {1, 1, 10, 10});
    }
    void TearDown() override {
        fs::current_path(saved_cwd_);
        setenv("PATH", saved_path_.c_str(), 1);
        zib_logname_reset_for_tests();  // logical names set by a test go with it
        GraphicsTest::TearDown();
    }
    // A program on PATH: a shell script that logs its arguments to <name>.args.
    void program(const std::string &name, const std::string &body) {
        const fs::path p = bin_ / name;
        karven_test::write_file(p, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " +
                                       (bin_ / (name + ".args")).string() + "\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
    }
    std::string arguments_of(const std::string &name) { return karven_test::read_file(bin_ / (name + ".args")); }
    static bool exists(const std::string &f) { return fs::exists(f); }
};

TEST_F(HardcopyTest, DefaultNameTypeAndDrawing) {
    ASSERT_TRUE(run("ORBUL\\HARDCOPY"));
    EXPECT_TRUE(exists("kurvoplot.ps"));  // kept
    EXPECT_TRUE(said("I-HARDCOPY,  kurvoplot.ps created"));
    const gt_output &o = gt_recording().opened;
    EXPECT_EQ(o.autorotate, -1);
    EXPECT_EQ(o.autoscale, -1);
    EXPECT_TRUE(o.colour);
    EXPECT_EQ(o.px2, 850);  // 30 cm in points
    EXPECT_EQ(o.py1, 595);
    EXPECT_EQ(gt_recording().matching("move"), (std::vector<std::string>{"move 1.000 1.000"}));
    EXPECT_EQ(gt_recording().calls.back(), "close");
}

TEST_F(HardcopyTest, TypesKeywordsAndExtensions) {
    ASSERT_TRUE(run("ORBUL\\HARDCOPY plot.ps /DEVICE PNG"));
    EXPECT_TRUE(said("W-HARDCOPY,  File extension '.ps' does not match its type PNG"));
    EXPECT_EQ(gt_recording().opened.px2, 800);  // the device's default raster
    ASSERT_TRUE(run("ORBUL\\HARDCOPY grey /DEVICE PS GR FA"));
    EXPECT_FALSE(gt_recording().opened.colour);
    EXPECT_TRUE(gt_recording().opened.fast);
    EXPECT_TRUE(exists("grey.ps"));
    EXPECT_FALSE(run("ORBUL\\HARDCOPY x /DEVICE PS XYZ"));
    EXPECT_TRUE(said("E-HARDCOPY,  PS attribute 'XYZ' not recognized"));
    ASSERT_TRUE(run("ORBUL\\HARDCOPY enc /DEVICE EPS"));
    EXPECT_TRUE(gt_recording().opened.encapsulated);
    EXPECT_EQ(gt_recording().opened.autoscale, 0);
    ASSERT_TRUE(run("ORBUL\\HARDCOPY t /DEVICE PN TRANSPARENT BLACK"));
    EXPECT_TRUE(exists("t.png"));
    EXPECT_TRUE(gt_recording().opened.transparent);
    EXPECT_EQ(gt_recording().opened.background, 0);
    EXPECT_FALSE(run("ORBUL\\HARDCOPY t2 /DEVICE SVG FAST"));
    EXPECT_TRUE(said("E-HARDCOPY,  SVG attribute 'FAST' not recognized"));
    EXPECT_FALSE(run("ORBUL\\HARDCOPY t3 /DEVICE IMAGE"));
    EXPECT_TRUE(said("E-HARDCOPY,  Unsupported hardcopy device"));
}

TEST_F(HardcopyTest, AnExistingFileIsReplacedOnlyWhenAsked) {
    karven_test::write_file(dir_ / "plot.ps", "old\n");
    EXPECT_FALSE(run("ORBUL\\HARDCOPY plot"));
    EXPECT_TRUE(said("E-HARDCOPY,  File plot.ps already exists"));
    EXPECT_EQ(karven_test::read_file(dir_ / "plot.ps"), "old\n");
    EXPECT_TRUE(run("ORBUL\\HARDCOPY plot /OVERWRITE"));
    EXPECT_EQ(karven_test::read_file(dir_ / "plot.ps"), "recorded hardcopy\n");
    karven_test::write_file(dir_ / "plot.ps", "old\n");
    orbu_graphic.nofail = true;
    EXPECT_TRUE(run("ORBUL\\HARDCOPY plot"));
    EXPECT_EQ(karven_test::read_file(dir_ / "plot.ps"), "recorded hardcopy\n");
}

TEST_F(HardcopyTest, GeometryExactAndDirectory) {
    EXPECT_FALSE(run("ORBUL\\HARDCOPY g /DEVICE PS /GEOMETRY 800 600"));
    EXPECT_TRUE(said("E-HARDCOPY,  Option /GEOMETRY is not supported for device PS"));
    ASSERT_TRUE(run("ORBUL\\HARDCOPY g /DEVICE PNG /GEOMETRY 800 600"));
    const gt_output &o = gt_recording().opened;
    EXPECT_EQ((std::array<int, 4>{o.px1, o.px2, o.py1, o.py2}), (std::array<int, 4>{1, 800, 1, 600}));
    ASSERT_TRUE(run("ORBUL\\HARDCOPY g /DEVICE SVG /GEOMETRY 400 300"));
    EXPECT_EQ((std::array<int, 4>{o.px1, o.px2, o.py1, o.py2}), (std::array<int, 4>{0, 399, 299, 0}));
    zib_setlog("PNG_GEOMETRY", "320 200");
    ASSERT_TRUE(run("ORBUL\\HARDCOPY l /DEVICE PNG"));
    EXPECT_EQ(o.px2, 320);
    EXPECT_EQ(o.py2, 200);
    EXPECT_FALSE(run("ORBUL\\HARDCOPY e /EXACT /FITPAGE"));
    EXPECT_TRUE(said("E-HARDCOPY,  Options /EXACT and /FITPAGE are exclusive"));
    orbu_graphic.fitpage = true;
    EXPECT_FALSE(run("ORBUL\\HARDCOPY e /EXACT"));
    orbu_graphic.fitpage = false;
    ASSERT_TRUE(run("ORBUL\\HARDCOPY e /EXACT /DEVICE EPS"));
    EXPECT_TRUE(gt_recording().opened.exact);
    EXPECT_FALSE(run("ORBUL\\HARDCOPY d /DIRECTORY NONE"));
    EXPECT_TRUE(said("E-HARDCOPY,  No such directory NONE"));
    EXPECT_FALSE(run("ORBUL\\HARDCOPY d /DIRECTORY BOX:1"));
    EXPECT_TRUE(said("E-HARDCOPY,  Input segment is not a directory"));
}

TEST_F(HardcopyTest, StandardOutputAndOpenFailures) {
    orbu_graphic.to_stdout = true;
    ASSERT_TRUE(run("ORBUL\\HARDCOPY"));
    EXPECT_FALSE(gt_recording().opened.to_file);
    EXPECT_FALSE(said("created"));
    EXPECT_FALSE(exists("kurvoplot.ps"));
    orbu_graphic.to_stdout = false;
    gt_recording().fail_open = true;
    EXPECT_FALSE(run("ORBUL\\HARDCOPY f"));
    EXPECT_TRUE(said("E-HARDCOPY,  Postscript open error"));
    gt_driver_install(gt_protocol_png, nullptr);
    EXPECT_FALSE(run("ORBUL\\HARDCOPY f /DEVICE PNG"));
    EXPECT_TRUE(said("E-PNG_OPEN,  not available in this build"));
    EXPECT_TRUE(said("E-HARDCOPY,  PNG open error"));
}

TEST_F(HardcopyTest, PdfIsConvertedFromAScratchPostScriptFile) {
    program("ps2pdf", "cp \"$1\" \"$2\"");
    ASSERT_TRUE(run("ORBUL\\HARDCOPY doc /DEVICE PDF"));
    EXPECT_TRUE(exists("doc.pdf"));
    EXPECT_TRUE(said("I-HARDCOPY,  doc.pdf created"));
    // The PostScript went to a fresh file of the scratch directory, removed afterwards.
    const std::string scratch = gt_recording().opened.file;
    EXPECT_NE(scratch.find("/.karven/tmp/tmp"), std::string::npos);
    EXPECT_TRUE(scratch.ends_with(".ps"));
    EXPECT_FALSE(exists(scratch));
    EXPECT_EQ(arguments_of("ps2pdf"), scratch + "\ndoc.pdf\n");

    program("epstopdf", "out=${2#--outfile=}; cp \"$1\" \"$out\"");
    ASSERT_TRUE(run("ORBUL\\HARDCOPY fig /DEVICE EPDF"));
    EXPECT_TRUE(exists("fig.pdf"));
    EXPECT_TRUE(arguments_of("epstopdf").ends_with("\n--outfile=fig.pdf\n"));
}

TEST_F(HardcopyTest, ConversionFailuresKeepTheScratchFile) {
    program("ps2pdf", "exit 3");
    EXPECT_FALSE(run("ORBUL\\HARDCOPY doc /DEVICE PDF"));
    const std::string scratch = gt_recording().opened.file;
    EXPECT_TRUE(said("E-HARDCOPY,  Error converting " + scratch + " to PDF"));
    EXPECT_TRUE(said("E-HARDCOPY,  Command was: " + (bin_ / "ps2pdf").string() + " " + scratch + " doc.pdf"));
    EXPECT_TRUE(exists(scratch));
    fs::remove(scratch);
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(run("ORBUL\\HARDCOPY doc /DEVICE EPDF"));
    EXPECT_TRUE(said("E-HARDCOPY,  epstopdf not found in your $PATH"));
}

TEST_F(HardcopyTest, PrintingPassesPrinterAndFileAsArguments) {
    program("lpr", "exit 0");
    ASSERT_TRUE(run("ORBUL\\HARDCOPY /PRINT office-2"));
    EXPECT_EQ(arguments_of("lpr"), "-Poffice-2\nkurvoplot.ps\n");
    EXPECT_TRUE(said("I-HARDCOPY,  Printing kurvoplot.ps on office-2"));
    EXPECT_TRUE(said("I-HARDCOPY,  Removing kurvoplot.ps"));
    EXPECT_FALSE(exists("kurvoplot.ps"));
    // A named file is kept; the printer comes from ZUN_PRINTER, in lower case.
    zib_setlog("ZUN_PRINTER", "HALL");
    ASSERT_TRUE(run("ORBUL\\HARDCOPY mine /PRINT"));
    EXPECT_EQ(arguments_of("lpr"), "-Phall\nmine.ps\n");
    EXPECT_TRUE(exists("mine.ps"));
    // The command of ZUN_LPR is split into words; the printer joins the last.
    zib_setlog("ZUN_LPR", "lpr -o fit -P");
    ASSERT_TRUE(run("ORBUL\\HARDCOPY mine /PRINT q1 /OVERWRITE"));
    EXPECT_EQ(arguments_of("lpr"), "-o\nfit\n-Pq1\nmine.ps\n");
}

TEST_F(HardcopyTest, PrintingRefusalsAndFailures) {
    program("lpr", "touch " + (bin_ / "ran").string());
    EXPECT_FALSE(run("ORBUL\\HARDCOPY /PRINT \"x;touch y\""));
    EXPECT_TRUE(said("E-HARDCOPY,  Invalid printer name x;touch y"));
    EXPECT_FALSE(exists((bin_ / "ran").string()));
    EXPECT_FALSE(exists("kurvoplot.ps"));  // not named: removed
    EXPECT_FALSE(run("ORBUL\\HARDCOPY /PRINT"));
    EXPECT_TRUE(said("E-HARDCOPY,  ZUN_PRINTER is not defined"));
    program("lpr", "exit 1");
    EXPECT_FALSE(run("ORBUL\\HARDCOPY /PRINT p"));
    EXPECT_TRUE(said("E-HARDCOPY,  Error printing kurvoplot.ps"));
    EXPECT_TRUE(exists("kurvoplot.ps"));  // kept after a failure
}

} // namespace
