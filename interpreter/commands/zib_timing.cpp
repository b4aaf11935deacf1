// ZIB keywords on timing and run information: WAIT, DELAY, BEEP, DATE, USER;
// and the diagnostics FFT, RANDOM_SEED, HEADERS, UVT_VERSION, PARALLEL, FLUSH.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "imageio/header/spectral.h"
#include "imageio/slots/qio_image.h"
#include "interpreter/commands/zib_commands.h"
#include "interpreter/commands/zib_internal.h"
#include "interpreter/core/arguments.h"
#include "interpreter/core/state.h"
#include "interpreter/core/symbols.h"
#include "system/dates.h"
#include "system/format.h"
#include "system/interrupt.h"
#include "system/keyword.h"
#include "system/math/fourt.h"
#include "system/math/random.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"
#include "system/timer.h"
#include "terminal/prompt.h"

namespace {

double elapsed_clock() {
    qsys_cputime_record record;
    zun_cputime_init(record);
    return record.t[0];
}

void wait(std::string_view line, bool &error) {
    float seconds = 1.0f;
    zib_r4(line, 0, 2, seconds, false, error);
    if (error) return;
    const auto whole = static_cast<long>(std::trunc(seconds));
    const float rest = seconds - static_cast<float>(whole);
    if (rest > 0) zib_wait(rest);
    for (long k = 0; k < whole; ++k) {
        if (zib_ctrlc()) {
            error = true;
            return;
        }
        zib_wait(1.0f);
    }
    if (whole > 0 && zib_ctrlc()) error = true;
}

void beep(std::string_view line, bool &error) {
    std::int32_t count = 1;
    zib_i4(line, 0, 2, count, false, error);
    if (error) return;
    const std::string bells(static_cast<std::size_t>(std::clamp(count, 1, 6)), '\a');
    std::fwrite(bells.data(), 1, bells.size(), stdout);
    std::fflush(stdout);
}

void timer(std::string_view line, bool &error) {
    if (zib_present(0, 2)) {
        float t = 0;
        zib_r4(line, 0, 2, t, true, error);
        if (error) return;
        std::string word = "HOURS";
        int n = 5;
        zib_ke(line, 0, 3, word, 12, n, false, error);
        if (error) return;
        word.resize(static_cast<std::size_t>(n));
        static const std::string_view units[] = {"HOURS", "MINUTES", "SECONDS"};
        std::string full;
        int index = 0;
        zib_ambigs("ZIB TIMER", word, full, index, std::span<const std::string_view>(units), error);
        if (error) return;
        const float factor = index == 1 ? 3600.0f : (index == 2 ? 60.0f : 1.0f);
        // Truncated toward zero; a time-out beyond the integers (1e30 hours)
        // is the largest one, and one that is not a number none.
        const float seconds = std::trunc(t * factor);
        xzun_settimer(std::isnan(seconds)                ? 0
                      : seconds >= 2147483648.0f         ? std::numeric_limits<int>::max()
                      : seconds <= -2147483648.0f        ? std::numeric_limits<int>::min()
                                                         : static_cast<int>(seconds));
        return;
    }
    int seconds = 0;
    xzun_gettimer(seconds);
    if (seconds == 0)
        zib_message(seve.i, "ZIB", "No timer set");
    else if (seconds >= 3600)
        zib_message(seve.i, "ZIB", "Timer value: " + zfmt_string("(F0.2)", {seconds / 3600.0}) + " hour(s)");
    else if (seconds < 60)
        zib_message(seve.i, "ZIB", "Timer value: " + std::to_string(seconds) + " second(s)");
    else
        zib_message(seve.i, "ZIB", "Timer value: " + zfmt_string("(F0.2)", {seconds / 60.0}) + " minute(s)");
}

}  // namespace

void zib_delay(std::string_view line, bool &error) {
    if (zib_present(0, 2)) {
        double t = 0;
        zib_r8(line, 0, 2, t, true, error);
        if (error) return;
        zibcmd_settings.delay_deadline = elapsed_clock() + t;
        return;
    }
    const double remaining = zibcmd_settings.delay_deadline - elapsed_clock();
    if (remaining <= 0) return;
    if (remaining > 10)
        zib_message(seve.i, "ZIB DELAY",
                    "Still have to wait for " + zfmt_string("(F0.2)", {remaining}) + " seconds");
    const auto whole = static_cast<long>(remaining);
    for (long k = 0; k < whole; ++k) {
        zib_wait(1.0f);
        if (zib_ctrlc()) return;
    }
    zib_wait(static_cast<float>(remaining - static_cast<double>(whole)));
}

void zib_user(std::string &text) {
    std::string user, host;
    zib_username(user);
    zib_hostname(host);
    user.erase(user.find_last_not_of(' ') + 1);
    host.erase(host.find_last_not_of(' ') + 1);
    if (host.size() > 20) host.resize(20);
    text = host.empty() ? user : user + "@" + host;
    if (text.size() > 30) text.resize(30);
}

bool zibcmd_timing(std::string_view keyword, std::string_view line, bool &error) {
    if (keyword == "WAIT") {
        wait(line, error);
    } else if (keyword == "DELAY") {
        zib_delay(line, error);
    } else if (keyword == "TIMER") {
        timer(line, error);
    } else if (keyword == "BEEP") {
        beep(line, error);
    } else if (keyword == "DATE") {
        std::string date;
        zib_date(date);
        if (date.size() > 30) date.resize(30);
        zib_setsymbol("SYS_DATE", date, error);
    } else if (keyword == "USER") {
        std::string info;
        zib_user(info);
        zib_setsymbol("SYS_INFO", info, error);
    } else {
        return false;
    }
    return true;
}

bool zibcmd_diagnostics(std::string_view keyword, std::string_view line, bool &error) {
    if (keyword == "FFT") {
        fourt_usage usage;
        if (!zib_present(0, 2)) {
            fourt_get_usage(usage);
        } else {
            std::string word;
            int n = 0;
            zib_ke(line, 0, 2, word, 40, n, true, error);
            if (error) return true;
            usage.fast = word.substr(0, static_cast<std::size_t>(n)) == "FAST";
            usage.debug = zib_present(0, 3);
            fourt_set_usage(usage);
        }
        if (usage.fast)
            zib_message(seve.i, "ZIB", std::string("Using FFTW, Debug ") + (usage.debug ? "T" : "F"));
        else
            zib_message(seve.i, "ZIB", "Using FOURT");
    } else if (keyword == "RANDOM_SEED") {
        if (zib_present(0, 2)) {
            std::string word;
            int n = 0;
            zib_ke(line, 0, 2, word, 40, n, true, error);
            if (error) return true;
            qmath_random_seed_set(word.substr(0, static_cast<std::size_t>(n)), error);
        } else {
            qmath_random_seed_print();
        }
    } else if (keyword == "HEADERS") {
        std::int32_t n = 0;
        zib_i4(line, 0, 2, n, true, error);
        if (!error) qdf_stbl(n, error);
    } else if (keyword == "UVT_VERSION") {
        std::string text;
        int n = 0;
        zib_ch(line, 0, 2, text, 40, n, false, error);
        if (error) return true;
        qdf_set_uvt_version(zib_present(0, 2) ? text.substr(0, static_cast<std::size_t>(n)) : std::string());
    } else if (keyword == "PARALLEL") {
        if (zib_present(0, 2)) {
            zib_message(seve.e, "ZIB PARALLEL", "VORLAN not compiled in Open-MP mode");
            error = true;
        } else {
            zib_message(seve.i, "ZIB PARALLEL", "Open-MP parallelization is NOT enabled");
        }
    } else if (keyword == "FLUSH") {
        zib_message(seve.w, "ZIB", "FLUSH not done: the output is written at once in this build");
    } else {
        return false;
    }
    return true;
}
