#include "karven/core/direction_matrices.h"

#include "karven/core/message.h"

// The direction matrices belong to the coordinate layer, not built yet.
void miseteqprodirmd(int /*code*/, karven_mat3 & /*matrix*/, double /*longitude*/, double /*latitude*/,
                     double /*angle*/, int &flag) {
    mimessage3("miseteqprodirmd: not available in this build");
    flag = 1;
}
