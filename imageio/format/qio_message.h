#pragma once
// The image library's message routine: every message of the library goes to
// the suite's message writer under the library's package id.
#include <string_view>

struct qio_message_private_t {
    int qio_message_id = 0; // package id of the image library, 0 until set
};
extern qio_message_private_t qio_message_private;

void qio_message(int kind, std::string_view routine, std::string_view text);
void qio_message_set_id(int id);

// Tests may route the library's messages to their own sink instead of the
// message writer (nullptr restores the writer).
using qio_message_sink = void (*)(int kind, std::string_view routine, std::string_view text);
void qio_message_set_sink_for_tests(qio_message_sink sink);
