#pragma once
// Fixture of the variable tests: a fresh dictionary and the messages issued.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"

struct var_message_record {
    int kind;
    std::string routine;
    std::string text;
};

class VarTest : public ::testing::Test {
protected:
    std::vector<var_message_record> messages;

    void SetUp() override { start(1000); }
    void TearDown() override {
        var_set_message_tap(nullptr);
        zib_vardict_reset_for_tests();
    }
    void start(int capacity) {
        zib_vardict_reset_for_tests();
        zib_inivariable_capacity(capacity);
        messages.clear();
        var_set_message_tap([this](int kind, std::string_view routine, std::string_view text) {
            messages.push_back({kind, std::string(routine), std::string(text)});
        });
    }
    // Texts of the messages so far, and forgets them.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto &m : messages) out.push_back(m.text);
        messages.clear();
        return out;
    }
    std::string last_text() const { return messages.empty() ? std::string() : messages.back().text; }
    void define(int type, const std::string &name, bool global = true) {
        bool error = false;
        zib_defvariable(type, name, global, error);
        ASSERT_FALSE(error) << name << ": " << last_text();
    }
    zib_vardesc desc_of(const std::string &name) {
        zib_varkey key;
        key.set(name);
        const int slot = zib_findvar(key);
        return slot ? zib_vardict.dicvar[slot].desc : zib_vardesc{};
    }
};
