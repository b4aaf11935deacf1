#include "karven/formats/lambda_text.h"

#include "karven/core/message.h"

// The writer of lambda texts belongs to the result-file area, not built yet:
// the text is left as it is.
void miwrlambdastr(double /*wavelength*/, std::span<char> /*text*/) {
    mimessage3("miwrlambdastr: not available in this build");
}
