#include "karven/core/direction_matrices.h"

#include "karven/core/message.h"

// The direction matrices and the epoch quantities belong to the coordinate
// layer, not built yet: the epoch record is left as it is.
void misetupep(double /*first_epoch*/, double /*second_epoch*/) {
    mimessage3("misetupep: not available in this build");
}

void miseteqprodirmd(int /*code*/, karven_mat3 & /*matrix*/, double /*longitude*/, double /*latitude*/,
                     double /*angle*/, int &flag) {
    mimessage3("miseteqprodirmd: not available in this build");
    flag = 1;
}
