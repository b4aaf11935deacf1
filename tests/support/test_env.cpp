// Linked into every unit-test program: the environment the tests run in
// (fixture dictionaries, the build's configuration tree, a home directory of
// their own), set before any test or static initialiser of a test file reads it.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("ZUN_PATH", KARVEN_TEST_ZUN_PATH, 1);
        setenv("KARVEN_SHARE", KARVEN_TEST_SHARE, 1);
        setenv("KARVEN_TEST_FIXTURES", KARVEN_TEST_FIXTURES_DIR, 1);
        setenv("KARVEN_BUILD_DIR", KARVEN_TEST_BUILD_DIR, 1);
        setenv("HOME", KARVEN_TEST_HOME, 1);
    }
};
// Constructed before the other translation units' objects of the program
// because it is given a high initialisation priority.
__attribute__((init_priority(101))) TestEnvironment environment;
} // namespace
