#pragma once
// Shared fixture of the numeric routines' tests: fresh records, the MES
// file open on its unit, and what a call printed on the terminal.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "karven/core/logmes.h"
#include "karven_fixture.h"

struct NumericsTest : KarvenTest {
    // Runs f and returns what it printed on the terminal.
    static std::string printed(const std::function<void()> &f) {
        karven_test::CaptureStdout cap;
        f();
        return cap.take();
    }
    // Opens the numbered MES file on unit 2, so lines can be checked there too.
    void open_mes() {
        karven_message.lunmes = 2;
        bool error = false;
        karven_test::CaptureStdout cap;
        mioplm(5, error);
        cap.take();
        ASSERT_FALSE(error);
    }
    // What the MES file holds after its first line.
    static std::string mes_text() {
        zib_close(2);
        const std::string all = karven_test::read_file("OLVU.MES");
        const auto eol = all.find('\n');
        return eol == std::string::npos ? "" : all.substr(eol + 1);
    }
};

inline constexpr double lo_blank = -99999999.51;  // start-up window of the blanking value
inline constexpr double hi_blank = -99999999.49;
inline constexpr double blank = -99999999.5;
inline const double qnan = std::numeric_limits<double>::quiet_NaN();
