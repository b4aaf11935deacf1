#include "karven/core/privileged.h"

#include <pwd.h>
#include <unistd.h>

#include "karven/core/rec_uid.h"

namespace {
std::string &test_login() {
    static std::string name;
    return name;
}
} // namespace

std::string miprivuser_login() {
    if (!test_login().empty()) return test_login();
    const passwd *pw = getpwuid(geteuid());
    return pw != nullptr && pw->pw_name != nullptr ? std::string(pw->pw_name) : std::string();
}

void miprivuser_login_for_tests(std::string_view name) {
    test_login() = std::string(name);
}

bool miprivuser(int n) {
    const karven_text<8> *ids[] = {&karven_uid.mcuid1, &karven_uid.mcuid2, &karven_uid.mcuid3,
                                   &karven_uid.mcuid4, &karven_uid.mcuid5, &karven_uid.mcuid6};
    if (n < 1 || n > 6) return false;
    const std::string_view id = ids[n - 1]->trimmed();
    if (id.empty()) return false;
    const std::string login = miprivuser_login();
    return !login.empty() && login == id;
}
