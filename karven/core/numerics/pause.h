#pragma once
// The pause between plots.

// Prompts "PAUSE> <CR> or a VORLAN command (3 chars min): " and runs the
// suite's commands typed there until an empty line; "stop" or "STOP" ends
// the program.
void mipautokurvo();
