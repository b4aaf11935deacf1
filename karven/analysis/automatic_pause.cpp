#include "karven/analysis/automatic_pause.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "interpreter/core/dispatch.h"
#include "interpreter/core/line_input.h"
#include "interpreter/core/state.h"
#include "interpreter/core/system_services.h"
#include "interpreter/master/master.h"
#include "karven/buffers/milowtoup.h"
#include "karven/core/message.h"
#include "karven/core/neighbours.h"
#include "karven/core/rec_dev.h"
#include "karven/core/subdialog.h"

namespace {

constexpr std::size_t line_width = 256;

constexpr std::array<std::string_view, 22> interpreter_prefixes{
    "ACC", "BEG", "BRE", "CON", "COM", "DEF", "DEL", "EDI", "END", "ELS", "EXA",
    "EXI", "NEX", "PAU", "QUI", "REC", "RET", "SAY", "ZIB", "SYM", "SYS", "TYP"};
constexpr std::array<std::string_view, 13> plotting_prefixes{"BOX", "CEN", "CHA", "COO", "DEC", "DRA", "EXP",
                                                             "FON", "MAR", "ORI", "SEX", "TIC", "VIE"};
constexpr std::array<std::string_view, 10> device_prefixes{"CLE", "COR", "CRE", "DEV", "DIS",
                                                           "FLU", "IMP", "LUT", "REP", "ZOO"};
constexpr std::array<std::string_view, 10> astronomy_prefixes{"ATM", "CAT", "FRA", "HOR", "HEA",
                                                              "LIN", "OBS", "SOU", "TIM", "UV_"};

template <std::size_t N> bool listed(const std::array<std::string_view, N> &list, std::string_view prefix) {
    return std::find(list.begin(), list.end(), prefix) != list.end();
}

// One line from the terminal, through the keyboard thread when it runs;
// false at the end of the input.
bool read_pause_line(const std::string &prompt, std::string &line) {
    const auto &in = zib_interactions;
    if (in.edit_mode && in.inter_state) {
        int length = 0;
        get_line(line, length, prompt);
        return length >= 0;
    }
    std::fputs(prompt.c_str(), stdout);
    std::fflush(stdout);
    return core_read_stdin_record(line);
}

}  // namespace

void michkzuncomm(std::string_view line, int i1, int i2, int &kind, int &ier) {
    ier = 0;
    kind = 0;
    if (i1 < 1 || i1 > static_cast<int>(line.size())) return;
    std::string upper(line);
    upper.resize(std::max(upper.size(), static_cast<std::size_t>(i1 + 2)), ' ');
    milowtoup(upper);
    const std::string_view up(upper);
    const std::string_view prefix = up.substr(static_cast<std::size_t>(i1 - 1), 3);
    const std::string_view word =
        up.substr(static_cast<std::size_t>(i1 - 1), static_cast<std::size_t>(std::max(0, i2 - i1 + 1)));
    const std::string_view text = karven_trim(line.substr(static_cast<std::size_t>(i1 - 1)));
    if (listed(interpreter_prefixes, prefix) || word == "ON" || word == "@") {
        kind = 1;
        bool error = false;
        zib_libr(text, error);
        if (error) ier = 1;
        gr_error();
        return;
    }
    if (listed(plotting_prefixes, prefix)) {
        kind = 2;
        gr_exec(text);
        gr_error();
        return;
    }
    if (listed(device_prefixes, prefix) || prefix.substr(0, 2) == "HA") {
        kind = 3;
        gr_execl(text);
        gr_error();
        if (prefix == "DEV") karven_dev.idev = 1;
        return;
    }
    if (listed(astronomy_prefixes, prefix)) kind = 4;
}

void mipautokurvo2(std::string_view tag) {
    const std::string prompt = std::string(karven_trim(tag)) + " <CR> or a VORLAN command (3 chars min): ";
    std::string line;
    for (;;) {
        // The end of the input ends the pause as an empty line would.
        if (!read_pause_line(prompt, line)) return;
        line.resize(line_width, ' ');
        int first = 0, last = 0, status = 0;
        migetword(line, first, last, status);
        if (status != 0) return;
        const std::string_view word(line.data() + first - 1, static_cast<std::size_t>(last - first + 1));
        if (word == "stop" || word == "STOP") qmaster_end_now(0);
        int kind = 0, ier = 0;
        michkzuncomm(line, first, last, kind, ier);
    }
}
