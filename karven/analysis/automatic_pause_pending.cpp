// The pause after automatic plots is built with the shared numerics; until
// then it reports itself and does not wait.
#include "karven/analysis/automatic_pause.h"
#include "karven/core/handlers.h"

void mipautokurvo2(std::string_view) { karven_pending("mipautokurvo2"); }
