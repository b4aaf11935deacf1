// The user polygon is not built yet: the body reports itself and answers that there is no
// polygon; the library's work replaces it.
#include "plotting/polygon.h"

#include "system/message.h"

bool kurvo_poly_isnull() {
    qmessage_write(0, seve.e, "KURVO_POLY_ISNULL", "not available in this build");
    return true;
}
