#pragma once
// Fixture of the COMPUTE tests: a built interpreter, variables defined and
// filled through the dictionary, commands run as typed, messages heard.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "interpreter/compute/compute.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/references.h"
#include "system/message.h"

namespace compute_test {
struct heard_message {
    int kind;
    std::string routine;
    std::string text;
};
inline std::vector<heard_message> heard;
inline void listen(int, int kind, std::string_view routine, std::string_view text) {
    heard.push_back({kind, std::string(routine), std::string(text)});
}
}  // namespace compute_test

class ComputeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        compute_reset_for_tests();
        compute_test::heard.clear();
        qmessage_set_listener_for_tests(compute_test::listen);
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        CoreTest::TearDown();
    }

    // Runs one command line; returns true on success.
    bool run(const std::string &text) {
        compute_test::heard.clear();
        bool error = false;
        karven_test::CaptureStdout cap;
        exec_command(text, error);
        return !error;
    }
    // True when a message of that text was given by the last command.
    bool said(const std::string &text) const {
        for (const auto &m : compute_test::heard)
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }
    std::string heard_text() const {
        std::string all;
        for (const auto &m : compute_test::heard) all += m.routine + ": " + m.text + "\n";
        return all;
    }
    zib_vardesc desc(const std::string &name) {
        zib_vardesc d;
        bool found = false;
        zib_descriptor(name, d, found);
        EXPECT_TRUE(found) << name;
        return d;
    }
    template <typename T>
    void fill(const std::string &name, const std::vector<T> &values) {
        zib_vardesc d = desc(name);
        ASSERT_EQ(static_cast<std::size_t>(d.size * 4), values.size() * sizeof(T)) << name;
        std::memcpy(d.addr, values.data(), values.size() * sizeof(T));
    }
    template <typename T>
    std::vector<T> values(const std::string &name) {
        zib_vardesc d = desc(name);
        const T *p = static_cast<const T *>(d.addr);
        return std::vector<T>(p, p + d.size * 4 / static_cast<std::int64_t>(sizeof(T)));
    }
    // Defines variables of one type: "REAL X[4] Y[4] S" as DEFINE reads it.
    void define(const std::string &what) {
        std::istringstream words(what);
        std::string type, name;
        words >> type;
        const int code = type == "REAL" ? zib_type_real
                         : type == "DOUBLE" ? zib_type_dble
                         : type == "INTEGER" ? zib_type_inte
                         : type == "LONG" ? zib_type_long
                         : type == "COMPLEX" ? zib_type_cplx
                                             : zib_type_logi;
        while (words >> name) {
            bool error = false;
            zib_defvariable(code, name, true, error);
            ASSERT_FALSE(error) << name;
        }
    }
};
