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

std::string karven_login_name() {
    if (!test_login().empty()) return test_login();
    const passwd *pw = getpwuid(geteuid());
    return pw != nullptr && pw->pw_name != nullptr ? std::string(pw->pw_name) : std::string();
}

void karven_login_name_for_tests(std::string_view name) { test_login() = std::string(name); }

bool karven_privileged_user(int k) {
    const karven_text<8> *ids[] = {&karven_uid.mcuid1, &karven_uid.mcuid2, &karven_uid.mcuid3,
                                   &karven_uid.mcuid4, &karven_uid.mcuid5, &karven_uid.mcuid6};
    if (k < 0 || k > 6) return false;
    const std::string login = karven_login_name();
    if (login.empty()) return false;
    auto matches = [&](const karven_text<8> &id) { return !id.blank() && id.trimmed() == login; };
    if (k > 0) return matches(*ids[k - 1]);
    for (const auto *id : ids)
        if (matches(*id)) return true;
    return false;
}
