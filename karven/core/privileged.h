#pragma once
// The one test of a privileged user, for every routine whose behaviour
// depends on the user: the login name of the process (from the system's user
// database, not from the environment) equals, as a whole trimmed name, the
// privileged id number n (1 to 6) of karven_uid. A blank id never matches;
// the ids come only from the installation's settings.
#include <string>
#include <string_view>

bool miprivuser(int n);
// The login name the test uses.
std::string miprivuser_login();
// Tests: compare with this name instead of the process's login ("" restores it).
void miprivuser_login_for_tests(std::string_view name);
