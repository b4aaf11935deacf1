#pragma once
// Fixture of the atmosphere tests: the model's modules at their start
// values, a fresh variable dictionary, and the messages reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "atmosphere/atm.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/internal.h"
#include "system/lun.h"
#include "system/message.h"

inline std::vector<std::string> &atm_test_messages() {
    static std::vector<std::string> list;
    return list;
}

class AtmTest : public ::testing::Test {
protected:
    void SetUp() override {
        zib_vardict_reset_for_tests();
        zib_inivariable_capacity(1000);
        atm_reset_for_tests();
        atm_test_messages().clear();
        qmessage_set_listener_for_tests([](int, int kind, std::string_view routine, std::string_view text) {
            std::string r(routine);
            std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::toupper(c); });
            // The system's own traces and debug lines are not the model's.
            if (kind > 5 && r.rfind("ATM", 0) != 0) return;
            atm_test_messages().push_back(std::string(1, seve_levels[static_cast<std::size_t>(kind - 1)]) + "-" + r +
                                          ",  " + std::string(text));
        });
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        atm_reset_for_tests();
        zib_lun_reset_for_tests();
        zib_vardict_reset_for_tests();
    }
    // The messages so far, and forgets them.
    std::vector<std::string> messages() {
        auto out = atm_test_messages();
        atm_test_messages().clear();
        return out;
    }
    bool said(const std::string &line) {
        const auto &m = atm_test_messages();
        return std::find(m.begin(), m.end(), line) != m.end();
    }
    static void use(const char *version) {
        bool error = false;
        atm_setup(version, error);
        ASSERT_FALSE(error);
    }
};
