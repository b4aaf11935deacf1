#pragma once
// Shared helpers of the image library's tests.
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "imageio/format/qio_message.h"
#include "system/message.h"
#include "test_support.h"

// Shows a message of the image library on standard output as the message
// writer does with its default rules (no debug, trace or command messages).
inline void imageio_test_sink(int kind, std::string_view routine, std::string_view text) {
    if (kind == seve.d || kind == seve.t || kind == seve.c) return;
    std::string line;
    if (kind != seve.r) {
        line += seve_levels[kind - 1];
        line += '-';
        for (char c : routine) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        line += ",  ";
    }
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Runs f and returns what it wrote on standard output, the library's
// messages included.
inline std::string captured(const std::function<void()> &f) {
    karven_test::CaptureStdout cap;
    qio_message_set_sink_for_tests(imageio_test_sink);
    f();
    qio_message_set_sink_for_tests(nullptr);
    return cap.take();
}
