#pragma once
// Shared helpers of the image library's tests.
#include <functional>
#include <string>

#include "test_support.h"

// Runs f and returns what it wrote on standard output (messages included).
inline std::string captured(const std::function<void()> &f) {
    karven_test::CaptureStdout cap;
    f();
    return cap.take();
}
