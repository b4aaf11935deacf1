#pragma once
// Shared fixture of the program's tests: a fresh interpreter and fresh
// program records, the current directory moved into a temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interpreter/core/command_parser.h"
#include "interpreter/core/setup.h"
#include "karven/core/records.h"
#include "system/lun.h"
#include "test_support.h"

class KarvenTest : public ::testing::Test {
protected:
    void SetUp() override {
        zib_core_reset_for_tests();
        zib_lun_reset_for_tests();
        karven_records_reset_for_tests();
        karven_version.mcdate = 20200512;
        karven_version.mcversion = "OLVU 12.05.2020, Karven developers";
        karven_fnlm.lblankorig = 6;
        karven_fnlm.lblank = 6;
        karven_fnlm.prompt = "OLVU>     ";
        karven_fnlm.prompto = karven_fnlm.prompt;
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override {
        zib_lun_reset_for_tests();
        std::filesystem::current_path(saved_);
    }
    // Parses a command line of the interpreter's own language into line_,
    // for the argument getters.
    void parse(const std::string &text) {
        line_ = text;
        int n = static_cast<int>(line_.size());
        std::string command;
        bool error = false;
        karven_test::CaptureStdout quiet;
        zib_find(command, line_, n, error);
        line_.resize(static_cast<std::size_t>(n));
        ASSERT_FALSE(error) << text;
    }
    std::string line_;
    karven_test::TempDir dir_;
    std::filesystem::path saved_;
};
