// The readers are not built yet: the body reports itself and fails; the area's work replaces
// it.
#include "karven/input/read_data.h"

#include "karven/core/handlers.h"

void mireadat(int &status) {
    karven_pending("mireadat");
    status = 1;
}
