// Command arguments as descriptors: a variable of the wanted type, or a value
// computed from the argument text into the argument value slots of the
// current command line.
#include <array>
#include <cstring>
#include <string>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/system_services.h"
#include "interpreter/internal.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/commands.h"
#include "interpreter/variables/incarnate.h"
#include "interpreter/variables/internal.h"
#include "interpreter/variables/references.h"

namespace {

constexpr int slot_count = 100;

// The value slots of module zib_expressions.
struct argument_values {
    std::array<float, slot_count + 1> argu_r4{};
    std::array<double, slot_count + 1> argu_r8{};
    std::array<std::int32_t, slot_count + 1> argu_i4{};
    std::array<std::int64_t, slot_count + 1> argu_i8{};
    std::array<std::int32_t, slot_count + 1> argu_l4{};
    std::array<std::array<char, 1024>, slot_count + 1> argu_st{};
} slots;

void fail(const std::string &text, bool &error) {
    var_message(seve.e, "DECODE", text);
    error = true;
}

// The next value slot; false (and the error) when the line has used them all.
bool next_slot(int &counter, bool &error) {
    if (counter >= slot_count) {
        fail("Too many argument values on one command line (at most " + std::to_string(slot_count) + ")", error);
        return false;
    }
    ++counter;
    return true;
}

void value_slot(int type, zib_vardesc &desc, void *addr) {
    desc.type = type;
    desc.ndim = 0;
    for (auto &d : desc.dims) d = 0;
    desc.size = (type == zib_type_dble || type == zib_type_long) ? 2 : 1;
    desc.status = 0;
    desc.readonly = false;
    desc.addr = addr;
}

// Evaluates text in the wanted numeric type into a value slot.
void evaluate(int type, std::string_view text, zib_vardesc &desc, bool &error) {
    const int n = static_cast<int>(text.size());
    int &k = zib_argslots.next_arg;
    switch (type) {
    case zib_type_real:
    case zib_type_dble:
    case zib_type_inte:
    case zib_type_long:
    case zib_type_logi: break;
    default: return fail("Argument type mismatch", error);
    }
    if (!next_slot(k, error)) return;
    const std::size_t i = static_cast<std::size_t>(k);
    switch (type) {
    case zib_type_real: zib_math_real(text, n, slots.argu_r4[i], error); value_slot(type, desc, &slots.argu_r4[i]); break;
    case zib_type_dble: zib_math_dble(text, n, slots.argu_r8[i], error); value_slot(type, desc, &slots.argu_r8[i]); break;
    case zib_type_inte: zib_math_inte(text, n, slots.argu_i4[i], error); value_slot(type, desc, &slots.argu_i4[i]); break;
    case zib_type_long: zib_math_long(text, n, slots.argu_i8[i], error); value_slot(type, desc, &slots.argu_i8[i]); break;
    default: zib_math_logi(text, n, slots.argu_l4[i], error); value_slot(type, desc, &slots.argu_l4[i]); break;
    }
}

void string_slot(std::string_view line, int first, int last, zib_vardesc &desc, bool &error) {
    std::string text;
    int len = 0;
    zib_expand(text, 1024, line, first, last, len, error);
    if (error) return;
    if (!next_slot(zib_argslots.next_st, error)) return;
    auto &s = slots.argu_st[static_cast<std::size_t>(zib_argslots.next_st)];
    std::memcpy(s.data(), text.data(), static_cast<std::size_t>(len));
    desc.type = len;
    desc.ndim = 0;
    desc.size = (len + 3) / 4;
    desc.readonly = false;
    desc.addr = s.data();
}

std::string shaped(std::string_view text) {
    std::string t(text);
    int n = static_cast<int>(t.size());
    core_blanc(t, n);
    t.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (char &c : t) c = core_up(c);
    return t;
}

std::string cut(std::string_view text, std::size_t n) {
    std::string t(text.substr(0, n));
    t.resize(n, ' ');
    return t;
}

} // namespace

void zib_desc_inca(std::string_view line, int option, int argument, zib_vardesc &desc, const zib_vardesc &deflt,
                   bool mandatory, bool &error, int mode) {
    desc = deflt;
    const int wanted = deflt.type;
    error = true;
    if (option < 0 || option > zib_max_options || argument < 0) {
        var_message(seve.e, "DECODE", "Option " + core_iw(option, 3) + " or argument " + core_iw(argument, 3) +
                                         " out of bounds");
        return;
    }
    if (line.data() != ccomm.line_address) {
        var_message(seve.e, "DECODE", "You have overwritten the command line pointers");
        return;
    }
    if (argument > ccomm.argument_count[static_cast<std::size_t>(option)]) {
        if (!mandatory) {
            error = false;
            return;
        }
        if (option == 0)
            var_message(seve.e, "DECODE", "Missing argument number " + core_iw(argument, 3) + " of Command " +
                                             std::string(core_trim(ccomm.language_name)) + "\\" + ccomm.command);
        else
            var_message(seve.e, "DECODE", "Missing argument number " + core_iw(argument, 3) + " of Option " +
                                             std::string(zib_vocab_name(ccomm.command_index + option)));
        return;
    }
    const int w = ccomm.option_word[static_cast<std::size_t>(option)] + argument;
    if (w > zib_max_words) {
        var_message(seve.e, "DECODE", "Option " + core_iw(option, 3) + " or argument " + core_iw(argument, 3) +
                                         " out of bounds");
        return;
    }
    error = false;
    const int b = ccomm.word_begin[static_cast<std::size_t>(w)], e = ccomm.word_end[static_cast<std::size_t>(w)];
    const std::string_view text = line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
    if (text == "*") return;
    const char c = text.empty() ? ' ' : text[0];
    if (wanted == 0) {
        if (mode == 1) {
            var_message(seve.e, "DECODE", "Programming error ");
            var_message(seve.e, "DECODE", "Undefined variable type in call to ZIB_DESC");
            error = true;
            return;
        }
        if (c == '"' || c == '\'') return string_slot(line, b, e, desc, error);
        const std::string t = shaped(text);
        bool found = false;
        zib_materialize(t, desc, found);
        if (found) return;
        if (zibprecis != zib_type_dble && zibprecis != zib_type_real && zibprecis != zib_type_long)
            return fail("Internal error: unsupported precision", error);
        return evaluate(zibprecis, t, desc, error);
    }
    if (wanted > 0) {
        if (c == '"' || c == '\'') {
            if (mode == 1) return fail("No such variable " + cut(text, 16) + "...", error);
            return string_slot(line, b, e, desc, error);
        }
        bool found = false;
        zib_descriptor(shaped(text), desc, found);
        if (!found) return fail("No such variable " + cut(text, 16) + "...", error);
        if (desc.type <= 0) return fail("Argument type mismatch", error);
        return;
    }
    if (c == '"') return fail("Argument mismatch", error);
    if (c == '\'') {
        const std::string inner = shaped(text.substr(1, text.size() >= 2 ? text.size() - 2 : 0));
        return evaluate(wanted, inner, desc, error);
    }
    const std::string t = shaped(text);
    bool found = false;
    zib_vardesc var;
    zib_materialize(t, var, found);
    if (found) {
        if (var.type == wanted) {
            desc = var;
            return;
        }
        if (mode == 1 || wanted == zib_type_logi) {
            zib_volatile(var);
            return fail("Variable type mismatch", error);
        }
        zib_incarnate_desc(wanted, var, desc, error);
        zib_volatile(var);
        if (error) fail("Variable type mismatch", error);
        return;
    }
    if (mode == 1 && wanted != zib_type_logi) return fail("No such variable " + cut(text, 10) + "...", error);
    evaluate(wanted, t, desc, error);
}

void zib_desc(std::string_view line, int option, int argument, zib_vardesc &desc, const zib_vardesc &deflt,
              bool mandatory, bool &error) {
    desc = zib_vardesc{};
    zib_desc_inca(line, option, argument, desc, deflt, mandatory, error, 1);
}

void zib_inca(std::string_view line, int option, int argument, zib_vardesc &desc, const zib_vardesc &deflt,
              bool mandatory, bool &error) {
    desc = zib_vardesc{};
    zib_desc_inca(line, option, argument, desc, deflt, mandatory, error, 2);
}
