#pragma once
// Fixture of the system library's tests: a scratch HOME holding the user
// dictionary, ZUN_PATH on the fixture dictionaries, and fresh message rules,
// logical units and logical names.
#include "test_support.h"

#include "system/interrupt.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace karven_test {

class SystemTest : public ::testing::Test {
protected:
    TempDir home;

    void SetUp() override {
        save("HOME");
        save("ZUN_PATH");
        ::setenv("HOME", home.str().c_str(), 1);
        ::setenv("ZUN_PATH", (fixtures_dir() / "dico").string().c_str(), 1);
        std::filesystem::copy_file(fixtures_dir() / "dico" / "home" / ".zun.dico", home / ".zun.dico");
        std::filesystem::create_directories(home / ".karven" / "log");
        qmessage_reset_for_tests();
        qmessage_set_registry_hooks(nullptr, nullptr);
        zib_lun_reset_for_tests();
        zib_logname_reset_for_tests();
        qsys_trace_reset_for_tests();
    }

    void TearDown() override {
        qmessage_reset_for_tests();
        zib_lun_reset_for_tests();
        zib_logname_reset_for_tests();
        for (auto &[name, value, set] : saved_) {
            if (set) ::setenv(name.c_str(), value.c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

    void save(const std::string &name) {
        const char *v = std::getenv(name.c_str());
        saved_.push_back({name, v ? v : "", v != nullptr});
    }

private:
    struct saved_var {
        std::string name, value;
        bool set;
    };
    std::vector<saved_var> saved_;
};

// Lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace karven_test
