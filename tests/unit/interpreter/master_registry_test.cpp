// Package registry: depth-first registration, one init per package, limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/master/master.h"
#include "test_support.h"

namespace {
std::vector<std::string> events;
bool fail_init_b = false;

void init_a(int id, bool &) { events.push_back("init a " + std::to_string(id)); }
void init_b(int id, bool &error) {
    events.push_back("init b " + std::to_string(id));
    if (fail_init_b) error = true;
}
void init_c(int id, bool &) { events.push_back("init c " + std::to_string(id)); }
void init_d(int id, bool &) { events.push_back("init d " + std::to_string(id)); }
void step_a(const qpack_record &child, bool &) { events.push_back("step " + child.name); }

void set_a(qpack_record &r) {
    r.name = "alpha";
    r.init_routine = init_a;
    r.exec_on_child_routine = step_a;
}
void set_b(qpack_record &r) {
    r.name = "beta";
    r.depend[0] = set_a;
    r.init_routine = init_b;
}
void set_c(qpack_record &r) {
    r.name = "gamma";
    r.depend[0] = set_b;
    r.init_routine = init_c;
}
void set_d(qpack_record &r) {
    r.name = "delta";
    r.depend[0] = set_a;
    r.depend[1] = set_b;
    r.depend[2] = set_c;
    r.init_routine = init_d;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        qpack_reset_for_tests();
        events.clear();
        fail_init_b = false;
    }
};
}  // namespace

TEST_F(RegistryTest, DependenciesAreRegisteredAndInitialisedFirstAndOnce) {
    bool was = true, error = false;
    EXPECT_EQ(qpack_build(set_d, was, error), 4);
    EXPECT_FALSE(was);
    EXPECT_FALSE(error);
    EXPECT_EQ(qpack_get_count(), 4);
    EXPECT_EQ(qpack_get_info(1).name, "alpha");
    EXPECT_EQ(qpack_get_info(3).name, "gamma");
    EXPECT_EQ(qpack_get_record(4).depend_id[2], 3);
    const std::vector<std::string> want = {"init a 1", "step alpha", "init b 2", "step beta",
                                           "init c 3", "step gamma", "init d 4", "step delta"};
    EXPECT_EQ(events, want);
    // Building again registers and initialises nothing.
    events.clear();
    EXPECT_EQ(qpack_build(set_b, was, error), 2);
    EXPECT_TRUE(was);
    EXPECT_TRUE(events.empty());
}

TEST_F(RegistryTest, FailedInitialisationStopsTheBuildAndIsRetried) {
    bool was = false, error = false;
    fail_init_b = true;
    karven_test::CaptureStdout cap;
    EXPECT_EQ(qpack_build(set_c, was, error), 0);
    EXPECT_TRUE(error);
    EXPECT_TRUE(qpack_get_record(1).initialized);
    EXPECT_FALSE(qpack_get_record(2).initialized);
    EXPECT_FALSE(qpack_get_record(3).initialized);
    fail_init_b = false;
    events.clear();
    error = false;
    qpack_recurse(qpack_init, 3, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(events.front(), "init b 2");
    cap.take();
}

TEST_F(RegistryTest, NamesIdsAndTheTableLimit) {
    bool error = false;
    EXPECT_EQ(qpack_get_id("global", true, error), 0);
    std::string name;
    qpack_get_name(0, name, error);
    EXPECT_EQ(name, "global");
    EXPECT_FALSE(error);
    karven_test::CaptureStdout cap;
    qpack_get_name(5, name, error);
    EXPECT_EQ(name, "UNKNOWN");
    EXPECT_TRUE(error);
    error = false;
    EXPECT_EQ(qpack_get_id("nothing", true, error), -1);
    EXPECT_TRUE(error);
    error = false;
    for (int i = 1; i <= 33; ++i) {
        qpack_record r;
        r.name = "p" + std::to_string(i);
        qpack_register(r, error);
    }
    EXPECT_TRUE(error);
    EXPECT_EQ(qpack_get_count(), 32);
    error = false;
    qpack_record dup;
    dup.name = "p1";
    qpack_reset_for_tests();
    qpack_register(dup, error);
    qpack_register(dup, error);
    EXPECT_TRUE(error);
    const std::string out = cap.take();
    EXPECT_NE(out.find("E-PACK,  Unknown package id #5"), std::string::npos) << out;
    EXPECT_NE(out.find("E-PACK,  Unknown package name 'nothing'"), std::string::npos);
    EXPECT_NE(out.find("E-ZUN_REGISTER,  Too many registered packages: Increase qpack_max_count"), std::string::npos);
    EXPECT_NE(out.find("E-ZUN_REGISTER,  Package p1         already registered"), std::string::npos);
}

TEST_F(RegistryTest, ResolveAbbreviations) {
    bool error = false, was = false;
    qpack_build(set_b, was, error);  // alpha, beta
    qpack_record r;
    r.name = "alps";
    qpack_register(r, error);
    std::string n = "GL";
    bool found = false;
    qpack_resolve(n, found, error);
    EXPECT_TRUE(found);
    EXPECT_EQ(n, "global");
    n = "zz";
    found = false;
    qpack_resolve(n, found, error);
    EXPECT_FALSE(found);
    EXPECT_FALSE(error);
    n = "al";
    karven_test::CaptureStdout cap;
    qpack_resolve(n, found, error);
    cap.take();
    EXPECT_TRUE(error);
}
