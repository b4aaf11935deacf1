// The focus scan table is not built yet: this body reports itself and fails;
// the table's work replaces it.
#include "karven/core/handlers.h"
#include "karven/tables/focus_scans.h"

void mcsetfmpars(std::string_view, int, karven_text<80> &, karven_text<80> &, int &, int &, karven_text<1> &,
                 int &status) {
    karven_pending("mcsetfmpars");
    status = 1;
}
