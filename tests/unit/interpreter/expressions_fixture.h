#pragma once
// A small variable dictionary for the expression tests, linked through the
// expression code's variable hooks, and the capture of its messages.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "interpreter/expressions/common.h"
#include "interpreter/expressions/text_values.h"

namespace expr_test {

struct variable {
    zib_vardesc desc;
    std::vector<std::uint64_t> storage;
};

inline std::map<std::string, variable> &dictionary()
{
    static std::map<std::string, variable> d;
    return d;
}

inline bool find(std::string_view ref, zib_vardesc &desc)
{
    std::string name(ref);
    // NAME[i]: one element of a one-dimensional variable.
    const auto open = name.find('[');
    long index = 0;
    if (open != std::string::npos) {
        index = std::stol(name.substr(open + 1));
        name = name.substr(0, open);
    }
    auto it = dictionary().find(name);
    if (it == dictionary().end()) return false;
    desc = it->second.desc;
    if (open != std::string::npos) {
        if (index < 1 || index > desc_nelem(desc)) return false;
        const int width = desc.type > 0 ? desc.type : (desc.type == -12 || desc.type == -19) ? 8 : 4;
        desc.addr = static_cast<char *>(desc.addr) + (index - 1) * width;
        desc.ndim = 0;
        desc.size = width / 4 > 0 ? width / 4 : 1;
    }
    return true;
}

template <class T>
inline void define(const std::string &name, int type, std::vector<T> values, std::vector<std::int64_t> dims = {},
                   bool readonly = false)
{
    variable v;
    const std::size_t bytes = values.size() * sizeof(T);
    v.storage.resize((bytes + 7) / 8 + 1);
    if (bytes > 0) std::memcpy(v.storage.data(), values.data(), bytes);
    v.desc.type = type;
    if (dims.empty() && values.size() != 1) dims = {static_cast<std::int64_t>(values.size())};
    v.desc.ndim = static_cast<int>(dims.size());
    for (std::size_t i = 0; i < dims.size(); ++i) v.desc.dims[i] = dims[i];
    v.desc.size = static_cast<std::int64_t>((bytes + 3) / 4);
    v.desc.status = -5;
    v.desc.readonly = readonly;
    dictionary()[name] = std::move(v);
    dictionary()[name].desc.addr = dictionary()[name].storage.data();
}

inline void define_char(const std::string &name, const std::string &value)
{
    std::vector<char> chars(value.begin(), value.end());
    define<char>(name, static_cast<int>(value.size()), chars, {});
    dictionary()[name].desc.ndim = 0;
    dictionary()[name].desc.size = (static_cast<std::int64_t>(value.size()) + 3) / 4;
}

template <class T> inline const T *data(const std::string &name)
{
    return static_cast<const T *>(dictionary()[name].desc.addr);
}

class ExprTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        expr_reset_for_tests();
        dictionary().clear();
        expr_variables.materialize = find;
        expr_variables.descriptor = find;
        expr_variables.vtype = nullptr;
        expr_variables.symbol = [](std::string_view name, std::string &t) {
            if (name == "SYS_DATE") {
                t = "17-DEC-2026";
                return true;
            }
            return false;
        };
        messages.clear();
        expr_capture_messages(&messages);
    }
    void TearDown() override
    {
        expr_capture_messages(nullptr);
        expr_variables = expr_variables_default();
    }
    bool has_message(const std::string &text) const
    {
        for (const auto &m : messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    double dble(const std::string &f)
    {
        double v = -12345;
        bool err = false;
        zib_math_dble(f, static_cast<int>(f.size()), v, err);
        EXPECT_FALSE(err) << f;
        return v;
    }
    std::int64_t longv(const std::string &f)
    {
        std::int64_t v = -12345;
        bool err = false;
        zib_math_long(f, static_cast<int>(f.size()), v, err);
        EXPECT_FALSE(err) << f;
        return v;
    }
    bool logi(const std::string &f)
    {
        std::int32_t v = 12345;
        bool err = false;
        zib_math_logi(f, static_cast<int>(f.size()), v, err);
        EXPECT_FALSE(err) << f;
        EXPECT_TRUE(v == -1 || v == 0) << f;
        return v & 1;
    }
    bool fails_dble(const std::string &f)
    {
        double v = 0;
        bool err = false;
        zib_math_dble(f, static_cast<int>(f.size()), v, err);
        return err;
    }
    std::vector<std::string> messages;
};

} // namespace expr_test
