// The telescope table of SET is not built yet: this body reports itself and
// changes nothing; SET's work replaces it.
#include "karven/core/handlers.h"
#include "karven/core/telescope.h"

void misettel(int, double &, double &, double &, double &, double &) {
    karven_pending("misettel");
}
