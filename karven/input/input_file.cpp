#include "karven/input/input_file.h"

#include "karven/core/message.h"

// The opener belongs to the FILE command's area, not built yet.
void mifilin(int, int, std::string &, int &, std::string &, int &, int &, std::string &, bool, bool, std::string_view,
             int &, int &, int &status) {
    mimessage3("mifilin: not available in this build");
    status = 1;
}
