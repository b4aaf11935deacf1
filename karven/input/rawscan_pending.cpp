// The title line of a scan is built with the SET and SHOW defaults; until
// then it reports itself and leaves the title as it is.
#include "karven/core/handlers.h"

void misettitle() { karven_pending("misettitle"); }
