#include "karven/core/numerics/text_utils.h"

#include <algorithm>

#include "karven/core/message.h"
#include "karven/input/readval.h"

void micutvalr4(std::string &text, std::int64_t &length) {
    const std::int64_t l = std::min<std::int64_t>(length, static_cast<std::int64_t>(text.size()));
    const auto at = [&](std::int64_t p) { return text[static_cast<std::size_t>(p - 1)]; };
    if (l >= 8 && (at(l - 3) == 'e' || at(l - 3) == 'E')) {
        // Characters l-7 .. l-4 give way to the exponent l-3 .. l.
        std::copy_n(text.begin() + (l - 4), 4, text.begin() + (l - 8));
        length = l - 4;
        return;
    }
    length = std::max<std::int64_t>(l - 2, 0);
}

void milessmore(std::string_view word, std::int64_t first, std::int64_t last, std::int64_t base,
                std::int64_t &result, int &flag) {
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(word.size()));
    // The number after the last sign `sign` in columns first+2 .. last (0 when none).
    const auto after = [&](char sign, std::int32_t &value) {
        value = 0;
        for (std::int64_t p = std::max<std::int64_t>(first + 2, 1); p <= last; ++p) {
            if (word[static_cast<std::size_t>(p - 1)] != sign) continue;
            int i1 = static_cast<int>(p + 1), i2 = static_cast<int>(last), code = 0;
            std::int32_t v = 0;
            readival2(word, i1, i2, v, true, code);
            if (code != 0) {
                flag = code;
                return false;
            }
            value = v;
        }
        return true;
    };
    std::int32_t minus = 0, plus = 0;
    if (!after('-', minus) || !after('+', plus)) return;
    result = base + plus - minus;
    flag = 0;
}

void mimessage1(std::string_view prefix, std::string_view text) {
    if (prefix.empty()) {
        mimessage3(text);
        return;
    }
    std::string line(prefix);
    line += text;
    mimessage3(line);
}
