#pragma once
// Collects the maths library's messages during a test.
#include <string>
#include <string_view>
#include <vector>

#include "system/math/message.h"

struct math_message {
    int kind;
    std::string routine;
    std::string text;
    bool operator==(const math_message &) const = default;
};

class MathMessages {
public:
    MathMessages() {
        list().clear();
        qmath_message_set_observer(&record);
    }
    ~MathMessages() { qmath_message_set_observer(nullptr); }
    const std::vector<math_message> &all() const { return list(); }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (auto &m : list())
            t.push_back(m.text);
        return t;
    }

private:
    static std::vector<math_message> &list() {
        static std::vector<math_message> l;
        return l;
    }
    static void record(int kind, std::string_view routine, std::string_view text) {
        list().push_back({kind, std::string(routine), std::string(text)});
    }
};
