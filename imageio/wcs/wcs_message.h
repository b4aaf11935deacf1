#pragma once
// Message channel of the world-coordinate library: every qwcs routine
// reports through qwcs_message, under the package id set at start-up.
#include <string_view>

struct qwcs_message_private_record {
    int qwcs_message_id = 0;
};
extern qwcs_message_private_record qwcs_message_private;

// Hands a message (severity code 1 F ... 9 U, routine name, text) to the
// suite's message writer under qwcs_message_id.
void qwcs_message(int kind, std::string_view routine, std::string_view text);
// Sets the package id and says so at debug level.
void qwcs_message_set_id(int id);
