// The direction matrices of projection centres are not built yet: the body reports itself and
// leaves the matrix as it was; the area's work replaces it.
#include "karven/coordinates/centre_matrices.h"

#include "karven/core/handlers.h"

void misetdirmatd(int, karven_mat3 &, double, double, double) { karven_pending("misetdirmatd"); }
