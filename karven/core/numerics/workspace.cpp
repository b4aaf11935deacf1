#include "karven/core/numerics/workspace.h"

namespace {
int fail_countdown = 0;
}

void karven_workspace_fail_for_tests(int which) { fail_countdown = which; }

bool karven_workspace_should_fail() {
    if (fail_countdown <= 0) return false;
    return --fail_countdown == 0;
}
