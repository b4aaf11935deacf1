#pragma once
// Shared fixture of the interpreter core tests: a freshly built interpreter
// with a test language TST\ whose run routine records what it receives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/setup.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/dictionary.h"
#include "test_support.h"

struct core_runs {
    static inline std::vector<std::string> lines;
    static inline std::vector<std::string> commands;
    static void run(const std::string &line, std::string_view command, bool &error) {
        lines.push_back(line);
        commands.emplace_back(command);
        error = false;
    }
    static bool err() { return false; }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An error opens a pause level that reads standard input: never a terminal here.
        std::freopen("/dev/null", "r", stdin);
        zib_core_reset_for_tests();
        core_runs::lines.clear();
        core_runs::commands.clear();
    }
    // Variables a test made go back with it.
    void TearDown() override { zib_vardict_reset_for_tests(); }
    void add_language(const std::string &name, const std::vector<std::string> &words, bool library_only = false) {
        const int n = static_cast<int>(words.size());
        zib_begin(name, "", library_only ? -n : n, words, "1.0", core_runs::run, core_runs::err);
    }
    // Parses as the loop does; returns the normalised line.
    std::string find(std::string text, bool &error, std::string *output = nullptr) {
        karven_test::CaptureStdout cap;
        int len = static_cast<int>(text.size());
        std::string cmd;
        zib_find(cmd, text, len, error);
        const std::string out = cap.take();
        if (output) *output = out;
        return error ? std::string() : text.substr(0, static_cast<std::size_t>(len));
    }
    std::string line_;  // the parsed buffer, kept for the getters
    bool parse(const std::string &text) {
        line_ = text;
        int len = static_cast<int>(line_.size());
        std::string cmd;
        bool error = false;
        karven_test::CaptureStdout cap;
        zib_find(cmd, line_, len, error);
        last_output_ = cap.take();
        return !error;
    }
    std::string last_output_;
};
