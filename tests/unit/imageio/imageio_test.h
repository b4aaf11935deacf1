#pragma once
// Shared helpers of the image library's tests.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fits_test_files.h"
#include "imageio/fits/fits_records.h"
#include "imageio/fits/fits_to_image.h"
#include "imageio/fits/fitsdef.h"
#include "imageio/format/qio_message.h"
#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "system/lun.h"
#include "system/message.h"
#include "test_support.h"

// Shows a message of the image library on standard output as the message
// writer does with its default rules (no debug, trace or command messages).
inline void imageio_test_sink(int kind, std::string_view routine, std::string_view text) {
    if (kind == seve.d || kind == seve.t || kind == seve.c) return;
    std::string line;
    if (kind != seve.r) {
        line += seve_levels[kind - 1];
        line += '-';
        for (char c : routine) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        line += ",  ";
    }
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Runs f and returns what it wrote on standard output, the library's
// messages included.
inline std::string captured(const std::function<void()> &f) {
    karven_test::CaptureStdout cap;
    qio_message_set_sink_for_tests(imageio_test_sink);
    f();
    qio_message_set_sink_for_tests(nullptr);
    return cap.take();
}

// Tests on image files: a temporary directory, fresh tables of units and
// image slots, and the library's messages kept as "ROUTINE: text" (debug
// messages left out).
struct ImageioFixture : ::testing::Test {
    karven_test::TempDir dir;
    static inline std::vector<std::string> messages;

    static void record(int kind, std::string_view routine, std::string_view text) {
        if (kind == seve.d) return;
        messages.push_back(std::string(routine) + ": " + std::string(text));
    }
    static bool said(std::string_view part) {
        for (const auto &m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    void SetUp() override {
        zib_lun_reset_for_tests();
        qio_image_reset_for_tests();
        messages.clear();
        qio_message_set_sink_for_tests(record);
    }
    void TearDown() override {
        qio_message_set_sink_for_tests(nullptr);
        qio_image_reset_for_tests();
        zib_lun_reset_for_tests();
    }
    std::string path(const std::string &name) { return (dir / name).string(); }
};

// Tests of the FITS library: the same, with its record buffers and
// definitions reset too.
struct FitsFixture : ImageioFixture {
    void SetUp() override {
        qfits_records_reset_for_tests();
        qio_fitsdef_reset_for_tests();
        ImageioFixture::SetUp();
    }
    void TearDown() override {
        ImageioFixture::TearDown();
        qfits_records_reset_for_tests();
    }
    // Header translation of the primary HDU of a file made of cards.
    vorlan_header translate(const std::vector<std::string> &cards, bool &error) {
        karven_test::write_file(dir / "h.fits", fits_test::header(cards));
        vorlan_header h;
        vorlan_null(h);
        qfits_open(path("h"), "IN", error);
        EXPECT_FALSE(error);
        fitscube2qdf_header("h", 1, qio_fitsdef.fd, h, qfits_getnosymbol, error);
        bool e = false;
        qfits_close(e);
        return h;
    }
    // Runs the FITS verifier on file: it must report no error.
    static void verify(const std::string &file) {
        if (!std::filesystem::exists("/usr/bin/fitsverify")) GTEST_SKIP() << "fitsverify not installed";
        const std::string out = file + ".verify";
        const std::string cmd = "/usr/bin/fitsverify -e '" + file + "' > '" + out + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        const std::string text = karven_test::read_file(out);
        std::filesystem::remove(out);
        EXPECT_EQ(rc, 0) << text;
        EXPECT_NE(text.find("0 error"), std::string::npos) << text;
    }
};
