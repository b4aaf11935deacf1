#pragma once
// The pause after an automatic plot: the user looks at the plot and may
// type commands of the suite before the work goes on.
#include <string_view>

// Prompts with the tag and " <CR> or a VORLAN command (3 chars min): ",
// reads lines from the terminal and hands each to michkzuncomm, until a
// line without a word (or the end of the input). "stop" or "STOP" ends the
// program at once through its normal exit, with status 0.
void mipautokurvo2(std::string_view tag);
// Recognises the first word of line (columns i1..i2) by its first letters
// and executes the text from column i1 on in the library that owns it.
// kind: 1 interpreter (DEFINE, LET, EXAMINE and COMPUTE only), 2 plotting,
// 3 graphics device (DEV also marks the device as open), 4 astronomy
// (recognised, not executed), 0 none. ier 1 when the interpreter reported
// an error, else 0.
void michkzuncomm(std::string_view line, int i1, int i2, int &kind, int &ier);
