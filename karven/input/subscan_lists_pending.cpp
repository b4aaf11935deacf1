// The per-subscan lists are not in this build yet: the release reports
// itself and changes nothing.
#include "karven/input/subscan_lists.h"

#include "karven/core/handlers.h"

void mcsubspardealloc() { karven_pending("mcsubspardealloc"); }
