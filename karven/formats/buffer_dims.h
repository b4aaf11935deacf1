#pragma once
// Dimension and length counts of the data buffers.

// Sets to 0 every dimension and length count of the data buffers, as at
// start-up before any buffer exists. No message, no failure.
void midefdim();
