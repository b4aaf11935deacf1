#pragma once
// Test facilities of the graphics library: a fresh library state, and the
// recording driver, a driver that logs every call made to it, in order.
#include <string>
#include <vector>

#include "graphics/outputs/dispatch.h"

// Frees the tree, the outputs, the colour tables and the images, forgets the
// library's variables (the interpreter's dictionary is reset apart), removes
// every driver and the screen side's hooks and test answers.
void orbu_reset_for_tests();

// One call per line: "open <file>", "close", "move x y", "draw x y",
// "points n", "fill n", "image nx ny scaling", "dash 0|1 a b c d",
// "weight w", "colour r g b", "invert", "trace <text>", "inquire",
// "flush", "hard"; numbers with three decimals.
struct gt_recorder {
    std::vector<std::string> calls;
    gt_output opened;          // the output as the last open received it
    bool write_files = true;   // open writes a line into the output's file
    bool fail_open = false;    // open fails
    // Installs the recording driver on a protocol (it replaces any other).
    void install(int protocol);
    // The recorded calls that start with the prefix.
    std::vector<std::string> matching(std::string_view prefix) const;
    void clear() { calls.clear(); }
};
// The recorder the driver logs into (one for the process).
gt_recorder &gt_recording();
