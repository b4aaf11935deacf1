#pragma once
// Fixture of the variable command tests: a built interpreter, commands run
// as the loop runs them, their standard output and the variables' messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/variables/commands.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "test_support.h"

class VarcmdTest : public ::testing::Test {
protected:
    std::vector<std::string> messages;  // "E-ROUTINE,  text"
    std::string out;                    // standard output of the last run

    void SetUp() override {
        zib_core_reset_for_tests();
        var_set_message_tap([this](int kind, std::string_view routine, std::string_view text) {
            static const char letters[] = " FEWRIDTCU";
            messages.push_back(std::string(1, letters[kind]) + "-" + std::string(routine) + ",  " + std::string(text));
        });
    }
    void TearDown() override {
        var_set_message_tap(nullptr);
        varcmd_pager_hooks = varcmd_pager{};
        zib_core_reset_for_tests(false);
    }
    // Runs one command line; answers its error flag.
    bool run(const std::string &line) {
        bool error = false;
        karven_test::CaptureStdout cap;
        exec_command(line, error);
        out = cap.take();
        return error;
    }
    void ok(const std::string &line) { ASSERT_FALSE(run(line)) << line << "\n" << joined(); }
    std::string joined() const {
        std::string s;
        for (const auto &m : messages) s += m + "\n";
        return s;
    }
    bool said(const std::string &text) const {
        for (const auto &m : messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    const zib_vardesc *find(const std::string &name) {
        zib_varkey key;
        key.set(name);
        const int slot = zib_findvar(key);
        return slot ? &zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc : nullptr;
    }
    template <class T> std::vector<T> values(const std::string &name) {
        const zib_vardesc *d = find(name);
        if (!d) return {};
        const T *p = static_cast<const T *>(d->addr);
        return std::vector<T>(p, p + desc_nelem(*d));
    }
    std::string text(const std::string &name) {
        const zib_vardesc *d = find(name);
        return d ? std::string(static_cast<const char *>(d->addr), static_cast<std::size_t>(d->type * desc_nelem(*d)))
                 : std::string();
    }
};
