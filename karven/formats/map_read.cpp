#include "karven/formats/map_read.h"

#include "karven/core/message.h"

// The map formats' reader belongs to its own area, not built yet.
void mirearg18(std::span<double>, int, int, int &, int &, int &, int &, int &, int &, double &, double &,
               std::string_view, int, int &error) {
    mimessage3("mirearg18: not available in this build");
    error = 1;
}
