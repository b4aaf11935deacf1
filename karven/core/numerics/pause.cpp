#include "karven/core/numerics/pause.h"

#include "karven/analysis/automatic_pause.h"

void mipautokurvo() { mipautokurvo2("PAUSE>"); }
