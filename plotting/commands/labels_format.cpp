// Tick-label number formats: exponents raised as plot text, sexagesimal
// labels with their marks, and the short numbers of marks and read-outs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "plotting/commands/axes.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/primitives.h"
#include "plotting/kernel/state.h"
#include "plotting/package.h"
#include "system/message.h"

void spanum_to_kurvo(std::string &text, int &length, bool /*expo*/, int capacity) {
    const std::string in = text.substr(0, std::size_t(std::clamp(length, 0, int(text.size()))));
    const std::size_t a = in.find('E');
    if (a == std::string::npos) return;
    const std::string mantissa = in.substr(0, a);
    std::string out;
    if (mantissa == "1.") out = "10\\\\U";
    else if (mantissa.size() == 2 && mantissa[1] == '.') out = mantissa.substr(0, 1) + " 10\\\\U";
    else out = mantissa + " 10\\\\U";
    std::string exponent;
    bool leading = true;
    for (std::size_t i = a + 1; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') continue;
        if (c == '-') {
            exponent.push_back(c);
            continue;
        }
        if (c == '0' && leading) continue;
        leading = false;
        exponent.push_back(c);
    }
    if (leading) {
        out = mantissa;
        if (!out.empty() && out.back() == '.') out.pop_back();
    } else {
        out += exponent + "\\\\D";
    }
    length = int(out.size());
    if (length > capacity) {
        kurvo_message(seve.w, "CONVER", "Label too long, truncated");
        length = capacity;
        out.resize(std::size_t(capacity));
    }
    text = out;
}

void zun_cflabh(std::string &text, double value, int &length, int ndecim, int mode, bool brief) {
    static const char *const marks[3][3] = {{" ", " ", " "}, {"\\uh", "\\um", "\\us"}, {"^", "'", "`"}};
    const int m = std::clamp(mode, 1, 3) - 1;
    const double v = std::fabs(value);
    long long H = static_cast<long long>(v) / 3600;
    long long M = static_cast<long long>(v - 3600.0 * double(H)) / 60;
    long long S = static_cast<long long>(v - 3600.0 * double(H) - 60.0 * double(M));
    const double r = v - 3600.0 * double(H) - 60.0 * double(M) - double(S);
    const int t = std::clamp(ndecim, 0, 5);
    long long D = 1;
    for (int i = 0; i < t; ++i) D *= 10;
    long long F = static_cast<long long>(r * double(D) + 0.5);
    if (F >= D) F -= D, ++S;
    if (S > 59) ++M, S = 0;
    if (M > 59) ++H, M = 0;
    text = value < 0 ? "-" : "";
    if (H > 0) text += std::to_string(H) + marks[m][0];
    else if (!brief) text += std::string("00") + marks[m][0];
    char two[24];
    if (!(brief && H == 0 && M == 0)) {
        std::snprintf(two, sizeof two, "%02lld", M);
        text += std::string(two) + marks[m][1];
    }
    std::snprintf(two, sizeof two, "%02lld", S);
    text += std::string(two) + marks[m][2];
    if (t > 0) {
        char frac[24];
        std::snprintf(frac, sizeof frac, "%0*lld", t, F);
        text += std::string("\\b.") + frac;
    }
    length = int(text.size());
}

void conecd(float value, std::string &text, int &length) {
    const double a = std::fabs(double(value));
    char buf[64];
    if (value == 0) {
        text = "0";
    } else if (a > 1e-4 && a < 1e6) {
        const int d = std::max(0, 2 - int(std::floor(std::log10(a))));
        // Halves away from zero, as the fixed edit descriptor rounds.
        const double scale = std::pow(10.0, d);
        const double rounded = std::round(double(value) * scale) / scale;
        std::snprintf(buf, sizeof buf, "%.*f", d, rounded);
        text = buf;
        if (text.find('.') != std::string::npos) {
            while (!text.empty() && text.back() == '0') text.pop_back();
            if (!text.empty() && text.back() == '.') text.pop_back();
        }
    } else {
        std::snprintf(buf, sizeof buf, "%.2E", double(value));
        text = buf;
    }
    length = int(text.size());
}

void gwrite(float value, float y, float x) {
    std::string text;
    int length = 0;
    conecd(value, text, length);
    grelocate(x, y);
    const std::string label = "\\\\1" + text;
    putlabel(int(label.size()), label, 5, kurvo_kernel.tangle, false);
}
