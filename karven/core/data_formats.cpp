#include "karven/core/data_formats.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "interpreter/core/arguments.h"
#include "karven/calibration/taus.h"
#include "karven/core/fields.h"
#include "karven/core/message.h"
#include "karven/core/numerics/search.h"
#include "karven/core/rec_ltpar.h"
#include "karven/core/rec_weatherpar.h"
#include "karven/core/subdialog.h"
#include "karven/core/utils.h"
#include "karven/input/rec_tdhea.h"
#include "system/dates.h"

namespace {

constexpr std::size_t work_width = 512;
constexpr std::string_view undetermined = " ?    ";

bool starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Classifies the text at 1-based column c of the lower-cased work field;
// end is the last column of the word it belongs to. Returns the code or -1.
int classify(std::string_view work, int c, int end, std::string_view original, std::span<char> format_text) {
    const std::string_view rest = work.substr(static_cast<std::size_t>(c - 1));
    const auto as_written = [&](std::size_t n) {
        karven_fill(format_text, original.substr(static_cast<std::size_t>(c - 1), std::min<std::size_t>(n, 6)));
    };
    const std::size_t word = static_cast<std::size_t>(std::max(0, end - c + 1));
    if (minumber(rest.substr(0, 3))) {
        as_written(3);
        return 13;
    }
    int code = -1;
    if (starts(rest, "xy") || starts(rest, "txy")) code = 1;
    else if (starts(rest, "miac")) code = 2;
    else if (starts(rest, "mibc")) code = 3;
    else if (starts(rest, "raw")) code = 12;
    else if (starts(rest, "mt") || starts(rest, "fits") || starts(rest, "tdf")) code = 16;
    else if (starts(rest, "sp ")) code = 20;
    if (code != -1) as_written(word);
    return code;
}

void unknown_format(std::string_view word, std::int32_t &error) {
    mimessage3("getDFF2: Unknown data format: " + std::string(word));
    mimessage3("         Known formats are: xys, miac, mibc, tdf, mt, fits, sp");
    error = 1;
}

karven_taus2_fn taus_hook = nullptr;

} // namespace

void migetdff2(std::string_view line, int &first, int &last, int &code, std::span<char> format_text,
               std::int32_t &error) {
    std::string work(line.substr(0, std::min(line.size(), work_width)));
    work.resize(work_width, ' ');
    const std::string original = work;
    miuptolow(work);
    code = karven_format_unknown;
    karven_fill(format_text, undetermined);

    int f = first, l = last, status = 0;
    bool word = false;
    if (last >= 0 && last < static_cast<int>(work_width) - 1) {
        migetword(work, f, l, status);
        word = (status == 0 || status == -1) && l >= f && f > last;
    }
    if (word && work[static_cast<std::size_t>(f - 1)] != '!' && work[static_cast<std::size_t>(f - 1)] != '+' &&
        work[static_cast<std::size_t>(f - 1)] != '-') {
        first = f;
        last = l;
        code = classify(work, f, l, original, format_text);
        if (code == karven_format_unknown)
            unknown_format(std::string_view(work).substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1)), error);
        return;
    }
    // The extension of the file name: the text after its last "." that does not begin ".gz".
    if (last < first || first < 1) return;
    const int end = std::min(last, static_cast<int>(work_width));
    for (int c = end; c >= first; --c) {
        if (work[static_cast<std::size_t>(c - 1)] != '.') continue;
        if (std::string_view(work).substr(static_cast<std::size_t>(c - 1), 3) == ".gz") continue;
        code = classify(work, c + 1, end, original, format_text);
        if (code == karven_format_unknown)
            unknown_format(std::string_view(work).substr(static_cast<std::size_t>(c), static_cast<std::size_t>(std::max(0, end - c))), error);
        return;
    }
}

void migetfkasn(int &code, std::span<char> format_text, std::string &additional_name, int &additional_length,
                std::string &s_name, int &s_length, int option, int narg, int &iarg, std::string_view line,
                std::string &word, int &word_length, std::int32_t &error) {
    additional_length = 0;
    s_length = 0;
    const auto read_next = [&]() {
        ++iarg;
        bool failed = false;
        zib_ch(line, option, iarg, word, word_length, true, failed);
        if (failed) error = 999;
        return !failed;
    };
    if (word_length < 1 || word.empty() || word[0] != '.') {
        if (iarg >= narg) {
            mimessage3("getFKASN: Data format not defined");
            error = 999;
            return;
        }
        if (!read_next()) return;
    }
    const std::string_view w(word.data(), static_cast<std::size_t>(std::clamp<int>(word_length, 0, static_cast<int>(word.size()))));
    int first = 1, last = static_cast<int>(w.size());
    std::int32_t dff_error = 0;
    migetdff2(w, first, last, code, format_text, dff_error);
    if (dff_error != 0) {
        error = dff_error;
        return;
    }
    while (iarg < narg) {
        if (!read_next()) return;
        const std::string_view arg(word.data(), static_cast<std::size_t>(std::clamp<int>(word_length, 0, static_cast<int>(word.size()))));
        if (!arg.empty() && arg[0] == '+') {
            additional_name = std::string(arg.substr(1)) + ".";
            additional_length = static_cast<int>(arg.size());
        } else if (!arg.empty() && arg[0] == '-') {
            s_name = std::string(arg.substr(1));
            s_length = static_cast<int>(arg.size()) - 1;
        } else {
            mimessage3("getFKASN: Don't understand: " + std::string(arg));
            error = 999;
            return;
        }
    }
}

void migetdatetime_parse(std::string_view date_text) {
    std::string t(date_text.substr(0, std::min<std::size_t>(date_text.size(), 20)));
    t.resize(20, ' ');
    auto &lt = karven_ltpar;
    // Fixed columns; a field that does not read ends the parse, keeping what was read.
    const auto field = [&](int from, int to, std::int32_t &value) {
        std::string_view f(t.data() + from - 1, static_cast<std::size_t>(to - from + 1));
        while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
        while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
        int v = 0;
        const auto r = std::from_chars(f.data(), f.data() + f.size(), v);
        if (f.empty() || r.ec != std::errc{} || r.ptr != f.data() + f.size()) return false;
        value = v;
        return true;
    };
    std::int32_t seconds = 0;
    if (!field(1, 2, lt.ltday) || !field(8, 11, lt.ltyear) || !field(13, 14, lt.lthour) ||
        !field(16, 17, lt.ltminute) || !field(19, 20, seconds)) {
        mimessage3("getDateTime: ERROR reading the date");
        return;
    }
    lt.ltsecond = seconds;
    static constexpr std::string_view months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::string_view m(t.data() + 3, 3);
    for (int i = 0; i < 12; ++i) {
        if (m == months[i]) {
            lt.ltmonth = i + 1;
            return;
        }
    }
    lt.ltmonth = 1;
    mimessage3("getDateTime: ERROR ! Name of month not found");
}

void migetdatetime(std::span<char> date_text) {
    std::string now;
    zib_date(now);
    for (char &c : now)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    karven_fill(date_text, now);
    migetdatetime_parse(now);
}

void migetlostaustart_set_taus_for_tests(karven_taus2_fn taus) { taus_hook = taus; }

void migetlostaustart(std::span<const double> sidereal_times, std::span<const double> elevations,
                      std::int64_t samples, double blank_low, double blank_high, std::int32_t &error) {
    std::int64_t st_first = 0, st_last = 0, el_first = 0, el_last = 0;
    int e = 0;
    mifindstartend(sidereal_times, 0, samples, blank_low, blank_high, st_first, st_last, e);
    if (e != 0) {
        error = e;
        return;
    }
    mifindstartend(elevations, 0, samples, blank_low, blank_high, el_first, el_last, e);
    if (e != 0) {
        error = e;
        return;
    }
    double t1 = 0, tau1 = 0, t2 = 0, tau2 = 0;
    (taus_hook != nullptr ? taus_hook : mitaus2)(t1, tau1, t2, tau2, e);
    if (e != 0) {
        error = e;
        return;
    }
    const double elevation = elevations[static_cast<std::size_t>(std::max(st_first, el_first) - 1)];
    // Two measurements at one time, or a start on the horizon, give no opacity.
    if (!(t2 != t1) || !std::isfinite(elevation) || std::sin(elevation * 3.141592653589793 / 180.0) == 0.0) {
        mimessage3(t2 == t1 ? "getLosTauStart: ERROR ! Opacities measured at the same sidereal time"
                            : "getLosTauStart: ERROR ! Elevation at the start of the scan is 0");
        error = 1;
        return;
    }
    const double zenith = tau1 + (tau2 - tau1) / (t2 - t1) * (karven_tdhea.lststarts - t1);
    const double los = zenith / std::sin(elevation * 3.141592653589793 / 180.0);
    if (!std::isfinite(zenith) || !std::isfinite(los)) {
        mimessage3("getLosTauStart: ERROR ! Opacity at the start of the scan is not finite");
        error = 1;
        return;
    }
    karven_weatherpar.zenithtaustart = zenith;
    karven_tdhea.elstartd = elevation;
    karven_weatherpar.lostaustart = los;
}
