#include "karven/analysis/statistics_lines.h"

#include "karven/core/message.h"

// The statistics commands' area is not built yet.
void miprrmsstwting(int, int, int, double, double, double) {
    mimessage3("miprrmsstwting: not available in this build");
}
