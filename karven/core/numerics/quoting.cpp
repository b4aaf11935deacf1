#include "karven/core/numerics/quoting.h"

#include <algorithm>
#include <string>

#include "karven/core/message.h"

namespace {
bool control(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}
}  // namespace

void miadquota(std::span<char> name, int &n, int &flag) {
    const int length = static_cast<int>(name.size());
    const int used = std::clamp(n, 0, length);
    const auto text = name.first(static_cast<std::size_t>(used));
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '/' || c == ';'; })) return;
    // A quote or a control character inside the quotes could end them early
    // or hide what follows on a command line.
    if (std::any_of(text.begin(), text.end(), [](char c) { return c == '"' || control(c); })) {
        std::string shown(text.begin(), text.end());
        std::replace_if(shown.begin(), shown.end(), control, '?');
        mimessage3("adQuota: Can't quote the name: " + shown);
        flag = 1;
        return;
    }
    if (length < used + 2) {
        mimessage3("adQuota: Can't put the name into QUOTAS");
        flag = 1;
        return;
    }
    std::copy_backward(text.begin(), text.end(), name.begin() + used + 1);
    name[0] = '"';
    name[static_cast<std::size_t>(used + 1)] = '"';
    n = used + 2;
}
