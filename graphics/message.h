#pragma once
// The graphics library's messages and its error condition.
#include <string_view>

// Writes one message under the library's message id.
void orbu_message(int severity, std::string_view routine, std::string_view text);
// Sets that id (and reports it as a debug message).
void orbu_message_set_id(int id);

// Puts the library in error condition; when errors are not trapped the
// program stops ("Error not trapped", exit code 44).
void gtx_err();
// Sets whether errors are trapped and clears the error condition.
void gterflag(bool trap);
// Returns whether the library is in error condition, and clears it.
bool gterrtst();
// The severity of a caller's misuse: error in strict mode, else warning.
int orbu_strict_severity();
bool orbu_strict();
