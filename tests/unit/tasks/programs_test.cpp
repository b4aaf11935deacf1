// The task programs run as the task runner runs them: a parameter file on
// standard input, messages on standard output, the exit status back.
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "../imageio/fits_test_files.h"
#include "imageio/header/image_ops.h"
#include "imageio/header/vorlan_header.h"

namespace {

namespace fs = std::filesystem;
using karven_test::TempDir;

struct TaskRun {
    int status = -1;
    std::string out;
};

// The build tree: KARVEN_BUILD_DIR, else the one this test program is in
// (<build>/tests/tasks_tests).
fs::path program(const std::string &name) {
    fs::path build;
    if (const char *b = std::getenv("KARVEN_BUILD_DIR")) build = b;
    else build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    return build / "libexec" / "karven" / name;
}

// Runs the program in dir with the parameter text on standard input, as
// started by no interpreter, or by the one whose process id is given.
// A shell command may come first (a resource limit, say).
TaskRun run(const TempDir &dir, const std::string &name, const std::string &params, long interpreter = 0,
            const std::string &before = {}) {
    karven_test::write_file(dir / "task.par", params);
    std::string env = interpreter > 0 ? "env ZUN_TASK_PARENT=" + std::to_string(interpreter)
                                      : std::string("env -u ZUN_TASK_PARENT");
    std::string cmd = before + "cd '" + dir.str() + "' && " + env + " '" + program(name).string() +
                      "' < task.par > task.out 2>&1";
    TaskRun r;
    // Not system(3): it would ignore the interrupt that a failing task sends.
    pid_t child = 0;
    const char *argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0)
        return r;
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = karven_test::read_file(dir / "task.out");
    return r;
}

TEST(TaskPrograms, PrimesReadsNothingPrintsNothingAndSucceeds) {
    TempDir dir;
    TaskRun r = run(dir, "primes", "ANYTHING$\nnot read\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST(TaskPrograms, PrimesWithoutMemoryFails) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    TempDir dir;
    TaskRun r = run(dir, "primes", "", 0, "ulimit -v 8000; ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Failed to allocate the list array\nF-SYSTEM,  Exit code           44 from call to SYSEXI\n");
}

// Writes a REAL*4 image of the given dimensions and values.
void make_image(const fs::path &file, std::array<std::int64_t, 4> dims, const std::vector<float> &values,
                float bval = 0.0f, float eval = -1.0f, std::string_view axis1 = {}) {
    vorlan_header h;
    vorlan_null(h);
    h.file = file.string();
    h.vrl.ndim = 4;
    for (int k = 0; k < 4; ++k) h.vrl.dim[k] = dims[k];
    for (int k = 4; k < 7; ++k) h.vrl.dim[k] = 1;
    h.vrl.blank = {bval, eval};
    h.vrl.ref(0) = 2.0;
    h.vrl.val(0) = 10.0;
    h.vrl.inc(0) = 0.5;
    h.vrl.ref(1) = 3.0;
    h.vrl.val(1) = -1.0;
    h.vrl.inc(1) = 2.0;
    if (!axis1.empty()) {
        h.code[0] = std::string(axis1);
        h.vrl.restfre = 100000.0;
    }
    bool error = false;
    qdf_create_image(h, error);
    ASSERT_FALSE(error);
    qdf_write_data(h, const_cast<float *>(values.data()), error);
    ASSERT_FALSE(error);
    qdf_close_image(h, error);
    ASSERT_FALSE(error);
}

// Header and all data of an image.
std::vector<float> read_image(const fs::path &file, vorlan_header &h) {
    vorlan_null(h);
    bool error = false;
    qdf_read_vorlan(h, file.string(), ".qdf", error, std::nullopt, false);
    EXPECT_FALSE(error);
    std::int64_t n = 1;
    for (int k = 0; k < 7; ++k) n *= std::max<std::int64_t>(1, h.vrl.dim[k]);
    std::vector<float> data(static_cast<std::size_t>(n));
    if (error) return data;
    qdf_read_data(h, data.data(), error);
    EXPECT_FALSE(error);
    qdf_close_image(h, error);
    return data;
}

std::string stakel_params(const std::string &in, const std::string &out, int niter, int e,
                          float guess = 0.0f, const std::string &p = "0.5") {
    return "P$\n" + p + "\nNITER$\n" + std::to_string(niter) + "\nEXPANSION$\n" + std::to_string(e) + "\nIN$\n" +
           in + "\nOUT$\n" + out + "\nGUESS$\n" + std::to_string(guess) + "\n";
}

TEST(TaskPrograms, StakelExpandsEveryPlaneAndItsAxes) {
    TempDir dir;
    // 2 x 2 pixels, 3 x 2 planes; one blank pixel in the last plane.
    std::vector<float> values(2 * 2 * 6);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = float(k);
    values[23] = -99.0f;
    make_image(dir / "in.qdf", {2, 2, 3, 2}, values, -99.0f, 0.5f);
    TaskRun r = run(dir, "Stakel", stakel_params("in", "out", 0, 2));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "I-STAKEL,  No iteration run: the starting image is written\n"
                     "S-STAKEL,  Successful completion\n");
    vorlan_header h;
    auto out = read_image(dir / "out.qdf", h);
    EXPECT_EQ(h.vrl.dim[0], 4);
    EXPECT_EQ(h.vrl.dim[1], 4);
    EXPECT_EQ(h.vrl.dim[2], 3);
    EXPECT_EQ(h.vrl.dim[3], 2);
    EXPECT_DOUBLE_EQ(h.vrl.inc(0), 0.25);
    EXPECT_DOUBLE_EQ(h.vrl.ref(0), 1.0);
    EXPECT_DOUBLE_EQ(h.vrl.val(0), 10.0 - 0.5);  // the input's first pixel
    EXPECT_DOUBLE_EQ(h.vrl.val(1), -1.0 - 4.0);
    EXPECT_FLOAT_EQ(h.vrl.blank[0], -99.0f);
    // NITER$ 0: E x E blocks of the input pixels, plane by plane
    for (int plane = 0; plane < 6; ++plane)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                int src = plane * 4 + (j / 2) * 2 + i / 2;
                float expect = values[src];
                if (src == 23) expect = (values[21] + values[22]) / 2; // patched from its neighbours
                EXPECT_FLOAT_EQ(out[plane * 16 + j * 4 + i], expect) << plane << " " << i << " " << j;
            }
}

TEST(TaskPrograms, StakelIterationsKeepTheData) {
    TempDir dir;
    std::vector<float> values(6 * 5);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = float(k % 7);
    make_image(dir / "in.qdf", {6, 5, 1, 1}, values);
    // A light smoothing weight: the fit stays near the data.
    TaskRun r = run(dir, "Stakel", stakel_params("in", "out", 50, 3, 0.0f, "0.01"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("I-STAKEL,  "), std::string::npos) << r.out;
    vorlan_header h;
    auto out = read_image(dir / "out.qdf", h);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[(j * 3) * 18 + i * 3], values[j * 6 + i], 1.0f);
    for (float v : out) EXPECT_TRUE(std::isfinite(v));
}

TEST(TaskPrograms, StakelRefusals) {
    TempDir dir;
    make_image(dir / "in.qdf", {2, 2, 1, 1}, {1, 2, 3, 4});
    struct Case {
        std::string params;
        std::string first_line;
    } cases[] = {
        {stakel_params("in", "out", 1, 6), " E-STAKEL,  Invalid expansion"},
        {stakel_params("in", "out", 1, 1), " E-STAKEL,  Invalid expansion"},
        {stakel_params("missing", "out", 1, 2), ""},
        {"P$\n0.5\nITER$\n", "F-VORLAN_OPEN,  Missing parameter NITER$"},
        {"P$\n0.5\nNITER$\n1.5\n", "E-VORLAN_INTE,  NITER$          "},
        {"P$\n", "E-VORLAN_REAL,  P$              End of file"},
    };
    for (const auto &c : cases) {
        TaskRun r = run(dir, "Stakel", c.params);
        EXPECT_EQ(r.status, 1) << c.params;
        EXPECT_NE(r.out.find(c.first_line), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Exit code           44 from call to SYSEXI"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir / "out.qdf"));
    }
    TaskRun r = run(dir, "Stakel", stakel_params("missing", "out", 1, 2));
    EXPECT_NE(r.out.find(" F-STAKEL,  Cannot read input file"), std::string::npos) << r.out;
}

// The iteration line tells how many steps ran and how far the last one
// moved a pixel: more steps, a smaller last change.
TEST(TaskPrograms, StakelReportsItsIterations) {
    TempDir dir;
    std::vector<float> values(8 * 8 * 2);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = float((k * 37) % 11);
    make_image(dir / "cube.qdf", {8, 8, 2, 1}, values);
    make_image(dir / "plane.qdf", {8, 8, 1, 1}, std::vector<float>(values.begin(), values.begin() + 64));
    const std::string lead = "I-STAKEL,  ";
    auto last_change = [](const std::string &out) {
        const auto at = out.find("in the last one ");
        return at == std::string::npos ? -1.0 : std::stod(out.substr(at + 16));
    };
    TaskRun few = run(dir, "Stakel", stakel_params("cube", "few", 2, 2));
    ASSERT_EQ(few.status, 0) << few.out;
    EXPECT_EQ(few.out.rfind(lead + "2 iterations per plane, largest pixel change in the last one ", 0), 0u) << few.out;
    TaskRun many = run(dir, "Stakel", stakel_params("cube", "many", 20, 2));
    ASSERT_EQ(many.status, 0) << many.out;
    EXPECT_EQ(many.out.rfind(lead + "20 iterations per plane, largest pixel change in the last one ", 0), 0u) << many.out;
    EXPECT_GT(last_change(few.out), 0.0);
    EXPECT_LT(last_change(many.out), last_change(few.out));
    TaskRun one = run(dir, "Stakel", stakel_params("plane", "one", 1, 2));
    EXPECT_EQ(one.out.rfind(lead + "1 iteration, largest pixel change in the last one ", 0), 0u) << one.out;
}

// A FITS input is converted into the scratch directory, never beside the
// FITS file, and the converted copy is gone when the task ends, also after
// an error.
TEST(TaskPrograms, StakelConvertsAFitsInputIntoTheScratchDirectory) {
    TempDir dir;
    std::string bytes;
    for (int k = 0; k < 16; ++k) {
        const float v = float(k);
        std::uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        for (int b = 3; b >= 0; --b) bytes += static_cast<char>((u >> (8 * b)) & 0xff);
    }
    karven_test::write_file(dir / "in.fits",
                            fits_test::header({"SIMPLE  =                    T", "BITPIX  =                  -32",
                                               "NAXIS   =                    2", "NAXIS1  =                    4",
                                               "NAXIS2  =                    4", "END"}) +
                                fits_test::data(bytes));
    const char *home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const fs::path scratch = fs::path(home) / ".karven" / "tmp";
    auto copies_left = [&] {
        int n = 0;
        std::error_code ec;
        for (const auto &e : fs::directory_iterator(scratch, ec))
            if (e.path().filename().string().rfind("in.fits.", 0) == 0) ++n;
        return n;
    };
    TaskRun r = run(dir, "Stakel", stakel_params("in.fits", "out", 0, 2));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("into the scratch file " + scratch.string()), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "in.fits.qdf"));
    EXPECT_EQ(copies_left(), 0);
    vorlan_header h;
    auto out = read_image(dir / "out.qdf", h);
    EXPECT_EQ(h.vrl.dim[0], 8);
    EXPECT_FLOAT_EQ(out[8 * 2 + 2], 5.0f); // input pixel (2, 2)

    TaskRun bad = run(dir, "Stakel", stakel_params("in.fits", "no/such/dir/out", 0, 2));
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find("F-STAKEL,  Cannot output image"), std::string::npos) << bad.out;
    EXPECT_EQ(copies_left(), 0);
}

volatile std::sig_atomic_t interrupted = 0;
void on_interrupt(int) { interrupted = 1; }

TEST(TaskPrograms, AFailingTaskInterruptsOnlyTheInterpreterThatStartedIt) {
    TempDir dir;
    auto previous = std::signal(SIGINT, on_interrupt);
    const std::string bad = stakel_params("in", "out", 1, 9);
    struct Case {
        long interpreter;
        bool signalled;
    } cases[] = {{0, false}, {1, false}, {long(::getpid()) + 100000, false}, {long(::getpid()), true}};
    for (const auto &c : cases) {
        interrupted = 0;
        TaskRun r = run(dir, "Stakel", bad, c.interpreter);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(interrupted != 0, c.signalled) << c.interpreter;
    }
    std::signal(SIGINT, previous);
}

std::string interpolate_params(const std::string &in, const std::string &out, int nx, double ref,
                               double val, double inc) {
    auto num = [](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.17g", v);
        return std::string(b);
    };
    return "Y_NAME$\n" + in + "\nX_NAME$\n" + out + "\nNX$\n" + std::to_string(nx) + "\nREFERENCE$\n" +
           num(ref) + "\nVALUE$\n" + num(val) + "\nINCREMENT$\n" + num(inc) + "\n";
}

TEST(TaskPrograms, InterpolateResamplesAxisOneOfEveryRowAndPlane) {
    TempDir dir;
    // 5 channels (value 10 + 0.5 (k - 2)), 2 rows, 2 planes.
    std::vector<float> values(5 * 2 * 2);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = float(k * k % 11);
    make_image(dir / "in.qdf", {5, 2, 2, 1}, values, 1.23456e38f, -1.0f, "VELOCITY");
    // Output channels 0.25 wide, from channel 2 (9.5 ... 10.5 + 1.0 = 11.0).
    TaskRun r = run(dir, "interpolate", interpolate_params("in", "out", 7, 1.0, 9.5, 0.25));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "S-INTERPOLATE,  Successful completion\n");
    vorlan_header h;
    auto out = read_image(dir / "out.qdf", h);
    EXPECT_EQ(h.vrl.dim[0], 7);
    EXPECT_EQ(h.vrl.dim[1], 2);
    EXPECT_EQ(h.vrl.dim[2], 2);
    EXPECT_DOUBLE_EQ(h.vrl.inc(0), 0.25);
    EXPECT_DOUBLE_EQ(h.vrl.val(0), 9.5);
    EXPECT_EQ(h.vrl.blan_words, 2);
    EXPECT_FLOAT_EQ(h.vrl.velres, 0.25f);
    EXPECT_FLOAT_EQ(h.vrl.veloff, 9.5f);
    EXPECT_NEAR(h.vrl.freqres, -0.25 * 100000.0 / 299792.458, 1e-9);
    // Channel 1 on input channel 1 (g = 0.5): (in(0→1) + 14 in(1) + in(2)) / 16;
    // channel 2 between input channels 1 and 2: their mean.
    for (int row = 0; row < 4; ++row) {
        const float *in = values.data() + row * 5;
        const float *o = out.data() + row * 7;
        EXPECT_FLOAT_EQ(o[0], (15 * in[0] + in[1]) / 16) << row;
        EXPECT_FLOAT_EQ(o[1], (in[0] + in[1]) / 2) << row;
        EXPECT_FLOAT_EQ(o[2], (in[0] + 14 * in[1] + in[2]) / 16) << row;
    }
}

TEST(TaskPrograms, InterpolateRefusals) {
    TempDir dir;
    make_image(dir / "in.qdf", {5, 1, 1, 1}, {1, 2, 3, 4, 5});
    struct Case {
        std::string params;
        std::string text;
    } cases[] = {
        {interpolate_params("in", "out", 3, 1.0, 9.5 - 0.001, 0.5), " F-INTERPOLATE,  Extrapolation is forbidden"},
        {interpolate_params("in", "out", 6, 1.0, 9.5, 0.5), " F-INTERPOLATE,  Extrapolation is forbidden"},
        {interpolate_params(" ", "out", 3, 1.0, 9.5, 0.5), ""},
        {interpolate_params("in", " ", 3, 1.0, 9.5, 0.5), ""},
        {"Y_NAME$\nin\nX_NAME$\nout\nNX$\nthree\n", "E-VORLAN_INTE,  NX$             "},
    };
    for (const auto &c : cases) {
        TaskRun r = run(dir, "interpolate", c.params);
        EXPECT_EQ(r.status, 1) << c.params;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir / "out.qdf"));
    }
}

TEST(TaskPrograms, InterpolateRefusesAZeroInputIncrement) {
    TempDir dir;
    vorlan_header h;
    vorlan_null(h);
    h.file = (dir / "flat.qdf").string();
    h.vrl.ndim = 2;
    h.vrl.dim = {4, 1, 1, 1, 1, 1, 1};
    h.vrl.inc(0) = 0.0;
    bool error = false;
    qdf_create_image(h, error);
    std::vector<float> v{1, 2, 3, 4};
    qdf_write_data(h, v.data(), error);
    qdf_close_image(h, error);
    ASSERT_FALSE(error);
    TaskRun r = run(dir, "interpolate", interpolate_params("flat", "out", 2, 1.0, 1.0, 1.0));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" F-INTERPOLATE,  Increment of the input axis is zero"), std::string::npos) << r.out;
}

} // namespace
