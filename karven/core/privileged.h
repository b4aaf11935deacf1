#pragma once
// The one test of a privileged user, for every routine whose behaviour
// depends on the user: the login name of the process (from the system's user
// database, not from the environment or a text the user can set) equals, as
// a whole trimmed name, a privileged id of karven_uid. A blank id never
// matches; the ids come only from the installation's settings.
#include <string>
#include <string_view>

// k 1 to 6: the id k; 0: any of the six.
bool karven_privileged_user(int k);
// The login name the test uses.
std::string karven_login_name();
// Tests: compare with this name instead of the process's login ("" restores it).
void karven_login_name_for_tests(std::string_view name);
