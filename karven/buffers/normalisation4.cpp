#include "karven/buffers/normalisation4.h"

#include <string>

#include "karven/core/message.h"
#include "karven/mapping/normalisation.h"

void misnorm44(std::span<float> signals, std::span<const float> weights, int o, int n, float blank, float limit,
               bool report) {
    const long low =
        karven_normalise_cells<float>(signals, weights, o, n, blank, [&](float aw) { return aw > limit; });
    if (report) mimessage3("sNorm44: " + std::to_string(low) + " low-weight pixels");
}
