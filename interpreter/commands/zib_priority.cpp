// ZIB PRIORITY: priority values of the languages and the listing of the
// search levels built from them.
#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "system/format.h"
#include "system/keyword.h"
#include "system/message.h"

namespace {

std::string name12(const zib_language &lang) {
    std::string s = lang.name.substr(0, 12);
    s.resize(12, ' ');
    return s;
}

bool valid_level(std::int32_t value, bool &error) {
    if (value >= -32 && value <= 32) return true;
    zib_message(seve.e, "ZIB PRIORITY", "Invalid priority level");
    error = true;
    return false;
}

}  // namespace

void parse_priority(std::string_view line, bool &error) {
    const int nargs = zib_narg(0);
    const int kind = nargs < 2 ? seve.i : seve.d;
    if (nargs >= 2) {
        std::int32_t value = 0;
        zib_i4(line, 0, 2, value, true, error);
        if (error || !valid_level(value, error)) return;
        std::vector<std::string> names;
        for (int k = 1; k <= zib_dictionaries.nlang; ++k)
            names.push_back(name12(zib_dictionaries.languages[static_cast<std::size_t>(k)]));
        for (int i = 3; i <= nargs; ++i) {
            std::string word;
            int n = 0;
            zib_ke(line, 0, i, word, 12, n, true, error);
            if (error) return;
            word.resize(static_cast<std::size_t>(n));
            std::string full;
            int index = 0;
            bool ambiguous = false;
            zib_ambigs_sub("ZIB PRIORITY", word, full, index, std::span<const std::string>(names), ambiguous);
            if (ambiguous) {  // listed by the matcher
                error = true;
                return;
            }
            if (index > 0) {
                zib_dictionaries.languages[static_cast<std::size_t>(index)].priority = value;
            } else if (word == "*") {
                for (int k = 1; k <= zib_dictionaries.nlang; ++k)
                    zib_dictionaries.languages[static_cast<std::size_t>(k)].priority = value;
            } else {
                bool bad = false;
                std::int32_t v = 0;
                zib_i4(line, 0, i, v, true, bad);
                if (bad) {
                    zib_message(seve.e, "ZIB PRIORITY", "No such language " + word);
                    error = true;
                    return;
                }
                if (!valid_level(v, error)) return;
                value = v;
            }
        }
    }
    parse_priority_recompute(error);
    if (error) return;
    for (int level = 1; level <= zib_dictionaries.nprio; ++level) {
        std::string text = "Priority Level #" + zfmt_string("(I3)", {level}) + "  ";
        const int count = zib_dictionaries.klang[static_cast<std::size_t>(level)];
        for (int j = 1; j <= count; ++j) {
            const int k = zib_dictionaries.olang[static_cast<std::size_t>(level)][static_cast<std::size_t>(j)];
            text += name12(zib_dictionaries.languages[static_cast<std::size_t>(k)]) + " ";
        }
        zib_message(kind, "ZIB PRIORITY", text);
    }
}
