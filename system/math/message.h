#pragma once
// The maths library's message channel: every maths routine reports through
// qmath_message, which files the message under the package id it was given.
#include <cstdint>
#include <string_view>

struct qmath_message_private_record {
    int32_t qmath_message_id = 0;
};
extern qmath_message_private_record qmath_message_private;

// Stores the id and reports "Now use id #nnn" at debug severity.
void qmath_message_set_id(int32_t id);
// Hands the message to qmessage_write with the maths library's id.
void qmath_message(int kind, std::string_view routine, std::string_view text);

// For tests: when set, every maths message is also given to this observer.
using qmath_message_observer = void (*)(int kind, std::string_view routine, std::string_view text);
void qmath_message_set_observer(qmath_message_observer observer);
