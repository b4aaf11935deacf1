#include "karven/core/subdialog.h"

#include <array>
#include <cstdio>

#include "interpreter/core/languages.h"
#include "interpreter/core/main_loop.h"
#include "karven/core/message.h"
#include "karven/core/records.h"

namespace {

constexpr std::array<std::string_view, 9> program_languages = {"OLVU", "AEO",  "CMB",     "CSF",  "IMAGE",
                                                               "LFIT", "PLAIT", "PLANETS", "SLICE"};
constexpr std::array<std::string_view, 7> library_languages = {"ZIB",   "KURVO1", "KURVO2", "KURVO3",
                                                               "ORBUL", "STELO",  "VECTOR"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N> &list, std::string_view name) {
    for (auto l : list)
        if (l == name) return true;
    return false;
}

// Runs a command through its language's registered run routine.
bool run_in(std::string_view language, const std::string &line, std::string_view command, bool &error) {
    const int k = zib_language_number(language);
    if (k <= 0 || zib_runs.run[static_cast<std::size_t>(k)] == nullptr) return false;
    zib_runs.run[static_cast<std::size_t>(k)](line, command, error);
    return true;
}

std::string i4(int value) {
    char b[16];
    std::snprintf(b, sizeof b, "%4d", value);
    return b;
}

} // namespace

void migetcmd(std::string &line, std::string &language, std::string &command, bool &error) {
    if (error) mimessage3("getCmd: ERROR executing " + std::string(karven_trim(command)));
    for (;;) {
        zib_run(line, language, command, error, karven_iocode.icode, karven_iocode.ocode);
        karven_iocode.icode = 0;
        if (karven_iocode.ocode == -1 || karven_iocode.ocode == 1) return;
        const std::string lang(karven_trim(language)), com(karven_trim(command));
        if (one_of(program_languages, lang)) return;
        if (one_of(library_languages, lang)) {
            if (!run_in(lang, line, com, error)) {
                mimessage3("getCmd: Unknown language: " + lang);
                error = true;
            }
            if (lang == "ORBUL" && com == "DEVICE") karven_dev.idev = 1;
        } else if (lang == "TASK") {
            // A task's help only: other task commands would leave the sub-dialog's input.
            if (com != "HELP" || !run_in(lang, line, com, error)) {
                mimessage3("getCmd: Command " + com + " is not valid in this context");
                error = true;
            }
        } else {
            mimessage3("getCmd: Unknown language: " + lang);
            error = true;
        }
    }
}

void migetword(std::string_view line, int &first, int &last, int &status) {
    const int n = static_cast<int>(line.size());
    const char *text = line.data();
    // text[i - 1] is column i.
    static constexpr auto separators = [] {
        std::array<bool, 256> t{};
        for (unsigned char c : {' ', ',', ';', ':', '\\', '\t'}) t[c] = true;
        return t;
    }();
    auto separator = [text](int column) { return separators[static_cast<unsigned char>(text[column - 1])]; };
    if (last >= n) {
        mimessage3("getWord: Start at end of line, i2 =" + i4(last));
        status = 2;
        return;
    }
    int e = 0;
    for (int i = last < 1 ? 1 : last + 2; i <= n; ++i) {
        if (separator(i)) continue;
        status = e;
        if (text[i - 1] != '"') {
            first = i;
            int j = i + 1;
            while (j <= n && !separator(j)) ++j;
            last = j - 1;
            return;
        }
        first = i + 1;
        int j = i + 1;
        while (j <= n && text[j - 1] != '"') ++j;
        if (j <= n) {
            if (j == i + 1) {
                mimessage3("getWord: Only quotas !   i1" + i4(first));
                status = 3;
            }
            last = j - 1;
            return;
        }
        mimessage3("getWord: Quotas not closed !  i1 last" + i4(first) + i4(n));
        mimessage3("         have: " + std::string(line));
        e = -1;
    }
    status = 5;
}
